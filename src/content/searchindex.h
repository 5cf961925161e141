#pragma once
// Finding firms by any words of their name, description, countries and product groups.
//
// The index is built once from one language's record files and then lives in memory only; the
// disc is read, never written. It holds every distinct word of those texts (split at white
// space, letter case ignored, "ё" read as "е") with the firms that use it, so a query scans
// the distinct words rather than every firm's text.
//
// A firm is found when every word of the query is contained in its name, description,
// countries or groups. Each query word is rated where it is found best: at a word's beginning
// before inside a word, and within that in the name, then a country or group, then the
// description. Firms are ranked by their worst-rated word, then by the sum of the ratings, then
// in firm-list order.
#include "content/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace catdata {

// Text as the search compares it: letters in lower case, "ё" as "е".
QString searchFolded(QStringView text);

// The words of text, folded; white space of any kind separates them.
QStringList searchWords(QStringView text);

class SearchIndex {
public:
    // Reads the firm list, the firm index, every record and the country and group lists with
    // their firm files. Throws platform::Failure where any of these reads fails.
    static SearchIndex build(const RecordFiles &files);

    // The firm numbers (places in the firm list) of every firm that contains all words of
    // query, best first. A query without words finds nothing.
    QList<int> find(QStringView query) const;

    int firmCount() const { return int(m_names.size()); }
    const QString &name(int firm) const { return m_names.at(firm); }

    // Bytes held by the index's own tables.
    qsizetype memoryUsed() const;

private:
    // Where a word was found; the order is the ranking order.
    enum Field : quint8 { Name, Place, Description };

    // Lowers rating[firm] to the best rating of word among the firm's words.
    void rate(QStringView word, std::vector<quint8> &rating) const;

    QStringList m_names;
    QString m_vocabulary;          // every distinct folded word, each followed by '\n'
    QList<qint32> m_wordStarts;    // start of word w in m_vocabulary; one more at the end
    QList<qint32> m_postingStarts; // postings of word w: [m_postingStarts[w], m_postingStarts[w + 1])
    QList<quint32> m_postings;     // firm << 2 | Field, the best field per firm and word

    friend class SearchIndexBuilder;
};

} // namespace catdata
