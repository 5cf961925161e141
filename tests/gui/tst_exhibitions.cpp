// The exhibitions pages of both menus hosted on their own: the programme shown on every
// showing, the year keys, Print under its job title, Save with its filter and no overwrite
// question, Back, and a missing programme, with scripted dialogs and a content folder made here.
#include "programme/registration.h"
#include "common/hosted_page.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/widgets/pagebuttons.h"
#include "platform/widgets/picturebox.h"
#include "programme/exhibitions.h"
#include "shell/appstate.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <memory>

using shell::Lang;

namespace {

using testing::ScriptedDialogs;

// Runs the two exhibitions pages through the same tests, with what differs between the languages
// held in the rows of kCases. A test makes its page with makePage(), shows it with showPage() and
// clicks its keys, then reads the view, the scripted dialogs or the list of page switches. The
// pages are created by class name, so registration in initTestCase() has to come first. Some tests
// change or delete programme files, and init() therefore writes them afresh before each test.
struct LangCase {
    Lang lang;
    const char *className;
    const char *suffix; // R or E
    QString caption;
    QRect captionBox;
    int captionPixels;
    QString filter;
};

// Rows are addressed by position: layout_data() gives 0 for Rus and 1 for Eng, and some tests name
// a row directly together with its language's files, so the order must stay.
const LangCase kCases[] = {
    {Lang::Rus, "TfmExhibitionsRus", "R", QStringLiteral("выставочная программа ворсалинда"), QRect(328, 30, 353, 33),
     16, QStringLiteral("Текст в формате RTF(*.rtf)|*.rtf")},
    {Lang::Eng, "TfmExhibitionsEng", "E", QStringLiteral("THE PROGRAMMS OF EXHIBITIONS OF VORSALIND"),
     QRect(328, 32, 361, 33), 13, QStringLiteral("Rich text format RTF(*.rtf)|*.rtf")},
};

// As the menu's page frame shows a page: FormShow inside the error guard.
void showPage(pages::TfmAllView &page)
{
    page.show();
    // The guard turns an error thrown while the page is filled into an error dialog, which the
    // tests find in m_dialogs.errors instead of being ended by it.
    platform::runGuarded(&page, [&page] { page.FormShow(); });
}

} // namespace

// Each test owns its page through a unique_ptr, while the disc, the dialogs and the record of page
// switches are shared and set back in init().
class TestExhibitions : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    // Declared, like m_switches, before m_services, which is given the addresses of both, so they
    // are destroyed after it.
    ScriptedDialogs m_dialogs;
    QStringList m_switches;
    testing::ServicesScope m_services;

    // Creates a page by its registered name and hands its ownership to the caller. If the form is
    // of another class it is deleted and the result is null.
    std::unique_ptr<programme::TfmExhibitions> makePage(const LangCase &c)
    {
        QWidget *w = platform::createForm(QLatin1String(c.className), nullptr);
        auto *page = qobject_cast<programme::TfmExhibitions *>(w);
        if (!page)
            delete w;
        return std::unique_ptr<programme::TfmExhibitions>(page);
    }

    QString shown(programme::TfmExhibitions &page) { return page.view()->toPlainText().trimmed(); }

    // Both languages get the same text, so one expected string per year serves every row.
    void writeProgrammes()
    {
        for (const char *s : {"R", "E"}) {
            m_disc.writeDocument(QStringLiteral("Texts/2002%1.rtf").arg(QLatin1String(s)), "Programme 2002");
            m_disc.writeDocument(QStringLiteral("Texts/2003%1.rtf").arg(QLatin1String(s)), "Programme 2003");
        }
    }

private slots:
    void initTestCase()
    {
        programme::registerPages();
        QVERIFY(m_disc.isValid());
        m_disc.writePicture(QStringLiteral("Images/02rus_bg.bmp"), {690, 499}, QColor(20, 40, 60));
        m_disc.writePicture(QStringLiteral("Images/02eng_bg.bmp"), {690, 499}, QColor(20, 40, 60));
        m_services.useDialogs(&m_dialogs);
        testing::recordPageSwitches(m_services, &m_switches);
    }

    // The state is reset before AppDir is set, so the path survives. The background pictures are
    // not written here, so a test that moves one has to bring it back.
    void init()
    {
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
        writeProgrammes();
        m_dialogs = ScriptedDialogs();
        m_switches.clear();
    }

    // Also supplies the rows for the reopening, printing and saving tests, whose own _data slots
    // call it.
    void layout_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("Rus") << 0;
        QTest::newRow("Eng") << 1;
    }
    // The page is created but not shown: positions, captions, fonts and cursors have to be right
    // from its construction.
    void layout()
    {
        QFETCH(int, row);
        const LangCase &c = kCases[row];
        auto page = makePage(c);
        QVERIFY(page);
        QCOMPARE(page->view()->geometry(), QRect(184, 98, 489, 385));
        QCOMPARE(page->lbCaption->text(), c.caption);
        QCOMPARE(page->lbCaption->geometry(), c.captionBox);
        QCOMPARE(page->lbCaption->font().pixelSize(), c.captionPixels);
        QCOMPARE(page->bt2003->text(), QStringLiteral("   2003"));
        QCOMPARE(page->bt2002->text(), QStringLiteral("   2002"));
        const struct {
            QPushButton *key;
            int top;
        } keys[] = {
            {page->bt2003, 110}, {page->bt2002, 146}, {page->btPrint, 368}, {page->btSave, 406}, {page->btBack, 456}};
        for (const auto &k : keys) {
            QCOMPARE(k.key->geometry(), QRect(18, k.top, 121, 32));
            QCOMPARE(k.key->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(page->bt2003->font().pixelSize(), 19);
        QVERIFY(page->bt2003->font().bold());
        QCOMPARE(page->saveFilter(), c.filter);
    }

    // Every showing opens on 2002, whatever year was chosen on the visit before.
    void reopensOn2002_data() { layout_data(); }
    void reopensOn2002()
    {
        QFETCH(int, row);
        auto page = makePage(kCases[row]);
        page->show();
        showPage(*page);
        QCOMPARE(shown(*page), QStringLiteral("Programme 2002"));
        QTest::mouseClick(page->bt2003, Qt::LeftButton);
        QCOMPARE(shown(*page), QStringLiteral("Programme 2003"));
        QTest::mouseClick(page->btBack, Qt::LeftButton);
        // Back asks for one switch and the page itself stays as it is, so leaving and returning
        // are played by the hide and show below.
        QCOMPARE(m_switches, QStringList{QStringLiteral("abcPage1")});
        page->hide();
        page->show();
        showPage(*page);
        // 2003 was on view when the page was left, so this text can only come from the new
        // showing.
        QCOMPARE(shown(*page), QStringLiteral("Programme 2002"));
        QVERIFY(page->Image1->hasPicture());
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // Pressing the year already shown loads the same file again (a changed file shows).
    void sameYearReloads()
    {
        auto page = makePage(kCases[1]);
        showPage(*page);
        // The file changes after the page has loaded it, so the new text appears only if the key
        // reads the disc again.
        m_disc.writeDocument(QStringLiteral("Texts/2002E.rtf"), "Programme 2002 revised");
        QTest::mouseClick(page->bt2002, Qt::LeftButton);
        QCOMPARE(shown(*page), QStringLiteral("Programme 2002 revised"));
    }

    void missingProgrammeKeepsDocument()
    {
        auto page = makePage(kCases[0]);
        showPage(*page);
        // Removed once the page is already showing 2002, so the failure comes from the key and not
        // from the showing.
        QVERIFY(QFile::remove(m_disc.filePath(QStringLiteral("Texts/2003R.rtf"))));
        QTest::mouseClick(page->bt2003, Qt::LeftButton);
        const QString expected = QStringLiteral("Cannot open file ")
                                 + shell::disc().displayPath(QStringLiteral("\\Texts\\2003R.rtf"))
                                 + QStringLiteral(".");
        QCOMPARE(m_dialogs.errors, QStringList{expected});
        // The failed load leaves the earlier programme in the view.
        QCOMPARE(shown(*page), QStringLiteral("Programme 2002"));
    }

    void missingBackgroundLeavesPageEmpty()
    {
        auto page = makePage(kCases[1]);
        const QString bg = m_disc.filePath(QStringLiteral("Images/02eng_bg.bmp"));
        // Moved aside rather than deleted, because the picture is written just once for the whole
        // run. It is moved back before the checks, since a failed check returns at once.
        QVERIFY(QFile::rename(bg, bg + QStringLiteral(".away")));
        showPage(*page);
        QVERIFY(QFile::rename(bg + QStringLiteral(".away"), bg));
        QCOMPARE(m_dialogs.errors.size(), 1);
        QVERIFY(m_dialogs.errors.first().startsWith(QStringLiteral("Cannot open file ")));
        QVERIFY(!page->Image1->hasPicture());
        // The programme file is there, yet the view is empty: the error over the picture ends the
        // showing before the text is loaded. That is also why just one error is expected.
        QVERIFY(shown(*page).isEmpty());
    }

    void printNamesTheJob_data() { layout_data(); }
    void printNamesTheJob()
    {
        QFETCH(int, row);
        auto page = makePage(kCases[row]);
        showPage(*page);
        m_dialogs.acceptPrinterSetup = true;
        // Each row prints to a file of its own, so the size checked below cannot come from the
        // other language's run.
        m_dialogs.printTo = m_disc.filePath(QStringLiteral("exhibitions-%1.pdf").arg(row));
        // No print queue here: the application's printer writes a file.
        pages::applicationPrinter().setOutputFileName(m_dialogs.printTo);
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(QLatin1Char('\n'))));
        QCOMPARE(pages::applicationPrinter().docName(), QStringLiteral("Exhibition information"));
        // A missing file has size 0 here, so this shows both that the file was made and that
        // something was written to it.
        QVERIFY(QFileInfo(m_dialogs.printTo).size() > 0);
    }

    // The exhibitions pages overwrite an existing file without asking first.
    void saveOverwritesWithoutAsking_data() { layout_data(); }
    void saveOverwritesWithoutAsking()
    {
        QFETCH(int, row);
        auto page = makePage(kCases[row]);
        showPage(*page);
        // The page opens on 2002, so choosing the other year shows that the document on view is
        // what gets saved.
        QTest::mouseClick(page->bt2003, Qt::LeftButton);
        const QString target = m_disc.filePath(QStringLiteral("saved-%1.rtf").arg(row));
        // The target exists beforehand, as the case under test needs a file to overwrite.
        m_disc.write(QStringLiteral("saved-%1.rtf").arg(row), "old content");
        m_dialogs.saveAnswer = target;
        QTest::mouseClick(page->btSave, Qt::LeftButton);
        QCOMPARE(m_dialogs.saves.size(), 1);
        QCOMPARE(m_dialogs.saves.first().filter, kCases[row].filter);
        QCOMPARE(m_dialogs.saves.first().defaultSuffix, QStringLiteral("rtf"));
        QVERIFY(!m_dialogs.saves.first().confirmOverwrite);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        // RTF at the very start means the old content was replaced, not added to.
        QVERIFY(written.startsWith("{\\rtf"));
        QVERIFY(written.contains("Programme 2003"));
    }
};

QTEST_MAIN(TestExhibitions)
#include "tst_exhibitions.moc"
