#include "platform/base/fonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

void installFontSubstitutions()
{
    struct Substitution {
        const char *windowsName;
        QStringList families;  // preferred first; all carry Cyrillic
    };
    const Substitution table[] = {
        {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial Narrow", {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")}},
        {"Arial Black", {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}},
        {"Courier New", {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
    };
    for (const Substitution &s : table)
        QFont::insertSubstitutions(QString::fromLatin1(s.windowsName), s.families);
}

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont pixelFont(const QString &family, int pixels, QFont::Weight weight)
{
    QFont font = pixelFont(family, pixels);
    font.setWeight(weight);
    return font;
}

} // namespace platform
