#pragma once
// A helper program of the test machine (xdotool, pactl, lpstat, pdftotext...) run to its end,
// or for ms at the most; what it wrote to its standard output. runToEnd also gives its exit
// status (-1 when it did not end normally in time) and its standard error.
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

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

inline ProgramRun runToEnd(const QString &program, const QStringList &args, int ms = 120000,
                           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(ms))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}
