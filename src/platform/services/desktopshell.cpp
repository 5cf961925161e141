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

namespace platform {

QString urlForShellText(const QString &text)
{
    // The shell opened "www.example.com" as a web address; xdg-open would take it for a file.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    // A scheme is case-insensitive ("MailTo:"), but the desktop looks its handler up by the
    // lower-case name; everything after the colon stays as written.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    const auto match = scheme.match(text);
    if (match.hasMatch() && match.capturedLength() > 2)
        return match.captured().toLower() + text.mid(match.capturedLength());
    return text;
}

namespace {

class RealShell final : public DesktopShell {
public:
    bool open(const QString &text) override
    {
        const QString target = urlForShellText(text);
        // The desktop's opener gets the text exactly as the document wrote it, as one argument
        // of a process started without a shell: no re-encoding, no command line to parse.
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return QProcess::startDetached(opener, {target});
        QUrl url(target, QUrl::TolerantMode);
        if (url.isRelative())
            url = QUrl::fromLocalFile(target);
        return QDesktopServices::openUrl(url);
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
        return QProcess::startDetached(path, arguments, workingDirectory);
    }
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
