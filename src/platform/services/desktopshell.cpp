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

#include <utility>

namespace platform {

namespace {

// A mail address goes to the mail program with at most a subject and a body. Every other field
// of a mailto link is dropped: "attach" or "attachment" make some mail programs attach a file
// of the visitor's, and copies to other recipients are no part of writing to the address.
QString mailWithoutExtras(const QString &rest)
{
    static const QRegularExpression fieldsStart(QStringLiteral("\\?|%3f"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = fieldsStart.match(rest);
    const QString address = start.hasMatch() ? rest.left(start.capturedStart()) : rest;
    QStringList kept, names;
    const QString fields = start.hasMatch() ? rest.mid(start.capturedEnd()) : QString();
    for (const QString &field : fields.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString name =
            QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toUtf8()).trimmed().toLower();
        if ((name == QLatin1String("subject") || name == QLatin1String("body")) && !names.contains(name)) {
            names << name;
            kept << field;
        }
    }
    if (address.isEmpty() && kept.isEmpty())
        return QString();
    return kept.isEmpty() ? address : address + QLatin1Char('?') + kept.join(QLatin1Char('&'));
}

} // namespace

QString urlForShellText(const QString &text)
{
    // The shell opened "www.example.com" as a web address; xdg-open would take it for a file.
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + text;
    // Only the addresses a visitor means to follow leave the program: a link to a file or to
    // any other handler (file:, smb:, a desktop's own schemes) is shown and not opened. A
    // scheme is case-insensitive ("MailTo:"), but the desktop looks its handler up by the
    // lower-case name; everything after the colon stays as written.
    static const QRegularExpression schemes(QStringLiteral("^(https?://|ftp://|mailto:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = schemes.match(text);
    if (!match.hasMatch() || text.size() == match.capturedLength())
        return QString();
    const QString scheme = match.captured().toLower();
    QString rest = text.mid(match.capturedLength());
    if (scheme == QLatin1String("mailto:")) {
        rest = mailWithoutExtras(rest);
        if (rest.isEmpty())
            return QString();
    }
    return scheme + rest;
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

    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory) override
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

DesktopShell *setDesktopShell(DesktopShell *replacement) { return std::exchange(g_replacement, replacement); }

} // namespace platform
