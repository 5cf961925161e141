/*
 * Cuts RTF bytes into tokens, one for each call of next(): group marks, text runs, control words,
 * symbols and hex bytes. All methods share one position that only moves forward, so takeBinary()
 * must be called right after the token that announces the raw bytes, before next() reads them as
 * RTF. When the input is used up, next() returns End however often it is called.
 */
#include "rtf/tokenizer.h"

#include <algorithm>
#include <limits>

namespace rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kMaxNameLength = 32;
// Ten digits fit easily into a long long, so the sum cannot overflow before it is clamped.
constexpr int kMaxDigits = 10;

Token make(Token::Kind kind)
{
    Token token;
    token.kind = kind;
    return token;
}

} // namespace

Token Tokenizer::next()
{
    const qsizetype size = m_data.size();
    while (m_pos < size) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            return make(Token::GroupOpen);
        }
        if (c == '}') {
            ++m_pos;
            return make(Token::GroupClose);
        }
        if (c == '\\')
            return controlWord();
        // Raw line ends and NUL bytes are not text; they only split a run, so text over two lines
        // gives two tokens.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
            continue;
        }
        const qsizetype start = m_pos;
        while (m_pos < size) {
            const char t = m_data[m_pos];
            if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n' || t == '\0')
                break;
            ++m_pos;
        }
        Token token = make(Token::Text);
        token.name = m_data.sliced(start, m_pos - start);
        return token;
    }
    return make(Token::End);
}

Token Tokenizer::controlWord()
{
    const qsizetype size = m_data.size();
    ++m_pos; // the backslash
    if (m_pos >= size)
        return make(Token::End);
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            int high = m_pos < size ? hexDigitValue(m_data[m_pos]) : -1;
            int low = m_pos + 1 < size ? hexDigitValue(m_data[m_pos + 1]) : -1;
            if (high < 0) { // not an escape after all: a symbol the reader ignores
                Token stray = make(Token::Symbol);
                stray.symbol = '\'';
                return stray;
            }
            Token token = make(Token::HexByte);
            // With one valid digit only that digit is used: \'4g gives byte 4, and g is read as
            // text. With two, \'e9 gives 14 * 16 + 9 = 233.
            if (low < 0) {
                ++m_pos;
                token.byte = static_cast<unsigned char>(high);
            } else {
                m_pos += 2;
                token.byte = static_cast<unsigned char>(high * 16 + low);
            }
            return token;
        }
        Token token = make(Token::Symbol);
        // A backslash before a line end is the old way of writing \par.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return token;
    }
    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_data[m_pos]))
        ++m_pos;
    Token token = make(Token::Word);
    // A longer name is cut, but the position is already past all its letters, so the rest doesn't
    // turn into text.
    token.name = m_data.sliced(start, std::min<qsizetype>(m_pos - start, kMaxNameLength));
    bool negative = false;
    // A minus belongs to the word only when a digit follows; otherwise it stays in the input as
    // text.
    if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < size && isDigit(m_data[m_pos])) {
        long long value = 0;
        int digits = 0;
        while (m_pos < size && isDigit(m_data[m_pos])) {
            // Further digits are skipped but not added: 99999999999 is read as 9999999999 and then
            // clamped to 2147483647.
            if (digits < kMaxDigits)
                value = value * 10 + (m_data[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        if (negative)
            value = -value;
        value = std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        token.param = static_cast<int>(value);
        token.hasParam = true;
    }
    if (m_pos < size && m_data[m_pos] == ' ')
        ++m_pos; // the delimiting blank belongs to the control word
    return token;
}

QByteArrayView Tokenizer::takeBinary(qsizetype n)
{
    // A negative count takes nothing, and one past the end takes what is left.
    n = std::clamp<qsizetype>(n, 0, m_data.size() - m_pos);
    QByteArrayView bytes = m_data.sliced(m_pos, n);
    m_pos += n;
    return bytes;
}

} // namespace rtf
