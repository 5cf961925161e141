#pragma once
// The media back end: the media device and the device probe. Per system:
// - Linux (mediabackend_posix.cpp): the Qt Multimedia device, built as the module kt_qtmedia.so
//   and loaded when the first device is made or the probe runs. Qt Multimedia and the sound
//   server's libraries are the heaviest the programs link, and the title screen is painted
//   before it needs either; a program that never plays loads neither. The module finds the
//   player's classes in the program that loads it: every program that links this library
//   exports them (see mediabackend.dynlist).
// - Windows (mediabackend_win.cpp): the system's MCI devices, built in (mcimediadevice_win.h).
#include <QString>
#include <QStringList>

namespace platform {

class MediaDevice;

struct MediaBackend {
    MediaDevice *(*createDevice)();
    bool (*hasAudioOutput)();
    bool (*canDecodeAvi)();
};

// The entry point the module exports, by this name.
using MediaBackendEntry = const MediaBackend *(*)();
inline constexpr char kMediaBackendEntry[] = "ktMediaBackend";
inline constexpr char kMediaBackendFile[] = "kt_qtmedia.so";

// Linux only. Where a program in programDir looks for the module, in order: beside itself (the build
// tree, a disc's program folder), then where an installation puts it.
QStringList mediaBackendCandidates(const QString &programDir);
// The first of them that exists; empty when none does.
QString findMediaBackend(const QString &programDir);

// The loaded back end, loaded on first call; null when it cannot be loaded, with the reason in
// *error.
const MediaBackend *mediaBackend(QString *error = nullptr);

// The back end the device probe asks, or none when the system has no media back end for it to
// ask without failing hard.
const MediaBackend *probedMediaBackend();

} // namespace platform
