// disctool build TABLE DISC LANG: the record files of one language from a table of firms.
//
// The table is UTF-8 text (a byte order mark is allowed) with one firm a row and the cells of
// a row separated by tabs, as a spreadsheet saves "tab-separated text". Row 1 names the
// columns, in any order: name (required), mail, web, logo, description, countries, groups.
// A cell that starts with a double quote runs to the next lone double quote and may hold
// tabs and line breaks; "" inside it is one quote. Countries and groups are lists separated
// by semicolons. Empty rows and rows whose first cell starts with # are skipped. The firm
// list keeps the order of the rows; the country and group lists the order in which the rows
// first name them. Rows are counted as a spreadsheet counts them, row 1 being the header.
#include "commands.h"
#include "content/manifest.h"

#include "content/recordwriter.h"
#include "platform/base/failure.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace disctool {

namespace {

using Row = QStringList;

// Splits tab-separated text into rows of cells, honouring quoted cells.
QList<Row> splitRows(const QString &text)
{
    QList<Row> rows;
    Row row;
    QString cell;
    bool quoted = false;
    bool cellStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && !cellStarted) {
            quoted = cellStarted = true;
        } else if (c == QLatin1Char('\t')) {
            row << cell;
            cell.clear();
            cellStarted = false;
        } else if (c == QLatin1Char('\n')) {
            if (cell.endsWith(QLatin1Char('\r')))
                cell.chop(1);
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (cellStarted || !row.isEmpty() || quoted) {
        row << cell;
        rows << row;
    }
    return rows;
}

QString normalisedLineBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QStringList splitList(const QString &cell)
{
    QStringList names;
    for (const QString &part : cell.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    return names;
}

platform::Failure refusal(int row, const QString &field, const QString &what)
{
    return platform::Failure(QStringLiteral("row %1, field %2: %3").arg(row).arg(field, what));
}

const QStringList &columnNames()
{
    static const QStringList names = {"name", "mail", "web", "logo", "description", "countries", "groups"};
    return names;
}

// Column name -> place in a row.
QHash<QString, int> readHeader(const Row &header)
{
    QHash<QString, int> columns;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed().toLower();
        if (!columnNames().contains(name))
            throw refusal(
                1, header[i].trimmed(),
                QStringLiteral("unknown column (columns are %1)").arg(columnNames().join(QStringLiteral(", "))));
        if (columns.contains(name))
            throw refusal(1, name, QStringLiteral("named twice"));
        columns.insert(name, i);
    }
    if (!columns.contains(QStringLiteral("name")))
        throw refusal(1, QStringLiteral("name"), QStringLiteral("the table has no name column"));
    return columns;
}

void addNew(QStringList &list, const QStringList &names)
{
    for (const QString &name : names)
        if (!list.contains(name))
            list << name;
}

catdata::CatalogueTable readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Failure::cannotOpen(path);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArray bytes = file.readAll();
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw platform::Failure(QStringLiteral("%1 is not UTF-8 text").arg(path));
    const QList<Row> rows = splitRows(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    if (rows.isEmpty())
        throw refusal(1, QStringLiteral("name"), QStringLiteral("the table is empty"));
    const QHash<QString, int> columns = readHeader(rows.first());
    catdata::CatalogueTable table;
    for (int r = 1; r < rows.size(); ++r) {
        const Row &row = rows[r];
        if (row.join(QString()).trimmed().isEmpty() || row.first().startsWith(QLatin1Char('#')))
            continue;
        if (row.size() > rows.first().size())
            throw refusal(
                r + 1, QStringLiteral("%1 (no column)").arg(rows.first().size() + 1),
                QStringLiteral("%1 cells where the header names %2 columns").arg(row.size()).arg(rows.first().size()));
        auto cell = [&](const char *name) {
            const int i = columns.value(QLatin1String(name), -1);
            return i >= 0 && i < row.size() ? row[i] : QString();
        };
        catdata::FirmRow firm{cell("name"),
                              cell("mail").trimmed(),
                              cell("web").trimmed(),
                              cell("logo").trimmed(),
                              normalisedLineBreaks(cell("description")),
                              splitList(cell("countries")),
                              splitList(cell("groups")),
                              r + 1};
        addNew(table.countries, firm.countries);
        addNew(table.groups, firm.groups);
        table.firms << firm;
    }
    return table;
}

} // namespace

int runBuild(const QStringList &arguments)
{
    const auto set = arguments.size() == 3 ? content::setOfLang(arguments[2]) : std::nullopt;
    if (!set) {
        err() << "usage: disctool build TABLE DISC LANG   (LANG is ru or en)\n";
        return 2;
    }
    try {
        const catdata::CatalogueTable table = readTable(arguments[0]);
        catdata::writeCatalogue(arguments[1], *set, table);
        out() << QStringLiteral("%1: %2 firms, %3 countries, %4 groups written to the %5 record files\n")
                     .arg(arguments[1])
                     .arg(table.firms.size())
                     .arg(table.countries.size())
                     .arg(table.groups.size())
                     .arg(arguments[2]);
    } catch (const platform::Failure &failure) {
        err() << "disctool build: " << arguments[0] << ": " << failure.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace disctool
