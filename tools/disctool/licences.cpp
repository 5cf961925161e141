// The licence accounting of a disc's program folders: packages found with dpkg-query, their
// notices from /usr/share/doc, the common licence texts those notices point to, and the index
// and the source offer written from them.
#include "licences.h"

#include "program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace disctool {

namespace {

// What dpkg tells of an installed binary package. The source package often has another name, as
// libqt6core6 is built from qt6-base, and it may have another version.
struct Package {
    QString version;
    QString source;
    QString sourceVersion;
};

// Returns what dpkg-query printed and does not look at its exit code: a search with -S ends in
// failure as soon as one path has no owner, yet still prints the owners of the others. If
// dpkg-query cannot be started the text is empty, and accountForFiles then reports each file it
// asked about as having no package.
QString runQuery(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("dpkg-query"), arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The paths dpkg may know a file by: on a merged /usr it lists the C library below /lib.
QStringList knownAs(const QString &path)
{
    // mid(4) drops "/usr", so "/usr/lib/x.so" is also asked for as "/lib/x.so". The full path
    // stays first, which makes it the preferred match in packagesOf.
    QStringList names{path};
    for (const char *top : {"/usr/lib/", "/usr/lib64/", "/usr/bin/", "/usr/sbin/"})
        if (path.startsWith(QLatin1String(top)))
            names << path.mid(4);
    return names;
}

// File -> package ("libqt6core6", without its architecture), for the files dpkg installed.
QMap<QString, QString> packagesOf(const QStringList &files)
{
    // All spellings of all files are asked for together. The answers are gathered by path in
    // byName first, so it does not matter if the two spellings of a file fall into different
    // batches.
    QStringList asked;
    for (const QString &file : files)
        asked << knownAs(file);
    asked.removeDuplicates();
    QMap<QString, QString> byName;
    // For "libqt6core6:amd64: /usr/lib/x.so" the first group is "libqt6core6", the second ":amd64"
    // and the fourth the path. In "a, b: /path" the third group takes ", b", so the first package
    // named counts as the owner.
    static const QRegularExpression line(QStringLiteral("^([^ :]+)(:[a-z0-9]+)?(, [^:]+)*: (/.*)$"));
    for (qsizetype from = 0; from < asked.size(); from += 500) { // within the command line's limits
        const QString out = runQuery(QStringList{QStringLiteral("-S")} + asked.mid(from, 500));
        for (const QString &text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch() && !text.startsWith(QLatin1String("diversion ")))
                byName.insert(m.captured(4), m.captured(1));
        }
    }
    // Turns the answers back to the paths the caller gave, whichever spelling dpkg knew. A file
    // without an owner gets no entry, which accountForFiles takes as a problem.
    QMap<QString, QString> packages;
    for (const QString &file : files)
        for (const QString &name : knownAs(file))
            if (byName.contains(name)) {
                packages.insert(file, byName.value(name));
                break;
            }
    return packages;
}

// Asks for all packages in one query and keys the result by the name without architecture, the
// same form that packagesOf returns.
QMap<QString, Package> packageVersions(const QStringList &names)
{
    QMap<QString, Package> packages;
    // Without names, dpkg-query -W would list every package on the machine.
    if (names.isEmpty())
        return packages;
    // The doubled backslashes hand \t and \n to dpkg-query as written, and it turns them into the
    // tabs and line ends that are split on below.
    const QString out =
        runQuery(QStringList{QStringLiteral("-W"),
                             QStringLiteral("-f=${Package}\\t${Version}\\t${source:Package}\\t${source:Version}\\n")}
                 + names);
    for (const QString &text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() == 4)
            packages.insert(cells[0], Package{cells[1], cells[2], cells[3]});
    }
    return packages;
}

// A file that cannot be opened gives the same empty array as an empty one; accountForFiles treats
// both as a missing notice. Qt resource paths such as kOwnNotice work here too.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Matches the LGPL and AGPL names as well, with any version or suffix, since each contains "GPL";
// the case must match.
bool isGnuLicence(const QString &name) { return name.contains(QLatin1String("GPL")); }

// The rows keep the order of files, and their six cells must stay in step with the column line of
// the heading.
QByteArray indexText(const QList<LicencedFile> &files)
{
    QByteArray text = "# The files of the disc's program folders, each with the package it comes from, that package's\n"
                      "# version, the source package it was built from and its version, and the package's copyright\n"
                      "# and licence notice, which lies in this folder. The catalogue's own files are named\n"
                      "# "
                      + QByteArray(kOwnPackage)
                      + ". One file a line, tabs between the columns:\n"
                        "# file\tpackage\tversion\tsource package\tsource version\tnotice\n";
    for (const LicencedFile &f : files)
        text += QStringList{f.target, f.package, f.version, f.sourcePackage, f.sourceVersion, f.notice}
                    .join(QLatin1Char('\t'))
                    .toUtf8()
                + '\n';
    return text;
}

// gnuSources maps a source package to its version; being a QMap, it lists the packages sorted by
// name. The contact is printed as given.
QByteArray offerText(const QMap<QString, QString> &gnuSources, const QString &contact)
{
    QByteArray text = "Written offer of the source code\n"
                      "================================\n\n"
                      "The program folders on this disc hold libraries and programs licensed under the GNU General\n"
                      "Public License (GPL) or the GNU Lesser General Public License (LGPL); their notices are in\n"
                      "this folder, and INDEX.txt names the package of every file.\n\n"
                      "For at least three years from the day this disc was distributed, and for as long as spare\n"
                      "copies of it or support for it are offered, its publisher will give anyone who asks, for no\n"
                      "more than the cost of physically performing the source distribution, on a medium\n"
                      "customarily used for software interchange, a complete machine-readable copy of the\n"
                      "corresponding source code of these packages (Debian source packages, by name and version):\n\n";
    for (auto it = gnuSources.cbegin(); it != gnuSources.cend(); ++it)
        text += "    " + it.key().toUtf8() + ' ' + it.value().toUtf8() + '\n';
    text += "\nAsk: " + contact.toUtf8()
            + "\n\n"
              "The libraries under the LGPL are separate shared libraries in the program folders; a modified\n"
              "version of one of them can take its place there.\n";
    return text;
}

} // namespace

// Gives each name once, in the order found. In free text every line that begins with "License:"
// counts; in a machine-readable notice only those in paragraphs that cover files outside debian/.
QStringList licenceNames(const QByteArray &copyright)
{
    // In a machine-readable notice the files' paragraphs name their licences; the packaging's
    // own files (debian/*) are not on the disc, and paragraphs without files only hold texts.
    const QString text = QString::fromUtf8(copyright);
    const bool machineReadable = text.startsWith(QLatin1String("Format:"));
    // Blank lines inside a machine-readable licence text are written as " .", so an empty line
    // there does end a paragraph.
    static const QRegularExpression paragraphs(QStringLiteral("\\n[ \\t]*\\n"));
    // The list of files may run over several lines as long as the further ones are indented; the
    // capture takes them all, and simplified() below makes one line of them.
    static const QRegularExpression filesField(QStringLiteral("^Files:[ \\t]*([^\\n]*(\\n[ \\t]+[^\\n]*)*)"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression field(QStringLiteral("^License:[ \\t]*(\\S[^\\n]*)$"),
                                          QRegularExpression::MultilineOption);
    // Splits "LGPL-3 or GPL-2" into "LGPL-3" and "GPL-2". Spaces are needed around the words, so
    // "or" and "and" within a name do not split it.
    static const QRegularExpression joiner(QStringLiteral("\\s+(or|and)\\s+|\\s*[,|]\\s*"));
    QStringList names;
    for (const QString &paragraph : text.split(paragraphs)) {
        if (machineReadable) {
            const QRegularExpressionMatch files = filesField.match(paragraph);
            if (!files.hasMatch())
                continue;
            const QStringList patterns = files.captured(1).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (std::all_of(patterns.cbegin(), patterns.cend(),
                            [](const QString &p) { return p.startsWith(QLatin1String("debian/")); }))
                continue;
        }
        for (auto it = field.globalMatch(paragraph); it.hasNext();) {
            for (QString name : it.next().captured(1).split(joiner, Qt::SkipEmptyParts)) {
                // Brackets only group the choices, as in "(GPL-2 or MIT) and BSD", and would
                // otherwise stick to the names.
                name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
                name = name.trimmed();
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
            }
        }
    }
    return names;
}

QStringList commonLicenceReferences(const QByteArray &copyright)
{
    QStringList names;
    // The last character may not be a dot, so that a full stop ending a sentence is left out:
    // "common-licenses/GPL-2." gives "GPL-2", while "LGPL-2.1" keeps its inner dot.
    static const QRegularExpression reference(
        QStringLiteral("/usr/share/common-licenses/([A-Za-z0-9+_.-]*[A-Za-z0-9+_-])"));
    for (auto it = reference.globalMatch(QString::fromUtf8(copyright)); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Naming the package makes accountForFiles read the built-in notice instead of asking dpkg, so
// machineFile can stay empty.
LicenceInput ownLicenceInput(const QString &target)
{
    return LicenceInput{target, {}, QLatin1String(kOwnPackage), QStringLiteral(KT_VERSION), QLatin1String(kOwnNotice)};
}

// Finds the owners and versions of the machine files in two dpkg queries, then gives each input
// its notice and licences, and last writes the notices, common texts, index and offer. An input
// that cannot be accounted for goes into problems and is left out of files; the loop goes on, so
// one run reports them all.
Licences accountForFiles(const QList<LicenceInput> &inputs, const QString &folder, const QString &contact)
{
    Licences result;
    QStringList machineFiles;
    for (const LicenceInput &input : inputs)
        if (input.package.isEmpty() && !input.machineFile.isEmpty())
            machineFiles << input.machineFile;
    // Has one entry for each file, so a package with many files comes up many times; the
    // duplicates are removed before the versions are asked for.
    const QMap<QString, QString> owners = packagesOf(machineFiles);
    QStringList names = owners.values();
    names.removeDuplicates();
    const QMap<QString, Package> packages = packageVersions(names);

    const QString licenceDir = folder + QLatin1Char('/') + QLatin1String(kLicenceFolder) + QLatin1Char('/');
    QMap<QString, QByteArray> notices; // notice in the image -> its text
    QSet<QString> licences;
    QMap<QString, QString> gnuSources; // source package -> version
    auto notice = [&](const QString &package, const QString &source, const QByteArray &text) {
        // One notice per source package; a binary package whose notice differs gets its own.
        QString target = licenceDir + source + QStringLiteral("/copyright");
        if (notices.contains(target) && notices.value(target) != text)
            target = licenceDir + package + QStringLiteral("/copyright");
        notices.insert(target, text);
        return target;
    };
    for (const LicenceInput &input : inputs) {
        // A known package stands for its own source package, so its name and version fill both
        // pairs of columns.
        LicencedFile file{input.target, input.package, input.version, input.package, input.version, {}};
        QByteArray text;
        if (!input.package.isEmpty()) {
            text = readAll(input.copyrightFile);
            if (text.isEmpty()) {
                result.problems << QStringLiteral("%1: the copyright file %2 of %3 cannot be read")
                                       .arg(input.target, input.copyrightFile, input.package);
                continue;
            }
        } else {
            // Also empty when the input named neither a package nor a machine file, so such an
            // input ends up as a problem.
            const QString package = owners.value(input.machineFile);
            if (package.isEmpty()) {
                result.problems << QStringLiteral("%1: no Debian package installed %2, so its licence is not known")
                                       .arg(input.target, input.machineFile);
                continue;
            }
            const Package p = packages.value(package);
            file = LicencedFile{input.target, package, p.version, p.source, p.sourceVersion, {}};
            const QString copyright = QStringLiteral("/usr/share/doc/%1/copyright").arg(package);
            text = readAll(copyright);
            if (text.isEmpty()) {
                result.problems << QStringLiteral("%1: the package %2 has no copyright file %3")
                                       .arg(input.target, package, copyright);
                continue;
            }
        }
        file.notice = notice(file.package, file.sourcePackage, text);
        // A notice in free text names its licences only by the texts it points to.
        QStringList named = licenceNames(text);
        // Done for free text only: in a machine-readable notice the references would bring back
        // the licences of the debian/ paragraphs that licenceNames leaves out.
        if (!text.startsWith("Format:"))
            for (const QString &reference : commonLicenceReferences(text))
                if (!named.contains(reference))
                    named << reference;
        for (const QString &name : std::as_const(named)) {
            licences.insert(name);
            // The key is the source package, so the offer names it once however many of its files
            // are on the disc. The catalogue's own files stay out of the offer whatever their
            // notice names.
            if (isGnuLicence(name) && file.package != QLatin1String(kOwnPackage))
                gnuSources.insert(file.sourcePackage, file.sourceVersion);
        }
        result.files << file;
    }

    // Several notices may point to the same common text, so a target already in written is not
    // added again.
    for (auto it = notices.cbegin(); it != notices.cend(); ++it) {
        result.written << LicenceFile{it.key(), {}, it.value()};
        for (const QString &name : commonLicenceReferences(it.value())) {
            const QString text = QStringLiteral("/usr/share/common-licenses/") + name;
            const QString target = licenceDir + QStringLiteral("common-licenses/") + name;
            const bool known = std::any_of(result.written.cbegin(), result.written.cend(),
                                           [&](const LicenceFile &f) { return f.target == target; });
            // A name such as GPL is a link to one version's text on Debian. The copy keeps the
            // name the notice uses, while its source is the resolved file.
            if (!known && QFileInfo(text).isFile())
                result.written << LicenceFile{target, QFileInfo(text).canonicalFilePath(), {}};
        }
    }
    // Comes after the loop over the inputs, as it lists result.files. The notices and licence
    // texts themselves have no row in it.
    result.written << LicenceFile{
        folder + QLatin1Char('/') + QLatin1String(kLicenceIndex), {}, indexText(result.files)};
    if (!gnuSources.isEmpty())
        result.written << LicenceFile{
            folder + QLatin1Char('/') + QLatin1String(kSourceOffer), {}, offerText(gnuSources, contact)};
    // A QSet has no fixed order; sorting gives the same list on each run.
    result.licences = QStringList(licences.cbegin(), licences.cend());
    result.licences.sort();
    return result;
}

} // namespace disctool
