#pragma once
// What a disc's clip and music are coded in, and what its Linux program folder must carry to
// play them. Every disc's folder plays MS Video 1 pictures (the media back end's own decoder),
// uncompressed pictures and PCM sound; a few other period codecs need one small GStreamer
// plugin each; anything else needs GStreamer's libav plugin, the general codec library, with
// the hundred libraries it loads.
#include <QList>
#include <QString>
#include <QStringList>

namespace disctool {

struct MediaStream {
    QString file;   // as given
    QString kind;   // "pictures" or "sound"
    QString codec;  // what it is coded in, for organisers: "MS Video 1", "PCM"
    QString plugin; // the GStreamer plugin the folder needs beyond every disc's; empty for none
};

struct MediaNeeds {
    QList<MediaStream> streams;
    QStringList plugins;  // the plugins of all streams, once each
    QStringList problems; // files that are no AVI or WAVE file master can read
};

// The streams of one AVI or WAVE file.
MediaNeeds mediaNeeds(const QStringList &files);

// The GStreamer plugin of the general codec library.
inline constexpr char kGeneralCodecPlugin[] = "libav";

} // namespace disctool
