#pragma once
// The catalogue started as the tests of whole windows start it: the demo disc written by the
// disc tool built beside the tests, and a title window environment with the music on a scripted
// device, wave audio present, no video and the screen at 96 dpi.
#include "scripted_media_device.h"
#include "shell/titlewindow.h"

#include <QProcess>
#include <QString>

namespace testing {

// True when the disc tool wrote the whole demo disc into folder.
inline bool writeDemoDisc(const QString &folder)
{
    QProcess tool;
    tool.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("demo"), folder});
    return tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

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
