#include "rtf/lists.h"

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
    if (text.size() > 1 && roman.contains(first.toLower()) && roman.contains(text.at(1).toLower()))
        return first.isUpper() ? ListKind::UpperRoman : ListKind::LowerRoman;
    if (first.isLetter() && first.unicode() < 0x80)
        return first.isUpper() ? ListKind::UpperAlpha : ListKind::LowerAlpha;
    return ListKind::Bullet;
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
