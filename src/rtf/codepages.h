#pragma once
// Windows code pages as RTF names them (\ansicpgN, \cpgN, \fcharsetN), decoding of the 8-bit
// text written in them, and the decoded characters that are no text.
#include "platform/base/codepage.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace rtf {

// True for characters that are no text of a document: control characters other than the tab,
// and the marks QTextDocument keeps for its own structure (paragraph and frame marks, object
// places).
inline bool isNonText(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x7F || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1;
}

// The code page a font character set stands for; 0 for "the document's default" (charset 1)
// and for sets we do not know.
int codePageForCharset(int charset);
// The ICU/Qt codec name of a Windows code page; empty for code pages we cannot decode.
QByteArray codecNameForCodePage(int codePage);

// Decodes byte runs in one of several code pages, keeping one decoder per code page so that
// a document that switches fonts often does not build a decoder for every run.
class TextDecoder {
public:
    explicit TextDecoder(QByteArray fallbackCodec);
    // codePage 0 means the fallback codec (the view's default character set).
    QString decode(int codePage, QByteArrayView bytes);

private:
    platform::CodePageDecoder &decoderFor(int codePage);
    QByteArray m_fallbackCodec;
    QHash<int, platform::CodePageDecoder *> m_decoders;
    platform::CodePageDecoder m_fallback;
public:
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;
};

} // namespace rtf
