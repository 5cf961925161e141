// A visitor's whole tour of the real catalogue on the demo disc, in both languages, with real
// mouse clicks on the X display: language choice, every menu key, every document key of every
// page, the catalogue's three ways of searching over several firms, the plan's pavilions and
// the picture viewer, printing and saving through the real dialogs, links and mail, the video
// with the music stopping and coming back, the exit key and the program's end.
// The disc is a read-only volume of its own in a private mount namespace (root, unshare -m),
// so that any write into it fails, and it is checked file by file before and after the tour.
// Needs: DISPLAY (Xvfb), PulseAudio (PULSE_SERVER), CUPS with the PDF queue (CUPS_SERVER,
// KT_SYS/pdf), xdg-open with the recording handler (KT_OPEN_LOG).
#include "content/records.h"

#include "../common/demo_disc.h"
#include "../common/visitor.h"
#include "../common/window_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Every entry below root with the checksum of each file: what the tour must leave as it was.
QStringList listing(const QString &root)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = info.filePath().mid(root.size());
        if (info.isFile()) {
            QFile f(info.filePath());
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (f.open(QIODevice::ReadOnly))
                hash.addData(&f);
            line += QStringLiteral(" %1 %2").arg(info.size()).arg(QString::fromLatin1(hash.result().toHex()));
        } else {
            line += QLatin1Char('/');
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

} // namespace

class TestTourSystem : public QObject, public Visitor {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_disc;
    QString m_openLog;
    QString m_pdfDir;
    QProcess m_app;
    WindowManager m_windowManager;
    QStringList m_opened;   // what the opener is expected to have been handed
    int m_openedBefore = 0; // lines earlier tests of the run left in the opener's log
    QStringList m_pdfsBefore;
    QStringList m_printed; // job titles, in order
    QStringList m_saved;

    QStringList openedLines() const
    {
        QFile f(m_openLog);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // What the opener got since the tour began: the log is shared by the whole test run.
    QStringList openedOnTour() const { return openedLines().mid(m_openedBefore); }
    bool expectOpened(const QString &address)
    {
        m_opened << address;
        return QTest::qWaitFor([&] { return openedOnTour().size() >= m_opened.size(); }, 15000)
               && openedOnTour().value(m_opened.size() - 1) == address;
    }
    QStringList pdfs() const { return QDir(m_pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }

    // --- the visitor's home ---------------------------------------------------------------------
    // A home of its own for one run of the program, holding only what the desktop's opener
    // needs (its choice of programs and the recorder's entry), in a session without a bus; the
    // run may write nothing into it but the files saved. Two entries belong to the desktop's
    // libraries and are not looked at: GStreamer's plug-in registry and the sound client's key,
    // which every program that plays through them makes in the home on its first run.
    QProcessEnvironment visitorEnvironment(const QString &home)
    {
        const QString config = home + QStringLiteral("/.config"), data = home + QStringLiteral("/.local/share");
        QDir().mkpath(config);
        QDir().mkpath(data + QStringLiteral("/applications"));
        QFile::copy(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"),
                    config + QStringLiteral("/mimeapps.list"));
        QFile::copy(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/kt-recorder.desktop"),
                    data + QStringLiteral("/applications/kt-recorder.desktop"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", data);
        env.remove("XDG_CACHE_HOME");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.insert("KT_TRACE", m_trace);
        return env;
    }
    static QStringList homeListing(const QString &home)
    {
        QStringList entries = listing(home);
        entries.removeIf([](const QString &e) {
            return e == QLatin1String("/.cache/") || e.startsWith(QLatin1String("/.cache/gstreamer-1.0/"))
                   || e.startsWith(QLatin1String("/.config/pulse/"));
        });
        return entries;
    }
    // What a run wrote into the home, as the failure message names it.
    static QString homeChanges(const QString &home, const QStringList &before)
    {
        const QStringList after = homeListing(home);
        QStringList changes;
        for (const QString &e : after)
            if (!before.contains(e))
                changes << QStringLiteral("+ ") + e;
        for (const QString &e : before)
            if (!after.contains(e))
                changes << QStringLiteral("- ") + e;
        return changes.join(QLatin1Char('\n'));
    }
    // The catalogue on the disc mounted read-only as a volume of its own.
    void startCatalogue(const QProcessEnvironment &env, const QString &switches)
    {
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(
            "unshare",
            {"-m", "--propagation", "private", "sh", "-c",
             QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1' && cd '%1' && exec '%2' %3")
                 .arg(m_disc, QStringLiteral(KT_BIN_DIR "/catalogue"), switches)});
    }

    // --- the visitor's acts ---------------------------------------------------------------------
    // Print key, then the real print dialog confirmed with Return on the default (PDF) queue.
    bool print(QRect key, const QString &title, bool traced = true)
    {
        clickKey(key);
        QString dialog;
        if (!waitDialog(&dialog))
            return false;
        if (!focus(dialog))
            return false;
        run("xdotool", {"key", "Return"});
        m_printed << title;
        return (!traced || waitTrace("print", title)) && waitGone(dialog);
    }
    // Save key, then a file name typed into the real save dialog.
    bool save(QRect key, const QString &name)
    {
        clickKey(key);
        QString dialog;
        if (!waitDialog(&dialog))
            return false;
        const QString path = m_work.path() + QStringLiteral("/saved/") + name;
        if (!focus(dialog))
            return false;
        run("xdotool", {"type", "--delay", "15", path});
        run("xdotool", {"key", "Return"});
        m_saved << path;
        return waitTrace("save", path) && waitGone(dialog);
    }
    // The firm's mail and web keys, when it has the addresses.
    bool firmKeys(catdata::Set set, int firm, int *checked)
    {
        // The page has shown this firm (its description, logo and keys) once it traces it.
        if (!waitTrace(QStringLiteral("firm"), QString::number(firm)))
            return false;
        const catdata::RecordFiles files(m_disc, set);
        const catdata::FirmRecord record = files.recordAt(files.recordOffset(firm));
        bool ok = true;
        if (!record.mailField.isEmpty()) {
            clickKey(QRect(18, 344, 121, 32));
            ok = ok && expectOpened(QStringLiteral("mailto:") + catdata::mailAddress(record.mailField));
            ++*checked;
        }
        if (!record.webField.isEmpty()) {
            clickKey(QRect(18, 380, 121, 32));
            QString web = catdata::webAddress(record.webField);
            if (web.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                web.prepend(QStringLiteral("http://"));
            ok = ok && expectOpened(web);
            ++*checked;
        }
        return ok;
    }
    void tourLanguage(bool rus);
    void venue(bool rus, bool withVideo);
    void catalogue(bool rus);

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("KT_SYS")
            || qEnvironmentVariableIsEmpty("KT_OPEN_LOG"))
            QSKIP("needs the system-test services (X display, PulseAudio, CUPS, xdg-open recorder)");
        m_disc = m_work.path() + QStringLiteral("/disc");
        QVERIFY(testing::writeDemoDisc(m_disc));
        QVERIFY(QDir().mkpath(m_work.path() + "/saved"));
        m_trace = m_work.path() + "/trace.log";
        m_openLog = qEnvironmentVariable("KT_OPEN_LOG");
        m_pdfDir = qEnvironmentVariable("KT_SYS") + "/pdf";
        m_pdfsBefore = pdfs();
    }

    void tour()
    {
        const QStringList before = listing(m_disc);
        QVERIFY(before.size() > 100);
        m_openedBefore = openedLines().size();
        const QString home = m_work.path() + QStringLiteral("/home");
        const QProcessEnvironment env = visitorEnvironment(home);
        const QStringList homeBefore = homeListing(home);
        startCatalogue(env, QStringLiteral("-ns"));
        QVERIFY(m_app.waitForStarted());
        QVERIFY2(waitTitle(), "the title window did not show");
        // The music starts once the title window has been drawn.
        QVERIFY(step("title music", waitTrace("music", "play", 15000)));

        tourLanguage(true);
        if (QTest::currentTestFailed())
            return;
        tourLanguage(false);
        if (QTest::currentTestFailed())
            return;

        // The red dot of the title window ends the program.
        QVERIFY(step("exit dot", true));
        clickExitDot();
        // It ends with status 0; what the visitor saw: no error box on the demo disc.
        verifyEndedCleanly(m_app);
        if (QTest::currentTestFailed())
            return;
        // What reached the outside: the opener got exactly the addresses clicked, in order.
        QCOMPARE(openedOnTour(), m_opened);
        // Every print job became a PDF titled with its job name.
        QStringList jobs;
        QVERIFY(QTest::qWaitFor([&] { return pdfs().size() >= m_pdfsBefore.size() + m_printed.size(); }, 30000));
        for (const QString &pdf : pdfs()) {
            if (m_pdfsBefore.contains(pdf))
                continue;
            const QString info = run("pdfinfo", {m_pdfDir + "/" + pdf});
            const QString pdfTitle = QRegularExpression("Title:\\s+(.*)\n").match(info).captured(1).trimmed();
            const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
            QVERIFY2(pages >= 1, qPrintable(pdf));
            jobs << pdfTitle;
            qInfo("printed: %s, %d page(s)", qPrintable(pdfTitle), pages);
        }
        // The queue wraps the title in parentheses and mangles letters outside ASCII; the titles
        // are compared on their ASCII letters and digits.
        auto ascii = [](QStringList titles) {
            for (QString &t : titles)
                t.remove(QRegularExpression("[^A-Za-z0-9]"));
            titles.sort();
            return titles;
        };
        const QStringList expectedJobs = ascii(m_printed);
        jobs = ascii(jobs);
        QCOMPARE(jobs, expectedJobs);
        for (const QString &path : std::as_const(m_saved)) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            QVERIFY2(f.read(6) == "{\\rtf1", qPrintable(path));
        }
        // Nothing on the disc was created, changed or removed, and nothing but the saved
        // files was written into the visitor's home.
        QCOMPARE(listing(m_disc), before);
        QVERIFY2(homeChanges(home, homeBefore).isEmpty(), qPrintable(homeChanges(home, homeBefore)));
        qInfo("tour steps: %d; addresses opened: %d; print jobs: %d; files saved: %d", m_steps, int(m_opened.size()),
              int(m_printed.size()), int(m_saved.size()));
    }

    // The same program under a real window manager (openbox, started once for this suite and
    // ended with it): the splash stays above the title window while it is up; a Save, then the
    // clip played to its end; the pavilion viewer is a modal window of the menu; nothing but
    // the saved file reaches the visitor's home.
    void underAWindowManager();

    void cleanupTestCase()
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
        endProcessesOfTrace();
        m_windowManager.stop();
    }

    // Rows of their own beside the tour, each a run of the catalogue of its own.
    void windowTitlesForTheVisitor();
    void firstSaveOffersTheDocumentsFolder();

private:
    bool startVisitorRun(const QString &home, const QString &name);
    void endVisitorRun();
    QString windowName(QSize size) const;
    bool saveTyped(QRect key, const QString &typed, const QString &saved);
};

void TestTourSystem::underAWindowManager()
{
    // Whatever an earlier failure left running goes first.
    if (m_app.state() != QProcess::NotRunning) {
        m_app.kill();
        m_app.waitForFinished(5000);
    }
    endProcessesOfTrace();
    QVERIFY2(m_windowManager.start(), "openbox did not start");
    m_trace = m_work.path() + QStringLiteral("/trace-wm.log");
    m_traceSeen = 0;
    m_openedBefore = openedLines().size();
    m_opened.clear();
    m_saved.clear();
    const QString home = m_work.path() + QStringLiteral("/home-wm");
    const QProcessEnvironment env = visitorEnvironment(home);
    const QStringList homeBefore = homeListing(home);
    startCatalogue(env, QString());
    QVERIFY(m_app.waitForStarted());

    // The splash (its picture in a 5-pixel bevel) over the title window, for its whole time.
    Window splash, title;
    QVERIFY2(waitWindow(QSize(390, 85), &splash, 30000), "no splash");
    QVERIFY2(waitWindow(QSize(528, 499), &title, 30000), "the title window did not show");
    QVERIFY(step("splash over the title window", staysAbove(splash.id, title.id, 20000)));
    QVERIFY(waitNoWindow(QSize(390, 85)));
    m_title = title.geometry.topLeft();

    // English menu, the venue page, the divisions page: a Save moves the program's folder.
    clickAt(m_title + QPoint(47, 425));
    Window menu;
    QVERIFY(step("language choice", waitWindow(QSize(690, 499), &menu)));
    m_menu = menu.geometry.topLeft();
    QVERIFY(step("menu keys", waitMenuKeys(false)));
    QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf")));
    QVERIFY(step("divisions key", openPage(keys::column(144), "pagDivisionsEng", "\\Texts\\OrbantaEng.rtf")));
    QVERIFY(step("divisions save", save(keys::column(414), "divisionsWM.rtf")));
    QVERIFY(step("divisions back", openPage(keys::column(452), "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf")));

    // The clip, after the save, plays to its end and the player closes by itself.
    clickKey(keys::column(374));
    QVERIFY(step("video key", waitTrace("start", QStringLiteral(KT_BIN_DIR "/Reelvue Intro.avi"), 8000)));
    QVERIFY(step("player window", waitWindowOf("Reelvue", true)));
    QVERIFY(step("player ends by itself", waitWindowOf("Reelvue", false, 60000)));

    // The viewer: transient for the menu, above it, and the menu takes no click meanwhile.
    QVERIFY(step("plan key", openPage(keys::column(184), "pagFairgroundEng")));
    const QSize picture = QImage(m_disc + "/Images/3.bmp").size();
    clickKey(QRect(432, 296, 73, 65));
    Window viewer;
    QVERIFY(step("pavilion picture", waitWindow(picture + QSize(8, 8), &viewer)));
    QCOMPARE(transientFor(viewer.id), menu.id.toULongLong());
    QVERIFY(stackedAbove(viewer.id, menu.id));
    const int traced = traceLines().size();
    clickKey(keys::column(452)); // Back, under the open viewer
    QVERIFY(waitWindow(picture + QSize(8, 8)));
    // Nothing a key does (a page, a document, a print, a save, a start) follows that click; the
    // focus marks and Qt's notes of the windows' own coming and going may.
    const QStringList after = traceLines().mid(traced);
    QVERIFY2(after.filter(QRegularExpression("^(page|document|print|save|open|start)\t")).isEmpty(),
             qPrintable(after.join('\n')));
    clickAt(viewer.geometry.center());
    QVERIFY(step("viewer closed", waitNoWindow(picture + QSize(8, 8))));
    QVERIFY(step("plan back", openPage(keys::column(452), "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf")));
    QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));
    clickKey(keys::exit);
    QVERIFY(step("exit key", waitNoWindow(QSize(690, 499))));
    const QPoint dot = m_title + QPoint(12, 12);
    run("xdotool", {"mousemove", QString::number(dot.x()), QString::number(dot.y()), "click", "1"});
    QVERIFY2(m_app.waitForFinished(30000), "the catalogue did not end"); // after the closing splash
    QCOMPARE(m_app.exitCode(), 0);

    const QStringList errors = traceLines().filter(QRegularExpression("^error\t"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QFile saved(m_saved.value(0));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.read(6), QByteArray("{\\rtf1"));
    QVERIFY2(homeChanges(home, homeBefore).isEmpty(), qPrintable(homeChanges(home, homeBefore)));
}

void TestTourSystem::tourLanguage(bool rus)
{
    const QString L = rus ? QStringLiteral("Rus") : QStringLiteral("Eng");
    QVERIFY(step("language choice", chooseLanguage(rus)));

    // The clip is played on the second language's tour, after the first one's saves have
    // left the program in another folder.
    venue(rus, !rus);
    if (QTest::currentTestFailed())
        return;

    // Exhibitions: the two years, print, save, Back.
    QVERIFY(step("exhibitions key", openPage(keys::exhibitions, "pagExhibitions" + L,
                                             "\\Texts\\2002" + QString(rus ? "R" : "E") + ".rtf")));
    const QString y = rus ? "R" : "E";
    QVERIFY(step("2003", document(keys::column(110), "\\Texts\\2003" + y + ".rtf")));
    QVERIFY(step("2002", document(keys::column(146), "\\Texts\\2002" + y + ".rtf")));
    QVERIFY(step("exhibitions print", print(keys::column(368), "Exhibition information")));
    QVERIFY(step("exhibitions save", save(keys::column(406), "programme" + L + ".rtf")));
    QVERIFY(step("exhibitions back", openPage(keys::column(456), "abcPage1")));

    catalogue(rus);
    if (QTest::currentTestFailed())
        return;

    // Presentations: the picture key shows the maker's presentation, the mail key writes to it.
    QVERIFY(step("presentations key", openPage(keys::presentations, "pagPresent" + L,
                                               rus ? "\\Presentations\\Morvi.rtf" : "\\Presentations\\MorviE.rtf")));
    const int barTop = rus ? 96 + 19 : 112 + 27;
    QVERIFY(step("presentation", document(QRect(8 + 62, barTop + 8, 37, 25),
                                          rus ? "\\Presentations\\morvi.rtf" : "\\Presentations\\MorviE.rtf")));
    clickKey(QRect(8 + 62, barTop + 40, 37, 25));
    QVERIFY(step("presentation mail", expectOpened("mailto:info@morvi-soft.example")));
    QVERIFY(step("presentations back", openPage(keys::column(456), "abcPage1")));

    // Information: every document key, print, save.
    QVERIFY(step("information key",
                 openPage(keys::info, "pagInfo" + L, rus ? "\\Texts\\Den_R.rtf" : "\\Texts\\Den_E.rtf")));
    const QList<QPair<QRect, QString>> infoKeys{
        {keys::column(104), rus ? "\\Texts\\press.rtf" : "\\Texts\\PressEng.rtf"},
        {keys::column(144), rus ? "\\Texts\\Den_R.rtf" : "\\Texts\\Den_E.rtf"},
        {keys::column(184), rus ? "\\Texts\\NomenRus.rtf" : "\\Texts\\NomenEng.rtf"},
        {keys::column(224, rus ? 81 : 65), rus ? "\\Texts\\fapsi_R.rtf" : "\\Texts\\fapsi_E.rtf"},
        {rus ? keys::column(312, 49) : keys::column(296, 65),
         rus ? "\\Texts\\Tremholt_R.rtf" : "\\Texts\\Tremholt_E.rtf"}};
    for (const auto &[place, path] : infoKeys)
        QVERIFY(step("information document", document(place, path)));
    QVERIFY(step("information print", print(keys::column(368), "Exhibition information")));
    QVERIFY(step("information save", save(keys::column(406), "info" + L + ".rtf")));
    QVERIFY(step("information back", openPage(keys::column(456), "abcPage1")));

    // The maker's page and its mail key.
    QVERIFY(step("maker key", openPage(keys::maker, rus ? "pagMorviRus" : "PagMorviEng")));
    clickKey(keys::column(424));
    QVERIFY(step("maker mail", expectOpened("mailto:info@morvi-soft.example")));
    QVERIFY(step("maker back", openPage(keys::column(460), "abcPage1")));

    // The sound key pauses the music and plays it again.
    clickKey(keys::sound);
    QVERIFY(step("sound off", waitTrace("music", "pause", 5000)));
    clickKey(keys::sound);
    QVERIFY(step("sound on", waitTrace("music", "play", 5000)));

    // The exit key closes the menu a second later; the title window stays.
    clickKey(keys::exit);
    QVERIFY(step("exit key", waitNoWindow(QSize(690, 499))));
    QVERIFY(waitWindow(QSize(528, 499)));
}

void TestTourSystem::venue(bool rus, bool withVideo)
{
    const QString L = rus ? QStringLiteral("Rus") : QStringLiteral("Eng");
    const QString venueDocument = "\\Texts\\Vorsalind" + L + ".rtf";
    QVERIFY(step("venue key", openPage(keys::venue, "pagVorsalind" + L, venueDocument)));
    QVERIFY(step("history", document(keys::column(104), rus ? "\\Texts\\History.rtf" : "\\Texts\\Historye.rtf")));
    QVERIFY(step("partners", document(keys::column(224), rus ? "\\Texts\\Partners.rtf" : "\\Texts\\Partnerse.rtf")));
    QVERIFY(step("top", document(keys::column(264), "\\Texts\\Vorsalind" + L + ".rtf")));
    QVERIFY(step("venue print", print(keys::column(408), "About Vorsalind")));

    if (withVideo) {
        // The video stops the music; the player plays the clip to its end, closes, and the
        // close notice brings the music back. The saves before it left the program in the
        // folder of the saved files: the player still finds the disc's clip.
        // The machine the tests run on decodes AVI: the key must start the player.
        QVERIFY(!m_saved.isEmpty());
        QVERIFY(playClip(QStringLiteral(KT_BIN_DIR), true));
    }

    // Divisions: every division, print, save, Back to the venue page.
    QVERIFY(step("divisions key", openPage(keys::column(144), "pagDivisions" + L,
                                           rus ? "\\Texts\\Orbanta.rtf" : "\\Texts\\OrbantaEng.rtf")));
    const QStringList divisions{"Orbanta",   "Selvira", "Pentaluz", "Draventa",
                                "Hollistra", "Zintaro", "Vnesh",    "Lumivar"};
    for (int i = 0; i < divisions.size(); ++i) {
        const QString path = "\\Texts\\" + divisions.at(i) + (rus ? ".rtf" : "Eng.rtf");
        QVERIFY(step("division", document(QRect(18, 104 + 32 * i, 121, 32), path)));
    }
    QVERIFY(step("divisions print", print(keys::column(376), "Main divisions")));
    QVERIFY(step("divisions save", save(keys::column(414), "divisions" + L + ".rtf")));
    QVERIFY(step("divisions back", openPage(keys::column(452), "pagVorsalind" + L, venueDocument)));

    // The plan: every pavilion in the viewer, the printed plan, Back to the venue page.
    QVERIFY(step("plan key", openPage(keys::column(184), "pagFairground" + L)));
    const QList<QRect> regions =
        rus ? QList<QRect>{{208, 136, 113, 97}, {168, 296, 249, 65}, {424, 296, 73, 65}, {456, 136, 25, 57},
                           {176, 80, 153, 41},  {328, 376, 89, 40},  {352, 136, 89, 81}, {416, 72, 41, 49}}
            : QList<QRect>{{200, 136, 113, 97}, {160, 296, 249, 65}, {432, 296, 73, 65}, {456, 144, 25, 57},
                           {168, 80, 153, 41},  {328, 376, 89, 40},  {352, 136, 89, 81}, {424, 72, 41, 49}};
    const QStringList pictures{"1", "2", "3", "4", "5", "6", "forum", "congress"};
    for (int i = 0; i < regions.size(); ++i) {
        const QSize picture = QImage(m_disc + "/Images/" + pictures.at(i) + ".bmp").size();
        clickKey(regions.at(i));
        Window viewer;
        QVERIFY(step("pavilion picture", waitWindow(picture + QSize(8, 8), &viewer)));
        clickAt(viewer.geometry.center());
        QVERIFY(step("viewer closed", waitNoWindow(picture + QSize(8, 8))));
    }
    QVERIFY(step("plan print", print(keys::column(112), rus ? "ПЛАН ZEDERIDUDA" : "FAIRGROUND", false)));
    QVERIFY(step("plan back", openPage(keys::column(452), "pagVorsalind" + L, venueDocument)));

    QVERIFY(step("venue back", openPage(keys::column(452), "abcPage1")));
}

void TestTourSystem::catalogue(bool rus)
{
    const QString L = rus ? QStringLiteral("Rus") : QStringLiteral("Eng");
    const catdata::Set set = rus ? catdata::Set::Rus : catdata::Set::Eng;
    const catdata::RecordFiles files(m_disc, set);
    const QRect criteria(184, 88, 500, 25), firms(184, 116, 500, 24);
    int checked = 0;
    // The page shows its first firm while it opens, before the line of the page change.
    const int beforePage = int(traceLines().size());
    QVERIFY(step("catalogue key", openPage(keys::catalogue, "pagCatalogue" + L)));
    m_traceSeen = beforePage;
    // Alphabetical: the first firm, then two more chosen by name.
    const QStringList names = files.firmNames();
    QVERIFY(names.size() > 5);
    QVERIFY(step("first firm", firmKeys(set, 0, &checked)));
    for (int i : {2, 5}) {
        typeInto(firms, names.at(i));
        QVERIFY(step("firm in the alphabet", firmKeys(set, firstBegunBy(names, names.at(i)), &checked)));
    }
    // By country: the first country's first firm, then the second country and its second firm.
    clickKey(keys::column(252));
    QVERIFY(step("countries", firmKeys(set, files.countryFirmNumber(0, 0), &checked)));
    const QStringList countries = files.countryNames();
    typeInto(criteria, countries.at(1));
    const int country = firstBegunBy(countries, countries.at(1));
    QVERIFY(step("second country", firmKeys(set, files.countryFirmNumber(country, 0), &checked)));
    const QStringList countryFirms = files.countryFirmNames(country);
    if (countryFirms.size() > 1) {
        typeInto(firms, countryFirms.at(1));
        const int j = firstBegunBy(countryFirms, countryFirms.at(1));
        QVERIFY(step("second firm of the country", firmKeys(set, files.countryFirmNumber(country, j), &checked)));
    }
    // By product group: the first group, then the third.
    clickKey(keys::column(288));
    QVERIFY(step("products", firmKeys(set, files.productFirmNumber(0, 0), &checked)));
    const QStringList products = files.productNames();
    typeInto(criteria, products.at(2));
    const int product = firstBegunBy(products, products.at(2));
    QVERIFY(step("third product group", firmKeys(set, files.productFirmNumber(product, 0), &checked)));
    // Back to the alphabet: its first firm again.
    clickKey(keys::column(216));
    QVERIFY(step("alphabet again", firmKeys(set, 0, &checked)));
    QVERIFY2(checked >= 6, "too few firms had an address to click");
    QVERIFY(step("catalogue print", print(keys::column(424), "Firm information")));
    QVERIFY(step("catalogue back", openPage(keys::column(460), "abcPage1")));
}

// What a task list shows for the catalogue's windows: the application title, after the
// page shown in the menu's language; never a form's internal name.
void TestTourSystem::windowTitlesForTheVisitor()
{
    QTemporaryDir home;
    QVERIFY(startVisitorRun(home.path(), QStringLiteral("titles")));
    QCOMPARE(windowName(QSize(528, 499)), QStringLiteral("Kavor Tarnivel 2002"));
    QVERIFY(chooseLanguage(true));
    QTRY_COMPARE_WITH_TIMEOUT(windowName(QSize(690, 499)), QStringLiteral("Главное меню — Kavor Tarnivel 2002"), 5000);
    QVERIFY(openPage(keys::catalogue, "pagCatalogueRus"));
    QTRY_COMPARE_WITH_TIMEOUT(windowName(QSize(690, 499)), QStringLiteral("Каталог — Kavor Tarnivel 2002"), 5000);
    QVERIFY(openPage(keys::column(460), "abcPage1"));
    clickKey(keys::exit);
    QVERIFY(waitNoWindow(QSize(690, 499)));
    QVERIFY(chooseLanguage(false));
    QTRY_COMPARE_WITH_TIMEOUT(windowName(QSize(690, 499)), QStringLiteral("Main menu — Kavor Tarnivel 2002"), 5000);
    QVERIFY(openPage(keys::venue, "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf"));
    QTRY_COMPARE_WITH_TIMEOUT(windowName(QSize(690, 499)), QStringLiteral("All about Vorsalind — Kavor Tarnivel 2002"),
                              5000);
    QVERIFY(openPage(keys::column(452), "abcPage1"));
    endVisitorRun();
}

// The first save of a run offers the visitor's documents folder, never the read-only disc;
// a later page's first save offers the folder saved into last. A name typed without a folder
// lands in the folder offered.
void TestTourSystem::firstSaveOffersTheDocumentsFolder()
{
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString elsewhere = m_work.path() + QStringLiteral("/saved/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(startVisitorRun(home.path(), QStringLiteral("saves")));
    QVERIFY(chooseLanguage(false));
    QVERIFY(openPage(keys::info, "pagInfoEng", "\\Texts\\Den_E.rtf"));
    QVERIFY(saveTyped(keys::column(406), QStringLiteral("first.rtf"),
                      home.path() + QStringLiteral("/Documents/first.rtf")));
    QVERIFY(openPage(keys::column(456), "abcPage1"));
    QVERIFY(openPage(keys::exhibitions, "pagExhibitionsEng", "\\Texts\\2002E.rtf"));
    QVERIFY(saveTyped(keys::column(406), elsewhere + QStringLiteral("/second.rtf"),
                      elsewhere + QStringLiteral("/second.rtf")));
    QVERIFY(openPage(keys::column(456), "abcPage1"));
    QVERIFY(openPage(keys::venue, "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf"));
    QVERIFY(openPage(keys::column(144), "pagDivisionsEng", "\\Texts\\OrbantaEng.rtf"));
    QVERIFY(saveTyped(keys::column(414), QStringLiteral("third.rtf"), elsewhere + QStringLiteral("/third.rtf")));
    QVERIFY(openPage(keys::column(452), "pagVorsalindEng", "\\Texts\\VorsalindEng.rtf"));
    QVERIFY(openPage(keys::column(452), "abcPage1"));
    endVisitorRun();
    for (const QString &path : {home.path() + QStringLiteral("/Documents/first.rtf"),
                                elsewhere + QStringLiteral("/second.rtf"), elsewhere + QStringLiteral("/third.rtf")}) {
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly) && f.read(6) == "{\\rtf1", qPrintable(path));
    }
}

// The catalogue on the read-only demo disc with a home of its own and a trace of its own.
bool TestTourSystem::startVisitorRun(const QString &home, const QString &name)
{
    if (m_disc.isEmpty())
        return false;
    m_trace = m_work.path() + QLatin1Char('/') + name + QStringLiteral("-trace.log");
    m_traceSeen = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KT_TRACE", m_trace);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    m_app.setProcessEnvironment(env);
    m_app.setProcessChannelMode(QProcess::ForwardedChannels);
    m_app.start("unshare",
                {"-m", "--propagation", "private", "sh", "-c",
                 QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1' && cd '%1' && exec '%2' -ns")
                     .arg(m_disc, QStringLiteral(KT_BIN_DIR "/catalogue"))});
    Window title;
    if (!m_app.waitForStarted() || !waitWindow(QSize(528, 499), &title, 30000))
        return false;
    m_title = title.geometry.topLeft();
    QTest::qWait(1500);
    return true;
}
// The exit key of the menu, then the title window's red dot.
void TestTourSystem::endVisitorRun()
{
    clickKey(keys::exit);
    QVERIFY(waitNoWindow(QSize(690, 499)));
    const QPoint dot = m_title + QPoint(12, 12);
    run("xdotool", {"mousemove", QString::number(dot.x()), QString::number(dot.y()), "click", "1"});
    QVERIFY(m_app.waitForFinished(15000));
    const QStringList errors = traceLines().filter(QRegularExpression("^error\t"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
}
QString TestTourSystem::windowName(QSize size) const
{
    for (const Window &w : windows())
        if (w.geometry.size() == size)
            return run("xdotool", {"getwindowname", w.id}).trimmed();
    return QString();
}
// Save key, then typed into the real save dialog's name field; saved must be the file.
bool TestTourSystem::saveTyped(QRect key, const QString &typed, const QString &saved)
{
    clickKey(key);
    QString dialog;
    if (!waitDialog(&dialog))
        return false;
    run("xdotool", {"windowfocus", dialog});
    QTest::qWait(300);
    run("xdotool", {"type", "--delay", "15", typed});
    run("xdotool", {"key", "Return"});
    return waitTrace("save", saved) && waitGone(dialog);
}

QTEST_MAIN(TestTourSystem)
#include "tst_tour_system.moc"
