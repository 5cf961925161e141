/*
 * Turns the install tree of a Windows build into the list of files an image gets at its root,
 * together with their licences. The work goes in stages: name clashes and needed files, then the
 * origin of each gathered file, then the licences. The first two stages return early when they
 * leave problems, so licences are worked out for a complete list. Nothing is copied here; the
 * result names a source or holds the content for each file.
 */
#include "windowsprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace disctool {

namespace {

// The closing slash keeps a sibling whose name merely begins like the licence folder from
// matching.
const QString kLicencePrefix =
    QLatin1String(kWindowsFolder) + QLatin1Char('/') + QLatin1String(kLicenceFolder) + QLatin1Char('/');

// The origins file of the tree, by the files' paths in the image.
QMap<QString, LicenceInput> readOrigins(const QString &tree, QStringList &problems)
{
    const QString path = QDir(tree).filePath(QLatin1String(kWindowsOrigins));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The empty map makes the caller report each file it looks up as well.
        problems << QStringLiteral("%1: the Windows programs' tree does not say where its files come from").arg(path);
        return {};
    }
    // An empty cell must stay empty, as absoluteFilePath would turn it into the tree's own path
    // and it would pass for a file.
    auto inTree = [&](const QString &name) { return name.isEmpty() ? name : QDir(tree).absoluteFilePath(name); };
    QMap<QString, LicenceInput> origins;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Empty cells survive the split, so a copy's line still needs its tabs: path, source and
        // three empty cells make five.
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('\t'));
        const bool own = cells.value(2) == QLatin1String(kOwnPackage);
        const bool copied = cells.size() == 5 && !cells[1].isEmpty();
        const bool built = cells.size() == 5 && !cells[2].isEmpty() && !cells[3].isEmpty() && !cells[4].isEmpty();
        // The size is tested before any cell is indexed; value() gives an empty string on a short
        // line.
        if (cells.value(0).isEmpty() || !(copied || built || (cells.size() == 5 && own))) {
            problems
                << QStringLiteral("%1: a line that gives no file and origin: %2").arg(path, QString::fromUtf8(line));
            continue;
        }
        // When a path is listed twice, the later line replaces the earlier.
        origins.insert(cells[0], own ? ownLicenceInput(cells[0])
                                     : LicenceInput{cells[0], inTree(cells[1]), cells[2], cells[3], inTree(cells[4])});
    }
    return origins;
}

} // namespace

QString defaultWindowsProgramTree() { return QStringLiteral(KT_WINDOWS_PROGRAM); }

QStringList windowsRootNames()
{
    return {QLatin1String(kWindowsFolder), QLatin1String(kWindowsLauncher), QLatin1String(kAutorun)};
}

WindowsImage prepareWindowsImage(const QString &tree, const QString &disc, const QString &contact)
{
    WindowsImage image;
    for (const QString &name : windowsRootNames()) {
        if (QFileInfo::exists(QDir(disc).filePath(name)))
            image.problems
                << QStringLiteral("%1 is in the disc; the image keeps that name for the Windows programs").arg(name);
    }
    const QDir root(tree);
    const QString windows = QLatin1String(kWindowsFolder);
    for (const QString &needed : QStringList{QLatin1String(kWindowsLauncher), QLatin1String(kAutorun),
                                             windows + "/catalogue.exe", windows + "/Reelvue.exe"}) {
        // A folder of that name does not count.
        if (!QFileInfo(root.filePath(needed)).isFile())
            image.problems << QStringLiteral("%1 is not there: the Windows programs come from a Windows build's "
                                             "install tree")
                                  .arg(root.filePath(needed));
    }
    if (!image.problems.isEmpty())
        return image;

    QStringList targets{QLatin1String(kWindowsLauncher), QLatin1String(kAutorun)};
    // Hidden files are gathered too, so they also need an origin. The origins file lies outside
    // this folder and stays off the list.
    QDirIterator it(root.filePath(windows), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        targets << root.relativeFilePath(it.next());
    // Directory order is not defined; sorting keeps files and messages in the same order from run
    // to run.
    targets.sort();
    const QMap<QString, LicenceInput> origins = readOrigins(tree, image.problems);
    QList<LicenceInput> inputs;
    for (const QString &target : std::as_const(targets)) {
        if (target.startsWith(kLicencePrefix)) {
            image.problems << QStringLiteral("%1: the image keeps %2 for the licences master writes")
                                  .arg(root.filePath(target), kLicencePrefix);
            continue;
        }
        // Tested first because value() would quietly give an empty origin for an unknown path.
        if (!origins.contains(target)) {
            image.problems << QStringLiteral("%1: %2 does not say where it comes from, so its licence is not known")
                                  .arg(root.filePath(target), QLatin1String(kWindowsOrigins));
            continue;
        }
        inputs << origins.value(target);
        image.files << ProgramFile{target,
                                   QFileInfo(root.filePath(target)).canonicalFilePath(),
                                   {},
                                   target.endsWith(QLatin1String(".exe")),
                                   origins.value(target).package};
    }
    if (!image.problems.isEmpty())
        return image;

    // Problems found here do not end the function, so a caller must look at problems even when
    // files is filled.
    image.licences = accountForFiles(inputs, windows, contact);
    image.problems << image.licences.problems;
    for (const LicenceFile &file : std::as_const(image.licences.written))
        image.files << ProgramFile{file.target, file.machineFile, file.content, false, QLatin1String(kOwnPackage)};
    // Runs after the licence files are added, so they count; a 5000-byte DLL and a 1200-byte
    // written text give 6200. The launcher and autorun.inf are left out.
    for (const ProgramFile &file : std::as_const(image.files))
        if (file.target.startsWith(windows + QLatin1Char('/')))
            image.programBytes += file.source.isEmpty() ? file.content.size() : QFileInfo(file.source).size();
    return image;
}

} // namespace disctool
