// Feeds arbitrary record files to the catalogue's reader and runs every read the catalogue
// page makes on them: none may crash, read out of bounds, allocate without bound or hang, and
// what they return must keep the decoding rules. Damaged data may only raise a Failure.
//
// Input: the files a_r.dat, exhead_r.dat, ex_r.dat, c_r.dat, 0_c_r.dat and 0_p_r.dat, in this
// order, separated by the four bytes "FILE"; missing pieces are missing files. A first byte
// 'E' reads them as the English set (the same files with "_e").
#include "content/records.h"
#include "platform/base/failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char *const kStems[] = {"a", "exhead", "ex", "c", "0_c", "0_p"};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Decoded text fields never begin or end with a blank or control character.
void requireTrimmed(const QString &text)
{
    if (text.isEmpty())
        return;
    require(!(text.front().unicode() >= 1 && text.front().unicode() <= 0x20));
    require(!(text.back().unicode() >= 1 && text.back().unicode() <= 0x20));
    require(!text.contains(QChar(0)));
}

void requireTrimmed(const QStringList &list)
{
    for (const QString &text : list)
        requireTrimmed(text);
}

template <typename F> void tolerate(F &&read)
{
    try {
        read();
    } catch (const platform::Failure &) {
        // a data error or a missing file: what damaged files must give
    }
}

void writeFiles(const QString &dat, const QByteArray &input, const QString &suffix)
{
    qsizetype from = 0;
    for (const char *stem : kStems) {
        const QString path = dat + QLatin1Char('/') + QLatin1String(stem) + suffix;
        QFile::remove(path);
        if (from > input.size())
            continue;
        qsizetype to = input.indexOf("FILE", from);
        if (to < 0)
            to = input.size();
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(input.constData() + from, to - from);
        from = to + 4;
    }
}

void readEverything(const catdata::RecordFiles &files, const QByteArray &input)
{
    QStringList firms;
    tolerate([&] {
        firms = files.firmNames();
        requireTrimmed(firms);
    });
    tolerate([&] { requireTrimmed(files.countryNames()); });
    qsizetype entries = 0;
    tolerate([&] {
        const QStringList names = files.countryFirmNames(0);
        requireTrimmed(names);
        entries = names.size();
    });
    tolerate([&] { requireTrimmed(files.productFirmNames(0)); });
    QList<int> numbers = {-1, 0, int(firms.size()), 0x7fffffff};
    for (int j = -1; j <= int(qMin<qsizetype>(entries, 16)); ++j)
        tolerate([&] {
            numbers << files.countryFirmNumber(0, j);
            require(numbers.last() >= 0);
        });
    for (int j = 0; j <= 2; ++j)
        tolerate([&] { numbers << files.productFirmNumber(0, j); });
    for (int i = 0; i < qMin<qsizetype>(firms.size(), 16); ++i)
        numbers << i;
    QList<qint64> offsets = {-1, 0, 538, qint64(input.size()), 0x7fffffff};
    for (const int firm : numbers)
        tolerate([&] {
            offsets << files.recordOffset(firm);
            require(offsets.last() >= 0);
        });
    for (const qint64 offset : offsets) {
        tolerate([&] {
            const catdata::FirmRecord record = files.recordAt(offset);
            requireTrimmed(record.mailField);
            requireTrimmed(record.webField);
            requireTrimmed(record.logo);
            require(record.description.size() <= 15000);
            require(!record.description.contains(QChar(0)));
            require(catdata::mailAddress(record.mailField).size() == qMax<qsizetype>(0, record.mailField.size() - 7));
            require(catdata::webAddress(record.webField).size() == qMax<qsizetype>(0, record.webField.size() - 10));
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir disc;
    static const bool made = QDir(disc.path()).mkpath(QStringLiteral("Dat"));
    require(made);
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool english = input.startsWith('E');
    if (english)
        input.remove(0, 1);
    const catdata::Set set = english ? catdata::Set::Eng : catdata::Set::Rus;
    writeFiles(disc.path() + QStringLiteral("/Dat"), input,
               english ? QStringLiteral("_e.dat") : QStringLiteral("_r.dat"));
    readEverything(catdata::RecordFiles(disc.path(), set), input);
    return 0;
}
