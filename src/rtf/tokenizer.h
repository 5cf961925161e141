#pragma once
// Splits RTF bytes into groups, control words, control symbols, \'xx bytes and text runs.
// Every token is bounded by the input: names are cut at 32 letters and numbers at 10 digits
// (clamped to int), so garbage input can neither overflow nor loop.
#include <QByteArrayView>

namespace rtf {

// The value of a hexadecimal digit, or -1.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Token {
    enum Kind { End, GroupOpen, GroupClose, Word, Symbol, HexByte, Text };
    Kind kind = End;
    QByteArrayView name; // Word: the letters; Text: the bytes (no CR/LF)
    int param = 0;
    bool hasParam = false;
    char symbol = 0;        // Symbol: the character after the backslash
    unsigned char byte = 0; // HexByte
};

class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data) : m_data(data) {}
    Token next();
    // The n bytes after \binN (fewer at the end of the input).
    QByteArrayView takeBinary(qsizetype n);
    qsizetype position() const { return m_pos; }

private:
    Token controlWord();
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace rtf
