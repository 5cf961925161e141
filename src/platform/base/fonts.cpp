/*
 * Gives Qt families to fall back on where a Windows font is missing, and makes fonts sized in
 * pixels. One table feeds both the substitutions and the list of families, so the two agree.
 */
#include "platform/base/fonts.h"

#include <QFont>

namespace platform {

namespace {

struct Substitution {
    const char *windowsName;
    QStringList families; // preferred first; all carry Cyrillic
};

// Built on the first call and kept until the program ends, so the reference stays valid.
const QList<Substitution> &substitutions()
{
    static const QList<Substitution> table{
        {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial Narrow", {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")}},
        {"Arial Black", {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}},
        {"Courier New", {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
    };
    return table;
}

} // namespace

void installFontSubstitutions()
{
    for (const Substitution &s : substitutions())
        QFont::insertSubstitutions(QString::fromLatin1(s.windowsName), s.families);
}

QStringList substituteFamilies()
{
    QStringList families;
    for (const Substitution &s : substitutions())
        families << s.families;
    // Rows share families: the twelve names gathered come down to eight, each kept at its first
    // place.
    families.removeDuplicates();
    return families;
}

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    // A size in pixels does not change with the screen's DPI; Qt refuses one of zero or less.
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
