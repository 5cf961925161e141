// The module's entry point: the Qt Multimedia device and the device probe.
#include "platform/qtmedia/qtmediadevice.h"
#include "platform/services/mediabackend.h"

extern "C" Q_DECL_EXPORT const platform::MediaBackend *ktMediaBackend()
{
    static const platform::MediaBackend backend{
        [] () -> platform::MediaDevice * { return new platform::QtMediaDevice; },
        &platform::QtMediaDevice::hasAudioOutput,
        &platform::QtMediaDevice::canDecodeAvi,
    };
    return &backend;
}
