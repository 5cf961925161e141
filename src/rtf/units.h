#pragma once
// Lengths: RTF measures in twips (1/1440 inch), QTextDocument in pixels at 96 dpi.
#include <QtGlobal>
#include <algorithm>

namespace rtf {

constexpr int kMaxTwips = 31680; // 22 inches, Word's own limit for any length

inline double twipsToPixels(int twips) { return std::clamp(twips, -kMaxTwips, kMaxTwips) / 15.0; }

inline int pixelsToTwips(double pixels) { return std::clamp(qRound(pixels * 15.0), -kMaxTwips, kMaxTwips); }

} // namespace rtf
