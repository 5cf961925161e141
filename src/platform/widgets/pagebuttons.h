#pragma once
// The three button kinds of the section pages, drawn by us to their colours, fonts and frames:
//   document button: raised frame, caption wrapped over as many lines as it needs;
//   action button:   recessed frame, a small glyph beside the caption;
//   Back button:     recessed frame, light background, navy caption, a glyph beside it.
// All of them show the hand cursor.
#include <QPushButton>

namespace platform {

class PageButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Document, Action, Back };
    enum class Glyph { None, Arrow, Print, Save, Video, Mail, Web, Back };

    // pixelHeight 0: the kind's own caption size (13 document, 15 action, 16 Back).
    PageButton(Kind kind, const QString &caption, QWidget *parent = nullptr, int pixelHeight = 0);

    Kind kind() const { return m_kind; }
    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);

    QColor faceColour() const;
    QColor captionColour() const;
    // The glyph that goes with an action's caption in either language (Arrow when none).
    static Glyph glyphForCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFrame(QPainter &painter, bool sunken) const;
    void drawGlyph(QPainter &painter, const QRect &box) const;

    Kind m_kind;
    Glyph m_glyph = Glyph::None;
};

} // namespace platform
