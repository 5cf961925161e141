#pragma once
// The pages name Windows fonts; they are mapped once, at start-up, to installed families of
// the same metrics that carry Cyrillic.
#include <QStringList>

namespace platform {

void installFontSubstitutions();

// Every family the substitutions name, once each: the fonts a machine must have for the pages
// to look as designed (a disc that carries its program carries these).
QStringList substituteFamilies();

} // namespace platform
