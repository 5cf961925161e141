// The ISO image that disctool master writes, as a visitor gets it: mounted read-only by a real
// ISO 9660 reader (fuseiso), the program started through the image's start script (and so
// through the C library's loader on the image) on the test's X server, with its own libraries
// and plugins, handing a mail address to the machine's own opener in the visitor's environment,
// and in kiosk mode, which starts itself again through that loader; every file of its program
// folder accounted for in its licence index; then the same program folder in minimal Debian 11
// and 12 roots that have no Qt, GStreamer, X libraries or fonts, and an older C library than the
// build's (Debian 11's 2.31, as Ubuntu 22.04 and RHEL 9 have one older than the build's too),
// where the catalogue must load nothing but the image's files; the image's Windows programs
// under Wine (when the build gave master some), loading only the image's Qt; and an image of
// plain level-1 names (one letter case, 8.3), read through the catalogue's case-insensitive names.
// The demo disc's image is written once for the suite; the minimal roots are made once per
// machine (tests/system/testroot.sh) and kept in KT_TEST_ROOT (default /var/cache/kt-testroot;
// other releases than Debian 12 beside it, as kt-testroot-bullseye).
// Needs: root (mounts, chroot), DISPLAY (Xvfb), PulseAudio (PULSE_SERVER), xdg-open with the
// recording handler (KT_OPEN_LOG), fuseiso; Wine's prefix of the services (KT_WINE=1) for the
// Windows programs.
#include "../common/visitor.h"
#include "content/records.h"

#include <QCryptographicHash>
#include <algorithm>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray sha(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    return hash.result().toHex();
}

// Files below root, relative, each with its checksum.
QMap<QString, QByteArray> files(const QString &root)
{
    QMap<QString, QByteArray> map;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        map.insert(path.mid(root.size() + 1), sha(path));
    }
    return map;
}

QStringList openedLines(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestDiscImageSystem : public QObject, public Visitor {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_disc;
    QString m_image;
    QString m_mount;
    bool m_withWindows = false; // the build gave master the Windows programs (KT_WINDOWS_PROGRAM)
    QStringList m_mounts;       // unmounted at the end
    QProcess m_app;
    QString m_masterOut;
    bool m_music = false;

    bool mountImage(const QString &image, const QString &mountPoint)
    {
        QDir().mkpath(mountPoint);
        if (runToEnd("fuseiso", {image, mountPoint}, 30000).status != 0)
            return false;
        m_mounts << mountPoint;
        return QTest::qWaitFor([&] { return !QDir(mountPoint).isEmpty(); }, 10000);
    }
    // Starts a program with its own trace file and waits for the title window; its error
    // output goes to errorFile when one is given.
    bool start(const QString &name, const QString &program, const QStringList &arguments,
               QProcessEnvironment env = QProcessEnvironment::systemEnvironment(), const QString &errorFile = {})
    {
        m_trace = m_work.filePath(name + ".trace");
        m_traceSeen = 0;
        env.insert("KT_TRACE", m_traceDrive + m_trace);
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(errorFile.isEmpty() ? QProcess::ForwardedChannels
                                                        : QProcess::ForwardedOutputChannel);
        m_app.setStandardErrorFile(errorFile.isEmpty() ? QString() : errorFile);
        m_app.start(program, arguments);
        if (!m_app.waitForStarted() || !waitTitle())
            return false;
        QTest::qWait(1000);
        m_music = waitTrace("music", "play", 15000);
        return true;
    }
    // The red dot, and the program's end with status 0, with no error box shown on the way.
    void finish()
    {
        clickKey(keys::exit);
        QVERIFY(step("exit key", waitNoWindow(QSize(690, 499))));
        QVERIFY(waitTitle());
        QTest::qWait(500);
        clickExitDot();
        verifyEndedCleanly(m_app);
    }
    void stopApp()
    {
        if (m_app.state() != QProcess::NotRunning) {
            endProcessesOfTrace();
            m_app.kill();
            m_app.waitForFinished(5000);
        }
        endProcessesOfTrace();
        m_catalogueName = "catalogue";
        m_playerName = "Reelvue";
        m_traceDrive.clear();
    }

    // --- the Windows programs' steps with the system's own dialogs, under Wine -----------------
    QString pdfFolder() const { return qEnvironmentVariable("KT_SYS") + "/pdf"; }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    // Print key, then the system's print dialog confirmed with Return on the default printer
    // (the tests' PDF queue, which Wine's prefix took from CUPS): a new PDF of that title arrives.
    bool winePrint(QRect key, const QString &title)
    {
        const int before = int(pdfs().size());
        clickKey(key);
        QString dialog;
        if (!waitDialog(&dialog, 30000) || !focus(dialog))
            return false;
        run("xdotool", {"key", "Return"});
        if (!waitTrace("print", title) || !waitGone(dialog))
            return false;
        // The job's title travels through Wine's printing and CUPS into the PDF, which the PDF
        // queue may still be writing when it first shows.
        const auto titles = [this] {
            QStringList found;
            for (const QString &pdf : pdfs())
                found << run("pdfinfo", {QDir(pdfFolder()).filePath(pdf)})
                             .section("Title:", 1)
                             .section('\n', 0, 0)
                             .trimmed();
            return found;
        };
        return QTest::qWaitFor([&] { return pdfs().size() > before && titles().contains(title); }, 60000);
    }
    // Save key, then a file name on the tests' drive typed into the system's save dialog: an
    // RTF file arrives there.
    bool wineSave(QRect key, const QString &name)
    {
        QDir().mkpath(m_work.filePath("saved"));
        const QString path = m_work.filePath("saved/" + name);
        clickKey(key);
        QString dialog;
        if (!waitDialog(&dialog, 30000) || !focus(dialog))
            return false;
        run("xdotool", {"type", "--delay", "20", QString("Z:" + path).replace('/', '\\')});
        run("xdotool", {"key", "Return"});
        QFile saved(path);
        return waitTrace("save", "Z:" + path) && waitGone(dialog)
               && QTest::qWaitFor([&] { return saved.size() > 0; }, 15000) && saved.open(QIODevice::ReadOnly)
               && saved.read(6) == "{\\rtf1";
    }
    // The Russian exhibitions page: its document, printed and saved.
    void wineExhibitions()
    {
        QVERIFY(step("exhibitions key", openPage(keys::exhibitions, "pagExhibitionsRus", "\\Texts\\2002R.rtf")));
        QVERIFY(step("exhibitions print", winePrint(keys::column(368), "Exhibition information")));
        QVERIFY(step("exhibitions save", wineSave(keys::column(406), "programmeRus.rtf")));
        QVERIFY(step("exhibitions back", openPage(keys::column(456), "abcPage1")));
    }
    // The logo's place on the catalogue page, as the screen shows it.
    QImage logoPlace()
    {
        const QPoint at = m_menu + QPoint(1 + 184, 1 + 144);
        const QString file = m_work.filePath("logo.png");
        run("import", {"-window", "root", "-crop", QString("497x65+%1+%2").arg(at.x()).arg(at.y()), file});
        return QImage(file);
    }
    static int colours(const QImage &image)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }
    // The Russian catalogue: its first firm, then a firm with another logo, chosen by typing its
    // name into the firms box; the logo's place changes to a picture of many colours.
    void wineCatalogue()
    {
        const catdata::RecordFiles files(m_disc, catdata::Set::Rus);
        const QStringList names = files.firmNames();
        const QString firstLogo = files.recordAt(files.recordOffset(0)).logo;
        int other = -1;
        for (int i = 1; i < names.size() && other < 0; ++i) {
            const QString logo = files.recordAt(files.recordOffset(i)).logo;
            if (!logo.isEmpty() && logo.compare(firstLogo, Qt::CaseInsensitive) != 0
                && firstBegunBy(names, names.at(i)) == i)
                other = i;
        }
        QVERIFY2(other > 0, "the demo disc has no second firm with a logo of its own");
        const int beforePage = int(traceLines().size());
        QVERIFY(step("catalogue key", openPage(keys::catalogue, "pagCatalogueRus")));
        m_traceSeen = beforePage; // the first firm shows while the page opens
        QVERIFY(step("first firm", waitTrace("firm", "0")));
        QTest::qWait(500);
        const QImage first = logoPlace();
        typeInto(QRect(184, 116, 500, 24), names.at(other));
        QVERIFY(step("firm with a logo", waitTrace("firm", QString::number(other))));
        QTest::qWait(500);
        const QImage logo = logoPlace();
        QVERIFY(!logo.isNull());
        QVERIFY2(logo != first, "the logo's place did not change");
        QVERIFY2(colours(logo) >= 8, qPrintable(QString("the logo's place shows %1 colours").arg(colours(logo))));
        QVERIFY(step("catalogue back", openPage(keys::column(460), "abcPage1")));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("KT_SYS")
            || qEnvironmentVariableIsEmpty("KT_OPEN_LOG"))
            QSKIP("needs the system-test services (X display, PulseAudio, xdg-open recorder)");
        m_disc = m_work.filePath("disc");
        m_image = m_work.filePath("demo.iso");
        m_mount = m_work.filePath("cdrom");
        const ProgramRun demo = runToEnd(KT_BIN_DIR "/disctool", {"demo", m_disc});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
        const ProgramRun master =
            runToEnd(KT_BIN_DIR "/disctool", {"master", m_disc, m_image, "--label", "KAVOR_DEMO", "--contact",
                                              "Kavor Tarnivel catalogue team, catalogue@kavor-tarnivel.example"});
        QVERIFY2(master.status == 0, qPrintable(master.err));
        m_masterOut = master.out;
        m_withWindows = !master.out.contains("the image runs on Linux only");
        const qint64 size = QFileInfo(m_image).size();
        qInfo("%s", qPrintable(master.out.trimmed()));
        QVERIFY2(master.out.contains(QStringLiteral("%1 bytes").arg(size)), qPrintable(master.out));
        QVERIFY2(size < 700LL * 1024 * 1024, "the demo disc does not fit a CD");
        QVERIFY2(mountImage(m_image, m_mount), "fuseiso did not mount the image");
    }

    void imageHoldsDiscAndProgram()
    {
        // The content folder is the image's root, byte for byte, its names as on the disc.
        const QMap<QString, QByteArray> disc = files(m_disc);
        const QMap<QString, QByteArray> image = files(m_mount);
        QVERIFY(disc.size() > 100);
        for (auto it = disc.cbegin(); it != disc.cend(); ++it)
            QVERIFY2(image.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(image.contains("video/Intro.avi"));
        // Beside it only the programs: the Linux folder, the start script and the autorun files,
        // and, from a build that has them, the Windows folder, its launcher and autorun.inf.
        QSet<QString> extra;
        for (auto it = image.cbegin(); it != image.cend(); ++it)
            if (!disc.contains(it.key()))
                extra.insert(it.key().section('/', 0, 0));
        QSet<QString> expected{"program", "start.sh", "autorun.sh", ".autorun"};
        if (m_withWindows)
            expected += QSet<QString>{"windows", "Start.exe", "autorun.inf"};
        QCOMPARE(extra, expected);
        for (const char *program : {"start.sh", "autorun.sh", ".autorun", "program/catalogue", "program/Reelvue",
                                    "program/ld-linux-x86-64.so.2"})
            QVERIFY2(QFileInfo(m_mount + "/" + program).isExecutable(), program);
        // The programs without their debug information, which lies beside the image.
        QVERIFY(QFileInfo(m_mount + "/program/catalogue").size() * 3 < QFileInfo(KT_BIN_DIR "/catalogue").size());
        QVERIFY(QFileInfo(m_work.filePath("demo-debug/program/catalogue.debug")).size()
                > QFileInfo(m_mount + "/program/catalogue").size());
        QVERIFY(!image.contains("program/gstreamer/libgstlibav.so"));
        QVERIFY2(m_masterOut.contains("plays video/Intro.avi: pictures in MS Video 1\n"), qPrintable(m_masterOut));

        // Every file of the program folders is in its folder's licence index with its package,
        // and the notice it names is on the image.
        const QStringList folders = m_withWindows ? QStringList{"program", "windows"} : QStringList{"program"};
        QMap<QString, QStringList> index;
        for (const QString &folder : folders) {
            QFile indexFile(m_mount + "/" + folder + "/licences/INDEX.txt");
            QVERIFY2(indexFile.open(QIODevice::ReadOnly), qPrintable(folder));
            for (const QString &line : QString::fromUtf8(indexFile.readAll()).split('\n', Qt::SkipEmptyParts))
                if (!line.startsWith('#'))
                    index.insert(line.section('\t', 0, 0), line.split('\t'));
            QFile offer(m_mount + "/" + folder + "/licences/SOURCE-OFFER.txt");
            QVERIFY(offer.open(QIODevice::ReadOnly));
            QVERIFY(offer.readAll().contains("Ask: Kavor Tarnivel catalogue team, catalogue@kavor-tarnivel.example"));
        }
        int accounted = 0;
        for (auto it = image.cbegin(); it != image.cend(); ++it) {
            if (disc.contains(it.key()) || it.key().startsWith("program/licences/")
                || it.key().startsWith("windows/licences/"))
                continue;
            QVERIFY2(index.contains(it.key()), qPrintable(it.key() + " is not in a licence index"));
            QVERIFY2(image.contains(index.value(it.key()).value(5)), qPrintable(it.key()));
            ++accounted;
        }
        QCOMPARE(accounted, index.size());
        // The volume label, in the primary volume descriptor (sector 16, byte 40).
        QFile iso(m_image);
        QVERIFY(iso.open(QIODevice::ReadOnly) && iso.seek(16 * 2048));
        const QByteArray descriptor = iso.read(2048);
        QCOMPARE(descriptor.mid(1, 5), QByteArray("CD001"));
        QCOMPARE(descriptor.mid(40, 32).trimmed(), QByteArray("KAVOR_DEMO"));
    }

    // The image's own program through its start script: title, a menu, a document, the
    // catalogue, the plan, the clip to its end, from the mounted image's root.
    void tourThroughStartScript()
    {
        const QString tmp = m_work.filePath("visitor-tmp");
        QVERIFY(QDir().mkpath(tmp));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp);
        // Nothing of the build may help: no library or plugin path of its own.
        for (const char *name : {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "GST_PLUGIN_PATH", "GST_PLUGIN_SYSTEM_PATH"})
            env.remove(name);
        QVERIFY2(start("image", "sh", {m_mount + "/start.sh", "-ns"}, env), "the title window did not show");
        // Through the image's C library loader, under the program's own name.
        QCOMPARE(QFileInfo(QString("/proc/%1/exe").arg(cataloguePid())).canonicalFilePath(),
                 m_mount + "/program/ld-linux-x86-64.so.2");
        QCOMPARE(QFileInfo(QString("/proc/%1/cwd").arg(cataloguePid())).canonicalFilePath(), m_mount);
        QVERIFY(step("language choice", chooseLanguage(true)));
        QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalindRus", "\\Texts\\VorsalindRus.rtf")));
        QVERIFY(step("history", document(keys::column(104), "\\Texts\\History.rtf")));
        QVERIFY(playClip(m_mount + "/program", m_music));
        QVERIFY(step("plan key", openPage(keys::column(184), "pagFairgroundRus")));
        QVERIFY(step("plan back", openPage(keys::column(452), "pagVorsalindRus", "\\Texts\\VorsalindRus.rtf")));
        QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));
        QVERIFY(step("catalogue key", openPage(keys::catalogue, "pagCatalogueRus")));
        // The first firm's mail key: the address reaches the machine's own opener.
        const QString openLog = qEnvironmentVariable("KT_OPEN_LOG");
        const qsizetype opened = openedLines(openLog).size();
        clickKey(keys::column(344));
        QVERIFY(step("mail key", QTest::qWaitFor([&] { return openedLines(openLog).size() > opened; }, 15000)));
        QVERIFY2(openedLines(openLog).constLast().startsWith("mailto:"), qPrintable(openedLines(openLog).constLast()));
        QVERIFY(step("catalogue back", openPage(keys::column(460), "abcPage1")));
        // fontconfig found its fonts through the cache on the image, made when it was mastered:
        // it read no font to make a cache of its own in the temporary folder.
        const QStringList made = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        const QDir ownCache(tmp + "/" + made.first() + "/cache/fontconfig");
        QVERIFY2(ownCache.isEmpty(), qPrintable(ownCache.entryList().join(' ')));
        QFile maps(QString("/proc/%1/maps").arg(cataloguePid()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY2(maps.readAll().contains(QFile::encodeName(m_mount + "/program/fonts/")),
                 "the catalogue has no font of the image open");
        finish();
        // The temporary folder the script made is gone again.
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // In kiosk mode the catalogue starts itself again, scaled to the screen: from the image that
    // is through the image's loader with its library path, and the process keeps its name.
    void kioskThroughStartScript()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", m_work.path());
        for (const char *name : {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "KT_KIOSK_SCALE"})
            env.remove(name);
        m_trace = m_work.filePath("kiosk.trace");
        m_traceSeen = 0;
        env.insert("KT_TRACE", m_traceDrive + m_trace);
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start("sh", {m_mount + "/start.sh", "-ns", "--kiosk"});
        QVERIFY(m_app.waitForStarted());
        // The process that shows the windows is the second start, with its scale set.
        auto scaled = [](qint64 pid) {
            QFile environ(QString("/proc/%1/environ").arg(pid));
            if (!environ.open(QIODevice::ReadOnly))
                return false;
            const QList<QByteArray> variables = environ.readAll().split('\0');
            return std::any_of(variables.cbegin(), variables.cend(),
                               [](const QByteArray &v) { return v.startsWith("KT_KIOSK_SCALE="); });
        };
        qint64 pid = 0;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         pid = cataloguePid();
                         return pid > 0 && scaled(pid) && !windowIds().isEmpty();
                     },
                     30000),
                 "the kiosk did not start itself again scaled, with its windows shown");
        QCOMPARE(QFileInfo(QString("/proc/%1/exe").arg(pid)).canonicalFilePath(),
                 m_mount + "/program/ld-linux-x86-64.so.2");
        QCOMPARE(runToEnd("xdotool", {"key", "ctrl+alt+q"}).status, 0);
        verifyEndedCleanly(m_app);
    }

    // The opener the catalogue runs for an address is the visitor's own, in the environment the
    // disc was started with: no library, plugin or font path of the disc reaches a browser.
    void openerGetsTheVisitorsEnvironment()
    {
        const QString fake = m_work.filePath("visitor-bin");
        QVERIFY(QDir().mkpath(fake));
        QFile opener(fake + "/xdg-open");
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n{ echo \"$@\"; env; } > \"$OPENED\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QString saved = m_work.filePath("visitor.env");
        const QString out = m_work.filePath("opened.env");
        QProcessEnvironment visitor;
        visitor.insert("PATH", fake + ":/usr/bin:/bin");
        visitor.insert("OPENED", out);
        visitor.insert("QT_QPA_PLATFORM", "wayland");
        QCOMPARE(runToEnd("sh", {"-c", "export -p > '" + saved + "'"}, 10000, visitor).status, 0);
        // The catalogue's environment, as the start script leaves it.
        QProcessEnvironment catalogue = visitor;
        catalogue.insert("PATH", m_mount + "/program/bin:" + visitor.value("PATH"));
        catalogue.insert("LD_LIBRARY_PATH", m_mount + "/program/lib");
        catalogue.insert("QT_QPA_PLATFORM", "xcb");
        catalogue.insert("GST_PLUGIN_SYSTEM_PATH_1_0", m_mount + "/program/gstreamer");
        catalogue.insert("FONTCONFIG_FILE", m_mount + "/program/fonts/fonts.conf");
        catalogue.insert("KT_VISITOR_ENVIRONMENT", saved);
        QCOMPARE(runToEnd(m_mount + "/program/bin/xdg-open", {"mailto:info@example.org"}, 10000, catalogue).status, 0);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(result.readAll()).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("mailto:info@example.org"));
        QVERIFY(lines.contains("PATH=" + visitor.value("PATH")));
        QVERIFY(lines.contains("QT_QPA_PLATFORM=wayland"));
        for (const char *gone :
             {"LD_LIBRARY_PATH=", "GST_PLUGIN_SYSTEM_PATH_1_0=", "FONTCONFIG_FILE=", "KT_VISITOR_ENVIRONMENT="})
            QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^") + gone)).isEmpty(), gone);
    }

    // The program folder on a machine that has nothing but a minimal Debian: the release the
    // programs were built on, and one whose C library is older than theirs.
    void programInMinimalRoot_data()
    {
        QTest::addColumn<QString>("suite");
        QTest::newRow("Debian 12") << "bookworm";
        QTest::newRow("Debian 11") << "bullseye";
        QTest::newRow("Debian 13") << "trixie";
    }
    void programInMinimalRoot()
    {
        QFETCH(QString, suite);
        const QString cache = qEnvironmentVariable("KT_TEST_ROOT", "/var/cache/kt-testroot");
        const QString root = suite == "bookworm" ? cache : cache + "-" + suite;
        const ProgramRun made = runToEnd("bash", {KT_SOURCE_DIR "/tests/system/testroot.sh", root, suite}, 590000);
        if (made.status == 3)
            QSKIP(qPrintable("no minimal Debian root: " + made.out.trimmed()));
        QVERIFY2(made.status == 0, qPrintable(made.err.right(2000)));
        const QString lib = root + "/usr/lib/x86_64-linux-gnu/";
        for (const char *absent :
             {"libQt6Core.so.6", "libgstreamer-1.0.so.0", "libX11.so.6", "libxcb.so.1", "libfontconfig.so.1"})
            QVERIFY2(!QFileInfo::exists(lib + absent), absent);

        // The image at /media/disc of the root, the X server's socket, the services' folder
        // (PulseAudio's socket) and the trace folder at their own paths; then the start script
        // inside the root, with an environment a desktop session would give.
        const QString sys = qEnvironmentVariable("KT_SYS");
        QStringList binds{"/tmp/.X11-unix", sys, m_work.path()};
        QString script =
            QStringLiteral("set -e; r='%1'; mkdir -p \"$r/media/disc\"; mount --bind '%2' \"$r/media/disc\"; "
                           "mount -t proc proc \"$r/proc\"; mount --bind /dev \"$r/dev\"; ")
                .arg(root, m_mount);
        for (const QString &b : binds)
            script += QStringLiteral("mkdir -p \"$r%1\"; mount --bind '%1' \"$r%1\"; ").arg(b);
        script += "exec chroot \"$r\" /bin/sh /media/disc/start.sh -ns";
        QProcessEnvironment env;
        env.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
        env.insert("HOME", "/root");
        env.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        env.insert("PULSE_SERVER", qEnvironmentVariable("PULSE_SERVER"));
        env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        QVERIFY2(start("root", "unshare", {"-m", "--propagation", "private", "sh", "-c", script}, env),
                 "the title window did not show in the minimal root");
        QVERIFY(step("language choice", chooseLanguage(true)));
        QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalindRus", "\\Texts\\VorsalindRus.rtf")));
        QVERIFY(step("partners", document(keys::column(224), "\\Texts\\Partners.rtf")));
        QVERIFY(playClip("/media/disc/program", m_music));
        QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));

        // What the running catalogue has mapped, as it sees its file system.
        const QString pid = QString::number(cataloguePid());
        const ProgramRun maps = runToEnd("nsenter", {"-t", pid, "-m", "-r", "cat", "/proc/" + pid + "/maps"}, 30000);
        QVERIFY2(maps.status == 0, qPrintable(maps.err));
        // Nothing of the root's own: not even its C library, which may be older than the
        // programs' (Debian 11) or newer (Debian 13).
        QStringList foreign;
        int fromImage = 0;
        static const QRegularExpression mapped("\\s(/\\S+\\.so(\\.[0-9.]+)?)$", QRegularExpression::MultilineOption);
        auto it = mapped.globalMatch(maps.out);
        while (it.hasNext()) {
            const QString path = it.next().captured(1);
            if (path.startsWith("/media/disc/program/"))
                ++fromImage;
            else
                foreign << path;
        }
        foreign.removeDuplicates();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
        for (const char *own :
             {"/media/disc/program/lib/libQt6Core.so.6", "/media/disc/program/plugins/platforms/libqxcb.so",
              "/media/disc/program/lib/libc.so.6", "/media/disc/program/ld-linux-x86-64.so.2"})
            QVERIFY2(maps.out.contains(QLatin1String(own)), own);
        QVERIFY(fromImage > 30);
        finish();
    }

    // The image's Windows programs under Wine, as a visitor on Windows starts them from the
    // disc's drive (D:, the mounted image): Start.exe at the root starts windows/catalogue.exe
    // with the root as its current folder; the title with its music through the system's wave
    // device, a language, a document page in Russian, the clip in Reelvue.exe (which finds it
    // at the root of the drive it was started from) to its end with the music coming back, and
    // the red dot. Wine's DLL trace shows where every Qt library and plugin the programs load
    // comes from: the image.
    void tourUnderWine()
    {
        if (!m_withWindows)
            QSKIP("the build gave master no Windows programs: the image is for Linux only");
        const QString prefix = qEnvironmentVariable("KT_SYS") + "/wine";
        if (!QFileInfo::exists(prefix + "/drive_c/windows/system32"))
            QSKIP("no Wine prefix: the system services were started without the Windows tier (KT_WINE=1)");
        const QString drive = prefix + "/dosdevices/d:";
        QFile::remove(drive);
        QVERIFY(QFile::link(m_mount, drive));
        const auto dropDrive = qScopeGuard([&] { QFile::remove(drive); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Nothing of the build or of the Linux desktop may help the Windows programs.
        for (const char *name : {"QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "WINEPATH", "LD_LIBRARY_PATH"})
            env.remove(name);
        env.insert("WINEPREFIX", prefix);
        env.insert("WINEARCH", "win64");
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        env.insert("WINEDEBUG", "-all,+loaddll");
        m_catalogueName = "catalogue.exe";
        m_playerName = "Reelvue.exe";
        m_traceDrive = "Z:";
        const QString dlls = m_work.filePath("wine-dlls.log");
        QVERIFY2(start("wine", "wine", {"D:\\Start.exe", "-ns"}, env, dlls),
                 "the title window did not show under Wine");
        QVERIFY2(m_music,
                 qPrintable("the title music (sounds/cat.wav) did not play; the trace:\n" + traceLines().join('\n')));
        QVERIFY(step("music reaches the sound server",
                     QTest::qWaitFor(
                         [] {
                             return run("pactl", {"list", "sink-inputs"}).contains(QLatin1String("catalogue.exe"));
                         },
                         10000)));
        QVERIFY(step("language choice", chooseLanguage(true)));
        QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalindRus", "\\Texts\\VorsalindRus.rtf")));
        QVERIFY(step("history", document(keys::column(104), "\\Texts\\History.rtf")));
        QVERIFY(playClip("D:/windows", m_music));
        QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));
        wineExhibitions();
        if (QTest::currentTestFailed())
            return;
        wineCatalogue();
        if (QTest::currentTestFailed())
            return;
        clickKey(keys::exit);
        QVERIFY(step("exit key", waitNoWindow(QSize(690, 499))));
        QVERIFY(waitTitle());
        QTest::qWait(500);
        clickExitDot();
        // Start.exe ended when it had started the catalogue; the catalogue ends by the dot.
        QVERIFY(step("catalogue ends",
                     QTest::qWaitFor([&] { return processesOfTrace("catalogue.exe").isEmpty(); }, 30000)));
        QVERIFY(m_app.state() == QProcess::NotRunning || m_app.waitForFinished(15000));
        QCOMPARE(m_app.exitCode(), 0);
        QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join('\n')));

        // Every Qt library and plugin loaded came from the image's windows/ folder.
        QFile log(dlls);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString imageFolder = QStringLiteral("D:\\windows\\");
        static const QRegularExpression loaded(QStringLiteral("Loaded L\"([^\"]*\\\\(?:Qt6\\w*|q\\w+)\\.dll)\""));
        QStringList fromImage, foreign;
        for (auto it = loaded.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();) {
            const QString path = it.next().captured(1).replace("\\\\", "\\");
            (path.startsWith(imageFolder, Qt::CaseInsensitive) ? fromImage : foreign) << path;
        }
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
        for (const char *own : {"Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "plugins\\platforms\\qwindows.dll"})
            QVERIFY2(fromImage.contains(imageFolder + own, Qt::CaseInsensitive), own);
    }

    // An image of plain ISO 9660 level-1 names: the catalogue and check find every file whose
    // name survives 8.3 under its level-1 name; master names those that do not.
    void levelOneNames()
    {
        const QString image = m_work.filePath("level1.iso");
        const QString mount = m_work.filePath("level1");
        const ProgramRun master = runToEnd(KT_BIN_DIR "/disctool", {"master", m_disc, image, "--level1"});
        QVERIFY2(master.status == 0, qPrintable(master.err));
        QSet<QString> lost; // as the disc names them
        static const QRegularExpression lostLine("^disctool master: (\\S+) does not fit ISO 9660 level 1",
                                                 QRegularExpression::MultilineOption);
        for (auto it = lostLine.globalMatch(master.err); it.hasNext();)
            lost.insert(it.next().captured(1).toLower());
        QVERIFY(lost.contains("texts/vorsalindrus.rtf"));
        QVERIFY(!lost.contains("images/title.bmp"));
        QVERIFY(mountImage(image, mount));

        // Every name on it is 8.3 in one letter case (fuseiso, like Linux's own ISO reader,
        // shows plain names in lower case), and it holds the disc's files, no more.
        QDirIterator names(mount, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        static const QRegularExpression plain("^[a-z0-9_]{1,8}(\\.[a-z0-9_]{0,3})?$");
        while (names.hasNext()) {
            const QString name = QFileInfo(names.next()).fileName();
            QVERIFY2(plain.match(name).hasMatch(), qPrintable(name));
        }
        QCOMPARE(files(mount).size(), files(m_disc).size());
        QVERIFY(QFileInfo::exists(mount + "/images/title.bmp"));

        // check reads the image through the catalogue's names: what it misses is exactly what
        // master said would be renamed, and every other file was found and read.
        const ProgramRun check = runToEnd(KT_BIN_DIR "/disctool", {"check", mount});
        QStringList problems = check.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(!problems.isEmpty());
        problems.removeLast(); // the count
        QVERIFY(problems.size() > 5);
        for (const QString &line : std::as_const(problems)) {
            const QString file = line.section(':', 0, 0).section(" at byte", 0, 0).toLower();
            QVERIFY2(line.contains(": missing") && lost.contains(file), qPrintable(line));
        }

        // The title screen of the build's catalogue on the level-1 image: its picture and its
        // music are found under their names in the other letter case.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QVERIFY2(
            start("level1", "sh", {"-c", QString("cd '%1' && exec '%2' -ns").arg(mount, KT_BIN_DIR "/catalogue")}, env),
            "the title window did not show");
        QVERIFY2(m_music, "the title music (sounds/cat.wav) did not play");
        clickExitDot();
        verifyEndedCleanly(m_app);
    }

    void cleanup() { stopApp(); }

    void cleanupTestCase()
    {
        stopApp();
        // Lazily: Wine's server, kept running for the suite, may hold the image's drive a
        // moment longer than the programs it ran.
        for (const QString &mount : std::as_const(m_mounts))
            runToEnd("fusermount", {"-u", "-z", mount}, 30000);
    }
};

QTEST_MAIN(TestDiscImageSystem)
#include "tst_disc_image_system.moc"
