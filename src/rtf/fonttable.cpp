/*
 * Collects the fonts of a font table and then answers for a font number's code page and name.
 * word() picks the entry that text(), nameByte() and nameChar() add to. Name bytes wait undecoded
 * because the code page may still be set after the entry starts; finish() decodes what is left, so
 * names are complete only after it.
 */
#include "rtf/fonttable.h"

#include "rtf/codepages.h"

namespace rtf {

void FontTable::word(W w, int param)
{
    if (w == W::F) {
        m_entry = param;
        // A number declared again starts afresh and drops the earlier entry.
        m_fonts[m_entry] = Font{};
    } else if (w == W::Fcharset && m_entry >= 0) {
        m_fonts[m_entry].codePage = codePageForCharset(param);
    } else if (w == W::Cpg && m_entry >= 0 && !codecNameForCodePage(param).isEmpty()) {
        // A code page without a codec is passed over, so the one from \fcharset stays.
        m_fonts[m_entry].codePage = param;
    }
}

// The entry whose name is being read, or null when there is none or its name has ended.
Font *FontTable::entry()
{
    if (m_entry < 0)
        return nullptr;
    // The pointer leads into the hash, so it must not be kept past the insertion of another entry.
    Font &font = m_fonts[m_entry];
    return font.nameDone ? nullptr : &font;
}

void FontTable::text(QByteArrayView bytes)
{
    Font *font = entry();
    if (!font)
        return;
    const qsizetype semicolon = bytes.indexOf(';');
    font->nameBytes.append(semicolon < 0 ? bytes : bytes.first(semicolon));
    font->nameDone = semicolon >= 0;
}

void FontTable::nameByte(char byte)
{
    if (Font *font = entry())
        font->nameBytes.append(byte);
}

void FontTable::nameChar(QChar c, TextDecoder &decoder, int docCodePage)
{
    if (Font *font = entry()) {
        // The waiting bytes go first, or c would land ahead of them.
        decodeName(*font, decoder, docCodePage);
        font->name += c;
    }
}

void FontTable::finish(TextDecoder &decoder, int docCodePage)
{
    for (Font &font : m_fonts) {
        decodeName(font, decoder, docCodePage);
        font.name.removeIf(isNonText);
        font.name = font.name.simplified();
    }
}

// A font name's bytes so far, in the font's own code page (the document's when it names none).
void FontTable::decodeName(Font &font, TextDecoder &decoder, int docCodePage)
{
    font.name += decoder.decode(font.codePage ? font.codePage : docCodePage, font.nameBytes);
    font.nameBytes.clear();
}

int FontTable::codePage(int font) const
{
    if (font < 0)
        return 0;
    const auto found = m_fonts.constFind(font);
    return found != m_fonts.constEnd() ? found->codePage : 0;
}

const QString &FontTable::family(int font) const
{
    static const QString none;
    if (font < 0)
        return none;
    const auto found = m_fonts.constFind(font);
    return found != m_fonts.constEnd() ? found->name : none;
}

} // namespace rtf
