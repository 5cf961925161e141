// The catalogue page's word search over a small disc of both languages: a table of queries
// answered by the page as a visitor types them and by `disctool search` on the same disc, both
// against the expected firms in their expected order; choosing a found firm; the field emptied
// returning to the list the visitor came from; the search keys leaving the search.
#include "catalogue/cataloguepage.h"
#include "catalogue/registration.h"
#include "common/hosted_page.h"
#include "common/recording_desktop.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "content/recordwriter.h"
#include "platform/services/guard.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/typeaheadbox.h"
#include "platform/widgets/wordsfield.h"
#include "shell/appstate.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using catalogue::SearchMode;
using catalogue::TfmCatalogue;
using shell::Lang;

namespace {

using testing::pick;
using testing::RecordingDesktop;
using testing::ScriptedDialogs;

// Builds a test disc from the two firm lists below and checks the page and the command-line tool
// against those same lists. tableOf() turns a list into a catalogue table and initTestCase()
// writes both tables to the disc once. The page finds that disc through the application's AppDir,
// while disctool gets its path as an argument. Tests type into the words field key by key, then
// compare the firm box, the view and the recorded error dialogs. The disc and AppDir are shared by
// all tests, but the page and the scripted dialogs start anew for each one, so a test that changes
// AppDir has to put it back.
struct Firm {
    QString name, description;
    QStringList countries, groups;
    QString web;
};

// The firms of each language, in firm-list order. Words recur in names, descriptions and
// places, at word beginnings and inside words, so that the order of the results shows the
// ranking. "Ё" stands in names and descriptions as well as "е".
const QList<Firm> kRusFirms{
    {"Альфа-Лазер", "Лазерные станки для резки металла.", {"Россия"}, {"Станки"}, "www.alfa.example"},
    {"Ёлка и К", "Ёлочные игрушки из стекла.", {"Беларусь"}, {"Сувениры"}, ""},
    {"Мегалазер", "Световые шоу для выставок.", {"Россия"}, {"Мероприятия"}, ""},
    {"Северные инструменты", "Фрезы и ножи; новогодние елки;\nлазеры для фирмы Альфа.", {"Беларусь"}, {"Станки"}, ""},
};
// Several tests depend on particular rows here: only Alpha Laser Works has a web address, Finland
// holds exactly Borealis Glass and Northern Tools, and only Megalaser begins with "Me". Check
// those tests before changing a firm.
const QList<Firm> kEngFirms{
    {"Alpha Laser Works",
     "Laser cutting machines for sheet metal.",
     {"Germany"},
     {"Machine tools"},
     "www.alpha.example"},
    {"Borealis Glass", "Glass ornaments and Christmas decorations.", {"Finland"}, {"Souvenirs"}, ""},
    {"Megalaser", "Light shows for fairs.", {"Germany"}, {"Events"}, ""},
    {"Northern Tools", "Cutters and blades;\nsupplier of lasers to Alpha.", {"Finland"}, {"Machine tools"}, ""},
    {"Žatec Hops", "Hops from Bohemia.", {"Czechia"}, {"Food"}, ""},
};

// Any language other than Rus gets the English list. The reference is to a constant that lasts for
// the whole run, so callers can loop over it without a copy.
const QList<Firm> &firmsOf(Lang lang) { return lang == Lang::Rus ? kRusFirms : kEngFirms; }

// Places enter the table in the order the firms first mention them. The English countries become
// Germany, Finland, Czechia and the groups Machine tools, Souvenirs, Events, Food; the place
// numbers in emptyFieldReturnsToTheModeBefore_data() count on this.
catdata::CatalogueTable tableOf(Lang lang)
{
    catdata::CatalogueTable table;
    for (const Firm &f : firmsOf(lang)) {
        catdata::FirmRow row;
        row.name = f.name;
        row.description = f.description;
        row.web = f.web;
        row.countries = f.countries;
        row.groups = f.groups;
        for (const QString &place : f.countries) {
            // A place named by several firms gets one entry: Finland stands in two English rows
            // but is added at the first.
            if (!table.countries.contains(place))
                table.countries << place;
        }
        for (const QString &place : f.groups) {
            if (!table.groups.contains(place))
                table.groups << place;
        }
        table.firms << row;
    }
    return table;
}

// The view's text for a found firm: its description, then a line break.
QString shownFor(Lang lang, const QString &name)
{
    for (const Firm &f : firmsOf(lang)) {
        if (f.name == name)
            return f.description + '\n';
    }
    // A misspelt name ends here with a null string, which compares equal to an empty view, so
    // callers must pass names exactly as the lists spell them.
    return {};
}

// A status of -1 means that the tool gave no exit code of its own: it did not start, did not
// finish in time, or crashed.
struct Run {
    int status = -1;
    QString out, err;
};

// Runs the built tool as a separate process and collects its exit code and both outputs. The
// outputs are decoded as UTF-8 because the firm names go beyond ASCII.
Run disctool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform needs no display, so the tool can run where there is none.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(KT_BIN_DIR "/disctool", arguments);
    // The wait lasts up to two minutes. It also fails when the tool cannot be started, and both
    // cases give the default Run with status -1.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Reads one JSON object from each line that is not empty. A line that does not parse is kept as an
// empty object, so it still counts in the size and shows up as a wrong entry.
QList<QJsonObject> jsonLines(const QString &text)
{
    QList<QJsonObject> objects;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return objects;
}

// Types text one key at a time; a key of any script carries its letter's upper-case code, as
// Qt's keyboard input gives it.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // For "л" (U+043B) the key code is 0x041B, the code of "Л".
        const auto key = c.isSpace() ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
        // The event's text keeps the letter as given, so "ЛаЗеР" reaches the field in mixed case
        // although its key codes are those of capitals.
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// Empties the field as a visitor does: everything selected, then deleted.
void eraseWords(QWidget *field)
{
    // With everything selected, one Backspace empties the field in a single step, with no shorter
    // query in between.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
}

// Whether every character of a field's text is drawn inside the field, as a screen reader
// finds it through the field's text.
bool showsWhole(QWidget *field)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
    QAccessibleTextInterface *text = face ? face->textInterface() : nullptr;
    // An empty field counts as a failure; otherwise the loop would have nothing to check and the
    // answer would be true.
    if (!text || text->characterCount() == 0)
        return false;
    // characterRect() answers in screen coordinates, so the field's own rectangle is moved to the
    // screen before the two are compared.
    const QRect inside(field->mapToGlobal(QPoint(0, 0)), field->size());
    for (int i = 0; i < text->characterCount(); ++i) {
        if (text->text(i, i + 1).trimmed().isEmpty())
            continue; // a blank where a line wraps is drawn nowhere
        const QRect drawn = text->characterRect(i);
        // The whole rectangle of a character has to lie inside; one cut by the field's edge fails
        // too.
        if (!inside.contains(drawn))
            return false;
    }
    return true;
}

} // namespace

// Each test opens its own page through m_page and reads the results from the page's widgets, the
// scripted dialogs and the recording desktop. The Qt test runner calls the private slots, pairing
// each test with the _data slot of the same name.
class TestCatalogueWords : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    // The dialogs and the desktop are declared before m_services, which is given their addresses,
    // so they are destroyed after it. m_page comes last and goes first, while the services and the
    // disc still exist.
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_shell;
    testing::ServicesScope m_services;
    testing::HostedPage<TfmCatalogue> m_page{QStringLiteral("TfmCatalogue")};

    // The text is not trimmed, so the line break that shownFor() adds is part of the comparison.
    QString shown() const { return m_page->view()->document()->toPlainText(); }

    static QString langArgument(Lang lang) { return lang == Lang::Rus ? "ru" : "en"; }

private slots:
    // Runs once before all tests. The pages are registered and both languages' records and
    // backgrounds written here, so that the tests only have to open a page.
    void initTestCase()
    {
        QVERIFY(m_disc.isValid());
        catalogue::registerPages();
        for (Lang lang : {Lang::Rus, Lang::Eng})
            m_disc.writeRecords(lang == Lang::Rus ? catdata::Set::Rus : catdata::Set::Eng, tableOf(lang));
        m_disc.writePicture("Images/03rus_bg.bmp", {690, 499}, Qt::darkBlue);
        m_disc.writePicture("Images/03eng_bg.bmp", {690, 499}, Qt::darkBlue);
        shell::resetAppState();
        // Set after the reset so that the reset cannot undo it. No later step before a test sets
        // it again.
        shell::appState().AppDir = m_disc.path();
        m_services.useDialogs(&m_dialogs);
        m_services.useDesktop(&m_shell);
    }

    // Assigning a new value keeps the object at the same address, so the pointer given to
    // m_services stays good while the errors of the test before are dropped.
    void init() { m_dialogs = ScriptedDialogs(); }
    // Runs after a failed test as well, so a check that returned early leaves no page behind for
    // the next one.
    void cleanup() { m_page.reset(); }

    // Each row holds a language, the text as typed and the names in the exact order expected. The
    // language travels as an int and is cast back in queries().
    void queries_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        const int rus = int(Lang::Rus), eng = int(Lang::Eng);
        // Name at a word's beginning (after "-" too), then description, then inside a name.
        QTest::newRow("ru word") << rus << "лазер" << QStringList{"Альфа-Лазер", "Северные инструменты", "Мегалазер"};
        QTest::newRow("ru case") << rus << "ЛаЗеР" << QStringList{"Альфа-Лазер", "Северные инструменты", "Мегалазер"};
        // "елк" begins the name "Ёлка и К" once ё is read as е, and begins "елки" in the
        // description of Северные инструменты. The name goes first.
        QTest::newRow("ru е finds ё and е") << rus << "елк" << QStringList{"Ёлка и К", "Северные инструменты"};
        // Read as "елки", the query misses "Ёлка", which ends in another letter, and finds only
        // the description with "новогодние елки".
        QTest::newRow("ru ё finds е") << rus << "ЁЛКИ" << QStringList{"Северные инструменты"};
        QTest::newRow("ru description only") << rus << "стекла" << QStringList{"Ёлка и К"};
        QTest::newRow("ru two words") << rus << "лазер металл" << QStringList{"Альфа-Лазер"};
        // Ranked by the worse-placed word: a group before a description.
        QTest::newRow("ru group and name")
            << rus << "  станки   альфа " << QStringList{"Альфа-Лазер", "Северные инструменты"};
        // Both firms match in the same place, their country, so they keep their order in the list.
        QTest::newRow("ru country") << rus << "беларусь" << QStringList{"Ёлка и К", "Северные инструменты"};
        QTest::newRow("ru nothing") << rus << "титан" << QStringList{};
        // Every word has to be found in a firm: "лазер" alone finds three, but none of them holds
        // "титан".
        QTest::newRow("ru one word of two missing") << rus << "лазер титан" << QStringList{};
        QTest::newRow("en word") << eng << "laser" << QStringList{"Alpha Laser Works", "Northern Tools", "Megalaser"};
        QTest::newRow("en case") << eng << "LASER" << QStringList{"Alpha Laser Works", "Northern Tools", "Megalaser"};
        // "ž" lies outside ASCII and Latin-1, so folding the case of those letters alone would
        // miss this firm.
        QTest::newRow("en Central European case") << eng << "žATEC" << QStringList{"Žatec Hops"};
        QTest::newRow("en description only") << eng << "ornaments" << QStringList{"Borealis Glass"};
        // "cutting" and "Cutters" both begin a word in a description. The ranks are equal and the
        // list order decides.
        QTest::newRow("en equal ranks in list order")
            << eng << "cut" << QStringList{"Alpha Laser Works", "Northern Tools"};
        // The order of the words typed does not matter: "metal" is found in the description and
        // "laser" in the name that comes before it.
        QTest::newRow("en two words") << eng << "metal laser" << QStringList{"Alpha Laser Works"};
        // Alpha Laser Works has "alpha" in its name and "tools" in its group; Northern Tools has
        // "tools" in its name but "alpha" only in its description. The worse places are group
        // against description, so Alpha Laser Works leads.
        QTest::newRow("en group and name")
            << eng << "tools alpha" << QStringList{"Alpha Laser Works", "Northern Tools"};
        // No word begins with "aser", so all matches are inside words. Two are in names and come
        // first in list order; the one in the description of Northern Tools follows.
        QTest::newRow("en middle of a word")
            << eng << "aser" << QStringList{"Alpha Laser Works", "Megalaser", "Northern Tools"};
        // The semicolon is searched for as part of the word and is found in "Cutters and blades;".
        QTest::newRow("en punctuation kept") << eng << "blades;" << QStringList{"Northern Tools"};
        QTest::newRow("en nothing") << eng << "titanium" << QStringList{};
    }

    // Checks one row twice, first through the page's widgets and then through disctool, so the two
    // answers cannot drift apart unnoticed.
    void queries()
    {
        QFETCH(int, lang);
        QFETCH(QString, query);
        QFETCH(QStringList, found);

        TfmCatalogue *page = m_page.open(Lang(lang));
        QVERIFY(page);
        type(page->edWords, query);
        QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join('\n')));
        QCOMPARE(page->searchMode(), SearchMode::Words);
        QCOMPARE(page->cbFirms->entries(), found);
        // With no firm found, the view carries a message in the page's language, and the keys and
        // picture that belong to a firm are off.
        if (found.isEmpty()) {
            QCOMPARE(shown(), lang == int(Lang::Rus) ? QString("Ничего не найдено") : QString("Nothing found"));
            QVERIFY(!page->btEmail->isEnabled());
            QVERIFY(!page->btWWW->isEnabled());
            QVERIFY(page->Image2->isHidden());
        } else {
            // The first firm found is chosen and shown by the typing alone, without a pick from
            // the box.
            QCOMPARE(page->cbFirms->text(), found.first());
            QCOMPARE(shown(), shownFor(Lang(lang), found.first()));
        }

        // The organisers' tool finds the same firms in the same order, each printed as dump
        // prints it.
        const QString disc = m_disc.path();
        // Each word becomes an argument of its own and extra spaces vanish: "  станки   альфа "
        // gives two arguments.
        const Run search =
            disctool(QStringList{"search", disc, langArgument(Lang(lang))} + query.split(' ', Qt::SkipEmptyParts));
        // Finding nothing is a success too: the rows with an empty list also expect status 0.
        QCOMPARE(search.status, 0);
        // Only error output that names the tool fails the row; other text there is let through.
        QVERIFY2(!search.err.contains("disctool"), qPrintable(search.err));
        const QList<QJsonObject> dump = jsonLines(disctool({"dump", disc, langArgument(Lang(lang))}).out);
        QCOMPARE(dump.size(), firmsOf(Lang(lang)).size());
        QStringList names;
        for (const QJsonObject &object : jsonLines(search.out)) {
            names << object.value("name").toString();
            // The number printed with a firm is its position in the dump, counted from 0. A line
            // that is not JSON would compare equal here, empty object to empty object, but it adds
            // an empty name that the comparison after the loop catches.
            QCOMPARE(object, dump.value(object.value("number").toInt(-1)));
        }
        QCOMPARE(names, found);
    }

    void choosingAFoundFirmShowsIt()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        type(page->edWords, "laser");
        QVERIFY(page->btWWW->isEnabled()); // Alpha Laser Works has a web address
        // The results stand in ranked order, Alpha Laser Works, Northern Tools, Megalaser, so 2 is
        // Megalaser and 0 below is Alpha Laser Works.
        pick(page->cbFirms, 2);
        QCOMPARE(shown(), shownFor(Lang::Eng, "Megalaser"));
        QVERIFY(!page->btWWW->isEnabled());
        QVERIFY(page->Image2->isHidden());
        pick(page->cbFirms, 0);
        QCOMPARE(shown(), shownFor(Lang::Eng, "Alpha Laser Works"));
        QTest::mouseClick(page->btWWW, Qt::LeftButton);
        // m_shell is not cleared between tests, so this reads the first address opened in the
        // whole run. A second test that opens one has to allow for that.
        QCOMPARE(m_shell.opened.value(0), QString("www.alpha.example"));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void typingOnNarrowsTheFirms()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        type(page->edWords, "л");
        const QStringList afterOne = page->cbFirms->entries();
        // The keys are added to the "л" already there, making "лазер мет". Only Альфа-Лазер holds
        // both, with "металла" in its description.
        type(page->edWords, "азер мет");
        QCOMPARE(page->cbFirms->entries(), QStringList({"Альфа-Лазер"}));
        // Shows that there was something to narrow: one letter must have left more than one firm.
        QVERIFY(afterOne.size() > 1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(page->edWords, Qt::Key_Backspace);
        // "лазер " is one word: the trailing space adds none.
        QCOMPARE(page->cbFirms->entries(), QStringList({"Альфа-Лазер", "Северные инструменты", "Мегалазер"}));
    }

    // A place of -1 stands for no choice, as the alphabetical mode has none. The others are
    // positions in the order tableOf() gives: country 1 is Finland and group 0 is Machine tools.
    void emptyFieldReturnsToTheModeBefore_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("place"); // the country or group chosen before the search
        QTest::addColumn<QStringList>("firms");
        QTest::newRow("alphabetical") << int(SearchMode::Alphabetical) << -1
                                      << QStringList{"Alpha Laser Works", "Borealis Glass", "Megalaser",
                                                     "Northern Tools", "Žatec Hops"};
        QTest::newRow("countries") << int(SearchMode::Countries) << 1
                                   << QStringList{"Borealis Glass", "Northern Tools"};
        QTest::newRow("products") << int(SearchMode::Products) << 0
                                  << QStringList{"Alpha Laser Works", "Northern Tools"};
    }

    void emptyFieldReturnsToTheModeBefore()
    {
        QFETCH(int, mode);
        QFETCH(int, place);
        QFETCH(QStringList, firms);
        TfmCatalogue *page = m_page.open(Lang::Eng);
        // The alphabetical row needs no key, since a page just opened is already in that mode.
        if (SearchMode(mode) == SearchMode::Countries)
            QTest::mouseClick(page->btCountries, Qt::LeftButton);
        if (SearchMode(mode) == SearchMode::Products)
            QTest::mouseClick(page->btProducts, Qt::LeftButton);
        if (place >= 0)
            pick(page->cbCriteria, place);

        type(page->edWords, "hops");
        // The search covers the whole disc and not just the place chosen before: Žatec Hops is
        // Czech, yet it is found while Finland is chosen.
        QCOMPARE(page->cbFirms->entries(), QStringList({"Žatec Hops"}));
        QVERIFY(page->cbCriteria->isHidden());
        eraseWords(page->edWords);
        QVERIFY(page->edWords->text().isEmpty());

        QCOMPARE(page->searchMode(), SearchMode(mode));
        // The box of places comes back only for the modes that use it, and with the same entry
        // chosen as before the search.
        QCOMPARE(page->cbCriteria->isVisible(), place >= 0);
        if (place >= 0)
            QCOMPARE(page->cbCriteria->chosen(), place);
        QCOMPARE(page->cbFirms->entries(), firms);
        QCOMPARE(shown(), shownFor(Lang::Eng, firms.first()));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void searchKeysAndShowingLeaveTheSearch()
    {
        TfmCatalogue *page = m_page.open(Lang::Rus);
        type(page->edWords, "лазер");
        QTest::mouseClick(page->btCountries, Qt::LeftButton);
        QVERIFY(page->edWords->text().isEmpty());
        QCOMPARE(page->searchMode(), SearchMode::Countries);
        // No country is picked here: the key itself opens the first one, Россия, whose two firms
        // differ from the three that the search had found.
        QCOMPARE(page->cbFirms->entries(), QStringList({"Альфа-Лазер", "Мегалазер"}));

        type(page->edWords, "ёлка");
        QCOMPARE(page->cbFirms->entries(), QStringList({"Ёлка и К"}));
        platform::runGuarded(page, [page] { page->FormShow(); });
        QVERIFY(page->edWords->text().isEmpty());
        // Showing the page again leads to the alphabetical list, not to the countries mode that
        // was active before the search. Emptying the field by hand would have gone back to that
        // mode.
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
        QCOMPARE(page->cbFirms->entryCount(), kRusFirms.size());
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void fieldAndCaptionInThePageStyle()
    {
        const struct {
            Lang lang;
            QString caption, family;
        } rows[] = {
            {Lang::Rus, "поиск по словам", "MS Sans Serif"},
            {Lang::Eng, "search by words", "Arial"},
        };
        // Opening the second language replaces the page of the first within the same test, so
        // nothing from one row may be kept for the next.
        for (const auto &row : rows) {
            TfmCatalogue *page = m_page.open(row.lang);
            QCOMPARE(page->lbWords->text(), row.caption);
            QCOMPARE(page->lbWords->palette().color(QPalette::WindowText), QColor(Qt::yellow));
            QCOMPARE(page->edWords->font().family(), row.family);
            QCOMPARE(page->edWords->palette().color(QPalette::Base), QColor(0xD5, 0xF3, 0xFF));
            // In the key column, clear of the labels and keys below it.
            for (QWidget *w : {static_cast<QWidget *>(page->lbWords), static_cast<QWidget *>(page->edWords)}) {
                QVERIFY(w->isVisible());
                QVERIFY(w->geometry().right() < 158);
                QVERIFY(w->geometry().bottom() < page->LMDLabel1->geometry().top());
            }
        }
    }

    // What the page shows matches what was typed and found: the words typed stay in view
    // whole, the caption counts the firms found, and Print is there only while a firm is
    // shown.
    void fieldCountAndKeysMatchWhatIsShown_data()
    {
        // Each query is long and takes its words from the description, group and country of one
        // firm, Северные инструменты or Northern Tools. It tests the room in the field and a match
        // spread over several places at once.
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ru") << int(Lang::Rus) << "лазеры альфа станки беларусь"
                            << "найдено: 1";
        QTest::newRow("en") << int(Lang::Eng) << "supplier lasers alpha tools finland"
                            << "found: 1";
    }
    void fieldCountAndKeysMatchWhatIsShown()
    {
        QFETCH(int, lang);
        QFETCH(QString, query);
        QFETCH(QString, caption);
        TfmCatalogue *page = m_page.open(Lang(lang));
        // The caption is kept before typing because the count takes its place during a search; the
        // end of the test expects it back.
        const QString words = page->lbWords->text();
        type(page->edWords, query);
        QCOMPARE(page->edWords->text(), query);
        QVERIFY2(showsWhole(page->edWords), qPrintable(query));
        QCOMPARE(page->lbWords->text(), caption);
        QCOMPARE(page->cbFirms->entryCount(), 1);
        QVERIFY(page->btPrint->isEnabled());

        // The letter joins the last word, "finlandx" for example, so that word is no longer found
        // and the count falls to 0.
        type(page->edWords, "x"); // now no firm holds every word
        QCOMPARE(page->cbFirms->entryCount(), 0);
        QCOMPARE(page->lbWords->text(), QString(caption).replace("1", "0"));
        QVERIFY(!page->btPrint->isEnabled());
        // A click on a disabled key must do nothing, so no printer setup may have been asked for.
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QCOMPARE(m_dialogs.printerSetups, 0);

        QTest::keyClick(page->edWords, Qt::Key_Backspace);
        QVERIFY(page->btPrint->isEnabled());
        eraseWords(page->edWords);
        QCOMPARE(page->lbWords->text(), words);
        // The full list is back with a firm shown, so Print stays on although the search is over.
        QVERIFY(page->btPrint->isEnabled());
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // Typing into the firm box after a pick starts a new name: the box shows the firm the
    // view shows.
    void typingIntoTheFirmBoxAfterAPick()
    {
        TfmCatalogue *page = m_page.open(Lang::Eng);
        pick(page->cbFirms, 1);
        QCOMPARE(page->cbFirms->text(), QString("Borealis Glass"));
        page->cbFirms->setFocus();
        // The cursor is placed with nothing selected, so plain typing would only lengthen the name
        // to "Borealis GlassMe". The box has to drop the picked name itself.
        page->cbFirms->lineEdit()->end(false); // the cursor after the picked name
        QTest::keyClicks(page->cbFirms->lineEdit(), "Me");
        QCOMPARE(page->cbFirms->text(), QString("Megalaser"));
        QCOMPARE(shown(), shownFor(Lang::Eng, "Megalaser"));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void damagedDiscIsReportedAndTheListStays()
    {
        // A country's firm file that names a firm by a number that is none: the index cannot be
        // built, the error box says why, and the page keeps the list it had.
        QTemporaryDir copy;
        // The damage is done to a copy, so the disc shared by the other tests stays whole.
        for (const QString &dir : QStringList{"Dat", "Images"}) {
            QDir().mkpath(copy.filePath(dir));
            for (const QString &file : QDir(m_disc.filePath(dir)).entryList(QDir::Files))
                QVERIFY(QFile::copy(m_disc.filePath(dir + "/" + file), copy.filePath(dir + "/" + file)));
        }
        QFile place(copy.filePath("Dat/0_c_e.dat"));
        // ReadWrite keeps the file's content, where opening it for writing alone would empty it.
        // Only the two bytes from offset 254 on are replaced.
        QVERIFY(place.open(QIODevice::ReadWrite));
        QVERIFY(place.seek(254));
        place.write("x1");
        place.close();
        shell::appState().AppDir = copy.path();
        TfmCatalogue *page = m_page.open(Lang::Eng);
        QTest::keyClick(page->edWords, Qt::Key_L);
        // Put back before the checks, because a failed check returns at once and would leave
        // AppDir pointing at a folder that is deleted when the test ends.
        shell::appState().AppDir = m_disc.path();
        QCOMPARE(m_dialogs.errors, QStringList("'x1' is not a valid integer value."));
        QCOMPARE(page->searchMode(), SearchMode::Alphabetical);
        QCOMPARE(page->cbFirms->entryCount(), kEngFirms.size());
        // The tool meets the same damage and must fail with status 1 and the same reason, not
        // print a partial result.
        const Run search = disctool({"search", copy.path(), "en", "l"});
        QCOMPARE(search.status, 1);
        QVERIFY2(search.err.contains("'x1' is not a valid integer value"), qPrintable(search.err));
    }
};

QTEST_MAIN(TestCatalogueWords)
#include "tst_catalogue_words.moc"
