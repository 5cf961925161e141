/*
 * Builds the colour list entry by entry: word() sets parts of the pending colour, and text()
 * stores it at a semicolon.
 */
#include "rtf/colortable.h"

#include <algorithm>

namespace rtf {

void ColorTable::word(W w, int param)
{
    if (w != W::Red && w != W::Green && w != W::Blue)
        return;
    const int value = std::clamp(param, 0, 255);
    (w == W::Red ? m_red : w == W::Green ? m_green : m_blue) = value;
    m_given = true;
}

void ColorTable::text(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (c != ';')
            continue;
        // A table starting with a semicolon therefore has an invalid colour at index 0.
        m_colors.append(m_given ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_given = false;
    }
}

QColor ColorTable::at(int index) const { return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor(); }

} // namespace rtf
