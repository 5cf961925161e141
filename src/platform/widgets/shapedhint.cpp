/*
 * Draws widget tool tips in one shaped top-level window in place of the platform's. An event
 * filter on the application turns pointer moves into a candidate widget and a pause; when the
 * pause runs out the window is filled, placed and shown, and a second timer takes it down. A chain
 * flag outlives a hint briefly, so that moving on to a neighbouring control uses the short pause.
 * Candidate and owner are guarded pointers, so a widget deleted meanwhile reads as null.
 */
#include "platform/widgets/shapedhint.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {
ShapedHint *g_hint = nullptr;
constexpr int kPad = 6;
constexpr int kTail = 10;

// The nearest widget at or above w that has a hint of its own.
QWidget *hintedWidget(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
        // A dialog can have a parent widget too; stopping at the window keeps it from showing a
        // hint that belongs to whatever opened it.
        if (w->isWindow())
            break;
    }
    return nullptr;
}
} // namespace

class ShapedHint::HintWindow : public QWidget {
public:
    HintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // A hint that comes up under the pointer must not take the pointer from its owner.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void present(const QString &text, const HintLook &look, const QPoint &pointer)
    {
        m_text = text;
        // Stored before the geometry is worked out, because tail() and outline() read the shape
        // from it.
        m_look = look;
        const QFontMetrics fm(look.font);
        // Text wraps at 400 pixels. A text of 100 x 16 gives a body of 112 x 28; under a balloon's
        // tail the body starts at y = 10 and the window becomes 113 x 39.
        m_body = fm.boundingRect(QRect(0, 0, 400, 2000), Qt::TextWordWrap, text).adjusted(-kPad, -kPad, kPad, kPad);
        m_body.moveTopLeft(QPoint(0, tail()));
        resize(m_body.width() + 1, m_body.bottom() + 2);
        // The shape cuts the window itself, so it holds also where no compositor blends.
        QPainterPathStroker edge;
        // The stroke reaches one pixel to either side of the outline, so the mask does not cut
        // into the border.
        edge.setWidth(2);
        const QPainterPath cut = outline().united(edge.createStroke(outline()));
        setMask(QRegion(cut.toFillPolygon().toPolygon(), Qt::WindingFill));
        // The tail's tip lies at x = kTail, so this shift puts it straight below the pointer,
        // unless the screen's edge pushes the window aside.
        QPoint at = pointer + QPoint(-kTail, 20);
        if (const QScreen *s = QGuiApplication::screenAt(pointer)) {
            const QRect area = s->availableGeometry();
            at.setX(qBound(area.left(), at.x(), area.right() - width()));
            at.setY(qMin(at.y(), area.bottom() - height()));
        }
        move(at);
        update();
        show();
        raise();
    }
    QString text() const { return m_text; }
    HintLook look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = outline();
        p.setPen(m_look.border);
        p.setBrush(m_look.background);
        p.drawPath(shape);
        p.setFont(m_look.font);
        const QRect textBox = m_body.adjusted(kPad, kPad, -kPad, -kPad);
        if (m_look.raised) {
            p.setPen(Qt::white);
            p.drawText(textBox.translated(-1, -1), Qt::TextWordWrap, m_text);
            p.setPen(m_look.background.darker(200));
            p.drawText(textBox.translated(1, 1), Qt::TextWordWrap, m_text);
        }
        p.setPen(m_look.text);
        p.drawText(textBox, Qt::TextWordWrap, m_text);
    }

private:
    QPainterPath outline() const
    {
        QPainterPath shape;
        // Half a pixel inwards puts the one-pixel border on pixel centres.
        const QRectF body = QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (m_look.shape) {
        case HintLook::Shape::Balloon:
            shape.addRoundedRect(body, 6, 6);
            // The tail starts one pixel inside the body, so that simplified() merges both into one
            // outline with no line between them.
            shape.moveTo(kTail, body.top() + 1);
            shape.lineTo(kTail, 0.5);
            shape.lineTo(kTail + kTail, body.top() + 1);
            shape = shape.simplified();
            break;
        case HintLook::Shape::RoundRect: shape.addRoundedRect(body, 6, 6); break;
        case HintLook::Shape::Rectangle: shape.addRect(body); break;
        }
        return shape;
    }
    int tail() const { return m_look.shape == HintLook::Shape::Balloon ? kTail : 0; }
    QString m_text;
    HintLook m_look;
    QRect m_body;
};

ShapedHint::ShapedHint(HintTiming timing) : QObject(qApp), m_timing(timing), m_window(new HintWindow)
{
    m_look.font = QApplication::font();
    m_showTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    m_sleepTimer.setSingleShot(true);
    m_sleepTimer.setInterval(1000);
    connect(&m_sleepTimer, &ClockTimer::timeout, this, [this] { m_chain = false; });
    connect(&m_showTimer, &ClockTimer::timeout, this, [this] { showFor(m_candidate); });
    connect(&m_hideTimer, &ClockTimer::timeout, this, [this] {
        hideHint();
        m_chain = false;
    });
    // The window has no parent to delete it. The pointer is captured by value because the members
    // are already gone when destroyed is emitted.
    connect(this, &QObject::destroyed, [w = m_window] { delete w; });
}

ShapedHint *ShapedHint::install(HintTiming timing)
{
    // On a repeated call the timing argument is ignored.
    if (!g_hint) {
        g_hint = new ShapedHint(timing);
        qApp->installEventFilter(g_hint);
        QObject::connect(g_hint, &QObject::destroyed, [] { g_hint = nullptr; });
    }
    return g_hint;
}

ShapedHint *ShapedHint::instance() { return g_hint; }

void ShapedHint::setLook(const HintLook &look) { m_look = look; }

void ShapedHint::setLookFor(QWidget *scope, const HintLook &look)
{
    // Also drops the entries of scopes that have been deleted, so the list does not grow with
    // every page that comes and goes.
    for (auto it = m_scopedLooks.begin(); it != m_scopedLooks.end();) {
        if (!it->first || it->first == scope)
            it = m_scopedLooks.erase(it);
        else
            ++it;
    }
    m_scopedLooks.append({scope, look});
}

HintLook ShapedHint::lookFor(const QWidget *widget) const
{
    // The nearest scope wins. Unlike hintedWidget, the walk goes on past window borders, so a
    // dialog parented to a page takes that page's look.
    for (; widget; widget = widget->parentWidget())
        for (const auto &[scope, look] : m_scopedLooks)
            if (scope == widget)
                return look;
    return m_look;
}

HintLook ShapedHint::shownLook() const { return m_window->look(); }

bool ShapedHint::isShowing() const { return m_window->isVisible(); }

// The window keeps its last text while hidden, hence the check.
QString ShapedHint::shownText() const { return isShowing() ? m_window->text() : QString(); }

QWidget *ShapedHint::hintWindow() const { return m_window; }

bool ShapedHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: return true; // the platform's own tool tip never shows
    case QEvent::Enter:
        if (watched->isWidgetType())
            pointerOver(static_cast<QWidget *>(watched));
        break;
    case QEvent::Leave:
        if (watched == m_owner || watched == m_candidate) {
            // Leaving for a widget inside the hinted one keeps the hint.
            QWidget *under = QApplication::widgetAt(QCursor::pos());
            if (hintedWidget(under) != watched)
                pointerOver(under);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        if (isShowing()) {
            hideHint();
            m_chain = false;
        }
        // Also cancels a hint still waiting for its pause; pointerOver has to run again before one
        // can appear.
        m_showTimer.stop();
        break;
    case QEvent::Hide:
        if (watched == m_owner) {
            hideHint();
            m_chain = false;
        }
        break;
    default: break;
    }
    return false;
}

void ShapedHint::pointerOver(QWidget *widget)
{
    QWidget *hinted = hintedWidget(widget);
    if (hinted && hinted == m_owner && isShowing())
        return;
    // Read before hideHint(), after which isShowing() is false.
    const bool chained = m_chain || isShowing();
    hideHint();
    m_candidate = hinted;
    m_showTimer.stop();
    m_sleepTimer.stop();
    if (!hinted) {
        m_chain = chained; // maybe on the way to the next hinted control
        // With the default timing, reaching another hinted control within this second means a
        // pause of 0 ms; later it is 500 ms again.
        if (chained)
            m_sleepTimer.start();
        return;
    }
    m_showTimer.start(chained ? m_timing.shortPauseMs : m_timing.initialPauseMs);
}

void ShapedHint::showFor(QWidget *owner)
{
    // During the pause the widget may have been deleted or hidden, or lost its hint.
    if (!owner || !owner->isVisible() || owner->toolTip().isEmpty())
        return;
    m_owner = owner;
    m_window->present(owner->toolTip(), lookFor(owner), QCursor::pos());
    m_chain = true;
    m_hideTimer.start(m_timing.hidePauseMs);
}

// Leaves m_chain alone: pointerOver carries it on to the next control, while the other callers
// clear it.
void ShapedHint::hideHint()
{
    m_hideTimer.stop();
    m_window->hide();
    m_owner = nullptr;
}

} // namespace platform
