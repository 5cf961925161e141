#pragma once
// The colour table of an RTF document (\colortbl): entries of \red, \green and \blue, each
// ended by a semicolon; an entry that gives none is the automatic colour.
#include "rtf/controlwords.h"

#include <QByteArrayView>
#include <QColor>
#include <QList>

namespace rtf {

class ColorTable {
public:
    // A word inside the table.
    void word(W w, int param);
    // Text inside the table: each semicolon ends an entry.
    void text(QByteArrayView bytes);
    // The entry's colour, invalid for the automatic colour and for entries the table lacks.
    QColor at(int index) const;

private:
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_given = false;
};

} // namespace rtf
