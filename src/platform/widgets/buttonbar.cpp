/*
 * Keeps a list of header and keys pairs plus one active index, and derives every position and
 * visibility from them in a single layout pass. Adding a page, activating another, resizing and
 * changing the header height all end in that pass. Colours and font take a second route: the bar
 * holds the settings and copies them into every header, including one just added. A click on a
 * header comes back as the index its page got when it was added, so pages must keep their places
 * in the list.
 */
#include "platform/widgets/buttonbar.h"

#include "platform/base/fonts.h"
#include "platform/widgets/keyboard.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVariantAnimation>

namespace platform {

namespace {

// A page header: a flat band with its caption centred. Under the mouse its colour fades
// towards white and fades back when the mouse leaves.
class BarHeader : public QAbstractButton {
public:
    explicit BarHeader(const QString &text, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // Gives the header Tab focus without click focus, and lets the keyboard code press it
        // through click(), so keys and mouse end in the same clicked signal.
        makeKey(this);
        m_fade.setDuration(250);
        m_fade.setStartValue(0.0);
        m_fade.setEndValue(1.0);
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    QColor color;
    QColor textColor;

    double fadeLevel() const { return m_fade.currentValue().toDouble(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // At full fade each channel covers 45% of its distance to white: 0.2 becomes 0.2 + 0.8 *
        // 0.45 = 0.56, while 1 stays 1.
        const double f = 0.45 * fadeLevel();
        const QColor band =
            QColor::fromRgbF(color.redF() + (1 - color.redF()) * f, color.greenF() + (1 - color.greenF()) * f,
                             color.blueF() + (1 - color.blueF()) * f);
        painter.fillRect(rect(), band);
        painter.setPen(textColor);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    void enterEvent(QEnterEvent *event) override
    {
        fadeTo(QAbstractAnimation::Forward);
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent *event) override
    {
        fadeTo(QAbstractAnimation::Backward);
        QAbstractButton::leaveEvent(event);
    }

private:
    void fadeTo(QAbstractAnimation::Direction direction)
    {
        // A running fade turns round where it is; a stopped one starts only if it is not
        // already where it is going.
        const bool running = m_fade.state() == QAbstractAnimation::Running;
        m_fade.setDirection(direction);
        const double target = direction == QAbstractAnimation::Forward ? 1.0 : 0.0;
        // The exact comparison works because the fade ends precisely on 0.0 or 1.0.
        if (!running && fadeLevel() != target)
            m_fade.start();
    }

    QVariantAnimation m_fade;
};

} // namespace

ButtonBar::ButtonBar(QWidget *parent) : QWidget(parent)
{
    // Without this the Window colour that setBarColor puts in the palette would not be painted.
    setAutoFillBackground(true);
    setBarColor(Qt::blue);
    m_headerFont = pixelFont(QStringLiteral("MS Sans Serif"), 11, QFont::Bold);
}

QWidget *ButtonBar::addPage(const QString &headerText)
{
    auto *head = new BarHeader(headerText, this);
    auto *keys = new QWidget(this);
    const int index = int(m_pages.size());
    connect(head, &QAbstractButton::clicked, this, [this, index] { setActivePage(index); });
    m_pages.append({head, keys});
    styleHeaders();
    // The first page opens by itself, without activePageChanged being emitted.
    if (m_active < 0)
        m_active = 0;
    layoutPages();
    return keys;
}

QWidget *ButtonBar::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).keys : nullptr;
}

QAbstractButton *ButtonBar::header(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).header : nullptr;
}

void ButtonBar::setActivePage(int index)
{
    // A click on the open page's header stops here, so the signal means a real change.
    if (index < 0 || index >= m_pages.size() || index == m_active)
        return;
    m_active = index;
    // Laid out before the signal, so its handlers already find the new page's keys visible and
    // placed.
    layoutPages();
    emit activePageChanged(index);
}

void ButtonBar::setBarColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void ButtonBar::setHeaderHeight(int pixels)
{
    m_headerHeight = pixels;
    layoutPages();
}

void ButtonBar::setHeaderColor(const QColor &color)
{
    m_headerColor = color;
    styleHeaders();
}

void ButtonBar::setHeaderTextColor(const QColor &color)
{
    m_headerTextColor = color;
    styleHeaders();
}

void ButtonBar::setHeaderFont(const QFont &font)
{
    m_headerFont = font;
    styleHeaders();
}

void ButtonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void ButtonBar::styleHeaders()
{
    for (const Page &p : std::as_const(m_pages)) {
        // The cast holds because addPage alone fills the list, always with a BarHeader.
        auto *head = static_cast<BarHeader *>(p.header);
        head->color = m_headerColor;
        head->textColor = m_headerTextColor;
        head->setFont(m_headerFont);
        head->update();
    }
}

void ButtonBar::layoutPages()
{
    const int count = int(m_pages.size());
    // With height 300 and three 19-pixel headers the keys get 300 - 57 = 243. If page 1 is active,
    // headers stand at 0 and 19, its keys at 38 and the last header at 281. A bar too short for
    // its headers gives 0, not a negative height.
    const int keysHeight = qMax(0, height() - count * m_headerHeight);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        const Page &p = m_pages.at(i);
        p.header->setGeometry(0, y, width(), m_headerHeight);
        y += m_headerHeight;
        const bool open = i == m_active;
        p.keys->setVisible(open);
        if (open) {
            p.keys->setGeometry(0, y, width(), keysHeight);
            y += keysHeight;
        }
    }
}

} // namespace platform
