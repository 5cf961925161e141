// The catalogue page on a big disc: 100,000 firms per language, 200 countries, 500 product
// groups. Measures, in one run and per language, the page's FormShow (the alphabetical step with
// its first firm), a country step, a criteria step and a firm step, against reading and decoding
// the firm list file alone; the word search: the run's first search, which builds the index,
// each later keystroke, and the memory the index adds; then the memory of the process with
// both pages open.
//
//   bench_catalogue [DISC]    DISC: a folder to keep the disc in between runs (made when empty)
#include "catalogue/cataloguepage.h"
#include "content/recordwriter.h"
#include "platform/services/dialogs.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/typeaheadbox.h"
#include "platform/widgets/wordsfield.h"
#include "shell/appstate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Builds a made-up disc unless the chosen folder already holds one, points the shared AppDir at
// it, and then times the two catalogue pages by calling their slots, emitting their signals and
// setting their search field. The order inside benchPage matters: each step leaves the page in the
// mode that the next one measures, and the word search comes last, after a fresh FormShow. The
// goals are printed as text only; a missed one does not change the exit code. A kept disc is
// reused as it is, so a change to these constants or to bigTable needs an empty folder to show.
constexpr int kFirms = 100000;
constexpr int kCountries = 200;
constexpr int kGroups = 500;

// One stream serves the whole program; the Qt::endl after each report flushes it, so a long run
// shows its lines as they are made.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Any failure in a measured step would make its figure meaningless: say so and stop.
struct FailingDialogs final : platform::Dialogs {
    // Ends the process with code 2 on the spot; the other answers below return at once without
    // showing anything, so no dialog can hold up a timed step.
    void error(QWidget *, const QString &text) override
    {
        out() << "unexpected error box: " << text << Qt::endl;
        std::exit(2);
    }
    void information(QWidget *, const QString &, const QString &) override {}
    bool printerSetup(QWidget *, QPrinter &) override { return false; }
    bool print(QWidget *, QPrinter &, const platform::PrintRequest &) override { return false; }
    QString saveFile(QWidget *, const platform::SaveRequest &) override { return {}; }
};

// The data depends on the loop counters alone, so every run builds the same table. Numbers are
// padded with zeros to a fixed width, which makes alphabetical order the same as numerical order:
// firm 42 is "Firm 000042" and sorts before "Firm 000100".
catdata::CatalogueTable bigTable(catdata::Set set)
{
    const bool rus = set == catdata::Set::Rus;
    catdata::CatalogueTable table;
    for (int k = 0; k < kCountries; ++k)
        table.countries
            << (rus ? QStringLiteral("Страна %1") : QStringLiteral("Country %1")).arg(k, 3, 10, QLatin1Char('0'));
    for (int k = 0; k < kGroups; ++k)
        table.groups << (rus ? QStringLiteral("Группа товаров %1") : QStringLiteral("Product group %1"))
                            .arg(k, 3, 10, QLatin1Char('0'));
    const QString line = rus ? QStringLiteral("Производство и поставка оборудования для выставок. ")
                             : QStringLiteral("Manufacture and supply of exhibition equipment. ");
    table.firms.reserve(kFirms);
    // Spreads the firms evenly: 100,000 firms over 200 countries gives each country 500 of them.
    for (int i = 0; i < kFirms; ++i) {
        catdata::FirmRow row;
        row.name = (rus ? QStringLiteral("Фирма %1") : QStringLiteral("Firm %1")).arg(i, 6, 10, QLatin1Char('0'));
        row.mail = QStringLiteral("info%1@firm.example").arg(i);
        row.web = QStringLiteral("www.firm%1.example").arg(i);
        row.logo = QStringLiteral("firm.bmp");
        // The sentence is repeated 4 to 8 times depending on i, so the descriptions differ in
        // length.
        row.description = row.name + QLatin1Char('\n') + line.repeated(4 + i % 5)
                          + QStringLiteral("\nhttp://www.firm%1.example/catalogue").arg(i);
        row.countries << table.countries.at(i % kCountries);
        // The two groups of a firm always differ, because 6i + 3 is odd and so never a multiple of
        // 500. Firm 10, for example, gets groups 10 and 73. Each group ends up with 400 firms, 200
        // from each formula.
        row.groups << table.groups.at(i % kGroups) << table.groups.at((i * 7 + 3) % kGroups);
        table.firms << row;
    }
    return table;
}

// Writes the pictures first and the catalogue data last, since main takes a file of that data as
// the sign that the disc exists.
void makeDisc(const QString &dir)
{
    QElapsedTimer timer;
    timer.start();
    QDir(dir).mkpath(QStringLiteral("Images"));
    QDir(dir).mkpath(QStringLiteral("logos"));
    QImage background(690, 499, QImage::Format_RGB32);
    background.fill(QColor(20, 60, 110));
    background.save(dir + QStringLiteral("/Images/03rus_bg.bmp"), "BMP");
    background.save(dir + QStringLiteral("/Images/03eng_bg.bmp"), "BMP");
    // Every firm row names this one logo file, so a firm step has a picture to find whichever firm
    // is picked.
    QImage logo(200, 60, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    logo.save(dir + QStringLiteral("/logos/firm.bmp"), "BMP");
    // Only one table of 100,000 firms is in memory at a time: the temporary is gone before the
    // next language is built. The time reported below includes building both tables.
    for (catdata::Set set : {catdata::Set::Rus, catdata::Set::Eng})
        catdata::writeCatalogue(dir, set, bigTable(set));
    out() << "disc written in " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
}

struct Figure {
    double median = 0, max = 0;
};

// Runs step n times; the median and the slowest run, in milliseconds.
Figure measure(int n, const std::function<void(int)> &step)
{
    // n must be at least 1, as the median and the last entry are read without a check.
    QList<double> runs;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        runs << timer.nsecsElapsed() / 1e6;
    }
    std::sort(runs.begin(), runs.end());
    // With 5 runs this is the third fastest; with an even count it is the upper of the middle two,
    // such as index 10 of 20.
    return {runs.at(runs.size() / 2), runs.last()};
}

QString figure(const Figure &f)
{
    return QStringLiteral("%1 ms (slowest %2 ms)").arg(f.median, 0, 'f', 2).arg(f.max, 0, 'f', 2);
}

// Reads one figure of this process from Linux's status file. The key carries its colon, and the
// result is -1 when the file cannot be opened or has no such line.
long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For "VmRSS:   20480 kB" the key is cut off, the blanks are trimmed and the first word,
        // 20480, is returned.
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Types each query into the search field one letter at a time, as a visitor does, and empties
// the field after each; every keystroke runs the page's search and shows the first firm found.
void benchWords(catalogue::TfmCatalogue *page, catdata::Set set)
{
    const bool rus = set == catdata::Set::Rus;
    // Whatever the page's index thread has allocated by now is already in this figure, so the
    // growth printed below counts only what is added from here on. The size the index reports for
    // its own tables is printed beside it for that reason.
    const long beforeKb = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // The processor clock counts all threads of the process and no waiting, so it can differ from
    // the elapsed time in either direction.
    const std::clock_t cpu = std::clock();
    page->edWords->setText(rus ? QStringLiteral("о") : QStringLiteral("e"));
    const double first = timer.nsecsElapsed() / 1e6;
    const double firstCpu = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    const long afterKb = statusKb("VmRSS:");
    out() << "  word search, first (index built since the page was shown)  " << QString::number(first, 'f', 1)
          << " ms (" << QString::number(firstCpu, 'f', 1) << " ms of CPU), " << page->cbFirms->entryCount()
          << " firms found  (goal < 1000 ms)" << Qt::endl;
    // There may be no index to ask, in which case the line shows 0.0 MB.
    const catdata::SearchIndex *index = page->wordIndex();
    out() << QStringLiteral("  word index memory                      %1 MB in its tables, resident +%2 MB")
                 .arg(index ? index->memoryUsed() / 1048576.0 : 0.0, 0, 'f', 1)
                 .arg((afterKb - beforeKb) / 1024.0, 0, 'f', 1)
          << Qt::endl;

    // Covers a single word, a name with part of a number (the names of firms 42170 to 42179 begin
    // with "Firm 04217"), a group name, two upper-case words that the description holds in lower
    // case and apart, and letters that occur together nowhere in the data.
    const QStringList queries = rus ? QStringList{QStringLiteral("оборудование"), QStringLiteral("фирма 04217"),
                                                  QStringLiteral("группа товаров 123"),
                                                  QStringLiteral("ПОСТАВКА ВЫСТАВОК"), QStringLiteral("щюя")}
                                    : QStringList{QStringLiteral("equipment"), QStringLiteral("firm 04217"),
                                                  QStringLiteral("product group 123"),
                                                  QStringLiteral("SUPPLY EXHIBITION"), QStringLiteral("xqz")};
    QStringList typed;
    // "firm" becomes "f", "fi", "fir", "firm" and then an empty text. The English queries make 56
    // keystrokes and 5 returns this way.
    for (const QString &query : queries) {
        for (qsizetype n = 1; n <= query.size(); ++n)
            typed << query.left(n);
        typed << QString();
    }
    QList<double> keys, keysCpu, returns;
    for (const QString &text : std::as_const(typed)) {
        // Emptying the field brings back the whole firm list instead of searching, so its times go
        // into a list of their own and do not distort the keystroke figures.
        QElapsedTimer key;
        key.start();
        const std::clock_t keyCpu = std::clock();
        page->edWords->setText(text);
        (text.isEmpty() ? returns : keys) << key.nsecsElapsed() / 1e6;
        if (!text.isEmpty())
            keysCpu << double(std::clock() - keyCpu) * 1000 / CLOCKS_PER_SEC;
    }
    // The figures below are picked by rank, which needs sorted lists: of 56 keystrokes, index 28
    // is the median and index 50 the 90th percentile.
    for (QList<double> *list : {&keys, &keysCpu, &returns})
        std::sort(list->begin(), list->end());
    out() << QStringLiteral(
                 "  word search, later keystrokes (%1)     %2 ms median, 90th %3 ms, slowest %4 ms  (goal < 50 ms)")
                 .arg(keys.size())
                 .arg(keys.at(keys.size() / 2), 0, 'f', 2)
                 .arg(keys.at(keys.size() * 9 / 10), 0, 'f', 2)
                 .arg(keys.last(), 0, 'f', 2)
          << Qt::endl;
    out() << QStringLiteral("    of CPU                               %1 ms median, 90th %2 ms, most %3 ms")
                 .arg(keysCpu.at(keysCpu.size() / 2), 0, 'f', 2)
                 .arg(keysCpu.at(keysCpu.size() * 9 / 10), 0, 'f', 2)
                 .arg(keysCpu.last(), 0, 'f', 2)
          << Qt::endl;
    out() << QStringLiteral("  field emptied: back to the firm list   %1 ms median, slowest %2 ms")
                 .arg(returns.at(returns.size() / 2), 0, 'f', 1)
                 .arg(returns.last(), 0, 'f', 1)
          << Qt::endl;
}

// Expects the page to have been shown and AppDir to be set, and goes through the modes in a fixed
// order: alphabetical, by country, by product group, then alphabetical again for the words.
void benchPage(catalogue::TfmCatalogue *page, catdata::Set set)
{
    const bool rus = set == catdata::Set::Rus;
    out() << (rus ? "\nRussian page" : "\nEnglish page") << Qt::endl;
    const catdata::RecordFiles files = shell::disc().records(set);

    // The result is thrown away; only the time counts, as the divisor for the FormShow ratio
    // printed below.
    const Figure floor = measure(5, [&](int) { files.firmNames(); });
    const Figure show = measure(5, [&](int) { page->FormShow(); });
    out() << "  floor: read and decode the firm list   " << figure(floor) << Qt::endl;
    out() << "  FormShow (alphabetical + first firm)   " << figure(show)
          << QStringLiteral("  = %1 x floor (goal <= 3)").arg(show.median / floor.median, 0, 'f', 2) << Qt::endl;

    // Firms spread over the whole list, picked as a visitor picks them from the drop-down.
    QRandomGenerator random(2002);
    // The places are drawn before the timing starts, and from a fixed seed, so each run and each
    // language picks the same 200 firms.
    QList<int> places;
    for (int i = 0; i < 200; ++i)
        places << int(random.bounded(kFirms));
    // Any place below kFirms is valid here only because FormShow has just left the full
    // alphabetical list in the box.
    const Figure firm = measure(int(places.size()), [&](int i) { emit page->cbFirms->activated(places.at(i)); });
    out() << "  firm step (alphabetical, 200 firms)    " << figure(firm) << "  (goal < 2 ms)" << Qt::endl;

    // Leaves the page choosing by country, which the next two measurements depend on.
    const Figure country = measure(5, [&](int) { page->btCountriesClick(); });
    out() << "  country step                           " << figure(country) << Qt::endl;
    // Steps of 37 over 200 countries jump about the list (0, 37, 74 and so on) without repeating
    // one in 20 runs.
    const Figure criteria = measure(20, [&](int i) { emit page->cbCriteria->activated((i * 37) % kCountries); });
    out() << "  criteria step (20 countries)           " << figure(criteria) << Qt::endl;
    // Works on the firms of the last country chosen, index 19 * 37 % 200 = 103. The remainder
    // keeps the place inside a shorter list, but the list must not be empty.
    const Figure countryFirm =
        measure(100, [&](int i) { emit page->cbFirms->activated(i % page->cbFirms->entryCount()); });
    out() << "  firm step (by country, 100 firms)      " << figure(countryFirm) << "  (goal < 2 ms)" << Qt::endl;
    // Switches the criteria to product groups, untimed, so that the places emitted next refer to
    // groups.
    page->btProductsClick();
    const Figure group = measure(20, [&](int i) { emit page->cbCriteria->activated((i * 53) % kGroups); });
    out() << "  criteria step (20 product groups)      " << figure(group) << Qt::endl;
    // Goes back to the alphabetical list, so the first search starts from the page as a visitor
    // first sees it.
    page->FormShow();
    benchWords(page, set);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FailingDialogs dialogs;
    platform::setDialogs(&dialogs);

    QTemporaryDir temporary;
    const QString disc = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (!QFile::exists(disc + QStringLiteral("/Dat/a_e.dat")))
        makeDisc(disc);
    // Must be set before the pages and shell::disc() are used, since they find the disc through
    // it.
    shell::appState().AppDir = QDir(disc).absolutePath();
    out() << "disc: " << disc << ", " << kFirms << " firms, " << kCountries << " countries, " << kGroups
          << " groups per language; firm list file " << QFileInfo(disc + QStringLiteral("/Dat/a_e.dat")).size() / 1024
          << " KiB" << Qt::endl;
    const long baseKb = statusKb("VmRSS:");

    auto rus = std::make_unique<catalogue::TfmCatalogueRus>();
    auto eng = std::make_unique<catalogue::TfmCatalogueEng>();
    rus->show();
    benchPage(rus.get(), catdata::Set::Rus);
    eng->show();
    benchPage(eng.get(), catdata::Set::Eng);
    // Lets events still queued by the pages run before the memory is read.
    QCoreApplication::processEvents();

    out() << QStringLiteral(
                 "\nmemory: %1 MB resident with both pages open (%2 MB before the pages, peak %3 MB; goal < 150 MB)")
                 .arg(statusKb("VmRSS:") / 1024.0, 0, 'f', 1)
                 .arg(baseKb / 1024.0, 0, 'f', 1)
                 .arg(statusKb("VmHWM:") / 1024.0, 0, 'f', 1)
          << Qt::endl;
    // The index build on its own, as each page runs it on a thread of its own from its first
    // showing: the first word waits for what is left of it.
    for (catdata::Set set : {catdata::Set::Rus, catdata::Set::Eng}) {
        // Each index is dropped at the end of its turn, so the second build does not run with the
        // first still in memory.
        const catdata::RecordFiles files = shell::disc().records(set);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        const catdata::SearchIndex index = catdata::SearchIndex::build(files);
        out() << QStringLiteral("word index build alone (%1): %2 ms (%3 ms of CPU), %4 firms")
                     .arg(set == catdata::Set::Rus ? QStringLiteral("Russian") : QStringLiteral("English"))
                     .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1)
                     .arg(double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC, 0, 'f', 1)
                     .arg(index.firmCount())
              << Qt::endl;
    }
    // The dialogs object lives on main's stack, so the pointer to it is withdrawn before it goes.
    platform::setDialogs(nullptr);
    return 0;
}
