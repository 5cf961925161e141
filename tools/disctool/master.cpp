// disctool master DISC OUT.iso [--label NAME] [--contact TEXT] [--level1] [--windows TREE]: the
// ISO 9660 image that visitors get. The content folder is the image's root (so video/Intro.avi is
// at the volume root, where the player looks); the program folder with its licences, the start
// script and the autorun files lie beside it, and the Windows programs with theirs. The image is
// written by libisofs with Rock Ridge and Joliet names; a disc that check finds problems in, or
// whose program folders hold a file whose licence is not known, is refused before anything is
// written.
#include "commands.h"
#include "linuximage.h"
#include "windowsprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

// The image is read back through libisofs' own burn_source, without libburn.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace disctool {

namespace {

constexpr qint64 kCdBytes = 700LL * 1024 * 1024;

QString isoMessage(int code) { return QString::fromLocal8Bit(iso_error_to_msg(code)); }

// libisofs is set up once per process and torn down at its end.
class IsoLibrary {
public:
    IsoLibrary() : m_status(iso_init())
    {
        iso_set_msgs_severities(const_cast<char *>("NEVER"), const_cast<char *>("FAILURE"),
                                const_cast<char *>("disctool master"));
    }
    ~IsoLibrary()
    {
        if (m_status >= 0)
            iso_finish();
    }
    int status() const { return m_status; }

private:
    int m_status;
};

struct ImageDeleter {
    void operator()(IsoImage *image) const { iso_image_unref(image); }
};
struct OptsDeleter {
    void operator()(IsoWriteOpts *opts) const { iso_write_opts_free(opts); }
};

// Thrown by the image builder with what went wrong.
struct MasterError {
    QString message;
};

void require(int status, const QString &what)
{
    if (status < 0)
        throw MasterError{QStringLiteral("%1: %2").arg(what, isoMessage(status))};
}

IsoDir *folderIn(IsoImage *image, const QString &path)
{
    IsoDir *dir = iso_image_get_root(image);
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("."))
            continue;
        IsoNode *node = nullptr;
        if (iso_dir_get_node(dir, name.toUtf8().constData(), &node) == 1 && iso_node_get_type(node) == LIBISO_DIR) {
            dir = reinterpret_cast<IsoDir *>(node);
            continue;
        }
        IsoDir *made = nullptr;
        require(iso_tree_add_new_dir(dir, name.toUtf8().constData(), &made), QStringLiteral("folder ") + path);
        dir = made;
    }
    return dir;
}

void addWritten(IsoImage *image, const QString &path, const QByteArray &content, bool executable)
{
    auto *buffer = static_cast<unsigned char *>(std::malloc(std::max<qsizetype>(content.size(), 1)));
    if (!buffer)
        throw MasterError{QStringLiteral("out of memory")};
    std::memcpy(buffer, content.constData(), content.size());
    IsoStream *stream = nullptr;
    const int made = iso_memory_stream_new(buffer, content.size(), &stream);
    if (made < 0)
        std::free(buffer);
    require(made, path);
    IsoFile *file = nullptr;
    const int added = iso_tree_add_new_file(folderIn(image, QFileInfo(path).path()),
                                            QFileInfo(path).fileName().toUtf8().constData(), stream, &file);
    if (added < 0)
        iso_stream_unref(stream); // on success the new file took the reference
    require(added, path);
    iso_node_set_permissions(reinterpret_cast<IsoNode *>(file), executable ? 0555 : 0444);
}

void addFile(IsoImage *image, const QString &path, const QString &source)
{
    IsoNode *node = nullptr;
    require(iso_tree_add_new_node(image, folderIn(image, QFileInfo(path).path()),
                                  QFileInfo(path).fileName().toUtf8().constData(),
                                  QFile::encodeName(source).constData(), &node),
            source);
}

// Files that a level-1 image carries under another name: ISO 9660 level 1 keeps at most 8
// characters before a dot and 3 after it, and a folder name has no dot. A file in a renamed
// folder is lost to the catalogue as well, and so are files whose cut names meet in one folder
// ("Partners.rtf" and "Partnerse.rtf"): one of them keeps the name, with the other's content
// perhaps.
QStringList namesBeyondLevel1(const QString &disc)
{
    static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_]{1,8}(\\.[A-Za-z0-9_]{0,3})?$"));
    static const QRegularExpression folderName(QStringLiteral("^[A-Za-z0-9_]{1,8}$"));
    auto cut = [](const QString &name) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot < 0 ? name : name.left(dot);
        return (stem.left(8) + QLatin1Char('.') + (dot < 0 ? QString() : name.mid(dot + 1).left(3))).toUpper();
    };
    QStringList names;
    QMap<QString, QStringList> byCutName; // folder + cut name -> files
    QDirIterator it(disc, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(disc).relativeFilePath(it.next());
        QStringList parts = rel.split(QLatin1Char('/'));
        const QString name = parts.takeLast();
        const bool fits = fileName.match(name).hasMatch()
                          && std::all_of(parts.cbegin(), parts.cend(),
                                         [](const QString &p) { return folderName.match(p).hasMatch(); });
        if (!fits)
            names << rel;
        byCutName[parts.join(QLatin1Char('/')).toUpper() + QLatin1Char('/') + cut(name)] << rel;
    }
    for (const QStringList &group : std::as_const(byCutName))
        if (group.size() > 1)
            names << group;
    names.removeDuplicates();
    names.sort();
    return names;
}

struct Options {
    QString disc;
    QString out;
    QString label = QStringLiteral("KAVOR_TARNIVEL_2002");
    QString contact; // who gives the source of the disc's GPL and LGPL parts
    bool level1 = false;
    QString windows = defaultWindowsProgramTree(); // the Windows build's install tree; none: Linux only
};

// The volume label as ISO 9660 allows it: upper-case letters, digits and underscores, at most
// 32 characters (Joliet shows the same).
bool validLabel(const QString &label)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Z0-9_]{1,32}$"));
    return allowed.match(label).hasMatch();
}

// fileTime, when given, is the time of every file and folder of the image (the time the font
// cache was made for, which fontconfig compares with its folder's); otherwise the recording's.
qint64 writeImage(IsoImage *image, const Options &options, qint64 fileTime)
{
    IsoWriteOpts *rawOpts = nullptr;
    require(iso_write_opts_new(&rawOpts, options.level1 ? 0 : 2), QStringLiteral("write options"));
    const std::unique_ptr<IsoWriteOpts, OptsDeleter> opts(rawOpts);
    if (!options.level1) {
        iso_write_opts_set_iso_level(rawOpts, 2);
        iso_write_opts_set_rockridge(rawOpts, 1);
        iso_write_opts_set_joliet(rawOpts, 1);
        // Permissions as the tree sets them (programs 0555, everything else 0444), owned by root.
        iso_write_opts_set_replace_mode(rawOpts, 1, 0, 1, 1);
        if (fileTime > 0) {
            iso_write_opts_set_replace_timestamps(rawOpts, 2);
            iso_write_opts_set_default_timestamp(rawOpts, time_t(fileTime));
        }
    }
    burn_source *source = nullptr;
    require(iso_image_create_burn_source(image, rawOpts, &source), QStringLiteral("image"));
    QSaveFile out(options.out);
    bool ok = out.open(QIODevice::WriteOnly);
    unsigned char block[2048];
    qint64 written = 0;
    for (;;) {
        const int n =
            source->read ? source->read(source, block, sizeof block) : source->read_xt(source, block, sizeof block);
        if (n <= 0) {
            ok = ok && n == 0;
            break;
        }
        if (ok && out.write(reinterpret_cast<const char *>(block), n) != n)
            ok = false;
        written += n;
        if (!ok && source->version >= 1 && source->cancel) {
            source->cancel(source);
            break;
        }
    }
    source->free_data(source);
    std::free(source);
    if (!ok || !out.commit())
        throw MasterError{
            QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(options.out), out.errorString())};
    return written;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MiB");
}

int refuse(const QString &message)
{
    err() << "disctool master: " << message << "\n";
    return 1;
}

// Which codecs the image's player decodes for the disc's clip and music, and what that costs.
void reportMedia(const MediaNeeds &media, const QString &disc)
{
    for (const MediaStream &stream : media.streams) {
        out() << "plays " << QDir(disc).relativeFilePath(stream.file) << ": " << stream.kind << " in " << stream.codec;
        if (stream.plugin == QLatin1String(kGeneralCodecPlugin))
            out()
                << ", which only GStreamer's general codec library decodes here: the program folder carries its plugin "
                   "\"libav\" and the hundred libraries it loads, which make it several times larger; re-coded as MS Video 1 "
                   "pictures and PCM sound the clip needs none of them";
        else if (!stream.plugin.isEmpty())
            out() << " (GStreamer's plugin \"" << stream.plugin << "\")";
        out() << "\n";
    }
}

QString debugFolder(const QString &image)
{
    const QFileInfo info(image);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-debug"));
}

void reportLicences(const LinuxImage &linuxPart, const WindowsImage &windowsPart, const QString &image)
{
    auto report = [](const Licences &licences, const char *folder) {
        out() << "licences: " << licences.files.size() << " files accounted for in " << folder << "/" << kLicenceIndex
              << ", under " << licences.licences.size()
              << " licences; the GPL and LGPL parts with the written offer of their source in " << folder << "/"
              << kSourceOffer << "\n";
    };
    report(linuxPart.licences, kProgramFolder);
    if (!windowsPart.files.isEmpty())
        report(windowsPart.licences, kWindowsFolder);
    if (!linuxPart.debugFiles.isEmpty())
        out() << "debug information for crash reports, kept beside the image, not on it: "
              << QDir::toNativeSeparators(debugFolder(image)) << "\n";
}

} // namespace

int runMaster(const QStringList &arguments)
{
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--label") && i + 1 < arguments.size())
            options.label = arguments[++i];
        else if (arguments[i] == QLatin1String("--contact") && i + 1 < arguments.size())
            options.contact = arguments[++i].trimmed();
        else if (arguments[i] == QLatin1String("--level1"))
            options.level1 = true;
        else if (arguments[i] == QLatin1String("--windows") && i + 1 < arguments.size())
            options.windows = QFileInfo(arguments[++i]).absoluteFilePath();
        else if (arguments[i].startsWith(QLatin1String("--")))
            positional << QString() << QString() << QString(); // an unknown option: the usage text
        else
            positional << arguments[i];
    }
    if (positional.size() != 2) {
        err() << "usage: disctool master DISC OUT.iso [--label NAME] [--contact TEXT] [--level1] [--windows TREE]\n";
        return 2;
    }
    options.disc = QFileInfo(positional[0]).absoluteFilePath();
    options.out = QFileInfo(positional[1]).absoluteFilePath();
    if (!QFileInfo(options.disc).isDir()) {
        err() << "disctool master: " << positional[0] << " is not a folder\n";
        return 2;
    }
    if (!validLabel(options.label))
        return refuse(QStringLiteral("the label \"%1\" is not 1 to 32 upper-case letters, digits and underscores")
                          .arg(options.label));
    if (options.out.startsWith(options.disc + QLatin1Char('/')))
        return refuse(QStringLiteral("the image would be written into the disc it is made of"));

    const QStringList problems = discProblems(options.disc);
    if (!problems.isEmpty()) {
        for (const QString &line : problems)
            err() << line << "\n";
        return refuse(QStringLiteral("%1 has %2 %3; nothing written")
                          .arg(positional[0])
                          .arg(problems.size())
                          .arg(problems.size() == 1 ? "problem" : "problems"));
    }

    LinuxImage linuxPart;
    QTemporaryDir work; // the programs without their debug information, until the image is written
    WindowsImage windowsPart;
    if (options.level1) {
        // Level 1 cuts names to 8.3, which the libraries' names do not survive: such an image
        // carries the content only, for machines that have the catalogue.
        const QStringList lost = namesBeyondLevel1(options.disc);
        for (const QString &name : lost)
            err() << "disctool master: " << name << " does not fit ISO 9660 level 1 (8.3) and may get another name\n";
    } else {
        if (options.contact.isEmpty())
            return refuse(QStringLiteral(
                "--contact is missing: who gives the source of the disc's GPL and LGPL libraries "
                "to those who ask, as the written offer on the disc promises (a postal or mail address)"));
        for (const QString &name : linuxRootNames()) {
            if (QFileInfo::exists(QDir(options.disc).filePath(name)))
                return refuse(QStringLiteral("%1 is in the disc; the image keeps that name for the program").arg(name));
        }
        linuxPart = prepareLinuxImage(options.disc, QCoreApplication::applicationDirPath(), work.path(),
                                      debugFolder(options.out), options.contact);
        if (!linuxPart.problems.isEmpty()) {
            for (const QString &line : std::as_const(linuxPart.problems))
                err() << line << "\n";
            return refuse(QStringLiteral(
                "the program folder is incomplete or holds files whose licence is not known; nothing written"));
        }
        reportMedia(linuxPart.media, options.disc);
        if (options.windows.isEmpty()) {
            out() << "no Windows programs given (--windows, or a build configured with KT_WINDOWS_PROGRAM): "
                     "the image runs on Linux only\n";
        } else {
            windowsPart = prepareWindowsImage(options.windows, options.disc, options.contact);
            if (!windowsPart.problems.isEmpty()) {
                for (const QString &line : std::as_const(windowsPart.problems))
                    err() << line << "\n";
                return refuse(
                    QStringLiteral("the Windows programs are incomplete or hold files whose licence is not known; "
                                   "nothing written"));
            }
        }
    }

    IsoLibrary library;
    if (library.status() < 0)
        return refuse(QStringLiteral("libisofs: ") + isoMessage(library.status()));
    try {
        IsoImage *rawImage = nullptr;
        require(iso_image_new(options.label.toUtf8().constData(), &rawImage), QStringLiteral("image"));
        const std::unique_ptr<IsoImage, ImageDeleter> image(rawImage);
        iso_image_set_application_id(rawImage, "DISCTOOL MASTER");
        iso_tree_set_follow_symlinks(rawImage, 1);
        require(
            iso_tree_add_dir_rec(rawImage, iso_image_get_root(rawImage), QFile::encodeName(options.disc).constData()),
            options.disc);
        const QList<ProgramFile> programs = linuxPart.files + windowsPart.files;
        for (const ProgramFile &file : programs) {
            if (file.source.isEmpty())
                addWritten(rawImage, file.target, file.content, file.executable);
            else
                addFile(rawImage, file.target, file.source);
        }
        const qint64 size = writeImage(rawImage, options, linuxPart.fontFolderTime);
        out() << "wrote " << QDir::toNativeSeparators(options.out) << ": " << size << " bytes (" << megabytes(size)
              << "), of which the program folder " << megabytes(linuxPart.programBytes);
        if (!windowsPart.files.isEmpty())
            out() << " and the Windows programs " << megabytes(windowsPart.programBytes);
        out() << "\n";
        if (!options.level1)
            reportLicences(linuxPart, windowsPart, options.out);
        if (size > kCdBytes)
            out() << "the image is larger than a 700 MB CD: write it to a DVD or a memory stick\n";
        return 0;
    } catch (const MasterError &error) {
        return refuse(error.message);
    }
}

} // namespace disctool
