#pragma once
// The pages name Windows fonts; they are mapped once, at start-up, to installed families of
// the same metrics that carry Cyrillic.

namespace platform {

void installFontSubstitutions();

} // namespace platform
