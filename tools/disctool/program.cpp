// The program folder of a disc: what the catalogue and the player load, found on this machine
// the way its dynamic linker, Qt and GStreamer find them.
#include "program.h"

#include "fontcache.h"

#include "platform/base/fonts.h"
#include "platform/services/mediabackend.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace disctool {

namespace {

// The programs of the disc; the player is started by the catalogue from beside it.
const char *const kPrograms[] = {"catalogue", "Reelvue"};

// Qt's plugins, by folder below Qt's plugin path: the X11 platform, the GStreamer back end of
// Qt Multimedia and the picture formats beyond Qt's built-in ones (logos may be icons).
const char *const kQtPlugins[] = {"platforms/libqxcb.so", "multimedia/libgstreamermediaplugin.so",
                                  "imageformats/libqico.so", "imageformats/libqgif.so", "imageformats/libqjpeg.so"};

// GStreamer's plugins for an AVI clip (MS Video 1 pictures, decoded by the media back end's
// own decoder, and PCM sound) and the music (WAVE files), played through PulseAudio or ALSA.
// A clip or music in another codec adds the plugins that decode it (mediacodecs.h).
const char *const kGstPlugins[] = {
    "coreelements",  "playback",  "typefindfunctions", "avi",          "wavparse",   "audioconvert",
    "audioresample", "audiorate", "videoconvertscale", "videorate",    "volume",     "autodetect",
    "app",           "pbtypes",   "rawparse",          "audioparsers", "pulseaudio", "alsa"};

// The C library's name service modules: the carried C library reads the visitor's
// /etc/nsswitch.conf, and loads its own modules for "files", "dns" and "compat" rather than
// the visitor's, which belong to another version of it.
const char *const kNameServiceModules[] = {"libnss_files.so.2", "libnss_dns.so.2", "libnss_compat.so.2"};

struct Ldd {
    QMap<QString, QString> libraries; // soname -> path
    QString loader;                   // the C library's loader the programs name
    QStringList missing;
};

// The libraries the dynamic linker loads for file, the C library's among them.
void addDependencies(const QString &file, Ldd &ldd)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("ldd"), {file});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ldd.missing << QStringLiteral("%1: ldd could not list its libraries").arg(file);
        return;
    }
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S+)\\s+=>\\s+(.*?)\\s*(\\(0x[0-9a-f]+\\))?$"));
    static const QRegularExpression loader(QStringLiteral("^\\s*(/\\S+)\\s+\\(0x[0-9a-f]+\\)$"));
    for (const QString &text : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch l = loader.match(text);
        if (l.hasMatch() && isCLibrary(l.captured(1)))
            ldd.loader = l.captured(1);
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        if (m.captured(2) == QLatin1String("not found"))
            ldd.missing << QStringLiteral("%1: needs %2, which this machine does not have").arg(file, m.captured(1));
        else
            ldd.libraries.insert(m.captured(1), m.captured(2));
    }
}

QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString gstreamerPluginDir(const Ldd &ldd)
{
    const QString core = ldd.libraries.value(QStringLiteral("libgstreamer-1.0.so.0"));
    return core.isEmpty() ? QString() : QFileInfo(core).absolutePath() + QStringLiteral("/gstreamer-1.0");
}

// Font files of the families the pages are drawn with, as fontconfig lists them here: their
// regular and bold faces, upright and slanted, at the family's normal width. A family's light
// and condensed variants (DejaVu Sans ExtraLight and Condensed are listed as DejaVu Sans too)
// are not drawn by any page.
QStringList fontFiles(QStringList &problems)
{
    QProcess process;
    process.start(QStringLiteral("fc-list"),
                  {QStringLiteral("-f"), QStringLiteral("%{family}\t%{width}\t%{weight}\t%{file}\n")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        problems << QStringLiteral("fc-list could not list the fonts of this machine");
        return {};
    }
    struct Face {
        int width;
        int weight;
        QString file;
    };
    const QStringList wanted = platform::substituteFamilies();
    QMap<QString, QList<Face>> faces; // wanted family -> its faces
    for (const QString &text :
         QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != 4)
            continue;
        for (const QString &family : cells[0].split(QLatin1Char(',')))
            if (wanted.contains(family))
                faces[family] << Face{cells[1].toInt(), cells[2].toInt(), cells[3]};
    }
    constexpr int kNormalWidth = 100, kRegular = 80, kBold = 200;
    QStringList files;
    for (const QString &family : wanted) {
        const QList<Face> &list = faces[family];
        if (list.isEmpty()) {
            problems << QStringLiteral("the font family \"%1\" is not installed here").arg(family);
            continue;
        }
        // A narrow family (Liberation Sans Narrow) has no face of normal width: its own width is kept.
        const bool normal =
            std::any_of(list.cbegin(), list.cend(), [](const Face &f) { return f.width == kNormalWidth; });
        for (const Face &face : list)
            if ((!normal || face.width == kNormalWidth) && (face.weight == kRegular || face.weight == kBold)
                && !files.contains(face.file))
                files << face.file;
    }
    files.sort();
    return files;
}

// fontconfig reads only the fonts beside this file, under a fixed name wherever the disc is
// mounted, so that the cache master made on the disc is found (the start script names its
// folder first, fontcache.h); should it not serve, fontconfig keeps a new one in the temporary
// folder the start script points XDG_CACHE_HOME at.
QByteArray fontsConf()
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <remap-dir prefix=\"relative\" as-path=\"")
           + kFontFolderName
           + QByteArrayLiteral("\">.</remap-dir>\n"
                               "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                               "  <config><rescan><int>0</int></rescan></config>\n</fontconfig>\n");
}

// Qt reads qt.conf beside the program: the plugins come from the program folder, and nothing
// leaks into the environment of the programs the catalogue opens.
const char kQtConf[] = "[Paths]\nPrefix=.\nPlugins=plugins\n";

// Web and mail addresses open in the visitor's own programs, which must not load the disc's
// libraries and plugins: the opener the catalogue finds first in its PATH goes back to the
// environment the visitor started the disc with, saved by the start script.
const char kOpener[] = R"sh(#!/bin/sh
# Opens an address with the visitor's own programs, in the environment the disc was started with.
unset LD_LIBRARY_PATH QT_QPA_PLATFORM QT_XCB_GL_INTEGRATION QT_MEDIA_BACKEND GST_PLUGIN_SYSTEM_PATH_1_0 \
  GST_PLUGIN_PATH_1_0 GST_REGISTRY_1_0 GST_REGISTRY_FORK FONTCONFIG_FILE XDG_CACHE_HOME ALSA_CONFIG_DIR ALSA_CONFIG_PATH
. "$KT_VISITOR_ENVIRONMENT" || exit 1
unset KT_VISITOR_ENVIRONMENT
exec xdg-open "$@"
)sh";

} // namespace

namespace {

// The C library the programs were built with, carried with them: its loader beside the
// programs (Qt looks for qt.conf beside the executable the system started, which is then the
// loader), its libraries in lib/ with the others, and its own name service modules.
void addCLibrary(ProgramFolder &folder, Ldd &ldd)
{
    if (ldd.loader.isEmpty()) {
        folder.problems << QStringLiteral("ldd named no C library loader for the programs");
        return;
    }
    folder.files << ProgramFile{QLatin1String(kLoader), resolved(ldd.loader), {}, true, {}};
    const QString libc = ldd.libraries.value(QStringLiteral("libc.so.6"));
    if (libc.isEmpty()) {
        folder.problems << QStringLiteral("ldd named no C library (libc.so.6) for the programs");
        return;
    }
    for (const char *module : kNameServiceModules) {
        const QString path = QFileInfo(libc).dir().filePath(QLatin1String(module));
        if (!QFileInfo::exists(path)) {
            folder.problems << QStringLiteral("the C library's module %1 is not installed here").arg(path);
            continue;
        }
        ldd.libraries.insert(QLatin1String(module), path);
        addDependencies(path, ldd);
    }
}

} // namespace

bool isCLibrary(const QString &fileName)
{
    static const QRegularExpression glibc(
        QStringLiteral("^(ld-linux.*|libc|libm|libdl|libpthread|librt|libresolv|libutil|libanl|libmvec|libBrokenLocale|"
                       "libthread_db|libc_malloc_debug|libnss_[a-z0-9]+)\\.so(\\.[0-9.]+)?$"));
    return glibc.match(QFileInfo(fileName).fileName()).hasMatch() || fileName.startsWith(QLatin1String("linux-vdso"));
}

qint64 ProgramFolder::bytes() const
{
    qint64 sum = 0;
    for (const ProgramFile &f : files)
        sum += f.source.isEmpty() ? f.content.size() : QFileInfo(f.source).size();
    return sum;
}

ProgramFolder collectProgramFolder(const QString &binDir, const QStringList &extraGstPlugins)
{
    ProgramFolder folder;
    Ldd ldd;
    QStringList elves; // programs and plugins, whose libraries the folder needs
    for (const char *name : kPrograms) {
        const QString path = QDir(binDir).filePath(QLatin1String(name));
        if (!QFileInfo(path).isExecutable()) {
            folder.problems
                << QStringLiteral("%1 is not there: master takes the programs from beside itself").arg(path);
            continue;
        }
        folder.files << ProgramFile{QLatin1String(name), resolved(path), {}, true, QLatin1String(kOwnPackage)};
        elves << path;
    }
    // The programs' media back end, which they load beside themselves.
    const QString backend = platform::findMediaBackend(binDir);
    if (backend.isEmpty()) {
        folder.problems << QStringLiteral("the media back end is not there (looked for %1)")
                               .arg(platform::mediaBackendCandidates(binDir).join(QStringLiteral(", ")));
    } else {
        folder.files << ProgramFile{
            QLatin1String(platform::kMediaBackendFile), resolved(backend), {}, false, QLatin1String(kOwnPackage)};
        elves << backend;
    }
    const QString qtPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const char *plugin : kQtPlugins) {
        const QString path = qtPlugins + QLatin1Char('/') + QLatin1String(plugin);
        if (!QFileInfo::exists(path)) {
            folder.problems << QStringLiteral("the Qt plugin %1 is not installed here").arg(path);
            continue;
        }
        folder.files << ProgramFile{QStringLiteral("plugins/") + QLatin1String(plugin), resolved(path), {}, false, {}};
        elves << path;
    }
    for (const QString &elf : std::as_const(elves))
        addDependencies(elf, ldd);

    const QString gstDir = gstreamerPluginDir(ldd);
    if (gstDir.isEmpty())
        folder.problems << QStringLiteral("Qt Multimedia here does not load GStreamer");
    QStringList gstPlugins;
    for (const char *plugin : kGstPlugins)
        gstPlugins << QLatin1String(plugin);
    for (const QString &plugin : extraGstPlugins)
        if (!gstPlugins.contains(plugin))
            gstPlugins << plugin;
    for (const QString &plugin : std::as_const(gstPlugins)) {
        if (gstDir.isEmpty())
            break;
        const QString path = QStringLiteral("%1/libgst%2.so").arg(gstDir, plugin);
        if (!QFileInfo::exists(path)) {
            folder.problems << QStringLiteral("the GStreamer plugin %1 is not installed here").arg(path);
            continue;
        }
        folder.files << ProgramFile{
            QStringLiteral("gstreamer/") + QFileInfo(path).fileName(), resolved(path), {}, false, {}};
        addDependencies(path, ldd);
    }
    addCLibrary(folder, ldd);
    folder.problems << ldd.missing;
    const QDir trimmed = QFileInfo(backend).dir().filePath(QLatin1String(kTrimmedLibraryFolder));
    for (auto it = ldd.libraries.cbegin(); it != ldd.libraries.cend(); ++it) {
        if (it.key() == QLatin1String(kLoader)) // beside the programs
            continue;
        const QString target = QStringLiteral("lib/") + it.key();
        if (!backend.isEmpty() && QFileInfo::exists(trimmed.filePath(it.key())))
            folder.files << ProgramFile{
                target, resolved(trimmed.filePath(it.key())), {}, false, {}, resolved(it.value())};
        else
            folder.files << ProgramFile{target, resolved(it.value()), {}, false, {}};
    }

    for (const QString &font : fontFiles(folder.problems))
        folder.files << ProgramFile{
            QStringLiteral("fonts/") + QFileInfo(font).fileName(), resolved(font), {}, false, {}};
    folder.files << ProgramFile{QStringLiteral("fonts/fonts.conf"), {}, fontsConf(), false, QLatin1String(kOwnPackage)};
    folder.files << ProgramFile{QStringLiteral("qt.conf"), {}, kQtConf, false, QLatin1String(kOwnPackage)};
    folder.files << ProgramFile{QStringLiteral("bin/xdg-open"), {}, kOpener, true, QLatin1String(kOwnPackage)};

    // ALSA's configuration: without it the ALSA sink finds no device.
    const QString alsa = QStringLiteral("/usr/share/alsa");
    if (!QFileInfo::exists(alsa + QStringLiteral("/alsa.conf")))
        folder.problems << QStringLiteral("ALSA's configuration %1/alsa.conf is not installed here").arg(alsa);
    QDirIterator it(alsa, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        folder.files << ProgramFile{QStringLiteral("alsa/") + path.mid(alsa.size() + 1), resolved(path), {}, false, {}};
    }
    return folder;
}

QByteArray startScript()
{
    return QByteArrayLiteral(R"sh(#!/bin/sh
# Starts the exhibition catalogue from this disc. Everything it loads comes from the folder
# "program" beside this script, the C library included: the programs start through the
# C library's loader there, which takes the libraries from program/lib, so they run on older and
# newer systems alike, and nothing in the environment points the visitor's own programs at the
# disc's libraries. The catalogue writes only into a temporary folder, which is removed when
# it ends.
disc=$(cd "$(dirname "$0")" && pwd) || exit 1
program="$disc/program"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/catalogue.XXXXXX") || exit 1
export -p > "$tmp/visitor-environment"
export KT_VISITOR_ENVIRONMENT="$tmp/visitor-environment"
export PATH="$program/bin:$PATH"
export QT_QPA_PLATFORM=xcb
export QT_XCB_GL_INTEGRATION=none
export QT_MEDIA_BACKEND=gstreamer
export GST_PLUGIN_SYSTEM_PATH_1_0="$program/gstreamer"
export GST_PLUGIN_PATH_1_0=
export GST_REGISTRY_1_0="$tmp/gstreamer-registry.bin"
export GST_REGISTRY_FORK=no
# fontconfig reads the fonts' cache made when the disc was mastered, then their configuration.
xml() { printf '%s' "$1" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g'; }
printf '<?xml version="1.0"?>\n<fontconfig>\n  <cachedir>%s</cachedir>\n  <include>%s</include>\n</fontconfig>\n' \
  "$(xml "$program/fontcache")" "$(xml "$program/fonts/fonts.conf")" > "$tmp/fonts.conf"
export FONTCONFIG_FILE="$tmp/fonts.conf"
export XDG_CACHE_HOME="$tmp/cache"
export ALSA_CONFIG_DIR="$program/alsa"
export ALSA_CONFIG_PATH="$program/alsa/alsa.conf"
cd "$disc" || exit 1
"$program/ld-linux-x86-64.so.2" --library-path "$program/lib" --inhibit-cache --argv0 "$program/catalogue" \
  "$program/catalogue" "$@"
status=$?
rm -rf "$tmp"
exit $status
)sh");
}

} // namespace disctool
