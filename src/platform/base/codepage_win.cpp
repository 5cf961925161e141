// Code pages through Windows' own conversion tables: a Qt for Windows without ICU converts only
// the Unicode forms and Latin-1 by name, and every Windows has the tables of the code pages that
// discs and documents name. Single-byte pages go through a table of their 256 bytes, built once
// from the system's conversion, so that a byte standing for no character is found and reported
// as Qt's converters report it; multi-byte pages through whole runs.
#include "platform/base/codepage.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>

#include <windows.h>

namespace platform {

namespace {

// The Windows code page of a name as Qt and ICU spell it; 0 for names we do not know.
UINT codePageNumber(QByteArrayView name)
{
    static const struct {
        const char *name;
        UINT number;
    } kNames[] = {{"IBM437", 437},        {"IBM850", 850},        {"IBM866", 866},        {"windows-874", 874},
                  {"Shift_JIS", 932},     {"GBK", 936},           {"windows-949", 949},   {"Big5", 950},
                  {"macintosh", 10000},   {"KOI8-R", 20866},      {"windows-1250", 1250}, {"windows-1251", 1251},
                  {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
                  {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258}};
    for (const auto &entry : kNames) {
        if (name.compare(QByteArrayView(entry.name), Qt::CaseInsensitive) == 0)
            return IsValidCodePage(entry.number) ? entry.number : 0;
    }
    return 0;
}

// The characters of the 256 bytes of a single-byte code page; U+FFFD for a byte that stands
// for none. Empty for multi-byte code pages.
using ByteTable = std::array<char16_t, 256>;

std::optional<ByteTable> byteTable(UINT codePage)
{
    static QMutex mutex;
    static QHash<UINT, std::optional<ByteTable>> tables;
    QMutexLocker lock(&mutex);
    if (auto found = tables.constFind(codePage); found != tables.constEnd())
        return *found;
    CPINFO info{};
    std::optional<ByteTable> table;
    if (GetCPInfo(codePage, &info) && info.MaxCharSize == 1) {
        table.emplace();
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            wchar_t w = 0;
            const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &c, 1, &w, 1);
            (*table)[byte] = n == 1 ? char16_t(w) : char16_t(QChar::ReplacementCharacter);
        }
    }
    tables.insert(codePage, table);
    return table;
}

} // namespace

struct CodePageDecoder::Private {
    QStringDecoder qt; // the names Qt converts itself (UTF-8, Latin-1)
    UINT codePage = 0;
    std::optional<ByteTable> table;
    bool error = false;
};

CodePageDecoder::CodePageDecoder(const char *name) : d(new Private)
{
    d->qt = QStringDecoder(name);
    if (!d->qt.isValid()) {
        d->codePage = codePageNumber(name);
        if (d->codePage)
            d->table = byteTable(d->codePage);
    }
}

CodePageDecoder::~CodePageDecoder() = default;
CodePageDecoder::CodePageDecoder(CodePageDecoder &&) noexcept = default;
CodePageDecoder &CodePageDecoder::operator=(CodePageDecoder &&) noexcept = default;

bool CodePageDecoder::isValid() const { return d->qt.isValid() || d->codePage != 0; }

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    if (d->qt.isValid())
        return d->qt.decode(bytes);
    if (!d->codePage || bytes.isEmpty())
        return {};
    QString text(bytes.size(), Qt::Uninitialized);
    if (d->table) {
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            out[i] = (*d->table)[uchar(bytes[i])];
            d->error |= out[i] == QChar::ReplacementCharacter;
        }
        return text;
    }
    const auto size = int(bytes.size());
    int n = MultiByteToWideChar(d->codePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                reinterpret_cast<wchar_t *>(text.data()), size);
    if (n == 0) {
        d->error = true;
        n = MultiByteToWideChar(d->codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), size);
    }
    text.truncate(n);
    return text;
}

bool CodePageDecoder::hasError() const { return d->qt.isValid() ? d->qt.hasError() : d->error; }

void CodePageDecoder::resetState()
{
    if (d->qt.isValid())
        d->qt = QStringDecoder(d->qt.name());
    d->error = false;
}

struct CodePageEncoder::Private {
    QStringEncoder qt;
    UINT codePage = 0;
    QHash<char16_t, char> bytes; // single-byte pages: the byte of each character
    bool singleByte = false;
    bool error = false;
};

CodePageEncoder::CodePageEncoder(const char *name) : d(new Private)
{
    d->qt = QStringEncoder(name);
    if (d->qt.isValid())
        return;
    d->codePage = codePageNumber(name);
    if (!d->codePage)
        return;
    if (const std::optional<ByteTable> table = byteTable(d->codePage)) {
        d->singleByte = true;
        // Each character once, by its lowest byte, as the system's own conversion picks it.
        for (int byte = 255; byte >= 0; --byte) {
            if ((*table)[byte] != QChar::ReplacementCharacter)
                d->bytes.insert((*table)[byte], char(byte));
        }
    }
}

CodePageEncoder::~CodePageEncoder() = default;
CodePageEncoder::CodePageEncoder(CodePageEncoder &&) noexcept = default;
CodePageEncoder &CodePageEncoder::operator=(CodePageEncoder &&) noexcept = default;

bool CodePageEncoder::isValid() const { return d->qt.isValid() || d->codePage != 0; }

QByteArray CodePageEncoder::encode(QStringView text)
{
    if (d->qt.isValid())
        return d->qt.encode(text);
    if (!d->codePage || text.isEmpty())
        return {};
    if (d->singleByte) {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto found = d->bytes.constFind(text[i].unicode());
            d->error |= found == d->bytes.constEnd();
            out[i] = found == d->bytes.constEnd() ? '?' : *found;
        }
        return out;
    }
    const auto size = int(text.size());
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(d->codePage, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, nullptr);
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(d->codePage, WC_NO_BEST_FIT_CHARS, wide, size, out.data(), n, nullptr, &usedDefault);
    d->error |= usedDefault != FALSE;
    return out;
}

bool CodePageEncoder::hasError() const { return d->qt.isValid() ? d->qt.hasError() : d->error; }

void CodePageEncoder::resetState()
{
    if (d->qt.isValid())
        d->qt = QStringEncoder(d->qt.name());
    d->error = false;
}

} // namespace platform
