// The media back end of the Windows programs: the system's own MCI devices, built into the
// programs (no module to load, nothing on the disc).
#include "platform/services/mcimediadevice_win.h"
#include "platform/services/mediabackend.h"

namespace platform {

const MediaBackend *mediaBackend(QString *error)
{
    static const MediaBackend backend{
        []() -> MediaDevice * { return new MciMediaDevice; },
        &MciMediaDevice::hasAudioOutput,
        &MciMediaDevice::canDecodeAvi,
    };
    if (error)
        error->clear();
    return &backend;
}

const MediaBackend *probedMediaBackend() { return mediaBackend(); }

} // namespace platform
