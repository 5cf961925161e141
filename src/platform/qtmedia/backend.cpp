// The module's entry point: the Qt Multimedia device and the device probe, with the decoder of
// the discs' clip codec registered in GStreamer first.
#include "platform/qtmedia/msvideo1element.h"
#include "platform/qtmedia/qtmediadevice.h"
#include "platform/services/mediabackend.h"

extern "C" Q_DECL_EXPORT const platform::MediaBackend *ktMediaBackend()
{
    // Before Qt Multimedia looks at what GStreamer decodes: the discs' clip codec is the
    // player's own.
    platform::registerMsVideo1Element();
    static const platform::MediaBackend backend{
        [] () -> platform::MediaDevice * { return new platform::QtMediaDevice; },
        &platform::QtMediaDevice::hasAudioOutput,
        &platform::QtMediaDevice::canDecodeAvi,
    };
    return &backend;
}
