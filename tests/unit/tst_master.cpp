// disctool master before it writes: the refusals (a disc with problems, named as check names
// them; a bad label; arguments; no contact for the source offer), and the program folder it
// would put beside the content, read back with objdump: every library any of its programs and
// plugins needs is in it, the C library and its loader among them; the codecs of a disc's clip
// and music and the plugins they add; every file of the folder accounted for with its package
// and licence notice; debug information split off; the installed programs, which an installed
// disc tool masters; and the Windows programs' tree, which master takes only whole and with
// every file's origin given and its licence accounted for. The image itself is mounted and run
// by the system tests.
#include "debuginfo.h"
#include "demodisc/demoavi.h"
#include "licences.h"
#include "linuximage.h"
#include "mediacodecs.h"
#include "program.h"
#include "windowsprogram.h"

#include "common/run_program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Runs the built tool for the tests that judge its exit status and messages. The limit is higher
// than in the disc tool's own test.
ProgramRun runDisctool(const QStringList &arguments)
{
    return runToEnd(QStringLiteral(KT_BIN_DIR "/disctool"), arguments, 300000);
}

// Lists the libraries an ELF file names directly, read from the NEEDED lines of objdump: a line "
// NEEDED   libc.so.6" gives "libc.so.6". What those libraries need in turn is not followed;
// programFolderIsComplete gets there by asking for each library of the folder too. A file objdump
// cannot read gives an empty list.
QStringList needed(const QString &elf)
{
    QProcess objdump;
    objdump.start(QStringLiteral("objdump"), {QStringLiteral("-p"), elf});
    objdump.waitForFinished(60000);
    QStringList names;
    // MultilineOption lets ^ match at each line of the output instead of at its very start alone.
    static const QRegularExpression re(QStringLiteral("^\\s*NEEDED\\s+(\\S+)"), QRegularExpression::MultilineOption);
    auto it = re.globalMatch(QString::fromLocal8Bit(objdump.readAllStandardOutput()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace

// Some slots run the tool as a process, where status, messages and the files left behind matter;
// others call the functions behind master directly and look at the lists they return, without
// writing an image. The slots share no state: those that write files do so in a temporary folder
// of their own.
class TestMaster : public QObject {
    Q_OBJECT
private slots:
    void refusesADiscWithProblems();
    void refusals_data();
    void refusals();
    void cLibrary_data();
    void cLibrary();
    void programFolderIsComplete();
    void clipInAnotherCodecAddsItsPlugin();
    void mediaNeeds_data();
    void mediaNeeds();
    void everyFileAccountedFor();
    void licenceInputs_data();
    void licenceInputs();
    void licenceNames_data();
    void licenceNames();
    void debugInformationSplitOff();
    void refusesWithoutContact();
    void installedProgramsAreMastered();
    void windowsProgramTree_data();
    void windowsProgramTree();
};

// Runs master and check on the same nearly empty disc and compares them line by line, so the two
// cannot drift apart in what they call a problem.
void TestMaster::refusesADiscWithProblems()
{
    const QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("disc/Images")));
    QFile broken(dir.filePath("disc/Images/Title.bmp"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The first two letters are those of a bitmap and the rest is not, so the file must be
    // reported as not decoding and not as missing.
    broken.write("BM not really a bitmap");
    // Closed before the tool starts, as QFile may still hold the bytes in its buffer and the other
    // process would see an empty file.
    broken.close();
    const QString image = dir.filePath("disc.iso");
    const ProgramRun master = runDisctool({"master", dir.filePath("disc"), image});
    QCOMPARE(master.status, 1);
    // The same lines check prints, then the refusal.
    const ProgramRun check = runDisctool({"check", dir.filePath("disc")});
    QCOMPARE(check.status, 1);
    QStringList problems = check.out.split('\n', Qt::SkipEmptyParts);
    // Check ends with a line giving the count, which master words differently; without it the list
    // holds problems alone and its size can be compared with master's number.
    problems.removeLast(); // the count
    QVERIFY(problems.size() > 10);
    QVERIFY(problems.filter(QRegularExpression("^Images/Title.bmp: does not decode")).size() == 1);
    QVERIFY(problems.filter(QRegularExpression("^Dat/a_r.dat: missing")).size() == 1);
    // The line break is part of the search, so a line that master continued with other text would
    // not pass.
    for (const QString &line : problems)
        QVERIFY2(master.err.contains(line + "\n"), qPrintable(line));
    QVERIFY2(master.err.contains(QStringLiteral("has %1 problems; nothing written").arg(problems.size())),
             qPrintable(master.err));
    QVERIFY(!QFileInfo::exists(image));
    // The folder around the disc is listed with its hidden entries, so a half-written image or a
    // forgotten work folder beside it fails the test as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"disc"});
}

// Status 2 stands for arguments that cannot be used, status 1 for a well-formed call that master
// refuses. The messages are matched in part, so the rows fix the words that matter.
void TestMaster::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // DISC and IMAGE stand for the fixture's paths
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no image") << QStringList{"DISC"} << 2 << "usage: disctool master DISC OUT.iso";
    QTest::newRow("unknown option") << QStringList{"DISC", "IMAGE", "--fast"} << 2 << "usage: disctool master";
    QTest::newRow("label without a name") << QStringList{"DISC", "IMAGE", "--label"} << 2 << "usage: disctool master";
    // IMAGE stands for the path of the image, where nothing exists yet, so as the first argument
    // it is a folder that is not there.
    QTest::newRow("not a folder") << QStringList{"IMAGE", "IMAGE"} << 2 << "is not a folder";
    QTest::newRow("lower-case label") << QStringList{
        "DISC", "IMAGE", "--label",
        "Kavor"} << 1 << "the label \"Kavor\" is not 1 to 32 upper-case letters, digits and underscores";
    QTest::newRow("label with a blank") << QStringList{"DISC", "IMAGE", "--label", "KAVOR 2002"} << 1
                                        << "is not 1 to 32";
    // One character past the limit of 32, with nothing else wrong in it.
    QTest::newRow("label of 33") << QStringList{"DISC", "IMAGE", "--label", QString(33, 'K')} << 1 << "is not 1 to 32";
    // Becomes a path inside the disc folder. Written there, the image would become part of the
    // content it is being made from.
    QTest::newRow("image inside the disc")
        << QStringList{"DISC", "DISC/disc.iso"} << 1 << "the image would be written into the disc it is made of";
}

void TestMaster::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("disc")));
    // The placeholders are replaced inside each argument, so "DISC/disc.iso" works too. The search
    // is case-sensitive and leaves the lower-case "disc.iso" alone.
    for (QString &argument : arguments)
        argument.replace("DISC", dir.filePath("disc")).replace("IMAGE", dir.filePath("out.iso"));
    const ProgramRun master = runDisctool(QStringList{"master"} + arguments);
    QCOMPARE(master.status, status);
    QVERIFY2(master.err.contains(message), qPrintable(master.err));
    // Neither the image nor anything temporary may appear, hidden entries included; the next line
    // asks the same of the disc folder itself.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"disc"});
    QVERIFY(QDir(dir.filePath("disc")).isEmpty());
}

// The names are chosen at the edges of the rule: a name may be given with its path, and a common
// beginning is not enough. "libmd4c.so.0" starts like libm and "libcap.so.2" starts like libc, yet
// neither belongs to glibc.
void TestMaster::cLibrary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("glibc");
    QTest::newRow("loader") << "ld-linux-x86-64.so.2" << true;
    QTest::newRow("libc") << "libc.so.6" << true;
    QTest::newRow("libm") << "libm.so.6" << true;
    QTest::newRow("name service") << "libnss_files.so.2" << true;
    QTest::newRow("by path") << "/lib/x86_64-linux-gnu/libpthread.so.0" << true;
    QTest::newRow("C++ library") << "libstdc++.so.6" << false;
    QTest::newRow("crypt is not glibc") << "libcrypt.so.1" << false;
    QTest::newRow("name beginning like libm") << "libmd4c.so.0" << false;
    QTest::newRow("name beginning like libc") << "libcap.so.2" << false;
}

void TestMaster::cLibrary()
{
    QFETCH(QString, name);
    QFETCH(bool, glibc);
    QCOMPARE(disctool::isCLibrary(name), glibc);
}

// Collects the folder from the build's programs and checks it three ways: files that must be
// there, files that must not, and the NEEDED names of every binary in it. Nothing is copied; the
// list is examined against the files on this machine.
void TestMaster::programFolderIsComplete()
{
    const disctool::ProgramFolder folder = disctool::collectProgramFolder(QStringLiteral(KT_BIN_DIR));
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    QSet<QString> targets;
    for (const disctool::ProgramFile &file : folder.files) {
        // Two entries with one target would overwrite each other on the image, so a second one is
        // an error even if both sources are the same.
        QVERIFY2(!targets.contains(file.target), qPrintable(file.target));
        targets.insert(file.target);
        // An empty source is allowed: such a file is generated and carries its bytes in content.
        QVERIFY2(file.source.isEmpty() || QFileInfo(file.source).isFile(), qPrintable(file.source));
    }
    for (const char *wanted :
         {"catalogue", "Reelvue", "qt.conf", "ld-linux-x86-64.so.2", "lib/libc.so.6", "lib/libm.so.6",
          "lib/libnss_files.so.2", "plugins/platforms/libqxcb.so", "plugins/multimedia/libgstreamermediaplugin.so",
          "lib/libQt6Core.so.6", "lib/libstdc++.so.6", "gstreamer/libgstavi.so", "gstreamer/libgstwavparse.so",
          "gstreamer/libgstpulseaudio.so", "gstreamer/libgstalsa.so", "fonts/LiberationSans-Regular.ttf",
          "fonts/DejaVuSans.ttf", "fonts/fonts.conf", "alsa/alsa.conf"})
        QVERIFY2(targets.contains(QLatin1String(wanted)), wanted);
    // ICU's version is part of the file name and changes with the system, so the library is looked
    // for by pattern and not by a fixed name.
    QVERIFY(
        !QStringList(targets.cbegin(), targets.cend()).filter(QRegularExpression("^lib/libicuuc\\.so\\.")).isEmpty());
    // Where the build cuts ICU's data down (tools/icudata), the folder carries that library,
    // accounted for under the licence of the machine's library it was cut from.
    if (QFileInfo::exists(KT_BIN_DIR "/icu")) {
        const auto icuData =
            std::find_if(folder.files.cbegin(), folder.files.cend(),
                         [](const disctool::ProgramFile &f) { return f.target.startsWith("lib/libicudata.so."); });
        // Must come before the iterator is used, as the end iterator points to no file.
        QVERIFY(icuData != folder.files.cend());
        QVERIFY2(icuData->source.startsWith(KT_BIN_DIR "/icu/"), qPrintable(icuData->source));
        QVERIFY2(QFileInfo(icuData->madeFrom).isFile(), qPrintable(icuData->madeFrom));
        // The cut-down library must be less than a tenth of the one it was made from. A full copy
        // placed in the icu folder by mistake would pass the checks above but not this one.
        QVERIFY(QFileInfo(icuData->source).size() * 10 < QFileInfo(icuData->madeFrom).size());
    }
    // The clip's codec is the player's own: no general codec library, nor what it loads.
    for (const char *unwanted :
         {"gstreamer/libgstlibav.so", "lib/libavcodec.so.59", "lib/libx265.so.199", "lib/ld-linux-x86-64.so.2"})
        QVERIFY2(!targets.contains(QLatin1String(unwanted)), unwanted);

    // Every library that a program, a plugin or a library of the folder names is in it: a gap
    // here is a program that does not start on the visitor's machine. The loader they name is
    // the one beside them, through which the start script starts them.
    QStringList gaps;
    // Asking every binary for its direct needs covers the indirect ones: a library that satisfies
    // one file is itself in the list and is asked in its turn. If a.so needs b.so and b.so needs
    // c.so, the gap at c.so appears as a gap of b.so.
    for (const disctool::ProgramFile &file : folder.files) {
        // Generated files have no source to examine, and the fonts and the ALSA settings are data
        // without a NEEDED list.
        if (file.source.isEmpty() || file.target.startsWith("fonts/") || file.target.startsWith("alsa/"))
            continue;
        for (const QString &library : needed(file.source))
            if (!targets.contains("lib/" + library) && library != QLatin1String(disctool::kLoader))
                gaps << file.target + " needs " + library;
    }
    // All gaps are gathered before the check, so one run shows the complete list instead of the
    // first missing library.
    gaps.removeDuplicates();
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join('\n')));
    // A lower bound of 20 MiB, 20971520 bytes, on the sum the folder reports; a sum that left out
    // the libraries would fall below it.
    QVERIFY(folder.bytes() > 20 * 1024 * 1024);
}

// The counterpart of the refusal of libgstlibav in programFolderIsComplete: the plugin and the
// libavcodec it loads are absent by default and come in when a disc's media ask for them. The
// names passed are of the kind that mediaNeeds returns as plugins.
void TestMaster::clipInAnotherCodecAddsItsPlugin()
{
    const disctool::ProgramFolder folder =
        disctool::collectProgramFolder(QStringLiteral(KT_BIN_DIR), {"libav", "mulaw"});
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    QStringList targets;
    for (const disctool::ProgramFile &file : folder.files)
        targets << file.target;
    for (const char *wanted : {"gstreamer/libgstlibav.so", "gstreamer/libgstmulaw.so", "lib/libavcodec.so.59"})
        QVERIFY2(targets.contains(QLatin1String(wanted)), wanted);
    // A plugin this machine does not have must become a problem that names it, exactly once, and
    // not be left out in silence.
    const disctool::ProgramFolder unknown = disctool::collectProgramFolder(QStringLiteral(KT_BIN_DIR), {"nosuchcodec"});
    QVERIFY2(unknown.problems.filter("libgstnosuchcodec.so is not installed here").size() == 1,
             qPrintable(unknown.problems.join('\n')));
}

namespace {

// The demo disc's kind of clip: MS Video 1 pictures and PCM sound; its picture codec's four
// characters replaced by fourcc.
QByteArray clip(const QByteArray &fourcc)
{
    demodisc::AviClip avi;
    avi.width = 16;
    avi.height = 16;
    demodisc::MsVideo1Encoder encoder(16, 16);
    QImage black(16, 16, QImage::Format_RGB32);
    black.fill(Qt::black);
    // One frame is enough and has to be a key frame, since no earlier picture exists for it to
    // build on.
    avi.frames << encoder.encode(black, true);
    avi.keyFrames << true;
    avi.sound = QVector<qint16>(2205, 0);
    QByteArray bytes = demodisc::aviBytes(avi);
    // The code is replaced wherever it occurs in the file. The new one has to be four bytes long
    // too, or the sizes and offsets stored in the file would no longer fit.
    bytes.replace("CRAM", fourcc);
    return bytes;
}

// Builds the smallest WAVE file that serves the test, with tag as its format. The format chunk
// announces 0x10 = 16 bytes: the two of the tag, low byte first, and 14 of filler. For tag 0x55
// the pair is 55 00. Four bytes of sound follow in the data chunk.
QByteArray wave(quint16 tag)
{
    QByteArray bytes("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    bytes.append(char(tag & 0xFF)).append(char(tag >> 8));
    bytes.append(QByteArray(14, '\1'));
    bytes.append("data\4\0\0\0\0\0\0\0", 12);
    return bytes;
}

} // namespace

// The rows pair a codec as the file names it with the plugin it calls for. MS Video 1 and PCM ask
// for none, mu-law and MP3 have a plugin each, and the codecs the rows show by their raw code,
// "cvid" and 0x0011, fall to libav.
void TestMaster::mediaNeeds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("codecs"); // kind: codec, per stream
    QTest::addColumn<QStringList>("plugins");
    QTest::addColumn<bool>("readable");
    QTest::newRow("demo clip") << clip("CRAM") << QStringList{"pictures: MS Video 1", "sound: PCM"} << QStringList()
                               << true;
    // The same picture codec under another code: it must give the same name as CRAM and must not
    // fall through to libav.
    QTest::newRow("lower-case msvc") << clip("msvc") << QStringList{"pictures: MS Video 1", "sound: PCM"}
                                     << QStringList() << true;
    QTest::newRow("Cinepak clip") << clip("cvid") << QStringList{"pictures: \"cvid\"", "sound: PCM"}
                                  << QStringList{"libav"} << true;
    QTest::newRow("PCM music") << wave(1) << QStringList{"sound: PCM"} << QStringList() << true;
    QTest::newRow("mu-law music") << wave(7) << QStringList{"sound: mu-law"} << QStringList{"mulaw"} << true;
    QTest::newRow("MP3 in WAVE") << wave(0x55) << QStringList{"sound: MP3"} << QStringList{"mpg123"} << true;
    QTest::newRow("IMA ADPCM") << wave(0x11) << QStringList{"sound: format 0x0011"} << QStringList{"libav"} << true;
    // A file that is not RIFF gives no streams and no plugins but a problem, so it cannot be
    // mistaken for a file that needs nothing.
    QTest::newRow("not RIFF") << QByteArray("ID3\x03 an MP3 file") << QStringList() << QStringList() << false;
}

void TestMaster::mediaNeeds()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, codecs);
    QFETCH(QStringList, plugins);
    QFETCH(bool, readable);
    const QTemporaryDir dir;
    QFile f(dir.filePath("media"));
    // The number of bytes written is compared as well, as a short write would turn a good file
    // into a damaged one.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    f.close();
    const disctool::MediaNeeds needs = disctool::mediaNeeds({f.fileName()});
    QStringList found;
    for (const disctool::MediaStream &stream : needs.streams)
        found << stream.kind + ": " + stream.codec;
    QCOMPARE(found, codecs);
    QCOMPARE(needs.plugins, plugins);
    // Compared in both directions: a readable file must give no problem, an unreadable one must
    // give at least one.
    QCOMPARE(needs.problems.isEmpty(), readable);
}

// Every file master puts in the program folder and beside it is accounted for: its package and
// version in the index, its package's notice in the licence folder, the common licence texts
// the notices point to, and the written offer of the GPL and LGPL sources with the contact.
void TestMaster::everyFileAccountedFor()
{
    const QTemporaryDir dir;
    // An empty folder will do as the disc: this step collects programs and licences and does not
    // judge the content, which check does.
    QVERIFY(QDir().mkpath(dir.filePath("disc")));
    const disctool::LinuxImage image =
        disctool::prepareLinuxImage(dir.filePath("disc"), KT_BIN_DIR, dir.filePath("work"), dir.filePath("debug"),
                                    "Orbanta Ltd, catalogue@orbanta.example");
    QVERIFY2(image.problems.isEmpty(), qPrintable(image.problems.join('\n')));
    // Generated files are kept with their bytes and copied ones with a marker, so contains()
    // answers for both, while a content can be read back for generated files alone.
    QMap<QString, QByteArray> written;
    for (const disctool::ProgramFile &file : image.files)
        written.insert(file.target, file.source.isEmpty() ? file.content : QByteArray("(copied)"));
    const QStringList index =
        QString::fromUtf8(written.value("program/licences/INDEX.txt")).split('\n', Qt::SkipEmptyParts);
    // The index is a table with tabs, lines with # being comments. The first column, the file's
    // path on the image, is the key, and the complete row is the value, so column numbers below
    // count from the path as 0.
    QMap<QString, QStringList> rows;
    for (const QString &line : index)
        if (!line.startsWith('#'))
            rows.insert(line.section('\t', 0, 0), line.split('\t'));
    for (const disctool::ProgramFile &file : image.files) {
        // The licence folder is where the index points to; it does not list itself.
        if (file.target.startsWith("program/licences/"))
            continue;
        QVERIFY2(rows.contains(file.target), qPrintable(file.target));
        const QStringList row = rows.value(file.target);
        // Checked before the columns are used by number. They are path, package, version, source
        // package, its version, and the notice: libQt6Core.so.6 has libqt6core6 in column 1 and
        // qt6-base in column 3.
        QCOMPARE(row.size(), 6);
        QVERIFY2(!row[1].isEmpty() && !row[2].isEmpty() && !row[3].isEmpty(), qPrintable(row.join(' ')));
        // The notice named in the row must itself go on the image, otherwise the reference would
        // lead nowhere for the reader of the disc.
        QVERIFY2(written.contains(row[5]), qPrintable(row[5]));
    }
    // mid() and value() give something empty for a row that is missing, so the comparison fails
    // with a message where an index would stop the program.
    QCOMPARE(rows.value("program/lib/libQt6Core.so.6").mid(1, 1), QStringList{"libqt6core6"});
    QCOMPARE(rows.value("program/lib/libQt6Core.so.6").value(3), QStringLiteral("qt6-base"));
    QCOMPARE(rows.value("program/lib/libc.so.6").value(3), QStringLiteral("glibc"));
    QCOMPARE(rows.value("program/catalogue").value(1), QStringLiteral("kavor-tarnivel"));
    QCOMPARE(rows.value("start.sh").value(1), QStringLiteral("kavor-tarnivel"));
    QVERIFY(written.contains("program/licences/common-licenses/LGPL-2.1"));
    QVERIFY(written.contains("program/licences/common-licenses/GPL-3"));
    const QString offer = QString::fromUtf8(written.value("program/licences/SOURCE-OFFER.txt"));
    QVERIFY2(offer.contains("Ask: Orbanta Ltd, catalogue@orbanta.example"), qPrintable(offer));
    // The blank behind each name closes it, so that a longer name with the same beginning does not
    // count.
    for (const char *source : {"qt6-base ", "glibc ", "gstreamer1.0 ", "gcc-12 "})
        QVERIFY2(offer.contains(QLatin1String(source)), source);
    // The offer covers what is under the GPL or LGPL; the fonts and the project's own programs
    // must stay out of it.
    QVERIFY2(!offer.contains("fonts-dejavu") && !offer.contains("kavor-tarnivel"), qPrintable(offer));
    for (const char *licence : {"LGPL-2.1+", "GPL-3", "proprietary"})
        QVERIFY2(image.licences.licences.contains(QLatin1String(licence)),
                 qPrintable(image.licences.licences.join(", ")));
}

void TestMaster::licenceInputs_data()
{
    QTest::addColumn<QString>("machineFile"); // FIXTURE stands for a file the test writes
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("problem"); // empty: accounted for
    QTest::addColumn<QString>("indexed"); // package column of the index
    QTest::newRow("installed by a package") << "/usr/share/alsa/alsa.conf"
                                            << ""
                                            << ""
                                            << ""
                                            << "libasound2-data";
    // With /lib merged into /usr one library can be reached by two paths, so finding its package
    // must not depend on which of the two is asked for.
    QTest::newRow("C library below /usr") << "/usr/lib/x86_64-linux-gnu/libc.so.6"
                                          << ""
                                          << ""
                                          << ""
                                          << "libc6";
    QTest::newRow("no package installed it") << "FIXTURE"
                                             << ""
                                             << ""
                                             << "no Debian package installed"
                                             << "";
    QTest::newRow("built from a source package") << ""
                                                 << "qt6-base"
                                                 << "/usr/share/doc/libqt6core6/copyright"
                                                 << ""
                                                 << "qt6-base";
    QTest::newRow("its notice missing") << ""
                                        << "mingw-w64"
                                        << "/nonexistent/copyright"
                                        << "cannot be read"
                                        << "";
}

void TestMaster::licenceInputs()
{
    QFETCH(QString, machineFile);
    QFETCH(QString, package);
    QFETCH(QString, copyright);
    QFETCH(QString, problem);
    QFETCH(QString, indexed);
    const QTemporaryDir dir;
    // The file lies in a temporary folder, so it exists and can be read but belongs to no package.
    if (machineFile == "FIXTURE") {
        machineFile = dir.filePath("libhomemade.so.1");
        QFile f(machineFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A version is passed along only with a package; for an installed file it is left empty, as
    // the package is still to be found.
    const disctool::Licences licences = disctool::accountForFiles(
        {disctool::LicenceInput{"windows/file", machineFile, package, package.isEmpty() ? "" : "6.4.2", copyright}},
        "program", "the organisers");
    if (problem.isEmpty()) {
        QVERIFY2(licences.problems.isEmpty(), qPrintable(licences.problems.join('\n')));
        QCOMPARE(licences.files.size(), 1);
        QCOMPARE(licences.files[0].package, indexed);
        QVERIFY(licences.files[0].notice.startsWith("program/licences/"));
    } else {
        // One input gives one problem, starting with the file's path on the image, so that the
        // user can tell which file to account for.
        QCOMPARE(licences.problems.size(), 1);
        QVERIFY2(licences.problems[0].startsWith("windows/file: ") && licences.problems[0].contains(problem),
                 qPrintable(licences.problems[0]));
        // A file with a problem gets no entry, so an index cannot carry a row with blanks where
        // package or notice should be.
        QVERIFY(licences.files.isEmpty());
    }
}

// The expected lists keep the order of the text. "LGPL-3 or GPL-2" gives two names, the wrapped
// Files field in the first row does not disturb the next paragraph, and brackets and commas are
// dropped, so "(MIT and Zlib), ISC" gives three.
void TestMaster::licenceNames_data()
{
    QTest::addColumn<QByteArray>("copyright");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("references");
    QTest::newRow("machine-readable") << QByteArray(
        "Format: x\n\nFiles: *\nLicense: LGPL-3 or GPL-2\n text\n\nFiles: a\n b\nLicense: BSD-3-clause\n")
                                      << QStringList{"LGPL-3", "GPL-2", "BSD-3-clause"} << QStringList();
    // The packaging's files are not on a disc; a licence paragraph only holds a text.
    QTest::newRow("packaging and texts") << QByteArray(
        "Format: x\n\nFiles: *\nLicense: MIT\n\nFiles: debian/*\nLicense: GPL-2+\n\n"
        "License: GPL-2+\n See /usr/share/common-licenses/GPL-2.\n")
                                         << QStringList{"MIT"} << QStringList{"GPL-2"};
    QTest::newRow("and, with a comma") << QByteArray("Format: x\n\nFiles: *\nLicense: (MIT and Zlib), ISC\n")
                                       << QStringList{"MIT", "Zlib", "ISC"} << QStringList();
    // Free text has no License fields and so gives no names, while the paths to the common texts
    // are still found. The full stop that ends the sentence is not part of the name: "LGPL-2.1."
    // gives "LGPL-2.1".
    QTest::newRow("free text") << QByteArray(
        "On Debian systems see /usr/share/common-licenses/LGPL-2.1.\nAnd /usr/share/common-licenses/GPL-2\n")
                               << QStringList() << QStringList{"LGPL-2.1", "GPL-2"};
}

// Names and references are read independently: in the packaging row GPL-2 is missing from the
// names but present among the references, since the text points to that file.
void TestMaster::licenceNames()
{
    QFETCH(QByteArray, copyright);
    QFETCH(QStringList, names);
    QFETCH(QStringList, references);
    QCOMPARE(disctool::licenceNames(copyright), names);
    QCOMPARE(disctool::commonLicenceReferences(copyright), references);
}

// The build's programs carry debug information; the disc's copies do not, and the split-off
// file beside the image holds it, named in the copy.
void TestMaster::debugInformationSplitOff()
{
    // Three answers to rely on before the split is tried: yes for a program of this build, no for
    // the system's stripped C library, and no, without an error, for a file that is not a program
    // at all.
    QVERIFY(disctool::hasDebugInformation(KT_BIN_DIR "/catalogue"));
    QVERIFY(!disctool::hasDebugInformation("/usr/lib/x86_64-linux-gnu/libc.so.6"));
    QVERIFY(!disctool::hasDebugInformation(KT_SOURCE_DIR "/README.md"));
    const QTemporaryDir dir;
    // One program of this build and one library of the system, to show that the split touches the
    // first and leaves the second as it is.
    QList<disctool::ProgramFile> files{{"program/Reelvue", KT_BIN_DIR "/Reelvue", {}, true, "kavor-tarnivel"},
                                       {"program/lib/libc.so.6", "/usr/lib/x86_64-linux-gnu/libc.so.6", {}, false, {}}};
    QStringList problems;
    // Changes the list in place: a split file's source then points to the stripped copy below
    // work, while its target stays. The originals in the build folder are not altered, which the
    // size comparison further down depends on. Returned are the paths of the debug files.
    const QStringList debug =
        disctool::splitDebugInformation(files, dir.filePath("work"), dir.filePath("debug"), problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The path below debug repeats the target with .debug added, so "program/Reelvue" becomes
    // "debug/program/Reelvue.debug".
    QCOMPARE(debug, QStringList{dir.filePath("debug/program/Reelvue.debug")});
    QCOMPARE(files[0].source, dir.filePath("work/program/Reelvue"));
    QCOMPARE(files[1].source, QStringLiteral("/usr/lib/x86_64-linux-gnu/libc.so.6"));
    QVERIFY(!disctool::hasDebugInformation(files[0].source));
    QVERIFY(disctool::hasDebugInformation(debug[0]));
    // The copy must keep its permission to run, as it is the copy that goes on the image.
    QVERIFY(QFileInfo(files[0].source).isExecutable());
    // The stripped copy has to be smaller than a third of the original, so a copy that lost its
    // debug sections in name only would fail.
    QVERIFY(QFileInfo(files[0].source).size() * 3 < QFileInfo(KT_BIN_DIR "/Reelvue").size());
    QProcess readelf;
    readelf.start("readelf", {"--string-dump=.gnu_debuglink", files[0].source});
    QVERIFY(readelf.waitForFinished(60000));
    // The .gnu_debuglink section holds the name of the debug file; a debugger uses it to find the
    // symbols of a program that has none of its own.
    QVERIFY(readelf.readAllStandardOutput().contains("Reelvue.debug"));
}

void TestMaster::refusesWithoutContact()
{
    const QTemporaryDir dir;
    // A complete demo disc, so that check finds nothing to object to and the missing contact is
    // what master refuses.
    const ProgramRun demo = runDisctool({"demo", dir.filePath("disc")});
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    const ProgramRun master = runDisctool({"master", dir.filePath("disc"), dir.filePath("disc.iso")});
    QCOMPARE(master.status, 1);
    QVERIFY2(master.err.contains("--contact is missing"), qPrintable(master.err));
    // Even with good content nothing may be written before the contact is known: the list shows
    // neither an image nor a work folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"disc"});
}

// cmake --install puts the programs, the desktop entry and its icon in place, and a disc tool
// run from there takes the installed programs for the disc.
void TestMaster::installedProgramsAreMastered()
{
    const QTemporaryDir prefix;
    // cmake --install takes the build tree, the folder above the programs. The prefix points into
    // a temporary folder, so the machine's own installation is not touched.
    const ProgramRun install =
        runToEnd("cmake", {"--install", QFileInfo(KT_BIN_DIR).path(), "--prefix", prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.out + install.err));
    for (const char *program : {"catalogue", "Reelvue", "disctool"})
        QVERIFY2(QFileInfo(prefix.filePath(QStringLiteral("bin/") + program)).isExecutable(), program);
    QFile entry(prefix.filePath("share/applications/kavor-tarnivel-catalogue.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The icon's name is taken from the entry itself, so renaming the icon in one place and not in
    // the other makes the next check fail.
    const QString icon = QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption).match(text).captured(1);
    QVERIFY2(QFileInfo::exists(prefix.filePath("share/icons/hicolor/scalable/apps/" + icon + ".svg")),
             qPrintable(icon));
    QVERIFY(text.contains("exec catalogue"));

    // Given the installed bin folder, the collection must take the programs from there and not
    // from the build tree it was compiled in.
    const disctool::ProgramFolder folder = disctool::collectProgramFolder(prefix.filePath("bin"));
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    // The first two entries are the two programs, in this order. value() gives an empty entry when
    // the list is shorter, so the comparison fails in an orderly way.
    QCOMPARE(folder.files.value(0).source, prefix.filePath("bin/catalogue"));
    QCOMPARE(folder.files.value(1).source, prefix.filePath("bin/Reelvue"));
}

namespace {

// A Windows build's install tree, written by the test: the launcher and autorun.inf for the
// root, the two programs, a Qt DLL and a plugin built here from Qt's source package, a
// translation copied from this machine, that package's notice, and the origins file.
const QString kQtNotice = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
                          "Files: *\nCopyright: The Qt Company Ltd.\nLicense: LGPL-3 or GPL-2\n";
// Five columns a line. Either the second is filled, with a file of this machine whose package can
// be looked up, or the third to fifth are, with package, version and notice. The project's own
// files give the package name alone.
const QString kOrigins =
    "# file\tmachine file\tpackage\tversion\tcopyright\n"
    "Start.exe\t\tkavor-tarnivel\t\t\n"
    "autorun.inf\t\tkavor-tarnivel\t\t\n"
    "windows/catalogue.exe\t\tkavor-tarnivel\t\t\n"
    "windows/Reelvue.exe\t\tkavor-tarnivel\t\t\n"
    "windows/Qt6Core.dll\t\tqt6-base\t6.4.2+dfsg-10\tnotices/qt6-base.copyright\n"
    "windows/plugins/platforms/qwindows.dll\t\tqt6-base\t6.4.2+dfsg-10\tnotices/qt6-base.copyright\n"
    "windows/translations/qtbase_ru.qm\t/usr/share/qt6/translations/qtbase_ru.qm\t\t\t\n";

// Creates the folders on the way as well, since the cases put files into folders that do not exist
// yet.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Each file holds its own name as content, as the tree is checked for names, origins and licences
// and not for programs that run. The origins are a parameter, so a case can spoil them without
// touching the files.
void writeWindowsTree(const QString &root, const QString &origins)
{
    for (const char *file :
         {"Start.exe", "autorun.inf", "windows/catalogue.exe", "windows/Reelvue.exe", "windows/Qt6Core.dll",
          "windows/plugins/platforms/qwindows.dll", "windows/translations/qtbase_ru.qm"})
        writeFile(QDir(root).filePath(file), file);
    writeFile(QDir(root).filePath("notices/qt6-base.copyright"), kQtNotice.toUtf8());
    writeFile(QDir(root).filePath("origins.txt"), origins.toUtf8());
}

} // namespace

// Apart from "whole", each row spoils the good tree in one way: a line or file taken away, a file
// added, or a name already used in the disc.
void TestMaster::windowsProgramTree_data()
{
    QTest::addColumn<QString>("origins");
    QTest::addColumn<QString>("remove");  // a file of the tree the case takes away
    QTest::addColumn<QString>("extra");   // a file the case adds to the tree
    QTest::addColumn<QString>("inDisc");  // a name the content folder already holds
    QTest::addColumn<QString>("problem"); // empty: the tree goes on the image whole
    // Has to repeat its line in kOrigins letter by letter. remove() does nothing when the text is
    // not found, and the case would then test an intact tree.
    const QString qtCore = "windows/Qt6Core.dll\t\tqt6-base\t6.4.2+dfsg-10\tnotices/qt6-base.copyright\n";
    QTest::newRow("whole") << kOrigins << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("a DLL without its origin") << QString(kOrigins).remove(qtCore) << ""
                                              << ""
                                              << ""
                                              << "windows/Qt6Core.dll: origins.txt does not say where it comes from";
    QTest::newRow("a file added after the build") << kOrigins << ""
                                                  << "windows/Qt6Gui.dll"
                                                  << ""
                                                  << "windows/Qt6Gui.dll: origins.txt does not say where it comes from";
    // The file is added along with its line, so the missing notice is the one thing wrong with it.
    QTest::newRow("a line without its notice") << kOrigins + "windows/Qt6Gui.dll\t\tqt6-base\t6.4.2+dfsg-10\t\n"
                                               << ""
                                               << "windows/Qt6Gui.dll"
                                               << ""
                                               << "a line that gives no file and origin: windows/Qt6Gui.dll";
    QTest::newRow("a notice missing") << kOrigins << "notices/qt6-base.copyright"
                                      << ""
                                      << ""
                                      << "windows/Qt6Core.dll: the copyright file";
    // The machine file is given relative to the tree, and the test writes it there. It exists, but
    // no package installed it, so its licence cannot be told.
    QTest::newRow("a copy of a file no package installed")
        << kOrigins + "windows/homemade.dll\tnotices/homemade.dll\t\t\t\n"
        << ""
        << "windows/homemade.dll"
        << ""
        << "windows/homemade.dll: no Debian package installed";
    QTest::newRow("no origins") << kOrigins << "origins.txt"
                                << ""
                                << ""
                                << "does not say where its files come from";
    // Master writes its own index and notices into this folder, so a file of the tree in the same
    // place could be replaced or mixed up with them.
    QTest::newRow("licences of its own") << kOrigins << ""
                                         << "windows/licences/INDEX.txt"
                                         << ""
                                         << "the image keeps windows/licences/ for the licences master writes";
    QTest::newRow("no launcher") << kOrigins << "Start.exe"
                                 << ""
                                 << ""
                                 << "Start.exe is not there";
    QTest::newRow("no player") << kOrigins << "windows/Reelvue.exe"
                               << ""
                               << ""
                               << "windows/Reelvue.exe is not there";
    QTest::newRow("disc has autorun.inf") << kOrigins << ""
                                          << ""
                                          << "autorun.inf"
                                          << "autorun.inf is in the disc; the image keeps that name";
    // The clash is found at the top level: a readme in the disc's windows folder is enough for the
    // whole name to be refused.
    QTest::newRow("disc has a windows folder") << kOrigins << ""
                                               << ""
                                               << "windows/readme.txt"
                                               << "windows is in the disc; the image keeps that name";
}

// Builds the tree, applies the row's changes, prepares the image's file list and then either looks
// for the expected problem or checks the list and its index in full.
void TestMaster::windowsProgramTree()
{
    QFETCH(QString, origins);
    QFETCH(QString, remove);
    QFETCH(QString, extra);
    QFETCH(QString, inDisc);
    QFETCH(QString, problem);
    const QTemporaryDir dir;
    const QString tree = dir.filePath("tree"), disc = dir.filePath("disc");
    writeWindowsTree(tree, origins);
    if (!remove.isEmpty())
        QVERIFY(QFile::remove(QDir(tree).filePath(remove)));
    if (!extra.isEmpty()) {
        writeFile(QDir(tree).filePath(extra), "MZ");
        // Written with any extra file, although one row refers to it. It lies in notices and not
        // below windows, and the rows that do not mention it have their own expected problem.
        writeFile(QDir(tree).filePath("notices/homemade.dll"), "MZ");
    }
    QVERIFY(QDir().mkpath(disc));
    // An empty file will do, since it is the name that clashes.
    if (!inDisc.isEmpty())
        writeFile(QDir(disc).filePath(inDisc), {});
    const disctool::WindowsImage image =
        disctool::prepareWindowsImage(tree, disc, "Orbanta Ltd, catalogue@orbanta.example");
    if (!problem.isEmpty()) {
        // Searched in all problems together, since one fault may lead to more than one line.
        QVERIFY2(image.problems.join('\n').contains(problem), qPrintable(image.problems.join('\n')));
        return;
    }
    QVERIFY2(image.problems.isEmpty(), qPrintable(image.problems.join('\n')));
    QMap<QString, QByteArray> written;
    QStringList copied;
    for (const disctool::ProgramFile &file : image.files) {
        // master's licences: notices and the index written, the common licence texts copied
        if (file.target.startsWith("windows/licences/"))
            written.insert(file.target, file.source.isEmpty() ? file.content : QByteArray("copied"));
        else
            copied << file.target;
        // In this tree the programs are the .exe files; DLLs, the translation and the licence
        // texts must not be marked as executable.
        QCOMPARE(file.executable, file.target.endsWith(".exe"));
    }
    // Sorted by character code, capitals first: "Start.exe" comes before "autorun.inf", and
    // "windows/Reelvue.exe" before "windows/catalogue.exe". The expected list is written in that
    // order.
    copied.sort();
    QCOMPARE(copied, (QStringList{"Start.exe", "autorun.inf", "windows/Qt6Core.dll", "windows/Reelvue.exe",
                                  "windows/catalogue.exe", "windows/plugins/platforms/qwindows.dll",
                                  "windows/translations/qtbase_ru.qm"}));
    // The index names every file with its package and a notice on the image; Qt's is the
    // tree's, the translation's the one of the package that installed it here.
    QMap<QString, QStringList> rows;
    for (const QString &line :
         QString::fromUtf8(written.value("windows/licences/INDEX.txt")).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            rows.insert(line.section('\t', 0, 0), line.split('\t'));
    // The keys of a QMap come out sorted in the same way, so the two lists can be compared
    // directly: no file without a row and no row without a file.
    QCOMPARE(QStringList(rows.keys()), copied);
    // For a package given in the origins, package and source package are the same, so name and
    // version appear twice.
    QCOMPARE(rows.value("windows/Qt6Core.dll").mid(1, 4),
             (QStringList{"qt6-base", "6.4.2+dfsg-10", "qt6-base", "6.4.2+dfsg-10"}));
    // Follows the row's last column to the notice and compares the bytes with those of the tree,
    // so a notice taken from this machine's Qt package would not pass.
    QCOMPARE(written.value(rows.value("windows/Qt6Core.dll").value(5)), kQtNotice.toUtf8());
    QCOMPARE(rows.value("windows/translations/qtbase_ru.qm").value(1), QStringLiteral("qt6-translations-l10n"));
    QVERIFY(written.contains(rows.value("windows/translations/qtbase_ru.qm").value(5)));
    QCOMPARE(rows.value("Start.exe").value(1), QStringLiteral("kavor-tarnivel"));
    const QString offer = QString::fromUtf8(written.value("windows/licences/SOURCE-OFFER.txt"));
    // The offer has to name the version that was built into the DLLs, as given in the origins, and
    // the contact handed to prepareWindowsImage.
    QVERIFY2(offer.contains("qt6-base 6.4.2+dfsg-10") && offer.contains("Ask: Orbanta Ltd, catalogue@orbanta.example"),
             qPrintable(offer));
    QVERIFY(image.programBytes > 0);
}

// The guiless main creates a QCoreApplication, so the test needs no display; the QImage used for
// the clip works without a GUI application.
QTEST_GUILESS_MAIN(TestMaster)
#include "tst_master.moc"
