// The catalogue page of both menus hosted on its own over a small disc written with the record
// writer: the three ways of searching, the firm step with its logo and keys, mail, web, print,
// Back, and the page's two ways of answering failures (the "no data" line and the error box).
#include "catalogue/registration.h"
#include "common/hosted_page.h"
#include "common/recording_desktop.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "catalogue/cataloguepage.h"
#include "content/recordformat.h"
#include "content/recordwriter.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/typeaheadbox.h"
#include "shell/appstate.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <memory>

using catalogue::SearchMode;
using catalogue::TfmCatalogue;
using shell::Lang;

namespace {

using testing::pick;
using testing::RecordingDesktop;
using testing::ScriptedDialogs;

// A fixed-width field as the record files hold it: the text in the set's code page, NUL-padded.
QByteArray field(const QByteArray &text, qsizetype width) { return text.leftJustified(width, '\0', true); }

// One row of the test disc. The texts are plain Latin-1 literals, and an empty one means the firm
// has no such thing: no mail or web address, or no logo file. A firm belongs to a country or group
// when that name stands in its list.
struct Firm {
    const char *name;
    const char *mail, *web, *logo;
    QStringList countries, groups;
};

// The firms of the disc, in firm-list order. Place 3 of the countries has no firms.
const Firm kFirms[] = {
    {"Alpha Works", "info@alpha.example", "www.alpha.example", "alpha.bmp", {"Austria"}, {"Tools"}},
    {"Borealis", "sales@borealis.example", "", "", {"Belgium"}, {}},
    {"Cobalt", "", "http://cobalt.example", "Cobalt.ICO", {"Canada"}, {"Tools"}},
    {"Delta Foods", "", "", "DELTA", {"Austria"}, {"Food"}},
    {"Epsilon", "", "", "eps.gif", {"Canada"}, {"Food"}},
};
// The place in this list is the number in a country's file name, so Austria's firms are in "0_c"
// and Denmark's in "3_c". Tests pick by the same numbers, so a changed order changes what they
// mean.
const QStringList kCountries{"Austria", "Belgium", "Canada", "Denmark"};
// Numbered like the countries: the firms of "Tools" are in "0_p".
const QStringList kGroups{"Tools", "Food"};

QString descriptionOf(const Firm &firm, Lang lang)
{
    return QStringLiteral("%1 (%2)\nSee http://%3.example/about for more.")
        .arg(QString::fromLatin1(firm.name), lang == Lang::Rus ? QStringLiteral("рус") : QStringLiteral("eng"),
             QString::fromLatin1(firm.name).section(QLatin1Char(' '), 0, 0).toLower());
}

// What the view shows for a firm: the description, then a line break.
QString shownFor(int firm, Lang lang) { return descriptionOf(kFirms[firm], lang) + QLatin1Char('\n'); }

// Builds the input of the record writer for one language. Names, addresses, logos, countries and
// groups are the same in both sets; only the descriptions depend on the language.
catdata::CatalogueTable tableFor(Lang lang)
{
    catdata::CatalogueTable table;
    for (const Firm &f : kFirms) {
        catdata::FirmRow row;
        row.name = QString::fromLatin1(f.name);
        row.mail = QString::fromLatin1(f.mail);
        row.web = QString::fromLatin1(f.web);
        row.logo = QString::fromLatin1(f.logo);
        row.description = descriptionOf(f, lang);
        row.countries = f.countries;
        row.groups = f.groups;
        // Appending keeps the order of kFirms, so a firm's index there is also its firm number on
        // the disc. shownFor() depends on this.
        table.firms << row;
    }
    table.countries = kCountries;
    table.groups = kGroups;
    return table;
}

} // namespace

// Members are destroyed in reverse order: the page goes first, then the services scope, and only
// then the dialogs, desktop and jump list whose addresses the scope was given. Keep m_page last
// and m_services after those three.
class TestCatalogue : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    // Registered by address once in initTestCase(), so it is reset by assignment and must stay the
    // same object for the whole run.
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_shell;
    // The names of the pages the catalogue asked to switch to, in order.
    QStringList m_jumps;
    testing::ServicesScope m_services;
    // Each test opens its page in the language it needs, and cleanup() drops it, so no page state
    // passes from one test to the next.
    testing::HostedPage<TfmCatalogue> m_page{QStringLiteral("TfmCatalogue")};

    // The relative path must begin with a slash, because none is added here. The write functions
    // of m_disc take theirs without one.
    QString disc(const QString &rel) const { return m_disc.path() + rel; }
    static QString suffix(Lang lang) { return lang == Lang::Rus ? QStringLiteral("_r") : QStringLiteral("_e"); }
    // For example, "3_c" in Russian gives "/Dat/3_c_r.dat" under the disc's folder, and "a" gives
    // the whole firm list "a_r.dat".
    QString datFile(const QString &stem, Lang lang) const { return disc("/Dat/" + stem + suffix(lang) + ".dat"); }

    // The view's text as a document: the plain text with its last paragraph break.
    QString shown() const { return m_page->view()->document()->toPlainText(); }

    // The order matters: writeRecords() lays down the full set first, and the hand-made "2_c"
    // files at the end then replace the country lists it wrote. The other way round, the special
    // firm names would be lost.
    void writeDisc()
    {
        for (Lang lang : {Lang::Rus, Lang::Eng})
            m_disc.writeRecords(lang == Lang::Rus ? catdata::Set::Rus : catdata::Set::Eng, tableFor(lang));
        // The two backgrounds have different files, so a test can remove the one of its own
        // language.
        m_disc.writePicture("Images/03rus_bg.bmp", {690, 499}, QColor(10, 20, 30));
        m_disc.writePicture("Images/03eng_bg.bmp", {690, 499}, QColor(30, 20, 10));
        // The four logos have different sizes, so the size of the picture in the logo box is
        // enough to tell whose logo it shows.
        m_disc.writePicture("logos/alpha.bmp", {40, 20}, Qt::red);
        // The firm list spells this name "Cobalt.ICO", so the logo has to be found although the
        // case differs.
        m_disc.writePicture("logos/cobalt.ico", {32, 32}, Qt::blue, "ICO");
        m_disc.writePicture("logos/DELTA", {24, 12}, Qt::green, "PNG"); // decoded by its content
        // The content is a readable PNG, yet the logo is refused because of its extension. This
        // gives the tests a firm whose logo fails while its record is sound.
        m_disc.writePicture("logos/eps.gif", {8, 8}, Qt::black, "PNG");
        // Country 2's own file names its firm differently from the firm list, so that what the
        // firm box shows proves which file was read.
        for (Lang lang : {Lang::Rus, Lang::Eng})
            m_disc.write("Dat/2_c" + suffix(lang) + ".dat",
                         field("Cobalt via 2_c", catdata::kNameRecord) + field("2", catdata::kFirmNumberWidth)
                             + field("Epsilon via 2_c", catdata::kNameRecord) + field("4", catdata::kFirmNumberWidth));
    }

private slots:
    // Runs once before the tests; a failed check here keeps them all from running. AppDir is set
    // after the state is reset, so that the reset cannot undo it.
    void initTestCase()
    {
        catalogue::registerPages();
        QVERIFY(m_disc.isValid());
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
        m_services.useDialogs(&m_dialogs);
        m_services.useDesktop(&m_shell);
        testing::recordPageSwitches(m_services, &m_jumps);
    }

    // Runs before each test and each data row. Tests remove and overwrite files of the disc, so it
    // is emptied and written anew every time.
    void init()
    {
        m_disc.clear();
        writeDisc();
        // Assigning a fresh object clears the recorded errors and the scripted answers together,
        // while the address held by the services stays valid.
        m_dialogs = ScriptedDialogs();
        m_shell.opened.clear();
        m_jumps.clear();
    }

    // Runs after each test, also after a failed one.
    void cleanup() { m_page.reset(); }

    void bothClassesAreRegistered()
    {
        for (const char *name : {"TfmCatalogueRus", "TfmCatalogueEng"}) {
            // The form is created without a parent, so the unique_ptr is its only owner and
            // deletes it at the end of each round.
            std::unique_ptr<QWidget> form(platform::createForm(QLatin1String(name), nullptr));
            QVERIFY2(form, name);
            // The registry takes the bare name, but the meta object reports the class with its
            // namespace, so the namespace is put in front before comparing.
            QCOMPARE(form->metaObject()->className(), QByteArray("catalogue::") + name);
        }
    }

    void controlsStandWhereThePageSays_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        // Keys are 32 high and 36 apart within a group: 216, 252, 288, then 344, 380, then 424,
        // 460. The Russian logo box is 8 px taller than the English one (73 against 65), and the
        // description below it starts 8 px lower (220 against 212) with the same height.
        const struct {
            const char *name;
            QRect rus, eng;
        } rows[] = {
            {"lbCaption", {360, 32, 313, 33}, {352, 32, 329, 33}},
            {"LMDLabel1", {6, 176, 139, 25}, {16, 178, 121, 17}},
            // Placed 9 px high, the Russian "по" grows downwards to the height of its letters.
            {"LMDLabel3", {16, 200, 121, 15}, {16, 196, 121, 17}},
            {"LMDLabel2", {16, 322, 121, 25}, {24, 324, 113, 17}},
            {"btAlpha", {18, 216, 121, 32}, {18, 216, 121, 32}},
            {"btCountries", {18, 252, 121, 32}, {18, 252, 121, 32}},
            {"btProducts", {18, 288, 121, 32}, {18, 288, 121, 32}},
            {"btEmail", {18, 344, 121, 32}, {18, 344, 121, 32}},
            {"btWWW", {18, 380, 121, 32}, {18, 380, 121, 32}},
            {"Bevel1", {18, 416, 119, 4}, {18, 416, 119, 4}},
            {"btPrint", {18, 424, 121, 32}, {18, 424, 121, 32}},
            {"btBack", {18, 460, 121, 32}, {18, 460, 121, 32}},
            {"cbCriteria", {184, 88, 500, 25}, {184, 88, 500, 25}},
            {"cbFirms", {184, 116, 500, 24}, {184, 116, 500, 25}},
            {"Image2", {184, 144, 497, 73}, {184, 144, 497, 65}},
            {"re", {152, 220, 532, 272}, {152, 212, 532, 272}},
        };
        // Every control becomes two rows, one for each language, so a misplaced control is
        // reported under its own name and language.
        for (const auto &row : rows) {
            QTest::addRow("rus %s", row.name) << int(Lang::Rus) << QString(row.name) << row.rus;
            QTest::addRow("eng %s", row.name) << int(Lang::Eng) << QString(row.name) << row.eng;
        }
    }

    // The language travels through the test data as an int and is cast back here. Controls are
    // looked up by object name, so renaming one in the page breaks its rows.
    void controlsStandWhereThePageSays()
    {
        QFETCH(int, lang);
        QFETCH(QString, control);
        QFETCH(QRect, place);
        TfmCatalogue *page = m_page.open(Lang(lang));
        QVERIFY(page);
        QWidget *widget = page->findChild<QWidget *>(control);
        QVERIFY(widget);
        // geometry() is relative to the parent widget, so moving a control into another container
        // changes this result even if it stays put on the screen.
        QCOMPARE(widget->geometry(), place);
    }

    // Opens both pages one after the other. The pointer is taken again in each round, as the page
    // of the round before must not be used after the next open().
    void textsAndFontsOfBothPages()
    {
        const struct {
            Lang lang;
            QString caption, alpha, firmsFamily;
        } rows[] = {
            {Lang::Rus, "КАТАЛОГ ВЫСТАВКИ", "Алфавитному списку", "MS Sans Serif"},
            {Lang::Eng, "THE CATALOGUE OF EXHIBITION", "Alphabetical list", "Arial"},
        };
        for (const auto &row : rows) {
            TfmCatalogue *page = m_page.open(row.lang);
            QCOMPARE(page->lbCaption->text(), row.caption);
            // pixelSize() gives -1 for a font set in points, so this also proves that the size was
            // set in pixels and does not vary with the screen's resolution.
            QCOMPARE(page->lbCaption->font().pixelSize(), 19);
            QCOMPARE(page->btAlpha->text(), row.alpha);
            QCOMPARE(page->cbFirms->font().family(), row.firmsFamily);
            QCOMPARE(page->cbFirms->font().pixelSize(), 15);
            QCOMPARE(page->cbCriteria->font().family(), QString("Courier New"));
            QVERIFY(page->cbCriteria->font().bold());
            QCOMPARE(page->cbFirms->maxVisibleItems(), 20);
            QCOMPARE(page->LMDLabel1->palette().color(QPalette::WindowText), QColor(Qt::yellow));
            // The casts give the braced list one element type; without them the three different
            // widget classes could not stand in it.
            for (QWidget *w : {static_cast<QWidget *>(page->cbFirms), static_cast<QWidget *>(page->cbCriteria),
                               static_cast<QWidget *>(page->view())})
                QCOMPARE(w->palette().color(QPalette::Base), QColor(0xD5, 0xF3, 0xFF));
            // The description is plain text in the view's default font.
            QCOMPARE(page->view()->document()->defaultFont().family(), QString("MS Sans Serif"));
            QVERIFY(page->view()->isReadOnly());
        }
    }

    void openingShowsTheFirstFirm_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("russian") << int(Lang::Rus);
        QTest::newRow("english") << int(Lang::Eng);
    }

    // Covers the whole showing step: background, alphabetical mode, firm list, and the first firm
    // with its logo and keys. Most other tests start from this state.
    void openingShowsTheFirstFirm()
    {
        QFETCH(int, lang);
        TfmCatalogue *page = m_page.open(Lang(lang));
        QVERIFY(page);
        QVERIFY(m_dialogs.errors.isEmpty());
        QVERIFY(page->Image1->hasPicture());
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
        QVERIFY(page->cbCriteria->isHidden());
        QCOMPARE(page->cbFirms->entries(),
                 QStringList({"Alpha Works", "Borealis", "Cobalt", "Delta Foods", "Epsilon"}));
        QCOMPARE(page->cbFirms->text(), QString("Alpha Works"));
        // The first firm is shown without having been picked: its name is in the box, but no entry
        // counts as chosen.
        QCOMPARE(page->cbFirms->chosen(), -1);
        QCOMPARE(shown(), shownFor(0, Lang(lang)));
        QVERIFY(page->Image2->isVisible());
        QCOMPARE(page->Image2->picture().size(), QSize(40, 20));
        QVERIFY(page->btEmail->isEnabled());
        QVERIFY(page->btWWW->isEnabled());
        // The page keeps the address with its label in front. The label must not reach the
        // desktop, which the mail test checks.
        QCOMPARE(page->firmMail(), QString("e-mail:info@alpha.example"));
    }

    // Follows the country search through its three levels: the criteria box lists the countries,
    // the country's number selects a firm file, and the firm number in that file's entry selects
    // the record.
    void countriesThenTheThirdCountry()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        QVERIFY(m_dialogs.errors.isEmpty());
        QCOMPARE(page->searchMode(), SearchMode::Countries);
        QVERIFY(page->cbCriteria->isVisible());
        QCOMPARE(page->cbCriteria->entries(), kCountries);
        QCOMPARE(page->cbCriteria->text(), QString("Austria"));
        // The firms of "\dat\0_c_e.dat" and the first of them.
        QCOMPARE(page->cbFirms->entries(), QStringList({"Alpha Works", "Delta Foods"}));
        QCOMPARE(page->cbFirms->text(), QString("Alpha Works"));
        QCOMPARE(shown(), shownFor(0, Lang::Eng));

        // Entry 2 is Canada, whose file holds the altered names. Had the page filtered the main
        // firm list instead of reading "2_c", the plain names would appear.
        pick(page->cbCriteria, 2);
        QCOMPARE(page->cbFirms->entries(), QStringList({"Cobalt via 2_c", "Epsilon via 2_c"}));
        QCOMPARE(page->cbFirms->text(), QString("Cobalt via 2_c"));
        QCOMPARE(shown(), shownFor(2, Lang::Eng)); // firm number 2 of the entry
        // Cobalt has a web address but no mail address, so the keys change from both enabled to
        // web only.
        QVERIFY(!page->btEmail->isEnabled());
        QVERIFY(page->btWWW->isEnabled());

        // The second entry of the country's list leads through its own firm number.
        pick(page->cbFirms, 1);
        // The .gif message can only come from Epsilon, firm 4. Taken as a position in the main
        // list, entry 1 would have been Borealis, which has no logo and gives no error.
        QCOMPARE(m_dialogs.errors, QStringList({"Unknown picture file extension (.gif)."}));
        QCOMPARE(shown(), shownFor(4, Lang::Eng));
    }

    // The record shown must be found by the alphabetical list again. A number left over from the
    // country search would show Borealis or Cobalt instead of firm 0.
    void alphabeticalAfterCountriesShowsTheAlphabeticalRecord()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        pick(page->cbCriteria, 1);
        QCOMPARE(shown(), shownFor(1, Lang::Rus));
        QTest::mouseClick(page->btAlpha, Qt::LeftButton);
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
        QVERIFY(page->cbCriteria->isHidden());
        // The criteria box is emptied as well as hidden, so no country is left in it to act on.
        QCOMPARE(page->cbCriteria->entryCount(), 0);
        QCOMPARE(page->cbFirms->entryCount(), 5);
        QCOMPARE(shown(), shownFor(0, Lang::Rus));

        // Leaving and coming back does the same.
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        pick(page->cbCriteria, 2);
        // FormClose() and FormShow() are called on the same page object, so this checks that
        // showing resets the search, not that a new page starts fresh.
        page->FormClose();
        QVERIFY(page->cbCriteria->isHidden());
        page->FormShow();
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
        QCOMPARE(shown(), shownFor(0, Lang::Rus));
    }

    // Four firms that between them cover a logo present or absent, and each combination of the two
    // keys. Epsilon is left out because its logo raises an error, which would break the check for
    // no errors.
    void firmsWithAndWithoutLogoWebAndMail_data()
    {
        QTest::addColumn<int>("firm");
        QTest::addColumn<QSize>("logo"); // invalid: the logo box is hidden
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("web");
        QTest::newRow("bitmap logo, mail and web") << 0 << QSize(40, 20) << true << true;
        QTest::newRow("no logo, mail only") << 1 << QSize() << true << false;
        QTest::newRow("icon logo named in capitals, web only") << 2 << QSize(32, 32) << false << true;
        QTest::newRow("logo without extension, neither key") << 3 << QSize(24, 12) << false << false;
    }

    void firmsWithAndWithoutLogoWebAndMail()
    {
        QFETCH(int, firm);
        QFETCH(QSize, logo);
        QFETCH(bool, mail);
        QFETCH(bool, web);
        TfmCatalogue *page = m_page.open(Lang::Eng);
        // Start from the firm with no logo, so that a logo must show itself again.
        pick(page->cbFirms, 1);
        // isHidden() asks about the box's own state, while isVisible() also needs its parents to
        // be shown. Here it proves that the page hid the box itself.
        QVERIFY(page->Image2->isHidden());
        pick(page->cbFirms, firm);
        QVERIFY(m_dialogs.errors.isEmpty());
        QCOMPARE(shown(), shownFor(firm, Lang::Eng));
        QCOMPARE(page->Image2->isVisible(), logo.isValid());
        if (logo.isValid())
            QCOMPARE(page->Image2->picture().size(), logo);
        QCOMPARE(page->btEmail->isEnabled(), mail);
        QCOMPARE(page->btWWW->isEnabled(), web);
    }

    // The second click must open the same text as the first, which would fail if opening changed
    // the stored address. The stored label "e-mail:" becomes "MailTo:" on the way out, and the web
    // address goes out as the record has it, without "Internet: ".
    void mailTwiceOpensTheSameAddressAndWebOpensItsAddress()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btEmail, Qt::LeftButton);
        QTest::mouseClick(page->btEmail, Qt::LeftButton);
        QTest::mouseClick(page->btWWW, Qt::LeftButton);
        QCOMPARE(m_shell.opened,
                 QStringList({"MailTo:info@alpha.example", "MailTo:info@alpha.example", "www.alpha.example"}));
        QCOMPARE(page->firmMail(), QString("e-mail:info@alpha.example"));
        QCOMPARE(page->firmWeb(), QString("Internet: www.alpha.example"));
    }

    void linksInTheDescriptionOpenThroughTheShell()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        bool cancel = false;
        // The signal is emitted by hand, so no click has to hit the laid-out link. The page's
        // handler reports back through the last argument, which stops the view's own handling when
        // set to true.
        emit page->view()->linkEvent(page->view(), Qt::RightButton, "http://alpha.example/about", cancel);
        QVERIFY(cancel);
        QCOMPARE(m_shell.opened, QStringList({"http://alpha.example/about"}));
    }

    // Typing searches as it goes, without regard to case: "bo" chooses Borealis, entry 1. "box"
    // begins no firm, so the choice falls back to -1 and the first entry's record is shown.
    void typedTextThatBeginsNoFirmShowsTheFirstEntry()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        pick(page->cbFirms, 2);
        QCOMPARE(shown(), shownFor(2, Lang::Eng));
        // Without this the typed letters would join the name of the firm picked before and match
        // nothing.
        page->cbFirms->lineEdit()->clear();
        page->cbFirms->lineEdit()->setFocus();
        QTest::keyClicks(page->cbFirms->lineEdit(), "bo");
        QCOMPARE(page->cbFirms->chosen(), 1);
        QCOMPARE(shown(), shownFor(1, Lang::Eng));
        QTest::keyClicks(page->cbFirms->lineEdit(), "x");
        QCOMPARE(page->cbFirms->chosen(), -1);
        // The typed text is left alone, so the box reads "box" while the description belongs to
        // Alpha Works.
        QCOMPARE(page->cbFirms->text(), QString("box"));
        QCOMPARE(shown(), shownFor(0, Lang::Eng));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void countryWithAnEmptyFirmFileIsADataError()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        // The file must be there for the case to mean anything. QFileInfo also gives size 0 for a
        // file that does not exist, so the size check alone would not tell an empty file from an
        // absent one.
        QVERIFY(QFileInfo(datFile("3_c", Lang::Rus)).exists());
        QCOMPARE(QFileInfo(datFile("3_c", Lang::Rus)).size(), 0);
        pick(page->cbCriteria, 3);
        QCOMPARE(page->cbFirms->entryCount(), 0);
        QCOMPARE(page->cbFirms->text(), QString());
        // With no entries there is no firm number to read, and the empty text fails as a number.
        // This goes to the error box, not to the "no data" line, and the mode has already changed
        // to Countries.
        QCOMPARE(m_dialogs.errors, QStringList({"'' is not a valid integer value."}));
        QCOMPARE(shown(), QString());
        QCOMPARE(page->searchMode(), SearchMode::Countries);
    }

    // The outcome depends on both language and list. Three cases end in the "no data" line; only
    // the English country list raises an error box. After a failed country list the mode is
    // Countries, after a failed product list it is still Alphabetical.
    void missingLists_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("error"); // empty: the page shows the "no data" line
        QTest::addColumn<QString>("noData");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<bool>("criteriaShown");
        const QString rusNoData = QStringLiteral("Данные отсутствуют");
        QTest::newRow("russian countries")
            << int(Lang::Rus) << "c" << QString() << rusNoData << int(SearchMode::Countries) << true;
        QTest::newRow("russian products")
            << int(Lang::Rus) << "p" << QString() << rusNoData << int(SearchMode::Alphabetical) << true;
        QTest::newRow("english countries")
            << int(Lang::Eng) << "c"
            << "Cannot open file %1." << QString() << int(SearchMode::Countries) << false;
        QTest::newRow("english products")
            << int(Lang::Eng) << "p" << QString() << QString("No data") << int(SearchMode::Alphabetical) << true;
    }

    void missingLists()
    {
        QFETCH(int, lang);
        QFETCH(QString, list);
        QFETCH(QString, error);
        QFETCH(QString, noData);
        QFETCH(int, modeAfter);
        QFETCH(bool, criteriaShown);
        // Removed before the page opens, which works because opening reads the alphabetical list
        // and not this one.
        QVERIFY(QFile::remove(datFile(list, Lang(lang))));
        TfmCatalogue *page = m_page.open(Lang(lang));
        QTest::mouseClick(list == "c" ? page->btCountries : page->btProducts, Qt::LeftButton);
        if (error.isEmpty()) {
            QVERIFY(m_dialogs.errors.isEmpty());
            QCOMPARE(shown(), noData);
        } else {
            const QString path = QDir::toNativeSeparators(m_disc.path() + "/Dat/" + list + suffix(Lang(lang)) + ".dat");
            // The whole list is compared, so exactly one error box may have appeared. For the
            // English countries the path ends in "c_e.dat", with the platform's own separators.
            QCOMPARE(m_dialogs.errors, QStringList(error.arg(path)));
            QCOMPARE(shown(), shownFor(0, Lang(lang))); // the page stays as it was
        }
        QCOMPARE(int(page->searchMode()), modeAfter);
        QCOMPARE(page->cbCriteria->isVisible(), criteriaShown);
    }

    // The group list "p" is intact and only the first group's firms are gone. The criteria box is
    // thus already filled and visible when the second read fails, and neither is undone.
    void failedProductListInTheMiddleKeepsWhatTheCriteriaBoxReceived()
    {
        QVERIFY(QFile::remove(datFile("0_p", Lang::Eng)));
        TfmCatalogue *page = m_page.open(Lang::Eng);
        QTest::mouseClick(page->btProducts, Qt::LeftButton);
        QVERIFY(m_dialogs.errors.isEmpty());
        QCOMPARE(shown(), QString("No data"));
        QCOMPARE(page->cbCriteria->entries(), kGroups);
        QVERIFY(page->cbCriteria->isVisible());
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
    }

    // After the "no data" line nothing of the firm shown before stays: the firm box is empty,
    // so no pick can read a firm of the list that was not replaced, and the logo and the
    // address keys are gone until the visitor chooses a list again.
    void noDataLeavesNoFirmBehind_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("removed");  // the record file missing before the key
        QTest::addColumn<bool>("fromCountry"); // a country's firm shown before, else the alphabet's
        QTest::addColumn<QString>("noData");
        const QString rusNoData = QStringLiteral("Данные отсутствуют");
        QTest::newRow("english products after a country's firm") << int(Lang::Eng) << "p" << true << "No data";
        QTest::newRow("russian products after a country's firm") << int(Lang::Rus) << "p" << true << rusNoData;
        QTest::newRow("russian countries after the alphabet") << int(Lang::Rus) << "c" << false << rusNoData;
        // Fails one step later than the rows above: the groups are read, but the firms of group 0
        // are not.
        QTest::newRow("first group's firms missing") << int(Lang::Eng) << "0_p" << true << "No data";
    }

    void noDataLeavesNoFirmBehind()
    {
        QFETCH(int, lang);
        QFETCH(QString, removed);
        QFETCH(bool, fromCountry);
        QFETCH(QString, noData);
        TfmCatalogue *page = m_page.open(Lang(lang));
        if (fromCountry) {
            QTest::mouseClick(page->btCountries, Qt::LeftButton);
            pick(page->cbCriteria, 2);
            pick(page->cbFirms, 0); // Cobalt: a logo and a web address
            QCOMPARE(shown(), shownFor(2, Lang(lang)));
        }
        // Makes sure there is something to lose: without a logo and an enabled web key beforehand,
        // the checks for their absence would prove nothing.
        QVERIFY(page->Image2->isVisible());
        QVERIFY(page->btWWW->isEnabled());
        // Removed only now, with a firm on display, so the failing read meets a filled firm box.
        QVERIFY(QFile::remove(datFile(removed, Lang(lang))));
        // "c" leads to the countries key; "p" and "0_p" both lead to the products key.
        QTest::mouseClick(removed.endsWith("c") ? page->btCountries : page->btProducts, Qt::LeftButton);
        QVERIFY(m_dialogs.errors.isEmpty());
        QCOMPARE(shown(), noData);
        QCOMPARE(page->cbFirms->entryCount(), 0);
        QCOMPARE(page->cbFirms->text(), QString());
        QVERIFY(page->Image2->isHidden());
        QVERIFY(!page->btEmail->isEnabled());
        QVERIFY(!page->btWWW->isEnabled());
        QCOMPARE(page->firmMail(), QString());
        QCOMPARE(page->firmWeb(), QString());
        // Clicks on the disabled keys must send nothing to the desktop, not even an empty address.
        QTest::mouseClick(page->btEmail, Qt::LeftButton);
        QTest::mouseClick(page->btWWW, Qt::LeftButton);
        QVERIFY(m_shell.opened.isEmpty());

        // The alphabetical key brings a firm back, with all that belongs to it.
        QTest::mouseClick(page->btAlpha, Qt::LeftButton);
        QCOMPARE(shown(), shownFor(0, Lang(lang)));
        QVERIFY(page->Image2->isVisible());
        QVERIFY(page->btEmail->isEnabled());
        QVERIFY(page->btWWW->isEnabled());
    }

    // Damages one field of the index in place, so that the other firms remain readable and the
    // page still opens on firm 0.
    void corruptNumberFieldIsReportedWithItsText()
    {
        // The record offset of firm 1 in the index holds "12x".
        QFile index(datFile("exhead", Lang::Eng));
        // ReadWrite keeps the content of the file; WriteOnly alone would empty it.
        QVERIFY(index.open(QIODevice::ReadWrite));
        index.seek(1 * catdata::kIndexEntry);
        // Padding to the full width overwrites every digit of the old offset. Only the text before
        // the first NUL appears in the message.
        index.write(field("12x", catdata::kOffsetWidth));
        index.close();
        TfmCatalogue *page = m_page.open(Lang::Eng);
        pick(page->cbFirms, 1);
        QCOMPARE(m_dialogs.errors, QStringList({"'12x' is not a valid integer value."}));
        QCOMPARE(shown(), QString()); // the view was emptied before the failing read
        // Keys and logo stay as the previous firm left them.
        QVERIFY(page->btWWW->isEnabled());
        QVERIFY(page->Image2->isVisible());
    }

    // A firm is shown in the order description, logo, keys. A failure at the logo therefore leaves
    // the new text beside the old logo and the old keys.
    void logoFailureLeavesTheDescriptionAndThePreviousLogo()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        pick(page->cbFirms, 4);
        QCOMPARE(m_dialogs.errors, QStringList({"Unknown picture file extension (.gif)."}));
        QCOMPARE(shown(), shownFor(4, Lang::Eng));
        QCOMPARE(page->Image2->picture().size(), QSize(40, 20));
        // Epsilon has no mail address; the key is still enabled from Alpha Works because the
        // failed logo ended the step before the keys were set.
        QVERIFY(page->btEmail->isEnabled());

        // Cleared so that the next comparison sees only the error of the second pick.
        m_dialogs.errors.clear();
        QVERIFY(QFile::remove(disc("/logos/alpha.bmp")));
        pick(page->cbFirms, 0);
        const QString path = QDir::toNativeSeparators(m_disc.path() + "/logos/alpha.bmp");
        QCOMPARE(m_dialogs.errors, QStringList("Cannot open file " + path + "."));
    }

    // The showing stops at the firm list: the background is already there, but no firm was reached
    // and the description stays empty.
    void missingFirmListOnShowIsReported()
    {
        QVERIFY(QFile::remove(datFile("a", Lang::Rus)));
        TfmCatalogue *page = m_page.open(Lang::Rus);
        const QString path = QDir::toNativeSeparators(m_disc.path() + "/Dat/a_r.dat");
        QCOMPARE(m_dialogs.errors, QStringList("Cannot open file " + path + "."));
        QVERIFY(page->Image1->hasPicture()); // the background came first
        QCOMPARE(page->cbFirms->entryCount(), 0);
        QCOMPARE(shown(), QString());
    }

    void missingBackgroundStopsTheShowing()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        QVERIFY(QFile::remove(disc("/Images/03eng_bg.bmp")));
        m_dialogs.errors.clear();
        page->FormClose();
        // Called directly, the failure would leave FormShow() as an exception and end the test.
        // The guard catches it and turns it into the error box that is checked below.
        platform::runGuarded(page, [page] { page->FormShow(); });
        const QString path = QDir::toNativeSeparators(disc("/Images/03eng_bg.bmp"));
        QCOMPARE(m_dialogs.errors, QStringList("Cannot open file " + path + "."));
        // The firm box was emptied before the background; the alphabetical step never ran.
        QCOMPARE(page->cbFirms->entryCount(), 0);
        // The mode is reset by the alphabetical step, so the value from before the close shows
        // that this step was not reached. The criteria box is hidden by FormClose(), not by the
        // failed showing.
        QCOMPARE(page->searchMode(), SearchMode::Countries);
        QVERIFY(page->cbCriteria->isHidden());
    }

    void typingACountryChoosesIt()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        page->cbCriteria->lineEdit()->setFocus();
        page->cbCriteria->lineEdit()->clear();
        // The criteria box matches typed text like the firm box does: "can" chooses Canada, entry
        // 2, and its firms are loaded as if it had been picked from the list.
        QTest::keyClicks(page->cbCriteria->lineEdit(), "can");
        QCOMPARE(page->cbCriteria->chosen(), 2);
        QCOMPARE(page->cbFirms->entries(), QStringList({"Cobalt via 2_c", "Epsilon via 2_c"}));
        QCOMPARE(shown(), shownFor(2, Lang::Rus));
    }

    void printCancelledPrintsNothingAndConfirmedPrintsUnderItsTitle()
    {
        // No print queue here: the application's printer writes a file.
        const QString pdf = disc("/firm.pdf");
        // Set before the first click, so that a page printed in spite of the cancelled dialog
        // would leave a file and be noticed.
        pages::applicationPrinter().setOutputFormat(QPrinter::PdfFormat);
        pages::applicationPrinter().setOutputFileName(pdf);
        TfmCatalogue *page = m_page.open(Lang::Rus);
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QCOMPARE(m_dialogs.printerSetups, 1);
        QVERIFY(m_dialogs.errors.isEmpty());
        QVERIFY(!QFile::exists(pdf));

        // From here the dialog is confirmed, and its printer is pointed at the same file.
        m_dialogs.acceptPrinterSetup = true;
        m_dialogs.printTo = pdf;
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QVERIFY(m_dialogs.errors.isEmpty());
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        // A PDF file begins with these four characters, so this tells a real document from an
        // empty file.
        QVERIFY(bytes.startsWith("%PDF"));
        // Page and test share one printer object, so the title set while printing can be read back
        // here. It is English on the Russian page too.
        QCOMPARE(pages::applicationPrinter().docName(), QString("Firm information"));
    }

    // Back only asks for the switch, which is recorded and not carried out. The page is therefore
    // not closed, and its search mode stays.
    void backGoesToTheMenuPage()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        QTest::mouseClick(page->btBack, Qt::LeftButton);
        QCOMPARE(m_jumps, QStringList({"abcPage1"}));
        QCOMPARE(page->searchMode(), SearchMode::Countries); // kept until the next showing
    }
};

// Creates the QApplication that the widgets need and then runs the private slots in the order of
// their declaration.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
