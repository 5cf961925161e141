// The catalogue page's reads on a catalogue of 80 firms, 15 countries and 20 groups with
// descriptions of up to 15000 bytes: each step the page makes on a choice (firm list, one
// firm's record, a country's firms and one of them), median of many runs, in microseconds.
#include "content/records.h"
#include "content/recordwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds a synthetic catalogue in memory, writes it once to a temporary directory, then times
// reads of it through a single RecordFiles object. main hands each read as a lambda to medianUs,
// so building and writing stay outside the figures.
catdata::CatalogueTable catalogue()
{
    catdata::CatalogueTable table;
    for (int k = 0; k < 15; ++k)
        table.countries << QStringLiteral("Страна %1").arg(k);
    for (int k = 0; k < 20; ++k)
        table.groups << QStringLiteral("Группа товаров %1").arg(k);
    for (int i = 0; i < 80; ++i) {
        const QString line = QStringLiteral("Оборудование связи и услуги фирмы номер %1.\n").arg(i);
        // Zero padding makes text order match number order. Firm 79 gets the long description: its
        // line has 44 characters, so 15000 / 45 gives 333 repeats, 14652 characters; the others
        // get 1 to 20 lines. Both group picks coincide when i is a multiple of 10.
        table.firms << catdata::FirmRow{QStringLiteral("Фирма %1").arg(i, 3, 10, QLatin1Char('0')),
                                        QStringLiteral("info@firm%1.example").arg(i),
                                        QStringLiteral("www.firm%1.example").arg(i),
                                        QStringLiteral("firm%1.bmp").arg(i),
                                        line.repeated(i == 79 ? 15000 / (line.size() + 1) : 1 + i % 20),
                                        {table.countries[i % 15]},
                                        {table.groups[i % 20], table.groups[(i * 7) % 20]}};
    }
    return table;
}

// Times each call separately and sorts the results, so a few slow runs barely move the figure.
// runs must be at least 1; for an even count the upper middle value is returned, times[250] of
// 500.
double medianUs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir disc;
    catdata::writeCatalogue(disc.path(), catdata::Set::Rus, catalogue());
    const catdata::RecordFiles files(disc.path(), catdata::Set::Rus);
    const int runs = 500;
    std::printf("firm list (80 names):            %8.1f us\n", medianUs(runs, [&] { files.firmNames(); }));
    std::printf("country list (15 names):         %8.1f us\n", medianUs(runs, [&] { files.countryNames(); }));
    // The offset lookup sits inside the lambda, so it is timed with the record read. Firm 40 has a
    // one-line description, 1 + 40 % 20.
    std::printf("firm step (index + record):      %8.1f us\n",
                medianUs(runs, [&] { files.recordAt(files.recordOffset(40)); }));
    std::printf("firm step, ~15000-byte record:   %8.1f us\n",
                medianUs(runs, [&] { files.recordAt(files.recordOffset(79)); }));
    // Country 4 holds the six firms with i % 15 == 4: 4, 19, 34, 49, 64 and 79.
    std::printf("country step (its firms):        %8.1f us\n", medianUs(runs, [&] { files.countryFirmNames(4); }));
    std::printf("firm of a country (3 reads):     %8.1f us\n",
                medianUs(runs, [&] { files.recordAt(files.recordOffset(files.countryFirmNumber(4, 2))); }));
    return 0;
}
