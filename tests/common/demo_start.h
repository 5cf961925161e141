#pragma once
// The catalogue started as the tests of whole windows start it: the demo disc written by the
// disc tool built beside the tests, and a title window environment with the music on a scripted
// device, wave audio present, no video and the screen at 96 dpi.
#include "demo_disc.h"
#include "scripted_media_device.h"
#include "shell/titlewindow.h"

#include <QProcess>
#include <QString>

namespace testing {

// The title window takes the device over.
inline shell::TitleEnvironment scriptedTitleEnvironment(ScriptedMediaDevice *music)
{
    shell::TitleEnvironment env;
    env.musicDevice = music;
    env.waveAudioAvailable = [] { return true; };
    env.aviVideoAvailable = [] { return false; };
    env.screenDpi = [] { return 96; };
    return env;
}

} // namespace testing
