// The module's entry point: the Qt Multimedia device and the device probe, with the decoder of
// the discs' clip codec registered in GStreamer first.
#include "platform/qtmedia/msvideo1element.h"
#include "platform/qtmedia/qtmediadevice.h"
#include "platform/services/mediabackend.h"

#include <QCoreApplication>
#include <QFile>

#include <glib.h>

extern "C" Q_DECL_EXPORT const platform::MediaBackend *ktMediaBackend()
{
    // The sound server lists a program's streams under the name GLib knows it by, which it
    // otherwise takes from the executable the system started: for a disc's programs, the C
    // library's loader.
    if (!g_get_prgname())
        g_set_prgname(QFile::encodeName(QCoreApplication::applicationName()).constData());
    // Before Qt Multimedia looks at what GStreamer decodes: the discs' clip codec is the
    // player's own.
    platform::registerMsVideo1Element();
    static const platform::MediaBackend backend{
        []() -> platform::MediaDevice * { return new platform::QtMediaDevice; },
        &platform::QtMediaDevice::hasAudioOutput,
        &platform::QtMediaDevice::canDecodeAvi,
    };
    return &backend;
}
