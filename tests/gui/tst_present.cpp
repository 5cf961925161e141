// The presentations page of both menus hosted on its own, and the button bar it stands on:
// the maker's presentation on every showing, typing into the view, the document and mail keys,
// Back, the keys' hints, and a missing background or document.
#include "catalogue/registration.h"
#include "common/hosted_page.h"
#include "common/recording_desktop.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "catalogue/presentpage.h"
#include "platform/widgets/buttonbar.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/widgets/picturebox.h"
#include "shell/appstate.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using catalogue::TfmPresent;
using shell::Lang;

namespace {

using testing::RecordingDesktop;
using testing::ScriptedDialogs;

} // namespace

class TestPresent : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_shell;
    QStringList m_jumps;
    // Declared after the recorders it is given pointers to, so it is destroyed before them.
    testing::ServicesScope m_services;
    testing::HostedPage<TfmPresent> m_page{QStringLiteral("TfmPresent")};

    // The two parts are simply joined, so rel has to begin with a slash, as in
    // "/Images/02eng_bg.bmp".
    QString disc(const QString &rel) const { return m_disc.path() + rel; }
    // The shown text without the document's closing paragraph break.
    QString shown() const { return m_page->view()->toPlainText().trimmed(); }

private slots:
    // Runs once before all tests. A failed check here, such as an invalid disc, makes Qt Test skip
    // every test function.
    void initTestCase()
    {
        catalogue::registerPages();
        QVERIFY(m_disc.isValid());
        shell::resetAppState();
        // Set after the reset, so the reset cannot undo it.
        shell::appState().AppDir = m_disc.path();
        m_services.useDialogs(&m_dialogs);
        m_services.useDesktop(&m_shell);
        testing::recordPageSwitches(m_services, &m_jumps);
    }

    void init()
    {
        // Tests delete files from the disc, so it is emptied and refilled each time; no test
        // depends on what an earlier one removed.
        m_disc.clear();
        for (const char *bg : {"Images/02rus_bg.bmp", "Images/02eng_bg.bmp"})
            m_disc.writePicture(bg, {690, 499}, Qt::darkCyan);
        // One Russian file on the disc, asked for as "Morvi.rtf" and as "morvi.rtf".
        m_disc.writeDocument("Presentations/Morvi.rtf", "Morvi presentation");
        m_disc.writeDocument("Presentations/MorviE.rtf", "Morvi presentation in English");
        // Assigned in place rather than replaced by a new object, because the services hold this
        // member's address from initTestCase. The same goes for the two lists cleared below.
        m_dialogs = ScriptedDialogs();
        m_shell.opened.clear();
        m_jumps.clear();
    }

    // Qt Test calls this even when a test stops at a failed check, so an open page never carries
    // over into the next init.
    void cleanup() { m_page.reset(); }

    // The language travels as an int and is cast back with Lang(lang), which spares the enum a
    // metatype declaration.
    void pagesAndTheirTexts_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("pictureHint");
        QTest::addColumn<QString>("mailHint");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("russian") << int(Lang::Rus) << "ПРЕЗЕНТАЦИИ"
                                 << "ООО \"МОРВИ\""
                                 << "Графика"
                                 << "e-mail"
                                 << "Morvi presentation" << QRect(8, 96, 153, 185) << 19;
        QTest::newRow("english") << int(Lang::Eng) << "PRESENTATIONS"
                                 << "MORVI LTD"
                                 << "See picture"
                                 << "Send e-mail message"
                                 << "Morvi presentation in English" << QRect(8, 112, 161, 185) << 27;
    }

    void pagesAndTheirTexts()
    {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, header);
        QFETCH(QString, pictureHint);
        QFETCH(QString, mailHint);
        QFETCH(QString, document);
        QFETCH(QRect, bar);
        QFETCH(int, headerHeight);
        TfmPresent *page = m_page.open(Lang(lang));
        // QVERIFY returns from the test on failure, so a null page is not dereferenced below.
        QVERIFY(page);
        QVERIFY(m_dialogs.errors.isEmpty());
        QVERIFY(page->Image1->hasPicture());
        QCOMPARE(page->lbCaption->text(), caption);
        QCOMPARE(shown(), document);
        QCOMPARE(page->bb->geometry(), bar);
        QCOMPARE(page->bb->pageCount(), 1);
        QCOMPARE(page->bb->activePage(), 0);
        QCOMPARE(page->bb->header(0)->text(), header);
        QCOMPARE(page->bb->header(0)->height(), headerHeight);
        QVERIFY(page->abcButtonPage3->isVisible());
        QVERIFY(page->abcPicBtn3->isVisible());
        QVERIFY(page->abcPicBtn7->isVisible());
        QCOMPARE(page->abcPicBtn3->toolTip(), pictureHint);
        QCOMPARE(page->abcPicBtn7->toolTip(), mailHint);
        QCOMPARE(page->abcPicBtn3->geometry(), QRect(62, 8, 37, 25));
        QCOMPARE(page->abcPicBtn7->geometry(), QRect(62, 40, 37, 25));
        QVERIFY(!page->abcPicBtn3->icon().isNull());
        QCOMPARE(page->view()->geometry(), QRect(182, 98, 491, 383));
        QCOMPARE(page->btBack->geometry(), QRect(18, 456, 121, 32));
        QCOMPARE(page->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(page->view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The view has to accept typing, since the tests below change its text with key clicks.
        QVERIFY(!page->view()->isReadOnly());
        QVERIFY(platform::isFormClassRegistered(lang == int(Lang::Rus) ? "TfmPresentRus" : "TfmPresentEng"));
    }

    void typedTextStaysUntilTheKeyOrTheNextShowing()
    {
        TfmPresent *page = m_page.open(Lang::Rus);
        page->view()->setFocus();
        // With the cursor at the start, "typed " lands before the document's text, giving "typed
        // Morvi presentation".
        page->view()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(page->view(), "typed ");
        QCOMPARE(shown(), QString("typed Morvi presentation"));
        page->hide(); // leaving the page keeps what the view shows
        page->show();
        QCOMPARE(shown(), QString("typed Morvi presentation"));
        // The picture key loads the document again, which discards the typed text.
        QTest::mouseClick(page->abcPicBtn3, Qt::LeftButton);
        QCOMPARE(shown(), QString("Morvi presentation"));

        QTest::keyClicks(page->view(), "x");
        // Only a difference is checked, so the result does not depend on where the cursor stands
        // after the reload.
        QVERIFY(shown() != QString("Morvi presentation"));
        // Unlike the plain hide and show above, this counts as a new showing and brings the
        // document back.
        m_page.reshow();
        QCOMPARE(shown(), QString("Morvi presentation"));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void mailKeyOpensAMessageToTheMaker()
    {
        TfmPresent *page = m_page.open(Lang::Eng);
        QTest::mouseClick(page->abcPicBtn7, Qt::LeftButton);
        // Comparing the whole list also proves that nothing else was opened.
        QCOMPARE(m_shell.opened, QStringList("mailto:" + shell::makerMailAddress()));
        QCOMPARE(shown(), QString("Morvi presentation in English"));
    }

    void backGoesToTheMenuPage()
    {
        TfmPresent *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btBack, Qt::LeftButton);
        QCOMPARE(m_jumps, QStringList({"abcPage1"}));
    }

    void missingBackgroundLeavesThePresentationUnloaded()
    {
        TfmPresent *page = m_page.open(Lang::Eng);
        QTest::keyClicks(page->view(), "kept ");
        // Taken after typing and before the reshow: a reload would lose "kept ", so equality at
        // the end shows that the document was not loaded again.
        const QString before = shown();
        // Checked so that a wrong path fails here instead of leaving the background in place.
        QVERIFY(QFile::remove(disc("/Images/02eng_bg.bmp")));
        m_page.reshow();
        const QString path = QDir::toNativeSeparators(disc("/Images/02eng_bg.bmp"));
        QCOMPARE(m_dialogs.errors, QStringList("Cannot open file " + path + "."));
        QCOMPARE(shown(), before);
    }

    void missingDocumentOnTheKeyKeepsTheView()
    {
        TfmPresent *page = m_page.open(Lang::Rus);
        QVERIFY(QFile::remove(disc("/Presentations/Morvi.rtf")));
        QTest::mouseClick(page->abcPicBtn3, Qt::LeftButton);
        // The message carries the name as the key asks for it, in lower case, not the spelling the
        // file was written with.
        const QString path = QDir::toNativeSeparators(disc("/Presentations/morvi.rtf"));
        QCOMPARE(m_dialogs.errors, QStringList("Cannot open file " + path + "."));
        QCOMPARE(shown(), QString("Morvi presentation"));
    }

    void buttonBarOpensThePageWhoseHeaderIsClicked()
    {
        platform::ButtonBar bar;
        bar.resize(150, 200);
        bar.setHeaderHeight(20);
        QWidget *first = bar.addPage("First");
        QWidget *second = bar.addPage("Second");
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.activePage(), 0);
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
        // Both headers take 20 of the 200 pixels each, leaving 160 for the open page, which starts
        // under the first header at y = 20.
        QCOMPARE(first->geometry(), QRect(0, 20, 150, 160));
        QCOMPARE(bar.header(1)->geometry(), QRect(0, 180, 150, 20)); // later headers at the bottom

        QTest::mouseClick(bar.header(1), Qt::LeftButton);
        QCOMPARE(bar.activePage(), 1);
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        // The clicked header moves up to sit right under the first, at y = 20, and its page fills
        // the rest from 40 to 200.
        QCOMPARE(bar.header(1)->geometry(), QRect(0, 20, 150, 20));
        QCOMPARE(second->geometry(), QRect(0, 40, 150, 160));
    }

    void headerFadesUnderTheMouse()
    {
        platform::ButtonBar bar;
        bar.resize(150, 100);
        bar.addPage("Only");
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QAbstractButton *header = bar.header(0);
        const QPoint centre = header->rect().center();
        const QRgb before = header->grab().toImage().pixel(2, 2);
        // The event is sent straight to the header, so the test does not depend on where the real
        // pointer is.
        QEnterEvent enter(centre, header->mapToGlobal(centre), header->mapToGlobal(centre));
        QCoreApplication::sendEvent(header, &enter);
        // The colour changes over time, so the pixel is polled until it differs from the start.
        QTRY_VERIFY(header->grab().toImage().pixel(2, 2) != before);
        const QRgb lit = header->grab().toImage().pixel(2, 2);
        // Polling stops at the first change, so this may be a colour partway through the fade; the
        // check is therefore only that red and green have not dropped.
        QVERIFY(qRed(lit) >= qRed(before) && qGreen(lit) >= qGreen(before));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(header, &leave);
        // After the leave event the pixel has to return to exactly its first colour, within the
        // polling time.
        QTRY_COMPARE(header->grab().toImage().pixel(2, 2), before);
    }
};

QTEST_MAIN(TestPresent)
#include "tst_present.moc"
