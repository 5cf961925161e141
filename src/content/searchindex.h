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
//
// The index keeps its texts in the set's one-byte code page, as the record files hold them:
// words are folded, split and compared as bytes, so building it decodes nothing, and every
// character a firm's texts can hold has its byte there. The firms of each word are kept as
// the gaps between their numbers in as few bytes as each gap needs.
#include "content/records.h"

#include <QByteArray>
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

    int firmCount() const { return int(m_nameStarts.size()) - 1; }
    QString name(int firm) const;
    // The names of firms, in their order.
    QStringList names(const QList<int> &firms) const;

    // Bytes held by the index's own tables.
    qsizetype memoryUsed() const;

private:
    // Where a word was found; the order is the ranking order.
    enum Field : quint8 { Name, Place, Description };

    // Lowers rating[firm] to the best rating of word (folded, in the code page) among the
    // firm's words.
    void rate(QByteArrayView word, std::vector<quint8> &rating) const;

    Set m_set = Set::Rus;
    QByteArray m_names;            // every firm's name in the code page, one after the other
    QList<qint32> m_nameStarts;    // start of firm f's name in m_names; one more at the end
    QByteArray m_vocabulary;       // every distinct folded word, each followed by '\n'
    QList<qint32> m_wordStarts;    // start of word w in m_vocabulary; one more at the end
    QList<qint32> m_postingStarts; // postings of word w: bytes [m_postingStarts[w], m_postingStarts[w + 1])
    QByteArray m_postings;         // per word and firm, in firm order: (gap << 2 | Field) in 7-bit groups

    friend class SearchIndexBuilder;
};

} // namespace catdata
