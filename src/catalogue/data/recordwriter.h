#pragma once
// Writing a language's catalogue record files (the disc tool's "build" and the demo disc).
#include "catalogue/data/records.h"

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
};

struct CatalogueTable {
    QList<FirmRow> firms;   // in firm-list order
    QStringList countries;  // in country-list order
    QStringList groups;     // in product-list order
};

// Writes a_x, exhead_x, ex_x, c_x, p_x and every <k>_c_x / <k>_p_x file of the set into
// discDir/Dat (created when missing). Throws platform::Failure naming the row and the field
// for a text the code page cannot hold, a field longer than its width or a description over
// 15000 bytes; on failure nothing is left half-written.
void writeCatalogue(const QString &discDir, Set set, const CatalogueTable &table);

} // namespace catdata
