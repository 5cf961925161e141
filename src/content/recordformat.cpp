/*
 * Holds the field rules of the catalogue records: raw bytes are cut and trimmed, decoded with a
 * code page, and number text is then parsed. textFieldBytes and decodeField both rely on
 * textFieldView, and decodeNumber on isNumber, so each rule stands once. decodeNumber throws on
 * bad text, while the invalid... functions only build a Failure for their caller to throw.
 */
#include "content/recordformat.h"

#include "platform/base/failure.h"
#include "platform/base/ownmessages.h"

#include <limits>

namespace catdata {

const char *codecName(Set set)
{
    // The English files are shown in the Central European code page.
    return set == Set::Rus ? "windows-1251" : "windows-1250";
}

QString setSuffix(Set set) { return set == Set::Rus ? QStringLiteral("_r") : QStringLiteral("_e"); }

static bool isBlankOrControl(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative; the cast keeps the range test on
    // 0..255.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

QByteArray textFieldBytes(QByteArrayView field) { return textFieldView(field).toByteArray(); }

// The result points into the caller's bytes, which must outlive it; textFieldBytes makes a copy.
QByteArrayView textFieldView(QByteArrayView field)
{
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field = field.first(nul);
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlankOrControl(field[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(field[end - 1]))
        --end;
    return field.sliced(begin, end - begin);
}

QString decodeField(platform::CodePageDecoder &decoder, QByteArrayView field)
{
    return decoder.decode(textFieldView(field));
}

bool isNumber(const QString &text, int *value)
{
    const qsizetype digitsFrom = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() == digitsFrom)
        return false;
    qint64 magnitude = 0;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        // Checked at each digit, so a long number cannot overflow. 2147483648 passes here because
        // it is valid after a minus sign; the test below refuses it without one.
        if (magnitude > qint64(1) << 31)
            return false;
    }
    const qint64 number = digitsFrom ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max())
        return false;
    if (value)
        *value = int(number);
    return true;
}

int decodeNumber(const QString &text)
{
    int value = 0;
    if (!isNumber(text, &value))
        throw platform::Failure::notInteger(text);
    return value;
}

platform::Failure invalidFirmNumber(const QString &text)
{
    return platform::Failure(platform::ownMessages().notFirmNumber.arg(text));
}

platform::Failure invalidRecordOffset(const QString &text)
{
    return platform::Failure(platform::ownMessages().notRecordOffset.arg(text));
}

platform::Failure invalidDescriptionLength(const QString &text)
{
    return platform::Failure(platform::ownMessages().notDescriptionLength.arg(text));
}

} // namespace catdata
