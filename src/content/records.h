#pragma once
// Reading the catalogue's fixed-width record files (folder "\Dat\" below AppDir, one set per
// language). Each read opens its file, reads what it needs at computed positions and closes it
// again; nothing is cached. Every failure is a platform::Failure with the platform's message.
// Beyond a number that does not decode, a negative firm number or record offset and a
// description length outside 0..15000 are data errors too (recordformat.h), so no read seeks
// before a file's start or reads more than one record's 538 + 15000 bytes.
#include "content/recordset.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace catdata {

struct FirmRecord {
    QString mailField;   // decoded mail field (address = all after its first 7 characters)
    QString webField;    // decoded web field (address = all after its first 10 characters)
    QString logo;        // logo file name in "\logos\", empty when the firm has none
    QString description; // plain text, CR LF between lines
};

class RecordFiles {
public:
    RecordFiles(QString appDir, Set set);

    QStringList firmNames() const;             // "\Dat\a_r.dat"
    QStringList countryNames() const;          // "\Dat\c_r.dat"
    QStringList productNames() const;          // "\Dat\p_r.dat"
    QStringList countryFirmNames(int k) const; // "\dat\<k>_c_r.dat"
    QStringList productFirmNames(int k) const; // "\dat\<k>_p_r.dat"
    int countryFirmNumber(int k, int j) const; // firm number of entry j of country k
    int productFirmNumber(int k, int j) const;
    qint64 recordOffset(int firm) const;      // "\Dat\exhead_r.dat" entry firm
    FirmRecord recordAt(qint64 offset) const; // "\Dat\ex_r.dat"

    // Whole-file reads for going over every firm at once (the word search): each opens its
    // file once and gives what the reads above give entry by entry, failing where they fail.
    QList<int> countryFirmNumbers(int k) const; // firm numbers of every entry of country k
    QList<int> productFirmNumbers(int k) const;
    QList<qint64> recordOffsets(int count) const; // index entries 0 .. count - 1
    // Reads the record of every offset in turn and hands it to take with its place in offsets.
    void readRecords(const QList<qint64> &offsets, const std::function<void(int, const FirmRecord &)> &take) const;
    // The same reads with the text left in the set's code page, for going over every firm
    // without decoding it: the bytes that firmNames() and readRecords() decode (a name's
    // field without its blanks, a description up to its first NUL). Each view is valid
    // during its call only.
    void readFirmNameBytes(const std::function<void(int, QByteArrayView)> &take) const;
    void readDescriptionBytes(const QList<qint64> &offsets, const std::function<void(int, QByteArrayView)> &take) const;

    Set set() const { return m_set; }

    // The relative path of a file of this set, e.g. relPath("a") == "\Dat\a_r.dat".
    QString relPath(const QString &stem) const;

private:
    QString m_appDir;
    Set m_set;
};

QString mailAddress(const QString &mailField); // the field less its first 7 characters
QString webAddress(const QString &webField);   // the field less its first 10 characters

} // namespace catdata
