#pragma once
// The pages name Windows fonts; they are mapped once, at start-up, to installed families of
// the same metrics that carry Cyrillic. The forms give their fonts in pixels, as drawn on a
// 96 dpi screen.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

void installFontSubstitutions();

// Every family the substitutions name, once each: the fonts a machine must have for the pages
// to look as designed (a disc that carries its program carries these).
QStringList substituteFamilies();

// A font of the family, pixels high. Without a weight the font leaves the weight to the widget
// or painter it is set on; with one, it fixes it.
QFont pixelFont(const QString &family, int pixels);
QFont pixelFont(const QString &family, int pixels, QFont::Weight weight);

} // namespace platform
