/*
 * Finds the code page for a font's character set and the codec for a code page, and decodes byte
 * runs with them. A character set or page without an entry ends at the fallback decoder, so a run
 * is still decoded. For example, charset 204 gives 1251, which gives "windows-1251".
 */
#include "rtf/codepages.h"

namespace rtf {

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;   // Western
    case 2: return 1252;   // Symbol: the glyphs live in the font, the bytes are read as Western
    case 77: return 10000; // Macintosh Roman
    case 128: return 932;  // Japanese
    case 129: return 949;  // Korean
    case 134: return 936;  // Simplified Chinese
    case 136: return 950;  // Traditional Chinese
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Central European
    case 255: return 437;  // OEM
    default: return 0;
    }
}

QByteArray codecNameForCodePage(int codePage)
{
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 20866: return "KOI8-R";
    case 65001: return "UTF-8";
    default: return {};
    }
}

// m_fallbackCodec is declared before m_fallback, so it already holds the name when m_fallback is
// built from it.
TextDecoder::TextDecoder(QByteArray fallbackCodec)
    : m_fallbackCodec(std::move(fallbackCodec)), m_fallback(m_fallbackCodec.constData())
{
    if (!m_fallback.isValid())
        m_fallback = platform::CodePageDecoder("windows-1252");
}

TextDecoder::~TextDecoder() { qDeleteAll(m_decoders); }

platform::CodePageDecoder &TextDecoder::decoderFor(int codePage)
{
    if (codePage == 0)
        return m_fallback;
    // A stored null means that this page has no usable decoder. Keeping it saves another attempt
    // for each later run, and the iterator tells it from a page not yet tried.
    auto found = m_decoders.constFind(codePage);
    if (found != m_decoders.constEnd())
        return *found ? **found : m_fallback;
    const QByteArray name = codecNameForCodePage(codePage);
    auto *decoder = name.isEmpty() ? nullptr : new platform::CodePageDecoder(name.constData());
    if (decoder && !decoder->isValid()) {
        delete decoder;
        decoder = nullptr;
    }
    m_decoders.insert(codePage, decoder);
    return decoder ? *decoder : m_fallback;
}

QString TextDecoder::decode(int codePage, QByteArrayView bytes)
{
    platform::CodePageDecoder &decoder = decoderFor(codePage);
    // The decoder is shared between runs, so a multi-byte character cut off at the end of one run
    // must not affect the next.
    decoder.resetState();
    QString text = decoder.decode(bytes);
    return text;
}

} // namespace rtf
