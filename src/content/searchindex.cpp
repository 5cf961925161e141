#include "content/searchindex.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace catdata {

namespace {

constexpr QChar kSmallYo(0x0451);   // ё
constexpr QChar kSmallYe(0x0435);   // е
constexpr quint8 kMissing = 0xff;   // a rating: the word is not in the firm's texts
constexpr quint8 kInsideWord = 3;   // added to the field's rank when found inside a word only

// Writes text folded into out, one character for one: ASCII letters by arithmetic, the rest
// through Qt's case tables. Reuses out's buffer, so a text of a record costs no allocation.
void foldInto(QStringView text, QString &out)
{
    out.resize(text.size());
    char16_t *folded = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += u'a' - u'A';
        } else {
            c = char16_t(QChar::toLower(c));
            if (c == kSmallYo.unicode())
                c = kSmallYe.unicode();
        }
        folded[i] = c;
    }
}

// A word of the vocabulary as a hash key. The words are short and hashed millions of times
// while the index is built; FNV-1a is quick for them and spreads them well enough.
struct WordKey {
    QStringView word;
    bool operator==(const WordKey &other) const { return word == other.word; }
};

size_t qHash(const WordKey &key, size_t seed = 0)
{
    size_t hash = 1469598103934665603ull ^ seed;
    for (QChar c : key.word)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

// Calls take with every maximal run of text that holds no white space.
template <typename Take>
void forEachWord(QStringView text, Take take)
{
    qsizetype begin = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            if (begin >= 0)
                take(text.sliced(begin, i - begin));
            begin = -1;
        } else if (begin < 0) {
            begin = i;
        }
    }
    if (begin >= 0)
        take(text.sliced(begin));
}

} // namespace

QString searchFolded(QStringView text)
{
    QString folded;
    foldInto(text, folded);
    return folded;
}

QStringList searchWords(QStringView text)
{
    QStringList words;
    const QString folded = searchFolded(text);
    forEachWord(folded, [&](QStringView word) { words << word.toString(); });
    return words;
}

// Collects the distinct words and, per word, the firms that use it with the best field, then
// packs them into the index's flat tables.
class SearchIndexBuilder {
public:
    using Field = SearchIndex::Field;

    SearchIndexBuilder(SearchIndex &index, int firms) : m_index(index) { m_ids.reserve(2 * qsizetype(firms)); }

    // The word numbers of text's words, in text order.
    QList<int> wordIds(QStringView text)
    {
        QList<int> ids;
        foldInto(text, m_folded);
        forEachWord(m_folded, [&](QStringView word) { ids << idOf(word); });
        return ids;
    }

    // Every word of text as used by firm in field. A firm's words come in one run, best
    // field first, so a word already posted for this firm keeps its better field.
    void add(int firm, Field field, QStringView text)
    {
        foldInto(text, m_folded);
        forEachWord(m_folded, [&](QStringView word) { post(idOf(word), firm, field); });
    }

    void post(int id, int firm, Field field)
    {
        if (m_lastFirm[id] == firm)
            return;
        m_lastFirm[id] = firm;
        m_pairs.push_back(quint64(id) << 32 | (quint32(firm) << 2 | field));
    }

    void finish()
    {
        QString &vocabulary = m_index.m_vocabulary;
        qsizetype length = 0;
        for (QStringView word : std::as_const(m_words))
            length += word.size() + 1;
        vocabulary.reserve(length);
        m_index.m_wordStarts.reserve(m_words.size() + 1);
        for (QStringView word : std::as_const(m_words)) {
            m_index.m_wordStarts << qint32(vocabulary.size());
            vocabulary += word;
            vocabulary += QLatin1Char('\n');
        }
        m_index.m_wordStarts << qint32(vocabulary.size());
        m_ids.clear();
        m_words.clear();
        m_blocks.clear();

        // Postings grouped by word (a counting sort), each group in firm order.
        QList<qint32> &starts = m_index.m_postingStarts;
        starts.fill(0, m_index.m_wordStarts.size());
        for (quint64 pair : m_pairs)
            ++starts[qsizetype(pair >> 32) + 1];
        for (qsizetype w = 1; w < starts.size(); ++w)
            starts[w] += starts[w - 1];
        QList<qint32> next(starts.begin(), starts.end() - 1);
        m_index.m_postings.resize(m_pairs.size());
        for (quint64 pair : m_pairs)
            m_index.m_postings[next[qsizetype(pair >> 32)]++] = quint32(pair);
        m_pairs = {};
    }

private:
    int idOf(QStringView word)
    {
        const auto found = m_ids.constFind(WordKey{word});
        if (found != m_ids.constEnd())
            return *found;
        const int id = int(m_words.size());
        m_words << stored(word);
        m_ids.insert(WordKey{m_words.last()}, id);
        m_lastFirm << -1;
        return id;
    }

    // A copy of word in blocks that are never reallocated, so that the views of the words, the
    // hash keys among them, stay valid while the vocabulary grows.
    QStringView stored(QStringView word)
    {
        constexpr qsizetype kBlock = 1 << 16;
        if (m_blocks.isEmpty() || m_blocks.last().size() + word.size() > m_blocks.last().capacity()) {
            m_blocks.emplace_back();
            m_blocks.last().reserve(qMax(kBlock, word.size()));
        }
        QString &block = m_blocks.last();
        const qsizetype at = block.size();
        block.append(word);
        return QStringView(block).sliced(at);
    }

    SearchIndex &m_index;
    QList<QString> m_blocks;
    QList<QStringView> m_words;
    QHash<WordKey, int> m_ids;
    QString m_folded;               // the text being added, folded
    QList<int> m_lastFirm;          // per word: the firm it was last posted for
    std::vector<quint64> m_pairs;   // word << 32 | posting
};

SearchIndex SearchIndex::build(const RecordFiles &files)
{
    SearchIndex index;
    index.m_names = files.firmNames();
    const int firms = index.firmCount();
    SearchIndexBuilder builder(index, firms);

    // The words of the countries and groups that name each firm. A place entry whose number
    // lies beyond the firm list names no firm that the list shows, so the search skips it.
    QList<QList<int>> placeWords(firms);
    auto addPlaces = [&](const QStringList &places, auto firmNumbers) {
        for (int k = 0; k < places.size(); ++k) {
            const QList<int> ids = builder.wordIds(places[k]);
            for (int firm : firmNumbers(k)) {
                if (firm < firms)
                    placeWords[firm] += ids;
            }
        }
    };
    addPlaces(files.countryNames(), [&](int k) { return files.countryFirmNumbers(k); });
    addPlaces(files.productNames(), [&](int k) { return files.productFirmNumbers(k); });

    files.readRecords(files.recordOffsets(firms), [&](int firm, const FirmRecord &record) {
        builder.add(firm, Name, index.m_names[firm]);
        for (int id : std::as_const(placeWords[firm]))
            builder.post(id, firm, Place);
        builder.add(firm, Description, record.description);
    });
    builder.finish();
    return index;
}

void SearchIndex::rate(QStringView word, std::vector<quint8> &rating) const
{
    const QStringView vocabulary(m_vocabulary);
    auto postTo = [&](qsizetype w, bool atBeginning) {
        for (qint32 p = m_postingStarts[w]; p < m_postingStarts[w + 1]; ++p) {
            const quint32 posting = m_postings[p];
            const auto rank = quint8((atBeginning ? 0 : kInsideWord) + (posting & 3));
            quint8 &best = rating[posting >> 2];
            best = std::min(best, rank);
        }
    };
    // Hits come in vocabulary order; a vocabulary word is posted once, with its best hit.
    qsizetype w = 0;
    for (qsizetype at = vocabulary.indexOf(word); at >= 0;) {
        while (m_wordStarts[w + 1] <= at)
            ++w;
        bool atBeginning = false;
        for (; at >= 0 && at < m_wordStarts[w + 1]; at = vocabulary.indexOf(word, at + 1)) {
            if (at == m_wordStarts[w] || !vocabulary[at - 1].isLetterOrNumber()) {
                atBeginning = true;
                at = vocabulary.indexOf(word, m_wordStarts[w + 1]);
                break;
            }
        }
        postTo(w, atBeginning);
    }
}

QList<int> SearchIndex::find(QStringView query) const
{
    QStringList words = searchWords(query);
    words.removeDuplicates();
    if (words.isEmpty())
        return {};
    const int firms = firmCount();
    std::vector<quint8> worst(firms, 0);
    std::vector<quint32> sum(firms, 0);
    std::vector<quint8> rating(firms);
    for (const QString &word : std::as_const(words)) {
        std::fill(rating.begin(), rating.end(), kMissing);
        rate(word, rating);
        bool any = false;
        for (int f = 0; f < firms; ++f) {
            worst[f] = rating[f] == kMissing ? kMissing : std::max(worst[f], rating[f]);
            sum[f] += rating[f];
            any = any || worst[f] != kMissing;
        }
        if (!any)
            return {};   // a long pasted text stops at its first word that no firm holds
    }
    // Ratings are small numbers, so the firms are put in order by counting: one bucket per
    // (worst, sum), filled in firm order, which leaves equal ranks in firm-list order.
    const qsizetype sums = qsizetype(words.size()) * (kInsideWord + Description) + 1;
    std::vector<qint32> buckets(size_t((kInsideWord + Description + 1) * sums + 1), 0);
    auto bucketOf = [&](int f) { return size_t(worst[f] * sums + sum[f]); };
    for (int f = 0; f < firms; ++f) {
        if (worst[f] != kMissing)
            ++buckets[bucketOf(f) + 1];
    }
    for (size_t b = 1; b < buckets.size(); ++b)
        buckets[b] += buckets[b - 1];
    QList<int> result(buckets.back());
    for (int f = 0; f < firms; ++f) {
        if (worst[f] != kMissing)
            result[buckets[bucketOf(f)]++] = f;
    }
    return result;
}

qsizetype SearchIndex::memoryUsed() const
{
    qsizetype bytes = m_names.capacity() * qsizetype(sizeof(QString));
    for (const QString &name : m_names)
        bytes += name.capacity() * 2 + 16;   // characters and the shared block's header
    bytes += m_vocabulary.capacity() * 2;
    bytes += (m_wordStarts.capacity() + m_postingStarts.capacity()) * qsizetype(sizeof(qint32));
    bytes += m_postings.capacity() * qsizetype(sizeof(quint32));
    return bytes;
}

} // namespace catdata
