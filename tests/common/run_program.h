#pragma once
// A helper program of the test machine (xdotool, pactl, lpstat, pdftotext...) run to its end,
// or for ms at the most; what it wrote to its standard output.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString run(const QString &program, const QStringList &args, int ms = 60000)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(ms);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
