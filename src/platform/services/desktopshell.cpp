#include "platform/services/desktopshell.h"

#include "platform/base/trace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <utility>

namespace platform {

QString urlForShellText(const QString &text)
{
    // The shell opened "www.example.com" as a web address; xdg-open would take it for a file.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    // Only the addresses a visitor means to follow leave the program: a link to a file or to
    // any other handler (file:, smb:, a desktop's own schemes) is shown and not opened. A
    // scheme is case-insensitive ("MailTo:"), but the desktop looks its handler up by the
    // lower-case name; everything after the colon stays as written.
    static const QRegularExpression scheme(QStringLiteral("^(https?://|ftp://|mailto:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = scheme.match(text);
    if (!match.hasMatch() || text.size() == match.capturedLength())
        return QString();
    return match.captured().toLower() + text.mid(match.capturedLength());
}

namespace {

class RealShell final : public DesktopShell {
public:
    bool open(const QString &text) override
    {
        const QString target = urlForShellText(text);
        if (target.isEmpty()) {
            trace(QStringLiteral("not opened"), text);
            return false;
        }
        // The desktop's opener gets the text exactly as the document wrote it, as one argument
        // of a process started without a shell: no re-encoding, no command line to parse.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return QProcess::startDetached(opener, {target});
        return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
    }

    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override
    {
        QString path = program;
        if (!program.contains(QLatin1Char('/'))) {
            const QString inWorking = QDir(workingDirectory).absoluteFilePath(program);
            const QString besideUs = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(program);
            if (QFileInfo(inWorking).isExecutable())
                path = inWorking;
            else if (QFileInfo(besideUs).isExecutable())
                path = besideUs;
            else
                return false;
        }
        trace(QStringLiteral("start"), path + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        qint64 pid = 0;
        if (!QProcess::startDetached(path, arguments, workingDirectory, &pid))
            return false;
        m_started.append({pid, QFileInfo(path).canonicalFilePath()});
        return true;
    }

    void endStartedPrograms() override
    {
        for (const Started &p : std::as_const(m_started)) {
            // Only while that process number still runs the program started: numbers are reused.
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(p.pid)).canonicalFilePath() == p.program)
                ::kill(pid_t(p.pid), SIGTERM);
        }
        m_started.clear();
    }

private:
    struct Started {
        qint64 pid;
        QString program;
    };
    QList<Started> m_started;
};

DesktopShell *g_replacement = nullptr;

} // namespace

DesktopShell &desktopShell()
{
    static RealShell real;
    return g_replacement ? *g_replacement : real;
}

DesktopShell *setDesktopShell(DesktopShell *replacement)
{
    return std::exchange(g_replacement, replacement);
}

} // namespace platform
