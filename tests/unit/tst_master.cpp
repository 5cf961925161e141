// disctool master before it writes: the refusals (a disc with problems, named as check names
// them; a bad label; arguments), and the program folder it would put beside the content, read
// back with objdump: every library any of its programs and plugins needs is in it, and the C
// library is not; the installed programs, which an installed disc tool masters; and the Windows
// programs' tree, which master takes only whole and with every file's licence named. The image
// itself is mounted and run by the system tests.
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

namespace {

ProgramRun runDisctool(const QStringList &arguments)
{
    return runToEnd(QStringLiteral(KT_BIN_DIR "/disctool"), arguments, 300000);
}

QStringList needed(const QString &elf)
{
    QProcess objdump;
    objdump.start(QStringLiteral("objdump"), {QStringLiteral("-p"), elf});
    objdump.waitForFinished(60000);
    QStringList names;
    static const QRegularExpression re(QStringLiteral("^\\s*NEEDED\\s+(\\S+)"), QRegularExpression::MultilineOption);
    auto it = re.globalMatch(QString::fromLocal8Bit(objdump.readAllStandardOutput()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace

class TestMaster : public QObject {
    Q_OBJECT
private slots:
    void refusesADiscWithProblems();
    void refusals_data();
    void refusals();
    void cLibrary_data();
    void cLibrary();
    void programFolderIsComplete();
    void installedProgramsAreMastered();
    void windowsProgramTree_data();
    void windowsProgramTree();
};

void TestMaster::refusesADiscWithProblems()
{
    const QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("disc/Images")));
    QFile broken(dir.filePath("disc/Images/Title.bmp"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    broken.close();
    const QString image = dir.filePath("disc.iso");
    const ProgramRun master = runDisctool({"master", dir.filePath("disc"), image});
    QCOMPARE(master.status, 1);
    // The same lines check prints, then the refusal.
    const ProgramRun check = runDisctool({"check", dir.filePath("disc")});
    QCOMPARE(check.status, 1);
    QStringList problems = check.out.split('\n', Qt::SkipEmptyParts);
    problems.removeLast();   // the count
    QVERIFY(problems.size() > 10);
    QVERIFY(problems.filter(QRegularExpression("^Images/Title.bmp: does not decode")).size() == 1);
    QVERIFY(problems.filter(QRegularExpression("^Dat/a_r.dat: missing")).size() == 1);
    for (const QString &line : problems)
        QVERIFY2(master.err.contains(line + "\n"), qPrintable(line));
    QVERIFY2(master.err.contains(QStringLiteral("has %1 problems; nothing written").arg(problems.size())), qPrintable(master.err));
    QVERIFY(!QFileInfo::exists(image));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"disc"});
}

void TestMaster::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");   // DISC and IMAGE stand for the fixture's paths
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no image") << QStringList{"DISC"} << 2 << "usage: disctool master DISC OUT.iso";
    QTest::newRow("unknown option") << QStringList{"DISC", "IMAGE", "--fast"} << 2 << "usage: disctool master";
    QTest::newRow("label without a name") << QStringList{"DISC", "IMAGE", "--label"} << 2 << "usage: disctool master";
    QTest::newRow("not a folder") << QStringList{"IMAGE", "IMAGE"} << 2 << "is not a folder";
    QTest::newRow("lower-case label") << QStringList{"DISC", "IMAGE", "--label", "Kavor"} << 1
                                      << "the label \"Kavor\" is not 1 to 32 upper-case letters, digits and underscores";
    QTest::newRow("label with a blank") << QStringList{"DISC", "IMAGE", "--label", "KAVOR 2002"} << 1 << "is not 1 to 32";
    QTest::newRow("label of 33") << QStringList{"DISC", "IMAGE", "--label", QString(33, 'K')} << 1 << "is not 1 to 32";
    QTest::newRow("image inside the disc") << QStringList{"DISC", "DISC/disc.iso"} << 1
                                           << "the image would be written into the disc it is made of";
}

void TestMaster::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("disc")));
    for (QString &argument : arguments)
        argument.replace("DISC", dir.filePath("disc")).replace("IMAGE", dir.filePath("out.iso"));
    const ProgramRun master = runDisctool(QStringList{"master"} + arguments);
    QCOMPARE(master.status, status);
    QVERIFY2(master.err.contains(message), qPrintable(master.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"disc"});
    QVERIFY(QDir(dir.filePath("disc")).isEmpty());
}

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

void TestMaster::programFolderIsComplete()
{
    const disctool::ProgramFolder folder = disctool::collectProgramFolder(QStringLiteral(KT_BIN_DIR));
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    QSet<QString> targets;
    for (const disctool::ProgramFile &file : folder.files) {
        QVERIFY2(!targets.contains(file.target), qPrintable(file.target));
        targets.insert(file.target);
        QVERIFY2(file.source.isEmpty() || QFileInfo(file.source).isFile(), qPrintable(file.source));
        QVERIFY2(!file.target.startsWith("lib/") || !disctool::isCLibrary(file.target), qPrintable(file.target));
    }
    for (const char *wanted : {"catalogue", "Reelvue", "qt.conf", "plugins/platforms/libqxcb.so",
                               "plugins/multimedia/libgstreamermediaplugin.so", "lib/libQt6Core.so.6", "lib/libstdc++.so.6",
                               "gstreamer/libgstlibav.so", "gstreamer/libgstavi.so", "gstreamer/libgstwavparse.so",
                               "gstreamer/libgstpulseaudio.so", "gstreamer/libgstalsa.so", "fonts/LiberationSans-Regular.ttf",
                               "fonts/DejaVuSans.ttf", "fonts/fonts.conf", "alsa/alsa.conf"})
        QVERIFY2(targets.contains(QLatin1String(wanted)), wanted);
    QVERIFY(!QStringList(targets.cbegin(), targets.cend()).filter(QRegularExpression("^lib/libicuuc\\.so\\.")).isEmpty());

    // Every library that a program, a plugin or a library of the folder names is in it: a gap
    // here is a program that does not start on the visitor's machine.
    QStringList gaps;
    for (const disctool::ProgramFile &file : folder.files) {
        if (file.source.isEmpty() || file.target.startsWith("fonts/") || file.target.startsWith("alsa/"))
            continue;
        for (const QString &library : needed(file.source))
            if (!disctool::isCLibrary(library) && !targets.contains("lib/" + library))
                gaps << file.target + " needs " + library;
    }
    gaps.removeDuplicates();
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join('\n')));
    QVERIFY(folder.bytes() > 20 * 1024 * 1024);
}

// cmake --install puts the programs, the desktop entry and its icon in place, and a disc tool
// run from there takes the installed programs for the disc.
void TestMaster::installedProgramsAreMastered()
{
    const QTemporaryDir prefix;
    const ProgramRun install = runToEnd("cmake", {"--install", QFileInfo(KT_BIN_DIR).path(), "--prefix", prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.out + install.err));
    for (const char *program : {"catalogue", "Reelvue", "disctool"})
        QVERIFY2(QFileInfo(prefix.filePath(QStringLiteral("bin/") + program)).isExecutable(), program);
    QFile entry(prefix.filePath("share/applications/kavor-tarnivel-catalogue.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString icon = QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption).match(text).captured(1);
    QVERIFY2(QFileInfo::exists(prefix.filePath("share/icons/hicolor/scalable/apps/" + icon + ".svg")), qPrintable(icon));
    QVERIFY(text.contains("exec catalogue"));

    const disctool::ProgramFolder folder = disctool::collectProgramFolder(prefix.filePath("bin"));
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    QCOMPARE(folder.files.value(0).source, prefix.filePath("bin/catalogue"));
    QCOMPARE(folder.files.value(1).source, prefix.filePath("bin/Reelvue"));
}

namespace {

// A Windows build's install tree, written by the test: the launcher and autorun.inf for the
// root, the two programs, a DLL and a plugin, and the licence index naming the four.
void writeWindowsTree(const QString &root, const QString &index)
{
    const QDir dir(root);
    for (const char *file : {"Start.exe", "autorun.inf", "windows/catalogue.exe", "windows/Reelvue.exe",
                             "windows/Qt6Core.dll", "windows/plugins/platforms/qwindows.dll",
                             "windows/licences/qt6-base.copyright"}) {
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(file)).path()));
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    QFile f(dir.filePath("windows/licences/index.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(index.toUtf8());
}

const QString kFullIndex = "# every file\n"
                           "catalogue.exe\tthis catalogue\tits own\n"
                           "Reelvue.exe\tthis catalogue\tits own\n"
                           "Qt6Core.dll\tqt6-base 6.4.2\tqt6-base.copyright\n"
                           "plugins/platforms/qwindows.dll\tqt6-base 6.4.2\tqt6-base.copyright\n";

} // namespace

void TestMaster::windowsProgramTree_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("remove");        // a file of the tree the case takes away
    QTest::addColumn<QString>("inDisc");        // a name the content folder already holds
    QTest::addColumn<QString>("problem");       // empty: the tree goes on the image whole
    QTest::newRow("whole") << kFullIndex << "" << "" << "";
    QTest::newRow("a DLL no licence names") << QString(kFullIndex).remove("Qt6Core.dll\tqt6-base 6.4.2\tqt6-base.copyright\n")
                                            << "" << "" << "windows/Qt6Core.dll: no licence in windows/licences/index.txt";
    QTest::newRow("a line without its licence") << kFullIndex + "Qt6Gui.dll\tqt6-base 6.4.2\n" << "" << ""
                                                << "a line that names no origin and licence: Qt6Gui.dll";
    QTest::newRow("no index") << kFullIndex << "windows/licences/index.txt" << "" << "has no licence index";
    QTest::newRow("no launcher") << kFullIndex << "Start.exe" << "" << "Start.exe is not there";
    QTest::newRow("no player") << kFullIndex << "windows/Reelvue.exe" << "" << "windows/Reelvue.exe is not there";
    QTest::newRow("disc has autorun.inf") << kFullIndex << "" << "autorun.inf"
                                          << "autorun.inf is in the disc; the image keeps that name";
    QTest::newRow("disc has a windows folder") << kFullIndex << "" << "windows/readme.txt"
                                               << "windows is in the disc; the image keeps that name";
}

void TestMaster::windowsProgramTree()
{
    QFETCH(QString, index);
    QFETCH(QString, remove);
    QFETCH(QString, inDisc);
    QFETCH(QString, problem);
    const QTemporaryDir dir;
    const QString tree = dir.filePath("tree"), disc = dir.filePath("disc");
    writeWindowsTree(tree, index);
    if (!remove.isEmpty())
        QVERIFY(QFile::remove(QDir(tree).filePath(remove)));
    QVERIFY(QDir().mkpath(disc));
    if (!inDisc.isEmpty()) {
        QVERIFY(QDir(disc).mkpath(QFileInfo(inDisc).path()));
        QFile f(QDir(disc).filePath(inDisc));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const disctool::ProgramFolder folder = disctool::collectWindowsProgram(tree, disc);
    if (!problem.isEmpty()) {
        QVERIFY2(folder.problems.join('\n').contains(problem), qPrintable(folder.problems.join('\n')));
        return;
    }
    QVERIFY2(folder.problems.isEmpty(), qPrintable(folder.problems.join('\n')));
    QStringList targets;
    for (const disctool::ProgramFile &file : folder.files) {
        targets << file.target;
        QVERIFY2(QFileInfo(file.source).isFile(), qPrintable(file.source));
        QCOMPARE(file.executable, file.target.endsWith(".exe"));
    }
    targets.sort();
    QCOMPARE(targets, (QStringList{"Start.exe", "autorun.inf", "windows/Qt6Core.dll", "windows/Reelvue.exe",
                                   "windows/catalogue.exe", "windows/licences/index.txt",
                                   "windows/licences/qt6-base.copyright", "windows/plugins/platforms/qwindows.dll"}));
}

QTEST_GUILESS_MAIN(TestMaster)
#include "tst_master.moc"
