#include "windowsprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace disctool {

namespace {

// The files the licence index names, by their path below windows/.
QSet<QString> indexedFiles(const QString &indexPath, QStringList &problems)
{
    QFile index(indexPath);
    if (!index.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1: the Windows program folder has no licence index").arg(indexPath);
        return {};
    }
    QSet<QString> files;
    for (const QByteArray &line : index.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3 || fields[1].isEmpty() || fields[2].isEmpty()) {
            problems << QStringLiteral("%1: a line that names no origin and licence: %2")
                            .arg(indexPath, QString::fromUtf8(line));
            continue;
        }
        files.insert(QString::fromUtf8(fields[0]));
    }
    return files;
}

} // namespace

QString defaultWindowsProgramTree()
{
    return QStringLiteral(KT_WINDOWS_PROGRAM);
}

ProgramFolder collectWindowsProgram(const QString &tree, const QString &disc)
{
    ProgramFolder folder;
    for (const char *name : {kWindowsFolder, kWindowsLauncher, kAutorun}) {
        if (QFileInfo::exists(QDir(disc).filePath(QLatin1String(name))))
            folder.problems << QStringLiteral("%1 is in the disc; the image keeps that name for the Windows programs").arg(name);
    }
    const QDir root(tree);
    const QString windows = QLatin1String(kWindowsFolder);
    for (const QString &needed : QStringList{QLatin1String(kWindowsLauncher), QLatin1String(kAutorun),
                                             windows + "/catalogue.exe", windows + "/Reelvue.exe"}) {
        if (!QFileInfo(root.filePath(needed)).isFile())
            folder.problems << QStringLiteral("%1 is not there: the Windows programs come from a Windows build's "
                                              "install tree").arg(root.filePath(needed));
    }
    if (!folder.problems.isEmpty())
        return folder;
    const QSet<QString> indexed = indexedFiles(root.filePath(QLatin1String(kWindowsLicenceIndex)), folder.problems);
    folder.files << ProgramFile{QLatin1String(kWindowsLauncher), root.filePath(QLatin1String(kWindowsLauncher)), {}, true}
                 << ProgramFile{QLatin1String(kAutorun), root.filePath(QLatin1String(kAutorun)), {}, false};
    QDirIterator it(root.filePath(windows), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString inFolder = QDir(root.filePath(windows)).relativeFilePath(path);
        if (!inFolder.startsWith(QLatin1String("licences/")) && !indexed.contains(inFolder))
            folder.problems << QStringLiteral("%1: no licence in %2 accounts for it").arg(path, QLatin1String(kWindowsLicenceIndex));
        folder.files << ProgramFile{windows + QLatin1Char('/') + inFolder, QFileInfo(path).canonicalFilePath(), {},
                                    inFolder.endsWith(QLatin1String(".exe"))};
    }
    return folder;
}

} // namespace disctool
