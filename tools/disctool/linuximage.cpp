/*
 * Puts together the list of files an image needs to run the catalogue on Linux, with the path each
 * gets there. prepareLinuxImage passes one list through a chain of steps: program folder, font
 * cache, root scripts, licences, and the splitting off of debug information. Each step relies on
 * the state the one before left, and problems are carried along until a check ends the work early.
 * A caller must look at problems before using the files.
 */
#include "linuximage.h"

#include "commands.h"
#include "debuginfo.h"

#include <QDir>
#include <QFileInfo>

namespace disctool {

namespace {

// dpkg can only find a file by the path it was installed under, so madeFrom, where set, is asked
// for instead of source.
QList<LicenceInput> licenceInputs(const QList<ProgramFile> &files)
{
    QList<LicenceInput> inputs;
    for (const ProgramFile &file : files) {
        if (file.package == QLatin1String(kOwnPackage))
            inputs << ownLicenceInput(file.target);
        else
            inputs << LicenceInput{file.target, file.madeFrom.isEmpty() ? file.source : file.madeFrom, {}, {}, {}};
    }
    return inputs;
}

} // namespace

// runMaster refuses a disc that already holds one of these names, so a new file at the image's
// root has to be added here too.
QStringList linuxRootNames()
{
    return {QLatin1String(kProgramFolder), QLatin1String(kStartScript), QLatin1String(kAutorunScript),
            QLatin1String(kHiddenAutorun)};
}

QByteArray autorunScript()
{
    // The desktop runs it from the medium's root after asking the visitor (GNOME and KDE
    // look for autorun.sh and .autorun there).
    return QByteArrayLiteral(
        "#!/bin/sh\n# Starts the exhibition catalogue on this disc.\nexec sh \"$(dirname \"$0\")/start.sh\" \"$@\"\n");
}

LinuxImage prepareLinuxImage(const QString &disc, const QString &binDir, const QString &workDir,
                             const QString &debugDir, const QString &contact)
{
    LinuxImage image;
    image.media = mediaNeeds(discMediaFiles(disc));
    image.problems << image.media.problems;
    ProgramFolder program = collectProgramFolder(binDir, image.media.plugins);
    image.problems << program.problems;
    // The cache is made only for a complete program folder, and before the targets get their
    // prefix, since makeFontCache looks for "fonts/" at their start.
    if (program.problems.isEmpty()) {
        const FontCache fonts = makeFontCache(program.files, workDir);
        image.problems << fonts.problems;
        image.fontFolderTime = fonts.folderTime;
        program.files << fonts.files;
    }
    for (ProgramFile file : std::as_const(program.files)) {
        file.target = QLatin1String(kProgramFolder) + QLatin1Char('/') + file.target;
        image.files << file;
    }
    // Added after the loop above, so that the scripts stay at the image's root.
    image.files << ProgramFile{QLatin1String(kStartScript), {}, startScript(), true, QLatin1String(kOwnPackage)};
    image.files << ProgramFile{QLatin1String(kAutorunScript), {}, autorunScript(), true, QLatin1String(kOwnPackage)};
    image.files << ProgramFile{QLatin1String(kHiddenAutorun), {}, autorunScript(), true, QLatin1String(kOwnPackage)};
    if (!image.problems.isEmpty())
        return image;

    image.licences = accountForFiles(licenceInputs(image.files), QLatin1String(kProgramFolder), contact);
    image.problems << image.licences.problems;
    // The licence files join the list only after the accounting, which therefore does not cover
    // them.
    for (const LicenceFile &file : std::as_const(image.licences.written))
        image.files << ProgramFile{file.target, file.machineFile, file.content, false, QLatin1String(kOwnPackage)};
    if (!image.problems.isEmpty())
        return image;

    // Follows the accounting, because dpkg would know no package for a stripped copy in workDir.
    image.debugFiles = splitDebugInformation(image.files, workDir, debugDir, image.problems);
    // Counts what lies below the program folder, licences included, but not the scripts at the
    // root.
    for (const ProgramFile &file : std::as_const(image.files))
        if (file.target.startsWith(QLatin1String(kProgramFolder) + QLatin1Char('/')))
            image.programBytes += file.source.isEmpty() ? file.content.size() : QFileInfo(file.source).size();
    return image;
}

} // namespace disctool
