#pragma once
// The demo disc as the tests take it: written by the disc tool built beside them.
#include <QProcess>
#include <QString>

namespace testing {

// True when the disc tool built beside the tests wrote the whole demo disc into folder.
inline bool writeDemoDisc(const QString &folder)
{
    QProcess tool;
    tool.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("demo"), folder});
    return tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace testing
