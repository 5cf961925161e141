#pragma once
// The font table of an RTF document (\fonttbl): each font's name and the code page its
// character set stands for, which the text in that font is written in.
#include "rtf/controlwords.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace rtf {

class TextDecoder;

struct Font {
    QByteArray nameBytes; // bytes of the name not decoded yet
    bool nameDone = false;
    QString name;
    int codePage = 0;
};

class FontTable {
public:
    // A word inside the table: \f starts an entry, \fcharset and \cpg give its code page.
    void word(W w, int param);
    // Text inside the table: the entry's name, up to its semicolon.
    void text(QByteArrayView bytes);
    void nameByte(char byte);
    // A \uN in a name; the bytes before it are decoded first, in the font's code page
    // (docCodePage when it names none).
    void nameChar(QChar c, TextDecoder &decoder, int docCodePage);
    // The table has ended: the names are decoded and cleaned of what is no text.
    void finish(TextDecoder &decoder, int docCodePage);

    // The code page of the font's text, 0 when the font names none.
    int codePage(int font) const;
    // The font's name, empty when the table names none.
    const QString &family(int font) const;

private:
    Font *entry();
    static void decodeName(Font &font, TextDecoder &decoder, int docCodePage);

    QHash<int, Font> m_fonts;
    int m_entry = -1;
};

} // namespace rtf
