/*
 * Paints push buttons by hand, taking each kind's colours, caption size and frame style from one
 * small table. The constructor settles font, cursor, keyboard access and first glyph; later the
 * look depends on kind, glyph and the button's down and enabled states. Painting runs from face to
 * frame to glyph and caption, while clicks and their signals stay with QPushButton.
 */
#include "platform/widgets/pagebuttons.h"

#include "platform/base/fonts.h"
#include "platform/widgets/keyboard.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {

struct KindLook {
    QColor face;
    QColor caption;
    int pixelHeight;
    bool raised;
};

KindLook lookOf(PageButton::Kind kind)
{
    // There is no default, so a compiler can warn about a kind without a row; the empty look below
    // serves only a value outside the enum.
    switch (kind) {
    case PageButton::Kind::Document: return {QColor(29, 96, 146), Qt::white, 13, true};
    case PageButton::Kind::Action: return {QColor(29, 96, 146), Qt::white, 15, false};
    case PageButton::Kind::Back: return {QColor(148, 223, 252), QColor(0, 0, 128), 16, false};
    }
    return {};
}

constexpr int kGlyphSize = 16;

} // namespace

// The glyph is picked from the caption once, here, so a later setText() leaves it as it was. A
// document button gets none, and its caption has the full width.
PageButton::PageButton(Kind kind, const QString &caption, QWidget *parent, int pixelHeight)
    : QPushButton(caption, parent), m_kind(kind)
{
    setFont(pixelFont(QStringLiteral("Arial"), pixelHeight > 0 ? pixelHeight : lookOf(kind).pixelHeight, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    makeKey(this);
    if (kind == Kind::Back)
        m_glyph = Glyph::Back;
    else if (kind == Kind::Action)
        m_glyph = glyphForCaption(caption);
}

void PageButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

QColor PageButton::faceColour() const { return lookOf(m_kind).face; }

QColor PageButton::captionColour() const { return lookOf(m_kind).caption; }

PageButton::Glyph PageButton::glyphForCaption(const QString &caption)
{
    static const struct {
        const char *caption;
        Glyph glyph;
    } table[] = {
        {"Print", Glyph::Print}, {"Печать", Glyph::Print}, {"Save", Glyph::Save},   {"Сохранить", Glyph::Save},
        {"Video", Glyph::Video}, {"Видео", Glyph::Video},  {"e-Mail", Glyph::Mail}, {"WWW", Glyph::Web},
        {"Back", Glyph::Back},   {"Назад", Glyph::Back},
    };
    // The whole caption must match, apart from case and outer blanks: " print " gives Print, while
    // "Print all" falls through to Arrow. The rows are read as UTF-8, which the Cyrillic captions
    // need.
    const QString c = caption.trimmed();
    for (const auto &row : table) {
        if (c.compare(QString::fromUtf8(row.caption), Qt::CaseInsensitive) == 0)
            return row.glyph;
    }
    return Glyph::Arrow;
}

// Light edges at the top left make the frame look raised; swapping the two shades makes the same
// lines look sunken. Both shades derive from the face, so each kind gets a matching frame.
void PageButton::drawFrame(QPainter &painter, bool sunken) const
{
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor light = faceColour().lighter(160);
    const QColor dark = faceColour().darker(200);
    painter.setPen(sunken ? dark : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(sunken ? light : dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void PageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), faceColour());
    const bool pressed = isDown();
    // A raised button sinks while pressed; a recessed one keeps its frame and shifts its face.
    drawFrame(painter, lookOf(m_kind).raised ? pressed : true);
    const int shift = pressed ? 1 : 0;
    // Adding the shift to all four edges moves the area one pixel right and down but keeps its
    // size, so the caption wraps the same while pressed.
    QRect inner = rect().adjusted(3 + shift, 2 + shift, -3 + shift, -2 + shift);
    painter.setFont(font());
    // For a disabled button darker(150) divides the brightness by 1.5: white at 255 becomes grey
    // at 170.
    painter.setPen(isEnabled() ? captionColour() : captionColour().darker(150));
    if (m_glyph == Glyph::None) {
        painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
        return;
    }
    // With the centre row at c, the box covers rows c - 7 to c + 8.
    const QRect glyphBox(inner.left() + 2, inner.center().y() - kGlyphSize / 2 + 1, kGlyphSize, kGlyphSize);
    drawGlyph(painter, glyphBox);
    // Only the left edge moves, so the caption is centred in an area 20 pixels narrower (2 + 16 +
    // 2).
    inner.setLeft(glyphBox.right() + 3);
    painter.setPen(isEnabled() ? captionColour() : captionColour().darker(150));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
}

void PageButton::drawGlyph(QPainter &painter, const QRect &box) const
{
    // Antialiasing, pen and brush change below; save and restore keep them away from the caption
    // drawn next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = captionColour();
    const QColor accent = m_kind == Kind::Back ? QColor(0, 96, 160) : QColor(255, 214, 64);
    painter.setPen(QPen(ink, 1.2));
    // Half a pixel in on each side puts whole-number offsets on pixel centres, which keeps thin
    // antialiased lines crisp. The 16 pixel box leaves 15 units to draw in.
    const QRectF b = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_glyph) {
    case Glyph::None: break;
    case Glyph::Arrow: {
        QPainterPath p;
        p.moveTo(b.left() + 3, b.top() + 2);
        p.lineTo(b.right() - 2, b.center().y());
        p.lineTo(b.left() + 3, b.bottom() - 2);
        p.closeSubpath();
        painter.fillPath(p, accent);
        painter.drawPath(p);
        break;
    }
    case Glyph::Print: {
        painter.setBrush(accent);
        painter.drawRect(QRectF(b.left() + 1, b.top() + 6, b.width() - 2, 6));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(b.left() + 4, b.top() + 1, b.width() - 8, 5));
        painter.drawRect(QRectF(b.left() + 4, b.top() + 10, b.width() - 8, 5));
        break;
    }
    case Glyph::Save: {
        painter.setBrush(accent);
        painter.drawRect(b.adjusted(1, 1, -1, -1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(b.left() + 4, b.top() + 1, b.width() - 8, 5));
        painter.drawRect(QRectF(b.left() + 4, b.top() + 9, b.width() - 8, 5));
        break;
    }
    case Glyph::Video: {
        painter.setBrush(accent);
        painter.drawRect(QRectF(b.left() + 1, b.top() + 3, b.width() - 2, b.height() - 6));
        QPainterPath play;
        play.moveTo(b.left() + 6, b.top() + 5);
        play.lineTo(b.left() + 11, b.center().y());
        play.lineTo(b.left() + 6, b.bottom() - 5);
        play.closeSubpath();
        painter.fillPath(play, faceColour());
        break;
    }
    case Glyph::Mail: {
        const QRectF env(b.left() + 1, b.top() + 3, b.width() - 2, b.height() - 6);
        painter.setBrush(accent);
        painter.drawRect(env);
        painter.drawLine(env.topLeft(), QPointF(env.center().x(), env.center().y() + 1));
        painter.drawLine(env.topRight(), QPointF(env.center().x(), env.center().y() + 1));
        break;
    }
    case Glyph::Web: {
        painter.setBrush(accent);
        painter.drawEllipse(b.adjusted(1, 1, -1, -1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(b.adjusted(5, 1, -5, -1));
        painter.drawLine(QPointF(b.left() + 1, b.center().y()), QPointF(b.right() - 1, b.center().y()));
        break;
    }
    case Glyph::Back: {
        QPainterPath p;
        p.moveTo(b.right() - 2, b.top() + 2);
        p.lineTo(b.left() + 2, b.center().y());
        p.lineTo(b.right() - 2, b.bottom() - 2);
        p.closeSubpath();
        painter.setPen(QPen(ink, 1.2));
        painter.fillPath(p, accent);
        painter.drawPath(p);
        break;
    }
    }
    painter.restore();
}

} // namespace platform
