#pragma once
// The look shared by every picture of the demo disc: a deep purple ground, gold and sky-blue
// accents and the catalogue's blue buttons, with the fonts the catalogue maps at start-up.
#include "platform/base/fonts.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace demodisc::style {

inline const QColor kPurpleDeep(44, 16, 78);
inline const QColor kPurple(92, 42, 140);
inline const QColor kViolet(150, 96, 200);
inline const QColor kLilac(214, 196, 236);
inline const QColor kGold(246, 196, 72);
inline const QColor kSky(130, 208, 250);
inline const QColor kButtonBlue(29, 96, 146);
inline const QColor kCaptionBlue(0, 64, 128);
inline const QColor kPaper(236, 246, 252);

inline QFont font(const char *family, int pixelSize, bool bold = false, bool italic = false)
{
    QFont f = platform::pixelFont(QString::fromLatin1(family), pixelSize, bold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
inline QFont sans(int px, bool bold = false) { return font("Liberation Sans", px, bold); }
inline QFont serif(int px, bool bold = false, bool italic = false)
{
    return font("Liberation Serif", px, bold, italic);
}
inline QFont narrow(int px, bool bold = false) { return font("Liberation Sans Narrow", px, bold); }

inline void verticalGradient(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Text with a soft drop shadow, aligned in a box.
inline void shadowText(QPainter &p, const QRectF &box, int flags, const QString &text, const QColor &colour,
                       const QColor &shadow = QColor(0, 0, 0, 150), qreal depth = 2)
{
    p.setPen(shadow);
    p.drawText(box.translated(depth, depth), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// Largest pixel size (not above maxPx) at which text fits box when wrapped at words.
inline int fittingSize(const QString &family, bool bold, const QString &text, const QRectF &box, int maxPx)
{
    for (int px = maxPx; px > 8; --px) {
        const QFontMetricsF m(platform::pixelFont(family, px, bold ? QFont::Bold : QFont::Normal));
        const QRectF need = m.boundingRect(box, Qt::TextWordWrap | Qt::AlignCenter, text);
        if (need.width() <= box.width() && need.height() <= box.height())
            return px;
    }
    return 8;
}

} // namespace demodisc::style
