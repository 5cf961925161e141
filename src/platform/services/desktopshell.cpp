#include "platform/services/desktopshell.h"

#include "platform/base/programstart.h"
#include "platform/base/trace.h"
#include "platform/services/programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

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
        if (QFileInfo(program).fileName() == program) {
            path = findProgram(program, {workingDirectory, QFileInfo(ownProgramPath()).absolutePath()});
            if (path.isEmpty())
                return false;
        }
        trace(QStringLiteral("start"), path + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        // Through the same C library loader as this program, when it was started through one.
        const ProgramCommand command = programCommand(path, arguments);
        qint64 pid = 0;
        if (!QProcess::startDetached(command.program, command.arguments, workingDirectory, &pid))
            return false;
        m_started.append({pid, QFileInfo(command.program).canonicalFilePath()});
        return true;
    }

    void endStartedPrograms() override
    {
        for (const Started &p : std::as_const(m_started))
            endProgram(p.pid, p.program);
        m_started.clear();
    }

private:
    // The first of the program's file names that is a program in the first folder that has one.
    static QString findProgram(const QString &name, const QStringList &folders)
    {
        for (const QString &folder : folders) {
            for (const QString &file : programFileNames(name)) {
                const QFileInfo candidate(QDir(folder).absoluteFilePath(file));
                if (candidate.isFile() && candidate.isExecutable())
                    return candidate.filePath();
            }
        }
        return {};
    }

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

void setDesktopShell(DesktopShell *replacement)
{
    g_replacement = replacement;
}

} // namespace platform
