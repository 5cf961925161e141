/*
 * Turns the text bytes of metafile records into Unicode in two separate steps. decodeAnsi decodes
 * with the code page that codePage names for the character set, but lets symbol bytes through with
 * their values unchanged. symbolText then replaces such values through symbolChar and the kSymbol
 * table. Neither step calls the other: the caller joins them, and isSymbolFace tells from the
 * font's name whether the mapping applies.
 */
#include "content/metafiletext.h"

#include "platform/base/codepage.h"

namespace content::gdi {

namespace {

const char *codePage(int charset)
{
    switch (charset) {
    case 77: return "macintosh";
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 238: return "windows-1250";
    case 255: return "IBM437";
    default: return "windows-1252"; // ANSI_CHARSET, DEFAULT_CHARSET and the rest
    }
}

// The Symbol font's codes 0x20..0xFF in Unicode (0: the code shows nothing).
const char16_t kSymbol[224] = {
    u' ',  u'!', u'∀', u'#',  u'∃', u'%', u'&', u'∋', u'(', u')', u'∗', u'+', u',', u'−', u'.', u'/', u'0', u'1', u'2',
    u'3',  u'4', u'5', u'6',  u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?', u'≅', u'Α', u'Β', u'Χ', u'Δ', u'Ε',
    u'Φ',  u'Γ', u'Η', u'Ι',  u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ',
    u'Ψ',  u'Ζ', u'[', u'∴',  u']', u'⊥', u'_', u'‾', u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ',
    u'λ',  u'μ', u'ν', u'ο',  u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ', u'{', u'|', u'}', u'∼',
    0,     0,    0,    0,     0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,     0,    0,    0,     0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    u'€', u'ϒ', u'′', u'≤', u'⁄',
    u'∞',  u'ƒ', u'♣', u'♦',  u'♥', u'♠', u'↔', u'←', u'↑', u'→', u'↓', u'°', u'±', u'″', u'≥', u'×', u'∝', u'∂', u'•',
    u'÷',  u'≠', u'≡', u'≈',  u'…', u'⏐', u'⎯', u'↵', u'ℵ', u'ℑ', u'ℜ', u'℘', u'⊗', u'⊕', u'∅', u'∩', u'∪', u'⊃', u'⊇',
    u'⊄',  u'⊂', u'⊆', u'∈',  u'∉', u'∠', u'∇', u'®', u'©', u'™', u'∏', u'√', u'⋅', u'¬', u'∧', u'∨', u'⇔', u'⇐', u'⇑',
    u'⇒',  u'⇓', u'◊', u'〈', u'®', u'©', u'™', u'∑', u'⎛', u'⎜', u'⎝', u'⎡', u'⎢', u'⎣', u'⎧', u'⎨', u'⎩', u'⎪', 0,
    u'〉', u'∫', u'⌠', u'⎮',  u'⌡', u'⎞', u'⎟', u'⎠', u'⎤', u'⎥', u'⎦', u'⎫', u'⎬', u'⎭', 0,
};

QChar symbolChar(char16_t code)
{
    // Both forms of a code share one table entry: 0xF061 becomes 0x61, index 0x41, which gives α.
    if (code >= 0xF020 && code <= 0xF0FF)
        code -= 0xF000;
    // Keeps the index inside the 224 entries; a character outside the range, such as a tab or a
    // letter that is already Greek, stays as it is.
    if (code < 0x20 || code > 0xFF)
        return QChar(code);
    const char16_t mapped = kSymbol[code - 0x20];
    return mapped ? QChar(mapped) : QChar(u' ');
}

} // namespace

QString decodeAnsi(QByteArrayView bytes, int charset)
{
    // Latin-1 gives each byte the code point of the same value, which symbolChar can look up; a
    // code page would move some bytes above 0x7F elsewhere.
    if (charset == kSymbolCharset)
        return QString::fromLatin1(bytes.data(), bytes.size());
    platform::CodePageDecoder decoder(codePage(charset));
    if (!decoder.isValid())
        decoder = platform::CodePageDecoder("windows-1252");
    return decoder.decode(bytes);
}

bool isSymbolFace(const QString &face) { return face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0; }

QString symbolText(const QString &text)
{
    // Replaces one character by one, blanks included, so the length and the positions in the text
    // stay the same.
    QString out = text;
    for (QChar &c : out)
        c = symbolChar(c.unicode());
    return out;
}

} // namespace content::gdi
