#include "platform/base/contentpath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace platform {

namespace {
// Windows parts names at backslashes as well, and its discs are drives.
bool windowsNames() { return QDir::separator() == QLatin1Char('\\'); }
} // namespace

QString appDirFrom(const QString &currentDir)
{
    QString dir = QDir::fromNativeSeparators(currentDir);
    // A root directory is the only one whose text ends in a separator; dropping it keeps
    // "AppDir + \Images\..." a well-formed path.
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

static QString matchInFolder(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return name;
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

QString resolveContentPath(const QString &appDir, const QString &relPath)
{
    const QStringList parts =
        QString(relPath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = appDir;
    bool found = true;
    // Names come from disc content too (a record's logo name): a path that would step out of
    // its folder becomes one name that no folder holds, so it opens nothing. The name joins
    // the parts with a character no name can hold where the system parts names at it.
    if (parts.contains(QLatin1String("..")) || parts.contains(QLatin1String("."))) {
        const QChar joiner = windowsNames() ? QLatin1Char('|') : QLatin1Char('\\');
        return appDir + QLatin1Char('/')
               + QString(relPath).replace(QLatin1Char('/'), joiner).replace(QLatin1Char('\\'), joiner);
    }
    for (const QString &part : parts) {
        const QString match = found ? matchInFolder(path, part) : QString();
        found = !match.isEmpty();
        path += QLatin1Char('/') + (found ? match : part);
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString displayPath(const QString &appDir, const QString &relPath)
{
    return QDir::toNativeSeparators(appDir + QString(relPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString volumeRoot(const QString &dir)
{
    // On Windows a disc is a drive, whose root is its letter's ("D:"); the system's own answer
    // can name another drive where a drive letter stands for a folder (as under Wine).
    if (windowsNames()) {
        static const QRegularExpression driveLetter(QStringLiteral("^([A-Za-z]:)([/\\\\]|$)"));
        if (const QRegularExpressionMatch drive = driveLetter.match(dir); drive.hasMatch())
            return drive.captured(1);
    }
    // QStorageInfo reads the mount table and picks the longest mount point that holds the
    // folder, so a folder bind-mounted onto itself counts as a volume of its own.
    const QStorageInfo info(QFileInfo(dir).canonicalFilePath().isEmpty() ? dir : QFileInfo(dir).canonicalFilePath());
    QString root = info.isValid() ? info.rootPath() : QStringLiteral("/");
    if (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace platform
