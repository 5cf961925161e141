#include "content/searchindex.h"

#include "content/recordformat.h"
#include "platform/base/codepage.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <vector>

namespace catdata {

namespace {

constexpr QChar kSmallYo(0x0451); // ё
constexpr QChar kSmallYe(0x0435); // е
constexpr quint8 kMissing = 0xff; // a rating: the word is not in the firm's texts
constexpr quint8 kInsideWord = 3; // added to the field's rank when found inside a word only
constexpr char kWordEnd = '\n';   // after each word of the vocabulary; white space in every code page

// Writes text folded into out, one character for one: ASCII letters by arithmetic, the rest
// through Qt's case tables. Reuses out's buffer.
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

// Calls take with every maximal run of text that holds no white space.
template <typename Text, typename IsSpace, typename Take> void forEachWord(Text text, IsSpace isSpace, Take take)
{
    qsizetype begin = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSpace(text[i])) {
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

// One code page's bytes as the search sees them, made from the code page's characters so that
// the bytes fold and split exactly as the decoded text would.
struct CodePage {
    std::array<char, 256> fold{};     // the byte of the folded character
    std::array<bool, 256> space{};    // white space: separates words
    std::array<bool, 256> wordChar{}; // letter or digit: a word goes on across it
};

CodePage makeCodePage(Set set)
{
    CodePage page;
    platform::CodePageDecoder decoder(codecName(set));
    platform::CodePageEncoder encoder(codecName(set));
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        page.fold[b] = byte;
        const QString character = QString(decoder.decode(QByteArrayView(&byte, 1)));
        if (character.size() != 1)
            continue;
        page.space[b] = character[0].isSpace();
        page.wordChar[b] = character[0].isLetterOrNumber();
        const QString folded = searchFolded(character);
        const QByteArray foldedByte = QByteArray(encoder.encode(folded));
        if (foldedByte.size() == 1 && QString(decoder.decode(foldedByte)) == folded)
            page.fold[b] = foldedByte[0];
    }
    return page;
}

const CodePage &codePage(Set set)
{
    static const CodePage rus = makeCodePage(Set::Rus);
    static const CodePage eng = makeCodePage(Set::Eng);
    return set == Set::Rus ? rus : eng;
}

void appendVarint(QByteArray &out, quint32 value)
{
    while (value >= 0x80) {
        out += char((value & 0x7f) | 0x80);
        value >>= 7;
    }
    out += char(value);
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
    forEachWord(
        QStringView(folded), [](QChar c) { return c.isSpace(); }, [&](QStringView word) { words << word.toString(); });
    return words;
}

// Collects the distinct words straight into the index's vocabulary and, per word, the firms
// that use it with the best field, then packs the firms into the index's postings.
class SearchIndexBuilder {
public:
    using Field = SearchIndex::Field;

    SearchIndexBuilder(SearchIndex &index, const CodePage &page, int firms) : m_index(index), m_page(page)
    {
        // Room for about four words a firm before the table first grows.
        size_t room = 1024;
        while (room < size_t(firms) * 8)
            room *= 2;
        m_slots.assign(room, -1);
        m_pairs.reserve(size_t(firms) * 24);
    }

    // The word numbers of text's words, in text order.
    std::vector<int> wordIds(QByteArrayView text)
    {
        std::vector<int> ids;
        forEachFoldedWord(text, [&](QByteArrayView word) { ids.push_back(idOf(word)); });
        return ids;
    }

    // Every word of text as used by firm in field. A firm's words come in one run, best
    // field first, so a word already posted for this firm keeps its better field.
    void add(int firm, Field field, QByteArrayView text)
    {
        forEachFoldedWord(text, [&](QByteArrayView word) { post(idOf(word), firm, field); });
    }

    void post(int id, int firm, Field field)
    {
        if (m_lastFirm[size_t(id)] == firm)
            return;
        m_lastFirm[size_t(id)] = firm;
        m_pairs.push_back(quint64(id) << 32 | (quint32(firm) << 2 | field));
    }

    void finish()
    {
        QList<qint32> &wordStarts = m_index.m_wordStarts;
        wordStarts << qint32(m_index.m_vocabulary.size());
        wordStarts.squeeze();
        m_index.m_vocabulary.squeeze();
        const size_t words = m_lastFirm.size();
        m_slots = {};
        m_hashes = {};
        m_lastFirm = {};

        // Postings grouped by word (a counting sort), each group in firm order.
        std::vector<qint32> first(words + 1, 0);
        for (quint64 pair : m_pairs)
            ++first[size_t(pair >> 32) + 1];
        for (size_t w = 1; w <= words; ++w)
            first[w] += first[w - 1];
        std::vector<quint32> grouped(m_pairs.size());
        {
            std::vector<qint32> next(first.begin(), first.end() - 1);
            for (quint64 pair : m_pairs)
                grouped[size_t(next[size_t(pair >> 32)]++)] = quint32(pair);
        }
        m_pairs = {};

        // Each firm as the gap from the word's firm before it, in 7-bit groups.
        QByteArray &postings = m_index.m_postings;
        postings.reserve(qsizetype(grouped.size()) * 2);
        QList<qint32> &starts = m_index.m_postingStarts;
        starts.reserve(qsizetype(words) + 1);
        for (size_t w = 0; w < words; ++w) {
            starts << qint32(postings.size());
            quint32 previous = 0;
            for (qint32 p = first[w]; p < first[w + 1]; ++p) {
                const quint32 firm = grouped[size_t(p)] >> 2;
                appendVarint(postings, ((firm - previous) << 2) | (grouped[size_t(p)] & 3));
                previous = firm;
            }
        }
        starts << qint32(postings.size());
        postings.squeeze();
    }

private:
    // Calls take with each word of text folded, in a buffer reused from word to word.
    template <typename Take> void forEachFoldedWord(QByteArrayView text, Take take)
    {
        forEachWord(
            text, [this](char c) { return m_page.space[uchar(c)]; },
            [&](QByteArrayView word) {
                m_folded.resize(word.size());
                char *out = m_folded.data();
                for (qsizetype i = 0; i < word.size(); ++i)
                    out[i] = m_page.fold[uchar(word[i])];
                take(QByteArrayView(m_folded));
            });
    }

    QByteArrayView wordAt(size_t id) const
    {
        const qint32 start = m_index.m_wordStarts[qsizetype(id)];
        const qint32 end =
            id + 1 < m_lastFirm.size() ? m_index.m_wordStarts[qsizetype(id) + 1] : qint32(m_index.m_vocabulary.size());
        return QByteArrayView(m_index.m_vocabulary).sliced(start, end - start - 1);
    }

    // The number of word, added to the vocabulary when it is new. The words are looked up in
    // an open-addressed table of word numbers, with their hashes kept beside them.
    int idOf(QByteArrayView word)
    {
        const auto hash = quint32(qHashBits(word.data(), size_t(word.size()), 0));
        size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        for (; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
            const auto id = size_t(m_slots[slot]);
            if (m_hashes[id] == hash && wordAt(id) == word)
                return int(id);
        }
        const int id = int(m_lastFirm.size());
        m_index.m_wordStarts << qint32(m_index.m_vocabulary.size());
        m_index.m_vocabulary += word;
        m_index.m_vocabulary += kWordEnd;
        m_hashes.push_back(hash);
        m_lastFirm.push_back(-1);
        m_slots[slot] = id;
        if (m_lastFirm.size() * 2 > m_slots.size())
            grow();
        return id;
    }

    void grow()
    {
        std::vector<int> wider(m_slots.size() * 2, -1);
        const size_t mask = wider.size() - 1;
        for (size_t id = 0; id < m_hashes.size(); ++id) {
            size_t slot = m_hashes[id] & mask;
            while (wider[slot] >= 0)
                slot = (slot + 1) & mask;
            wider[slot] = int(id);
        }
        m_slots = std::move(wider);
    }

    SearchIndex &m_index;
    const CodePage &m_page;
    std::vector<int> m_slots;      // word numbers, -1 where free; a power of two long
    std::vector<quint32> m_hashes; // per word: its hash
    std::vector<int> m_lastFirm;   // per word: the firm it was last posted for
    std::vector<quint64> m_pairs;  // word << 32 | firm << 2 | field
    QByteArray m_folded;           // the word being added, folded
};

SearchIndex SearchIndex::build(const RecordFiles &files)
{
    SearchIndex index;
    index.m_set = files.set();
    const CodePage &page = codePage(index.m_set);
    files.readFirmNameBytes([&](int, QByteArrayView name) {
        index.m_nameStarts << qint32(index.m_names.size());
        index.m_names += name;
    });
    index.m_nameStarts << qint32(index.m_names.size());
    index.m_names.squeeze();
    index.m_nameStarts.squeeze();
    const int firms = index.firmCount();
    SearchIndexBuilder builder(index, page, firms);

    // The words of the countries and groups that name each firm: per place its words, per
    // firm its places. A place entry whose number lies beyond the firm list names no firm
    // that the list shows, so the search skips it.
    platform::CodePageEncoder encoder(codecName(index.m_set));
    std::vector<std::vector<int>> placeIds;
    std::vector<std::pair<int, int>> firmPlaces; // firm, place
    auto addPlaces = [&](const QStringList &places, auto firmNumbers) {
        for (int k = 0; k < places.size(); ++k) {
            placeIds.push_back(builder.wordIds(QByteArray(encoder.encode(places[k]))));
            for (int firm : firmNumbers(k)) {
                if (firm < firms)
                    firmPlaces.emplace_back(firm, int(placeIds.size()) - 1);
            }
        }
    };
    addPlaces(files.countryNames(), [&](int k) { return files.countryFirmNumbers(k); });
    addPlaces(files.productNames(), [&](int k) { return files.productFirmNumbers(k); });
    std::stable_sort(firmPlaces.begin(), firmPlaces.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    auto place = firmPlaces.cbegin();
    files.readDescriptionBytes(files.recordOffsets(firms), [&](int firm, QByteArrayView description) {
        builder.add(firm, Name,
                    QByteArrayView(index.m_names)
                        .sliced(index.m_nameStarts[firm], index.m_nameStarts[firm + 1] - index.m_nameStarts[firm]));
        for (; place != firmPlaces.cend() && place->first == firm; ++place) {
            for (int id : placeIds[size_t(place->second)])
                builder.post(id, firm, Place);
        }
        builder.add(firm, Description, description);
    });
    builder.finish();
    return index;
}

QString SearchIndex::name(int firm) const { return names({firm}).constFirst(); }

QStringList SearchIndex::names(const QList<int> &firms) const
{
    platform::CodePageDecoder decoder(codecName(m_set));
    QStringList list;
    list.reserve(firms.size());
    for (int firm : firms)
        list << QString(decoder.decode(
            QByteArrayView(m_names).sliced(m_nameStarts[firm], m_nameStarts[firm + 1] - m_nameStarts[firm])));
    return list;
}

void SearchIndex::rate(QByteArrayView word, std::vector<quint8> &rating) const
{
    const QByteArrayView vocabulary(m_vocabulary);
    const CodePage &page = codePage(m_set);
    const auto *postings = reinterpret_cast<const uchar *>(m_postings.constData());
    auto postTo = [&](qsizetype w, bool atBeginning) {
        const uchar *p = postings + m_postingStarts[w];
        const uchar *const end = postings + m_postingStarts[w + 1];
        quint32 firm = 0;
        while (p < end) {
            quint32 value = 0;
            for (int shift = 0;; shift += 7) {
                const uchar b = *p++;
                value |= quint32(b & 0x7f) << shift;
                if (!(b & 0x80))
                    break;
            }
            firm += value >> 2;
            const auto rank = quint8((atBeginning ? 0 : kInsideWord) + (value & 3));
            quint8 &best = rating[firm];
            best = std::min(best, rank);
        }
    };
    // Hits come in vocabulary order; a vocabulary word is posted once, with its best hit.
    qsizetype w = 0;
    for (qsizetype at = vocabulary.indexOf(word); at >= 0;) {
        // The word that holds the hit: the last whose start is not after it.
        w = std::upper_bound(m_wordStarts.cbegin() + w, m_wordStarts.cend(), qint32(at)) - m_wordStarts.cbegin() - 1;
        bool atBeginning = false;
        for (; at >= 0 && at < m_wordStarts[w + 1]; at = vocabulary.indexOf(word, at + 1)) {
            if (at == m_wordStarts[w] || !page.wordChar[uchar(vocabulary[at - 1])]) {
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
    // The words in the index's code page; a character it has no byte for is in no firm's text.
    platform::CodePageEncoder encoder(codecName(m_set));
    platform::CodePageDecoder decoder(codecName(m_set));
    QList<QByteArray> bytes;
    for (const QString &word : std::as_const(words)) {
        bytes << QByteArray(encoder.encode(word));
        if (QString(decoder.decode(bytes.last())) != word)
            return {};
    }
    const int firms = firmCount();
    std::vector<quint8> worst(firms, 0);
    std::vector<quint32> sum(firms, 0);
    std::vector<quint8> rating(firms);
    for (const QByteArray &word : std::as_const(bytes)) {
        std::fill(rating.begin(), rating.end(), kMissing);
        rate(word, rating);
        bool any = false;
        for (int f = 0; f < firms; ++f) {
            worst[f] = rating[f] == kMissing ? kMissing : std::max(worst[f], rating[f]);
            sum[f] += rating[f];
            any = any || worst[f] != kMissing;
        }
        if (!any)
            return {}; // a long pasted text stops at its first word that no firm holds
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
    return m_names.capacity() + m_vocabulary.capacity() + m_postings.capacity()
           + (m_nameStarts.capacity() + m_wordStarts.capacity() + m_postingStarts.capacity())
                 * qsizetype(sizeof(qint32));
}

} // namespace catdata
