// The four document pages of both menus hosted on their own: show handling, documents, Back
// and jumps, the Video key, Save, links, Print to a file, and the base page's failures, with
// scripted dialogs, a recording desktop and a small content folder written here.
#include "pages/registration.h"
#include "common/hosted_page.h"
#include "common/recording_desktop.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "pages/allview.h"
#include "pages/morvi.h"
#include "platform/services/desktopshell.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/services/visitorlanguage.h"
#include "platform/widgets/pagebuttons.h"
#include "platform/widgets/picturebox.h"
#include "shell/appstate.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <csignal>

#include <memory>
#include <sys/resource.h>

using shell::Lang;

namespace {

using testing::RecordingDesktop;
using testing::ScriptedDialogs;
using testing::writeFile;

// The body of a document of two paragraphs: the marker, then more (RTF text).
QByteArray twoParagraphs(const QString &marker, const QString &more = QString())
{
    // The text goes in as raw RTF, so control words in it take effect and a literal brace or
    // backslash would need escaping. With nothing in the second part the document ends in an empty
    // paragraph, which shownText() trims away.
    return marker.toLatin1() + "\\par " + more.toLatin1();
}

// Every document of the four pages, each holding its own file name as its text.
const char *const kDocuments[] = {
    "VorsalindRus", "VorsalindEng", "History",      "Historye",   "Partners", "Partnerse",  "Orbanta",    "Selvira",
    "Pentaluz",     "Draventa",     "Hollistra",    "Zintaro",    "Vnesh",    "Lumivar",    "OrbantaEng", "SelviraEng",
    "PentaluzEng",  "DraventaEng",  "HollistraEng", "ZintaroEng", "VneshEng", "LumivarEng", "press",      "Den_R",
    "NomenRus",     "fapsi_R",      "Tremholt_R",   "PressEng",   "Den_E",    "NomenEng",   "fapsi_E",    "Tremholt_E",
};

} // namespace

// Each test runs the same course: init() rewrites the disc folder and empties the recorders,
// open() creates and shows one page, click() presses its keys, and the test compares what the fake
// dialogs, desktop and page switcher recorded. cleanup() fails a test that leaves an error message
// behind, so a test that expects one compares it and then clears the list.
class TestPages : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    // A save moves the process into the chosen folder, so the starting folder is kept here and
    // restored before each test.
    QString m_startDir;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_shell;
    // Page names asked for, in order: index 0 from the Russian switcher, index 1 from the English
    // one. The "lang" column of jumps() uses the same numbers.
    QStringList m_jumps[2];
    int m_musicStops = 0;
    // Stands after the fakes and counters that its services point to or capture, so it is
    // destroyed before them.
    testing::ServicesScope m_services;
    // The page under test, owned here. As the last member it is destroyed first, while the
    // services are still in place.
    std::unique_ptr<pages::TfmAllView> m_page;

    QString disc(const QString &rel) const { return m_disc.path() + rel; }
    // Returns null when the class is unknown or is not a TfmAllView, so callers wrap the call in
    // QVERIFY. The new page is created before reset() deletes the old one, so two pages exist for
    // a moment. FormShow() runs under the guard, which turns a failed load into an entry in
    // m_dialogs.errors, and the page stays open for the test to examine.
    pages::TfmAllView *open(const QString &className)
    {
        m_page.reset(qobject_cast<pages::TfmAllView *>(platform::createForm(className, nullptr)));
        if (m_page) {
            m_page->show();
            platform::runGuarded(m_page.get(), [this] { m_page->FormShow(); });
        }
        return m_page.get();
    }
    // Needs an open page, as m_page is not checked. The maker pages have no such view and give
    // null.
    platform::DocumentView *view() const { return m_page->findChild<platform::DocumentView *>(QStringLiteral("re")); }
    // A page without a view gives an empty text, the same as an empty document; show() tells the
    // two apart by checking view() as well.
    QString shownText() const { return view() ? view()->toPlainText().trimmed() : QString(); }
    void click(const char *button)
    {
        // A missing button fails the test but returns from this helper alone, so the calling test
        // carries on to its next line.
        auto *b = m_page->findChild<QPushButton *>(QLatin1String(button));
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Viewport point of the middle of the first occurrence of text in the view.
    QPoint pointOf(const QString &text)
    {
        QTextDocument *doc = view()->document();
        const QTextCursor found = doc->find(text);
        // Text that is not found gives (-1, -1), which callers detect by checking that x is not
        // negative. Nothing is scrolled here, so the text has to lie in the visible part of the
        // document to be clicked.
        if (found.isNull())
            return QPoint(-1, -1);
        QTextCursor middle(doc);
        // A match from position 10 to 14 puts the cursor at 12, well inside the word, so that the
        // point does not fall on the edge of a link.
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        return view()->cursorRect(middle).center();
    }

private slots:
    void initTestCase()
    {
        pages::registerPages();
        QVERIFY(m_disc.isValid());
        m_startDir = QDir::currentPath();
        QDir(m_disc.path()).mkpath(QStringLiteral("Images"));
        QDir(m_disc.path()).mkpath(QStringLiteral("Texts"));
        // The fakes are handed over once, by address. init() later assigns fresh values to the
        // same objects, so these pointers stay good for the whole run.
        m_services.useDialogs(&m_dialogs);
        m_services.useDesktop(&m_shell);
        testing::installPageSwitcher(m_services, Lang::Rus, [this](const QString &p) { m_jumps[0] << p; });
        testing::installPageSwitcher(m_services, Lang::Eng, [this](const QString &p) { m_jumps[1] << p; });
        // The first operation does nothing, and the second counts how often a page asks for the
        // music to stop.
        shell::installMusicOperations([] {}, [this] { ++m_musicStops; });
    }

    // Qt Test runs this before each test row, and video() and makerPage() also call it at the
    // start of each round of their loops. It must therefore restore everything a round can change.
    // It leaves m_page alone; the next open() replaces that.
    void init()
    {
        // The reset comes first, as it would otherwise undo the folder set on the next line.
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
        // Only the lower-case background name exists: the English venue page asks for
        // "02Eng_bg.bmp" and must find it all the same.
        m_disc.writePicture("/Images/02rus_bg.bmp", QSize(690, 499), QColor(10, 20, 30));
        // The two backgrounds differ in colour so that one pixel tells which was loaded. The
        // colours are repeated in show_data() and must change together with these.
        m_disc.writePicture("/Images/02eng_bg.bmp", QSize(690, 499), QColor(30, 20, 10));
        // One picture is wide and the other tall, so makerPage() sees scaling limited once by
        // width and once by height.
        m_disc.writePicture("/Images/morv.bmp", QSize(200, 100), Qt::red);
        m_disc.writePicture("/Images/morveng.bmp", QSize(100, 200), Qt::blue);
        // Written afresh each time because tests overwrite or delete some of these files.
        for (const char *doc : kDocuments)
            m_disc.writeDocument(QStringLiteral("Texts/%1.rtf").arg(QLatin1String(doc)),
                                 twoParagraphs(QLatin1String(doc)));
        m_dialogs = ScriptedDialogs();
        // Set after the fresh object is assigned, so that printing goes ahead unless a test
        // refuses the setup.
        m_dialogs.acceptPrinterSetup = true;
        m_shell = RecordingDesktop();
        m_jumps[0].clear();
        m_jumps[1].clear();
        m_musicStops = 0;
        // Undoes the change of folder made by a save in the test before.
        QDir::setCurrent(m_startDir);
    }

    void cleanup()
    {
        // The page goes before the check, so an error reported while it is destroyed counts too.
        m_page.reset();
        // Unexpected messages fail the test, with the messages joined by "|" as the reason. A test
        // that has already failed is let through, since it may have stopped before clearing the
        // errors it expected.
        QVERIFY2(m_dialogs.errors.isEmpty() || QTest::currentTestFailed(), qPrintable(m_dialogs.errors.join('|')));
    }

    // The last test may have ended in a temporary folder that is about to be deleted.
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    // One row per page. An empty caption means the label must hold no text, and an empty first
    // document goes with the maker pages, which have no view. The background colours repeat the
    // fills written by init().
    void show_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("captionBox");
        QTest::addColumn<QString>("firstDocument");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("hasView");
        const QColor rus(10, 20, 30), eng(30, 20, 10);
        QTest::newRow("venue rus") << "TfmVorsalindRus"
                                   << "ВСЁ ОБ ВОРСАЛИНДЕ" << QRect(336, 32, 345, 33) << "VorsalindRus" << rus << true;
        QTest::newRow("venue eng") << "TfmVorsalindEng"
                                   << "ALL ABOUT VORSALIND" << QRect(336, 32, 345, 33) << "VorsalindEng" << eng << true;
        QTest::newRow("divisions rus") << "TfmDivisionsRus"
                                       << "ОСНОВНЫЕ ПОДРАЗДЕЛЕНИЯ" << QRect(320, 32, 353, 33) << "Orbanta" << rus
                                       << true;
        QTest::newRow("divisions eng") << "TfmDivisionsEng"
                                       << "MAIN DIVISIONS" << QRect(328, 32, 353, 33) << "OrbantaEng" << eng << true;
        QTest::newRow("info rus") << "TfmInfoRus"
                                  << "" << QRect(200, 32, 417, 33) << "Den_R" << rus << true;
        QTest::newRow("info eng") << "TfmInfoEng"
                                  << "" << QRect(200, 32, 417, 33) << "Den_E" << eng << true;
        QTest::newRow("maker rus") << "TfmMorvRus"
                                   << "О РАЗРАБОТЧИКЕ" << QRect(336, 28, 345, 33) << "" << rus << false;
        QTest::newRow("maker eng") << "TfmMorviEng"
                                   << "ABOUT PRODUCER" << QRect(352, 30, 305, 33) << "" << eng << false;
    }

    void show()
    {
        QFETCH(QString, cls);
        QFETCH(QString, caption);
        QFETCH(QRect, captionBox);
        QFETCH(QString, firstDocument);
        QFETCH(QColor, background);
        QFETCH(bool, hasView);
        // The test stops here when no page was created, since the lines below use m_page directly.
        QVERIFY(open(cls));
        QCOMPARE(m_page->size(), QSize(690, 499));
        QCOMPARE(m_page->lbCaption->text(), caption);
        QCOMPARE(m_page->lbCaption->geometry(), captionBox);
        // One pixel near the corner is enough, as each background is a single colour: (10, 20, 30)
        // for Russian and (30, 20, 10) for English.
        QCOMPARE(m_page->Image1->picture().pixelColor(5, 5), background);
        QCOMPARE(shownText(), firstDocument);
        // Both directions matter: a document page must have the view, and a maker page must not.
        QCOMPARE(view() != nullptr, hasView);
        if (hasView) {
            QCOMPARE(view()->geometry(), QRect(182, 98, 491, 383));
            QCOMPARE(view()->palette().color(QPalette::Base), QColor(213, 243, 255));
            QVERIFY(view()->isReadOnly());
            QCOMPARE(view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        }
        // Every button of the page stands in the column at x = 18 and shows the hand cursor.
        const auto buttons = m_page->findChildren<platform::PageButton *>();
        // Without this check a page that lost its buttons would pass the loop untested.
        QVERIFY(!buttons.isEmpty());
        for (auto *b : buttons) {
            QCOMPARE(b->x(), 18);
            QCOMPARE(b->width(), 121);
            QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void backgroundPlacement_data()
    {
        QTest::addColumn<QString>("cls");
        // The enumeration travels as an int, so the column needs no type registered for it.
        QTest::addColumn<int>("placement");
        QTest::newRow("divisions rus centred") << "TfmDivisionsRus" << int(platform::PictureBox::Placement::Centre);
        QTest::newRow("divisions eng top-left") << "TfmDivisionsEng" << int(platform::PictureBox::Placement::TopLeft);
        QTest::newRow("venue rus top-left") << "TfmVorsalindRus" << int(platform::PictureBox::Placement::TopLeft);
    }

    void backgroundPlacement()
    {
        QFETCH(QString, cls);
        QFETCH(int, placement);
        // These replace the full-size backgrounds from init(). A picture as large as the page
        // would cover the same rectangle under either placement and prove nothing.
        m_disc.writePicture("/Images/02rus_bg.bmp", QSize(100, 50), Qt::green);
        m_disc.writePicture("/Images/02eng_bg.bmp", QSize(100, 50), Qt::green);
        QVERIFY(open(cls));
        QCOMPARE(int(m_page->Image1->placement()), placement);
        // Centred, the left edge is (690 - 100) / 2 = 295 and the top is (499 - 50) / 2 = 224.5,
        // cut to 224.
        const QRect expected = placement == int(platform::PictureBox::Placement::Centre)
                                   ? QRect(QPoint(295, 224), QSize(100, 50))
                                   : QRect(0, 0, 100, 50);
        QCOMPARE(m_page->Image1->pictureRect(), expected);
    }

    void documents_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("document");
        // Button names are the same on both twins, so they do not tell the language:
        // "btOrbantaRus" on the English divisions page must open "OrbantaEng". The expected
        // document equals the file name because init() writes each name as the file's text.
        const struct {
            const char *cls, *button, *doc;
        } rows[] = {
            {"TfmVorsalindRus", "btHistory", "History"},
            {"TfmVorsalindRus", "btPartners", "Partners"},
            {"TfmVorsalindEng", "btHistory", "Historye"},
            {"TfmVorsalindEng", "btPartners", "Partnerse"},
            {"TfmDivisionsRus", "btOrbantaRus", "Orbanta"},
            {"TfmDivisionsRus", "btSelviraRus", "Selvira"},
            {"TfmDivisionsRus", "btPentaluzRus", "Pentaluz"},
            {"TfmDivisionsRus", "btDraventaRus", "Draventa"},
            {"TfmDivisionsRus", "btHollistraRus", "Hollistra"},
            {"TfmDivisionsRus", "btZintaroRus", "Zintaro"},
            {"TfmDivisionsRus", "btForAffRus", "Vnesh"},
            {"TfmDivisionsRus", "btLumivar", "Lumivar"},
            {"TfmDivisionsEng", "btOrbantaRus", "OrbantaEng"},
            {"TfmDivisionsEng", "btSelviraRus", "SelviraEng"},
            {"TfmDivisionsEng", "btPentaluzRus", "PentaluzEng"},
            {"TfmDivisionsEng", "btDraventaRus", "DraventaEng"},
            {"TfmDivisionsEng", "btHollistraRus", "HollistraEng"},
            {"TfmDivisionsEng", "btZintaroRus", "ZintaroEng"},
            {"TfmDivisionsEng", "btForAffRus", "VneshEng"},
            {"TfmDivisionsEng", "btLumivar", "LumivarEng"},
            {"TfmInfoRus", "btPress", "press"},
            {"TfmInfoRus", "btWelcome", "Den_R"},
            {"TfmInfoRus", "btThematic", "NomenRus"},
            {"TfmInfoRus", "btFapsi", "fapsi_R"},
            {"TfmInfoRus", "btTremholt", "Tremholt_R"},
            {"TfmInfoEng", "btPress", "PressEng"},
            {"TfmInfoEng", "btWelcome", "Den_E"},
            {"TfmInfoEng", "btThematic", "NomenEng"},
            {"TfmInfoEng", "btFapsi", "fapsi_E"},
            {"TfmInfoEng", "btTremholt", "Tremholt_E"},
        };
        // The row name joins class and button, which keeps each row unique and lets a single one
        // be run by name.
        for (const auto &r : rows)
            QTest::addRow("%s %s", r.cls, r.button) << r.cls << r.button << r.doc;
    }

    // A key shows its document; showing the page again brings the first document back, and
    // the venue page's Top key does the same.
    void documents()
    {
        QFETCH(QString, cls);
        QFETCH(QString, button);
        QFETCH(QString, document);
        QVERIFY(open(cls));
        // Read before any key is pressed, so the test needs no list of first documents of its own.
        const QString first = shownText();
        click(qPrintable(button));
        QCOMPARE(shownText(), document);
        m_page->hide();
        m_page->show();
        // Called by hand after show(), as open() does, because it is FormShow() that must bring
        // the first document back.
        m_page->FormShow();
        QCOMPARE(shownText(), first);
        // The document key is pressed once more first; otherwise the first document would already
        // be showing and the Top key would have nothing to change.
        if (cls.startsWith("TfmVorsalind")) {
            click(qPrintable(button));
            click("btTop");
            QCOMPARE(shownText(), first);
        }
    }

    // The suffix of a button name says nothing about its target: "btLayoutEng" on the Russian
    // venue page leads to "pagFairgroundRus". Back from the divisions leads to the venue page of
    // the same language, while the other pages go back to "abcPage1".
    void jumps_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("target");
        QTest::newRow("venue rus back") << "TfmVorsalindRus"
                                        << "btBack" << 0 << "abcPage1";
        QTest::newRow("venue rus divisions") << "TfmVorsalindRus"
                                             << "btDivisionsEng" << 0 << "pagDivisionsRus";
        QTest::newRow("venue rus plan") << "TfmVorsalindRus"
                                        << "btLayoutEng" << 0 << "pagFairgroundRus";
        QTest::newRow("venue eng back") << "TfmVorsalindEng"
                                        << "btBack" << 1 << "abcPage1";
        QTest::newRow("venue eng divisions") << "TfmVorsalindEng"
                                             << "btDivisionsEng" << 1 << "pagDivisionsEng";
        QTest::newRow("venue eng plan") << "TfmVorsalindEng"
                                        << "btLayoutEng" << 1 << "pagFairgroundEng";
        QTest::newRow("divisions rus back") << "TfmDivisionsRus"
                                            << "btBack" << 0 << "pagVorsalindRus";
        QTest::newRow("divisions eng back") << "TfmDivisionsEng"
                                            << "btBack" << 1 << "pagVorsalindEng";
        QTest::newRow("info rus back") << "TfmInfoRus"
                                       << "btBack" << 0 << "abcPage1";
        QTest::newRow("info eng back") << "TfmInfoEng"
                                       << "btBack" << 1 << "abcPage1";
        QTest::newRow("maker rus back") << "TfmMorvRus"
                                        << "btBack" << 0 << "abcPage1";
        QTest::newRow("maker eng back") << "TfmMorviEng"
                                        << "btBack" << 1 << "abcPage1";
    }

    void jumps()
    {
        QFETCH(QString, cls);
        QFETCH(QString, button);
        QFETCH(int, lang);
        QFETCH(QString, target);
        QVERIFY(open(cls));
        click(qPrintable(button));
        // The whole list is compared, so a second jump from the same click fails as well. The
        // other language is index 1 - lang, which turns 0 into 1 and 1 into 0, and it must have
        // received nothing.
        QCOMPARE(m_jumps[lang], QStringList{target});
        QVERIFY(m_jumps[1 - lang].isEmpty());
    }

    // Checks places where the two language versions of a page differ in size, position or font.
    // Each open() replaces the page before, so a button has to be looked up again after it.
    void twinDifferences()
    {
        QVERIFY(open("TfmInfoEng"));
        // The space at the end belongs to the expected caption.
        QCOMPARE(m_page->findChild<QPushButton *>("btFapsi")->text(),
                 QStringLiteral("Welcome address of General Director of ZAZIZ under President of RF "));
        QCOMPARE(m_page->findChild<QPushButton *>("btFapsi")->height(), 65);
        QCOMPARE(m_page->findChild<QPushButton *>("btTremholt")->geometry(), QRect(18, 296, 121, 65));
        QVERIFY(open("TfmInfoRus"));
        // The Russian key is 81 - 65 = 16 px taller than the English one, and the key below starts
        // 16 px lower, at 312 and not 296. That lower key is 49 px high and not 65, so both
        // columns end at 361.
        QCOMPARE(m_page->findChild<QPushButton *>("btFapsi")->height(), 81);
        QCOMPARE(m_page->findChild<QPushButton *>("btTremholt")->geometry(), QRect(18, 312, 121, 49));
        QVERIFY(open("TfmVorsalindRus"));
        QCOMPARE(m_page->findChild<QPushButton *>("btDivisionsEng")->font().pixelSize(), 12);
        QCOMPARE(m_page->findChild<QPushButton *>("btHistory")->font().pixelSize(), 13);
        QVERIFY(open("TfmDivisionsEng"));
        // The eighth key of a column that starts at 104 with 32 px for each key: 104 + 7 * 32 =
        // 328.
        QCOMPARE(m_page->findChild<QPushButton *>("btLumivar")->geometry(), QRect(18, 104 + 7 * 32, 121, 32));
        QCOMPARE(m_page->findChild<QPushButton *>("btLumivar")->font().pixelSize(), 11);
    }

    // Text that is not RTF is read in the page's default character set.
    void defaultCharacterSet_data()
    {
        // The same byte, C0, is a different letter in each character set: U+0410 in the Cyrillic
        // one, U+0154 in the Central European one and U+00C0 in the Western one. The letter shown
        // therefore tells which set the page used.
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("russian: Cyrillic") << "TfmInfoRus"
                                           << "Den_R" << QStringLiteral("\u0410");
        QTest::newRow("english: Central European") << "TfmDivisionsEng"
                                                   << "OrbantaEng" << QStringLiteral("\u0154");
        QTest::newRow("english information: Western") << "TfmInfoEng"
                                                      << "Den_E" << QStringLiteral("\u00C0");
    }

    void defaultCharacterSet()
    {
        QFETCH(QString, cls);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        // Replaces the page's first document before the page opens, with bytes that have no RTF
        // header.
        m_disc.write("/Texts/" + file + ".rtf", QByteArray("plain \xC0"));
        QVERIFY(open(cls));
        QCOMPARE(shownText(), QStringLiteral("plain ") + expected);
        if (cls == "TfmInfoEng")
            QCOMPARE(view()->document()->defaultFont().family(), QStringLiteral("Arial"));
    }

    void video_data()
    {
        // The first four columns set the scene and the rest are expected. "stops" counts requests
        // to stop the music. "starts" means that the page tried to start the player, so it is true
        // even in the row where the start fails.
        QTest::addColumn<bool>("avi");
        QTest::addColumn<bool>("wave");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<int>("stops");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("error");    // on the English page
        QTest::addColumn<QString>("errorRus"); // the program's own message on the Russian page
        QTest::newRow("no video playback") << false << true << false << true << 0 << false << QString() << QString();
        QTest::newRow("music playing") << true << true << false << true << 1 << true << QString() << QString();
        QTest::newRow("music paused") << true << true << true << true << 0 << true << QString() << QString();
        QTest::newRow("no wave audio") << true << false << false << true << 1 << true << QString() << QString();
        // The music plays on and the visitor is told, in the page's language, which program
        // did not start.
        QTest::newRow("player cannot start")
            << true << true << false << false << 0 << true << QStringLiteral("Cannot start program Reelvue.")
            << QStringLiteral("Не удалось запустить программу Reelvue.");
    }

    void video()
    {
        QFETCH(bool, avi);
        QFETCH(bool, wave);
        QFETCH(bool, paused);
        QFETCH(bool, startSucceeds);
        QFETCH(int, stops);
        QFETCH(bool, starts);
        QFETCH(QString, error);
        QFETCH(QString, errorRus);
        // Set up before the loop because a failed check returns at once. Other tests compare
        // English messages and would fail if Russian stayed selected.
        const auto english = qScopeGuard([] { platform::setVisitorLanguage(platform::VisitorLanguage::English); });
        for (const char *cls : {"TfmVorsalindRus", "TfmVorsalindEng"}) {
            // Clears the recorders and counters between the two pages; without it the second page
            // would be judged with the first one's music stop and program start included.
            init();
            const bool rus = QByteArray(cls).endsWith("Rus");
            platform::setVisitorLanguage(rus ? platform::VisitorLanguage::Russian : platform::VisitorLanguage::English);
            shell::appState().AviVideoAvailable = avi;
            shell::appState().WaveAudioAvailable = wave;
            shell::appState().MusicPaused = paused;
            // Set after init(), which replaces the whole recorder.
            m_shell.startSucceeds = startSucceeds;
            QVERIFY(open(cls));
            click("btVideoEng");
            // The title window's stop does nothing itself when no music is open; the page
            // asks for it whenever the visitor has not paused the music.
            QCOMPARE(m_musicStops, stops);
            // The flag follows the real outcome. In the row "player cannot start" video is
            // available but the start fails, so it must stay false.
            QCOMPARE(shell::appState().VideoPlaying, avi && startSucceeds);
            // The page may ask for the music to stop, but it must not change whether the visitor
            // has paused it.
            QCOMPARE(shell::appState().MusicPaused, paused);
            const QList<QStringList> expected =
                starts ? QList<QStringList>{{"Reelvue", "Intro.avi"}} : QList<QStringList>{};
            QCOMPARE(m_shell.started, expected);
            const QString shown = rus ? errorRus : error;
            QCOMPARE(m_dialogs.errors, shown.isEmpty() ? QStringList() : QStringList(shown));
            // Cleared in each round, so that the expected message does not make cleanup() fail.
            m_dialogs.errors.clear();
        }
    }

    // A Save leaves the program in the chosen folder; the player still starts in the disc's
    // folder, where it is found and from whose volume it takes its clip.
    void videoAfterSaveStartsInTheDiscFolder()
    {
        QTemporaryDir elsewhere;
        shell::appState().AviVideoAvailable = true;
        QVERIFY(open("TfmDivisionsEng"));
        m_dialogs.saveAnswer = elsewhere.filePath("division.rtf");
        // The save is made only for its side effect, which the next line confirms: the current
        // folder is no longer the one the test started in.
        click("btSave");
        QCOMPARE(QDir::currentPath(), elsewhere.path());
        // A second page is opened without init(), so the folder left by the save is still current
        // when the player is started.
        QVERIFY(open("TfmVorsalindEng"));
        click("btVideoEng");
        QCOMPARE(m_shell.started, (QList<QStringList>{{"Reelvue", "Intro.avi"}}));
        // As a folder name that stands on its own: a drive's root is "D:/", not "D:".
        QCOMPARE(m_shell.startedIn, QStringList(m_disc.path() + QLatin1Char('/')));
    }

    // The real desktop starts a program in the folder it is given, looked up there first,
    // then beside this program, by its name with or without ".exe"; one found nowhere, or not
    // executable, does not start.
    void programStartsInItsFolder()
    {
        // The inner scope, given no desktop of the test's own, puts the real one in place of the
        // recorder for this test.
        testing::ServicesScope services;
        services.useDesktop(nullptr);
        const auto back = qScopeGuard([this] { QDir::setCurrent(m_startDir); });
        QTemporaryDir dir, elsewhere;
        const QString log = dir.filePath("args.log");
        writeFile(dir.filePath("Reelvue"), ("#!/bin/sh\nprintf '%s\\n' \"$@\" \"$(pwd)\" > '" + log + "'\n").toUtf8());
        QFile::setPermissions(dir.filePath("Reelvue"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A decoy with the same name lies in the current folder. It writes no log, so if it were
        // started in place of the right one, the comparison below would time out.
        writeFile(elsewhere.filePath("Reelvue"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(elsewhere.filePath("Reelvue"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(elsewhere.path());
        QVERIFY(platform::desktopShell().startProgram("Reelvue", {"Intro.avi"}, dir.path()));
        // A missing log reads as empty, so the check can be repeated until the separately running
        // program has written it.
        const auto logged = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTRY_COMPARE(logged(), "Intro.avi\n" + dir.path().toUtf8() + "\n");
        // The old log must be gone, so that the next text can come from the second start alone.
        QVERIFY(QFile::remove(log));
        QVERIFY(platform::desktopShell().startProgram("Reelvue.exe", {"Outro.avi"}, dir.path()));
        QTRY_COMPARE(logged(), "Outro.avi\n" + dir.path().toUtf8() + "\n");
        QVERIFY(!platform::desktopShell().startProgram("Reelvue-not-there", {}, dir.path()));
        // Written without execute permission, in contrast to the player above: the file is found
        // but must be refused.
        writeFile(dir.filePath("Unrunnable"), "#!/bin/sh\nexit 0\n");
        QVERIFY(!platform::desktopShell().startProgram("Unrunnable", {}, dir.path()));
    }

    // What the real desktop hands to its opener: the text as written, with a bare "www."
    // address made a web address and the scheme in the lower case handlers are named by.
    void shellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("handed");
        QTest::newRow("web") << "http://a.example/X?y=Z&q"
                             << "http://a.example/X?y=Z&q";
        QTest::newRow("www") << "www.A.example"
                             << "http://www.A.example";
        QTest::newRow("MailTo prefix") << "MailTo:Press@Vorsalind.example"
                                       << "mailto:Press@Vorsalind.example";
        QTest::newRow("HTTP upper case") << "HTTP://A.example/P"
                                         << "http://A.example/P";
        // The shell's special characters pass through unchanged, neither escaped nor cut off.
        QTest::newRow("metacharacters kept") << "http://x/$(id);`id`|&"
                                             << "http://x/$(id);`id`|&";
        QTest::newRow("ftp") << "FTP://files.example/price.zip"
                             << "ftp://files.example/price.zip";
        QTest::newRow("https") << "Https://a.example/"
                               << "https://a.example/";
        // Nothing but web, ftp and mail addresses leaves the program.
        QTest::newRow("file path") << "/tmp/Some File.rtf"
                                   << "";
        QTest::newRow("file url") << "file:///etc/passwd"
                                  << "";
        QTest::newRow("network share") << "smb://server/share"
                                       << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        // A scheme with nothing behind it gives an empty text, which means that nothing is handed
        // over.
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        // The scheme has to match as a whole; beginning with "http" is not enough.
        QTest::newRow("scheme lookalike") << "httpx://a.example"
                                          << "";
        // A mail address keeps a subject and a body, and no field that names the visitor's
        // files (or anything else).
        QTest::newRow("mail, attach") << "mailto:a@b.example?attach=/etc/hostname"
                                      << "mailto:a@b.example";
        // The fields that stay keep their order and their encoding, so "Stand%2012" is not
        // decoded, while "attachment" and "cc" are dropped from between and after them.
        QTest::newRow("mail, subject and body kept")
            << "MailTo:press@vorsalind.example?subject=Stand%2012&attachment=%2Fetc%2Fhostname&body=Hello&cc=x@y.example"
            << "mailto:press@vorsalind.example?subject=Stand%2012&body=Hello";
        // Here %61 is the letter "a", so the first field is really "attach" and must go. Field
        // names are therefore judged after decoding and without regard to case: "Subject" stays,
        // spelled as it was written.
        QTest::newRow("mail, encoded field name") << "mailto:a@b.example?%61ttach=/etc/passwd&Subject=Hi"
                                                  << "mailto:a@b.example?Subject=Hi";
        // Of two fields with the same name the first is kept.
        QTest::newRow("mail, one subject") << "mailto:a@b.example?subject=A&subject=B"
                                           << "mailto:a@b.example?subject=A";
        // Here %3F is an encoded question mark. The address must end there, so that what follows
        // cannot turn into a field once another program decodes it.
        QTest::newRow("mail, encoded question mark") << "mailto:a@b.example%3Fattach=/etc/hostname"
                                                     << "mailto:a@b.example";
        // Once the field is dropped no address is left, so the result is empty and not a bare
        // "mailto:".
        QTest::newRow("mail, fields alone") << "mailto:?attach=/etc/hostname"
                                            << "";
    }

    void shellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, handed);
        QCOMPARE(platform::urlForShellText(text), handed);
    }

    // The "confirm" column is whether the dialog is told to ask before overwriting: the divisions
    // pages ask for it and the information pages do not. The two English filters also differ in
    // wording.
    void save_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("divisions rus") << "TfmDivisionsRus"
                                       << "Текст в формате RTF(*.rtf)|*.rtf" << true;
        QTest::newRow("divisions eng") << "TfmDivisionsEng"
                                       << "Rich text RTF(*.rtf)|*.rtf" << true;
        QTest::newRow("info rus") << "TfmInfoRus"
                                  << "Текст в формате RTF(*.rtf)|*.rtf" << false;
        QTest::newRow("info eng") << "TfmInfoEng"
                                  << "Rich text format RTF(*.rtf)|*.rtf" << false;
    }

    // Save: the page's filter and confirmation, ".rtf" added to a bare name, RTF written for
    // any extension, the last name offered next time, and a cancelled dialog doing nothing.
    void save()
    {
        QFETCH(QString, cls);
        QFETCH(QString, filter);
        QFETCH(bool, confirm);
        QTemporaryDir out;
        QVERIFY(open(cls));
        const QString shown = shownText();

        // An empty answer stands for a cancelled dialog. The request is still recorded, so it
        // takes index 0 in the list of saves.
        m_dialogs.saveAnswer.clear();
        click("btSave");
        QCOMPARE(m_dialogs.saves.size(), 1);
        QCOMPARE(m_dialogs.saves[0].filter, filter);
        QCOMPARE(m_dialogs.saves[0].defaultSuffix, QStringLiteral("rtf"));
        QCOMPARE(m_dialogs.saves[0].confirmOverwrite, confirm);
        QCOMPARE(m_dialogs.saves[0].initialPath, QString());
        // The cancelled dialog must not have written anything. The folder is fresh, so its file
        // list has to be empty.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());

        m_dialogs.saveAnswer = out.filePath("copy");
        click("btSave");
        QFile bare(out.filePath("copy.rtf"));
        QVERIFY(bare.open(QIODevice::ReadOnly));
        const QByteArray written = bare.readAll();
        QVERIFY(written.startsWith("{\\rtf"));
        // The text is looked for in the raw RTF, which works because the document names used here
        // are plain ASCII and are not escaped.
        QVERIFY(written.contains(shown.toLatin1()));
        // A cancelled dialog leaves no name behind, so the second dialog opens as empty as the
        // first.
        QCOMPARE(m_dialogs.saves[1].initialPath, QString());
        // The save has moved the process into the chosen folder. The canonical path is compared
        // because the current path has its symbolic links resolved.
        QCOMPARE(QDir::currentPath(), QDir(out.path()).canonicalPath());

        m_dialogs.saveAnswer = out.filePath("notes.txt");
        click("btSave");
        // The name offered again is the one actually written, with its added ending, and not the
        // bare "copy" that was answered.
        QCOMPARE(m_dialogs.saves[2].initialPath, out.filePath("copy.rtf"));
        QFile txt(out.filePath("notes.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QVERIFY(txt.readAll().startsWith("{\\rtf"));
        // A name that already has an ending keeps it, even though the content is RTF.
        QVERIFY(!QFile::exists(out.filePath("notes.txt.rtf")));
    }

    void saveFolder_data()
    {
        QTest::addColumn<QString>("documents");   // folder to create below home, empty: none
        QTest::addColumn<QByteArray>("userDirs"); // the visitor's user-dirs.dirs, empty: none
        QTest::addColumn<QString>("offered");     // below home
        QTest::newRow("documents folder") << "Documents" << QByteArray() << "Documents";
        QTest::newRow("no documents folder") << QString() << QByteArray() << "";
        QTest::newRow("documents named by the desktop")
            << "Papers" << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n") << "Papers";
        // The desktop's setting names a folder that does not exist, so home itself must be
        // offered.
        QTest::newRow("named folder missing") << QString() << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n") << "";
    }

    // The first save dialog of a run offers the visitor's documents folder (home when there is
    // none), never the disc's folder; after a save every page's first dialog offers the folder
    // saved into, and the page that saved offers its own file.
    void saveFolder()
    {
        QFETCH(QString, documents);
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, offered);
        QTemporaryDir home;
        // The test changes the environment of the whole process, so both variables are saved
        // first. The guard puts them back even when a check returns early, and a variable that was
        // not set is removed again.
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        // Both must point into the temporary home before the page asks for a folder, or the real
        // user's settings would decide the result.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        if (!documents.isEmpty())
            QVERIFY(QDir(home.path()).mkpath(documents));
        if (!userDirs.isEmpty()) {
            QVERIFY(QDir(home.path()).mkpath(".config"));
            writeFile(home.path() + "/.config/user-dirs.dirs", userDirs);
        }
        // For an empty "offered" the joined path ends in a slash, which cleanPath() removes,
        // leaving home itself.
        const QString expected = QDir::cleanPath(home.path() + QLatin1Char('/') + offered);

        QVERIFY(open("TfmDivisionsEng"));
        m_dialogs.saveAnswer.clear();
        click("btSave");
        QCOMPARE(m_dialogs.saves.size(), 1);
        QCOMPARE(m_dialogs.saves[0].initialPath, QString());
        QCOMPARE(QDir::cleanPath(m_dialogs.saves[0].initialFolder), expected);

        QTemporaryDir chosen;
        m_dialogs.saveAnswer = chosen.filePath("divisions.rtf");
        click("btSave");
        QCOMPARE(m_dialogs.saves.size(), 2);
        // The cancelled first dialog has not changed the folder on offer.
        QCOMPARE(QDir::cleanPath(m_dialogs.saves[1].initialFolder), expected);
        // The answer is still the same file, so this saves over it. What matters is the name
        // offered beforehand, recorded at index 2.
        click("btSave");
        QCOMPARE(m_dialogs.saves[2].initialPath, chosen.filePath("divisions.rtf"));

        QVERIFY(open("TfmInfoRus"));
        click("btSave");
        QCOMPARE(m_dialogs.saves.size(), 4);
        // The folder is shared by the pages but the file name is not: this page has saved nothing
        // yet, so it offers a folder and no name.
        QCOMPARE(m_dialogs.saves[3].initialPath, QString());
        QCOMPARE(m_dialogs.saves[3].initialFolder, chosen.path());
    }

    // A write that fails half-way reports "Failed to Save Stream" and leaves the old file.
    void failedSaveKeepsOldFile()
    {
        QTemporaryDir out;
        const QString target = out.filePath("kept.rtf");
        writeFile(target, "old");
        // Repeated 4000 times, these five characters make 20000 bytes of text, far above the limit
        // of 4096 set below, so the write is sure to break off.
        QString big = QStringLiteral("Long ");
        m_disc.writeDocument("/Texts/Den_E.rtf", twoParagraphs("Den_E", big.repeated(4000)));
        QVERIFY(open("TfmInfoEng"));
        m_dialogs.saveAnswer = target;

        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Exceeding the file size limit raises this signal, which by default ends the process.
        // Ignored, it makes the write fail with an error that the page can report.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered; with the hard one untouched, the old value can be
        // restored without special rights.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        click("btSave");
        // The limit and the signal handling are restored before any check, since a failed check
        // returns at once and would leave the rest of the run under them.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(m_dialogs.errors.size(), 1);
        // Either message will do, as the failure may show while the file is created or while it is
        // written.
        QVERIFY2(m_dialogs.errors[0] == "Failed to Save Stream."
                     || m_dialogs.errors[0].startsWith("Cannot create file "),
                 qPrintable(m_dialogs.errors[0]));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        // Hidden files are listed too, so a temporary file left beside the old one would be
        // noticed.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.rtf"});
        m_dialogs.errors.clear();
    }

    void saveIntoMissingFolder()
    {
        QVERIFY(open("TfmDivisionsEng"));
        const QString target = m_disc.path() + "/no-such-folder/x.rtf";
        m_dialogs.saveAnswer = target;
        click("btSave");
        // The message gives the full path in the platform's own notation. The complete list is
        // compared, so a second message would fail the test.
        QCOMPARE(m_dialogs.errors, QStringList{"Cannot create file " + QDir::toNativeSeparators(target) + "."});
        m_dialogs.errors.clear();
    }

    void missingDocumentKeepsPrevious()
    {
        QVERIFY(open("TfmVorsalindEng"));
        // Deleted after the page has opened, so the first document was read normally and is there
        // to be kept.
        QFile::remove(disc("/Texts/Historye.rtf"));
        click("btHistory");
        QCOMPARE(m_dialogs.errors, QStringList{"Cannot open file " + m_disc.path() + "/Texts/Historye.rtf."});
        QCOMPARE(shownText(), QStringLiteral("VorsalindEng"));
        m_dialogs.errors.clear();
    }

    void missingBackgroundOnFirstShow_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("picture");
        // The message must name the picture as the page asks for it, here with a capital "E",
        // although the file written by init() has a lower-case name.
        QTest::newRow("venue") << "TfmVorsalindEng"
                               << "/Images/02Eng_bg.bmp";
        QTest::newRow("divisions") << "TfmDivisionsRus"
                                   << "/Images/02rus_bg.bmp";
        QTest::newRow("maker") << "TfmMorviEng"
                               << "/Images/02eng_bg.bmp";
    }

    void missingBackgroundOnFirstShow()
    {
        QFETCH(QString, cls);
        QFETCH(QString, picture);
        // Both languages' backgrounds go, so neither can stand in for the other.
        QFile::remove(disc("/Images/02rus_bg.bmp"));
        QFile::remove(disc("/Images/02eng_bg.bmp"));
        QVERIFY(open(cls));
        QCOMPARE(m_dialogs.errors, QStringList{"Cannot open file " + m_disc.path() + picture + "."});
        QVERIFY(!m_page->Image1->hasPicture());
        QVERIFY(m_page->isVisible());
        // The document file does exist. The view stays empty because the failed background ends
        // the show handling before the document is read.
        QCOMPARE(shownText(), QString());
        // The maker's second picture is on the disc as well and must not be loaded after the
        // failure. On the other pages the cast gives null and this check is skipped.
        if (auto *maker = qobject_cast<pages::TfmMorvi *>(m_page.get()))
            QVERIFY(!maker->Image2->hasPicture());
        m_dialogs.errors.clear();
    }

    // Broken RTF shows what can be read; a file that starts like RTF and cannot be read at all
    // is reported, and the document shown before stays.
    void brokenRtf_data()
    {
        // The first two rows leave their groups open and still load without a message, the first
        // as an empty document. The third begins with the same characters as RTF, but its first
        // control word is a different one, so loading fails.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("shown");
        QTest::newRow("header only") << QByteArray("{\\rtf1") << QStringList() << QString();
        QTest::newRow("cut after some text")
            << QByteArray("{\\rtf1 Press {\\b release") << QStringList() << QStringLiteral("Press release");
        QTest::newRow("no rtf header") << QByteArray("{\\rtfx1 Press release}") << QStringList{"Failed to Load Stream."}
                                       << QStringLiteral("Den_R");
    }
    void brokenRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, errors);
        QFETCH(QString, shown);
        QVERIFY(open("TfmInfoRus"));
        QCOMPARE(shownText(), QStringLiteral("Den_R"));
        // Overwritten only after the page has opened on another document, which is the one that
        // must remain when loading fails.
        m_disc.write("/Texts/press.rtf", bytes);
        click("btPress");
        QCOMPARE(m_dialogs.errors, errors);
        QCOMPARE(shownText(), shown);
        m_dialogs.errors.clear();
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("handed"); // what the page hands to the desktop; empty: link
        QTest::newRow("web, left") << "http://vorsalind.example/history" << int(Qt::LeftButton) << "";
        QTest::newRow("web, right") << "http://vorsalind.example/history" << int(Qt::RightButton) << "";
        QTest::newRow("www, left") << "www.zederiduda.example" << int(Qt::LeftButton) << "";
        QTest::newRow("ftp") << "ftp://files.vorsalind.example/plan.zip" << int(Qt::LeftButton) << "";
        QTest::newRow("mail, right") << "mailto:press@vorsalind.example" << int(Qt::RightButton) << "";
        QTest::newRow("metacharacters") << "http://x.example/a;b$(touch_z)&c|d`e`'f'g*h~" << int(Qt::LeftButton) << "";
        QTest::newRow("plain mail address")
            << "sales@avesys.example" << int(Qt::LeftButton) << "mailto:sales@avesys.example";
        QTest::newRow("plain mail address, right")
            << "Info.Desk@sub.vorsalind.example" << int(Qt::RightButton) << "mailto:Info.Desk@sub.vorsalind.example";
    }

    // One click on a link, with either button, opens its text once; the view adds nothing but
    // "mailto:" before a mail address written as plain text.
    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, button);
        QFETCH(QString, handed);
        if (handed.isEmpty())
            handed = link;
        // The full stop right after the link must not become part of it, which the exact
        // comparison below checks. The link is put into the RTF as it stands, so a row with a
        // brace or backslash would need escaping.
        m_disc.writeDocument("/Texts/Den_E.rtf", twoParagraphs("Welcome", "See " + link + ". Or call."));
        QVERIFY(open("TfmInfoEng"));
        const QPoint at = pointOf(link.mid(2, 4));
        QVERIFY(at.x() >= 0);
        QTest::mouseClick(view()->viewport(), Qt::MouseButton(button), {}, at);
        QCOMPARE(m_shell.opened, QStringList{handed});
        QTest::mouseClick(view()->viewport(), Qt::MouseButton(button), {}, at);
        // A second click adds exactly one more entry, so a single click opens the link once and
        // leaves nothing behind that blocks the next.
        QCOMPARE(m_shell.opened, (QStringList{handed, handed}));
    }

    void notLinks_data()
    {
        QTest::addColumn<QByteArray>("body"); // RTF of the document's second paragraph
        QTest::addColumn<QString>("clicked"); // text clicked on
        QTest::newRow("file url as text") << QByteArray("See file:///etc/passwd now.") << "etc/pa";
        QTest::newRow("share as text") << QByteArray("See smb://server/share now.") << "server";
        // The visible words differ from the target here, so it is the hidden target of the field
        // that must be judged. The click lands on part of "Price list".
        QTest::newRow("file link field") << QByteArray(
            "{\\field{\\*\\fldinst{HYPERLINK \"file:///etc/passwd\"}}{\\fldrslt{Price list}}}")
                                         << "ice li";
        QTest::newRow("script link field")
            << QByteArray("{\\field{\\*\\fldinst{HYPERLINK \"javascript:alert(1)\"}}{\\fldrslt{Press here}}}")
            << "ess he";
        // The part after the at sign has no dot, so the text does not count as a mail address.
        QTest::newRow("at sign without a domain") << QByteArray("Meet us @ the fair, user@localhost.") << "localh";
    }

    // Files and other handlers are shown as text: no link under the mouse, nothing opened.
    void notLinks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, clicked);
        m_disc.writeDocument("/Texts/Den_E.rtf", twoParagraphs("Welcome", QString::fromLatin1(body)));
        QVERIFY(open("TfmInfoEng"));
        const QPoint at = pointOf(clicked);
        QVERIFY(at.x() >= 0);
        // Checks that there is no link at the point at all, in addition to none being opened by
        // the clicks.
        QCOMPARE(view()->anchorAt(at), QString());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, at);
        QCOMPARE(m_shell.opened, QStringList());
    }

    void pressAndReleaseOnDifferentPlaces()
    {
        m_disc.writeDocument(
            "/Texts/Den_E.rtf",
            twoParagraphs("Welcome", "First http://one.example/a then http://two.example/b plain words."));
        QVERIFY(open("TfmInfoEng"));
        const QPoint one = pointOf("one.exa"), two = pointOf("two.exa"), plain = pointOf("plain");
        // Three pairs follow: from one link to another, from a link to plain text, and from plain
        // text to a link. A link opens only when press and release fall on the same one, so none
        // of these may open anything.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, one);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, two);
        QTest::mousePress(view()->viewport(), Qt::RightButton, {}, two);
        QTest::mouseRelease(view()->viewport(), Qt::RightButton, {}, plain);
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, plain);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, one);
        QCOMPARE(m_shell.opened, QStringList());
        // An ordinary click at the end proves that the links do work, so the empty list above is
        // not due to dead links or wrong points.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, two);
        QCOMPARE(m_shell.opened, QStringList{"http://two.example/b"});
    }

    // Return is left to the page: the view passes it on and opens nothing.
    void returnKeyPassesThrough()
    {
        m_disc.writeDocument("/Texts/Den_E.rtf", twoParagraphs("Welcome", "http://one.example/a"));
        QVERIFY(open("TfmInfoEng"));
        // Counts the Return presses that reach the page. Giving false lets each event go on as
        // usual, so watching changes nothing.
        struct Catcher : QObject {
            int returns = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
                    ++returns;
                return false;
            }
        } catcher;
        m_page->installEventFilter(&catcher);
        view()->setFocus();
        // Without a focused link the test would prove little, since a text browser opens the
        // focused link on Return.
        QTest::keyClick(view(), Qt::Key_Tab); // moves the view's own focus onto the link
        QTest::keyClick(view(), Qt::Key_Return);
        // The key was pressed in the view, so the page can have received it only because the view
        // did not consume it.
        QCOMPARE(catcher.returns, 1);
        QCOMPARE(m_shell.opened, QStringList());
        m_page->removeEventFilter(&catcher);
    }

    void makerPage()
    {
        for (const char *cls : {"TfmMorvRus", "TfmMorviEng"}) {
            // Starts the second page with an empty desktop recorder, as the check at the end of
            // the loop expects a single opened address.
            init();
            QVERIFY(open(cls));
            auto *maker = qobject_cast<pages::TfmMorvi *>(m_page.get());
            QVERIFY(maker);
            QCOMPARE(maker->Image2->geometry(), QRect(183, 102, 490, 376));
            // 200 x 100 (Russian) and 100 x 200 (English) pictures, scaled to fit, centred.
            const QRect expected = QString(cls) == "TfmMorvRus" ? QRect(0, 65, 490, 245) : QRect(151, 0, 188, 376);
            // The smaller scale wins. For 200 x 100 in 490 x 376 that is 2.45, giving 490 x 245
            // with a top of 131 / 2, cut to 65. For 100 x 200 it is 1.88, giving 188 x 376 with a
            // left edge of 302 / 2 = 151.
            QCOMPARE(maker->Image2->pictureRect(), expected);
            QCOMPARE(maker->lbCaption->font().family(), QStringLiteral("Arial Black"));
            QVERIFY(!m_page->findChild<platform::DocumentView *>());
            QVERIFY(!m_page->findChild<QPushButton *>("btPrint"));
            QCOMPARE(m_page->findChild<QPushButton *>("btEmail")->geometry(), QRect(18, 424, 121, 32));
            click("btEmail");
            QCOMPARE(m_shell.opened, QStringList{"mailto:" + shell::makerMailAddress()});
        }
    }

    void buttonKinds()
    {
        QVERIFY(open("TfmDivisionsEng"));
        // One button stands for each kind, with the colours and font size that the kind must give
        // it.
        const struct {
            const char *name;
            platform::PageButton::Kind kind;
            QColor face, text;
            int pixels;
        } rows[] = {
            {"btOrbantaRus", platform::PageButton::Kind::Document, QColor(29, 96, 146), Qt::white, 11},
            {"btPrint", platform::PageButton::Kind::Action, QColor(29, 96, 146), Qt::white, 15},
            {"btBack", platform::PageButton::Kind::Back, QColor(148, 223, 252), QColor(0, 0, 128), 16},
        };
        for (const auto &r : rows) {
            auto *b = m_page->findChild<platform::PageButton *>(r.name);
            QVERIFY2(b, r.name);
            QCOMPARE(b->kind(), r.kind);
            QCOMPARE(b->faceColour(), r.face);
            QCOMPARE(b->captionColour(), r.text);
            QCOMPARE(b->font().pixelSize(), r.pixels);
            QVERIFY(b->font().bold());
            // The colours above are the button's own report; this samples what is really painted,
            // near the top edge in the middle, where the face must show.
            QCOMPARE(b->grab().toImage().pixelColor(b->width() / 2, 2), r.face);
        }
        QCOMPARE(m_page->findChild<platform::PageButton *>("btPrint")->glyph(), platform::PageButton::Glyph::Print);
        QCOMPARE(m_page->findChild<platform::PageButton *>("btSave")->glyph(), platform::PageButton::Glyph::Save);
        QCOMPARE(m_page->findChild<platform::PageButton *>("btBack")->glyph(), platform::PageButton::Glyph::Back);
    }

    // Print to a PDF file: the whole long document over as many sheets as it needs, the job
    // named by the page; a cancelled setup prints nothing; the next setup opens with the
    // printer chosen before.
    void printLongDocument()
    {
        QTemporaryDir out;
        QString lines;
        for (int i = 1; i <= 200; ++i)
            lines += QStringLiteral("Line %1 of the venue history\\par ").arg(i);
        m_disc.writeDocument("/Texts/VorsalindEng.rtf", twoParagraphs("VorsalindEng", lines));
        QVERIFY(open("TfmVorsalindEng"));
        // A reference to the one printer the pages share, so the file name set here is where the
        // page's own Print key sends its output.
        QPrinter &printer = pages::applicationPrinter();
        const QString pdf = out.filePath("venue.pdf");
        printer.setOutputFileName(pdf);

        m_dialogs.acceptPrinterSetup = false;
        click("btPrint");
        QCOMPARE(m_dialogs.printerSetups, 1);
        // The setup was shown and counted, but refusing it must leave no file.
        QVERIFY(!QFile::exists(pdf));

        m_dialogs.acceptPrinterSetup = true;
        click("btPrint");
        QCOMPARE(m_dialogs.printerSetups, 2);
        QCOMPARE(m_dialogs.printerSeen, pdf);
        QCOMPARE(printer.docName(), QStringLiteral("About Vorsalind"));
        QVERIFY(QFile::exists(pdf));

        QProcess info;
        info.start("pdfinfo", {pdf});
        // Also covers a tool that is not installed, since waiting then fails at once. Counting
        // sheets needs it, so the test is skipped and not failed.
        if (!info.waitForFinished() || info.exitCode() != 0)
            QSKIP("pdfinfo (poppler-utils) is needed to count the printed sheets");
        const QByteArray out1 = info.readAllStandardOutput();
        const int pagesAt = out1.indexOf("Pages:");
        // Takes the text between "Pages:", which is six characters long, and the end of that line:
        // "Pages:   5" gives 5.
        const int sheets = out1.mid(pagesAt + 6, out1.indexOf('\n', pagesAt) - pagesAt - 6).trimmed().toInt();
        QVERIFY2(sheets >= 3, out1.constData());
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (int i = 1; i <= 200; ++i)
            QVERIFY2(printed.contains(QStringLiteral("Line %1 of the venue history").arg(i)),
                     qPrintable(QString::number(i)));
        // The job's name is for the print queue and must not appear on the sheets.
        QVERIFY(!printed.contains(QStringLiteral("About Vorsalind")));
        // The printer outlives this test, so its output file is cleared again.
        printer.setOutputFileName(QString());
    }

    void printWithoutPrinter()
    {
        // The message is expected only where no printer exists, so a machine with a print queue
        // cannot run this test.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a print queue exists on this machine");
        QVERIFY(open("TfmInfoRus"));
        // With no output file and no queue the printer has nowhere to print.
        pages::applicationPrinter().setOutputFileName(QString());
        click("btPrint");
        QCOMPARE(m_dialogs.errors, QStringList{"There is no default printer currently selected."});
        // The message must come in place of the setup dialog, not after it.
        QCOMPARE(m_dialogs.printerSetups, 0);
        m_dialogs.errors.clear();
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
