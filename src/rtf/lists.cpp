/*
 * Translates between the ways a list's numbering is expressed: marker text, kind, item number,
 * format code and Qt list style. The functions share no state. A marker's kind has to be settled
 * before its number can be read, since "c." is 3 as a letter but 100 as a roman numeral.
 */
#include "rtf/lists.h"

#include <algorithm>

namespace rtf {

ListKind guessListKind(const QString &marker)
{
    const QString text = marker.trimmed();
    if (text.isEmpty())
        return ListKind::Bullet;
    const QChar first = text.front();
    if (first.isDigit())
        return ListKind::Decimal;
    static const QString roman = QStringLiteral("ivxlcdm");
    // One letter is not enough to tell roman from alphabetic: "i." counts as a lower letter, "ii."
    // as lower roman. Only the first two characters are looked at.
    if (text.size() > 1 && roman.contains(first.toLower()) && roman.contains(text.at(1).toLower()))
        return first.isUpper() ? ListKind::UpperRoman : ListKind::LowerRoman;
    if (first.isLetter() && first.unicode() < 0x80)
        return first.isUpper() ? ListKind::UpperAlpha : ListKind::LowerAlpha;
    return ListKind::Bullet;
}

int listMarkerNumber(const QString &marker, ListKind kind)
{
    const QString text = marker.trimmed();
    qsizetype end = 0;
    // Stopping at nine characters keeps a decimal within int, 999999999 at most. A marker that
    // opens with punctuation, such as "(1)", leaves nothing to read and gives 0.
    while (end < text.size() && end < 9 && text.at(end).unicode() < 0x80 && text.at(end).isLetterOrNumber())
        ++end;
    const QString digits = text.first(end).toLower();
    if (digits.isEmpty())
        return 0;
    switch (kind) {
    case ListKind::Decimal: {
        bool ok = false;
        const int n = digits.toInt(&ok);
        return ok ? n : 0;
    }
    case ListKind::LowerAlpha:
    case ListKind::UpperAlpha: {
        // a..z, then aa..zz as the list styles count on. Nine letters count past any int: a
        // marker beyond what a list reaches is no number.
        constexpr qint64 kFarthest = 1'000'000;
        qint64 n = 0;
        for (QChar c : digits) {
            if (c < u'a' || c > u'z')
                return 0;
            // Base 26 with digits 1 to 26 and no zero: "ab" is 1 * 26 + 2 = 28.
            n = n * 26 + (c.unicode() - u'a' + 1);
            if (n > kFarthest)
                return 0;
        }
        return int(n);
    }
    case ListKind::LowerRoman:
    case ListKind::UpperRoman: {
        static const QString letters = QStringLiteral("ivxlcdm");
        static const int values[] = {1, 5, 10, 50, 100, 500, 1000};
        int n = 0;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const qsizetype at = letters.indexOf(digits.at(i));
            if (at < 0)
                return 0;
            // The last letter has no successor; -1 is below every index, so its value is added.
            const qsizetype next = i + 1 < digits.size() ? letters.indexOf(digits.at(i + 1)) : -1;
            // A letter before a larger one is subtracted: "xiv" is 10 - 1 + 5 = 14.
            n += next > at ? -values[at] : values[at];
        }
        return std::max(n, 0);
    }
    default: return 0;
    }
}

ListKind listKindForFormat(int nfc)
{
    switch (nfc) {
    case 1: return ListKind::UpperRoman;
    case 2: return ListKind::LowerRoman;
    case 3: return ListKind::UpperAlpha;
    case 4: return ListKind::LowerAlpha;
    case 23: return ListKind::Bullet;
    case 255: return ListKind::None;
    default: return ListKind::Decimal;
    }
}

QString listMarkerText(ListKind kind, int n)
{
    switch (kind) {
    case ListKind::Decimal: return QString::number(n) + QLatin1Char('.');
    case ListKind::LowerAlpha:
    case ListKind::UpperAlpha: {
        QString letters;
        // Takes 1 off before each division because these digits have no zero: 28 gives 27 % 26 =
        // 1, "b", then v = 27 / 26 = 1, "a", so "ab". Numbers below 1 show as the first letter.
        for (int v = std::max(n, 1); v > 0; v = (v - 1) / 26)
            letters.prepend(QChar(char16_t((kind == ListKind::UpperAlpha ? u'A' : u'a') + (v - 1) % 26)));
        return letters + QLatin1Char('.');
    }
    case ListKind::LowerRoman:
    case ListKind::UpperRoman: {
        static const char *const ones[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
        static const char *const tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
        static const char *const hundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
        // The numerals cover 1 to 3999; other numbers fall back to digits.
        if (n <= 0 || n >= 4000)
            return QString::number(n) + QLatin1Char('.');
        // One piece per decimal place: 1994 is "m" + "cm" + "xc" + "iv".
        QString roman = QString(n / 1000, QLatin1Char('m')) + QLatin1String(hundreds[n / 100 % 10])
                        + QLatin1String(tens[n / 10 % 10]) + QLatin1String(ones[n % 10]);
        return (kind == ListKind::UpperRoman ? roman.toUpper() : roman) + QLatin1Char('.');
    }
    default: return QString(QChar(0x2022));
    }
}

QTextListFormat::Style listStyle(ListKind kind)
{
    switch (kind) {
    case ListKind::Decimal: return QTextListFormat::ListDecimal;
    case ListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

} // namespace rtf
