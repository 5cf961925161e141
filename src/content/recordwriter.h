#pragma once
// Writing a language's catalogue record files (the disc tool's "build" and the demo disc).
#include "content/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace catdata {

struct FirmRow {
    QString name;
    QString mail;          // address only; the writer puts its fixed 7-character prefix before it
    QString web;           // address only; the writer puts its fixed 10-character prefix before it
    QString logo;          // file name in "\logos\", may be empty
    QString description;   // lines separated by "\n"; written with CR LF
    QStringList countries; // names from CatalogueTable::countries
    QStringList groups;    // names from CatalogueTable::groups
    int row = 0;           // the row of the source table, for messages; 0: place in firms + 1
};

struct CatalogueTable {
    QList<FirmRow> firms;  // in firm-list order
    QStringList countries; // in country-list order
    QStringList groups;    // in product-list order
};

// Writes a_x, exhead_x, ex_x, c_x, p_x and every <k>_c_x / <k>_p_x file of the set into
// discDir/Dat (created when missing). Throws platform::Failure naming the row and the field
// for a text the code page cannot hold, a field longer than its width or a description over
// 15000 bytes; on failure nothing is left half-written.
// The mail field is "e-mail:" + address and the web field "Internet: " + address (empty
// fields when the firm has none); the second number of an index entry holds the record's
// length. Single-line fields lose blanks and control bytes at both ends, as the reader would;
// every file is written beside the folder and renamed into place, and place files of a
// longer earlier list are removed.
inline constexpr char kMailPrefix[] = "e-mail:";
inline constexpr char kWebPrefix[] = "Internet: ";

void writeCatalogue(const QString &discDir, Set set, const CatalogueTable &table);

} // namespace catdata
