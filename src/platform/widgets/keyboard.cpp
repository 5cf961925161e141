#include "platform/widgets/keyboard.h"

#include "platform/base/trace.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {

constexpr char kKeyboardWindow[] = "ktKeyboardWindow";
constexpr char kMarkColour[] = "ktFocusMarkColour";
constexpr char kKey[] = "ktKey";

// Controls that move their own cursor or choice with the arrows.
bool usesArrows(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

bool inKeyboardWindow(const QWidget *w) { return w && w->window() && w->window()->property(kKeyboardWindow).toBool(); }

// Whether Tab would stop at w now.
bool isTabStop(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The control an arrow key leads to from the focused one: of the controls Tab reaches in the
// same window, one whose centre lies in the arrow's direction, the nearest by the gap between
// the two along the arrow, then by how far their centres lie apart across it, so that a
// control straight ahead comes before a nearer one off to the side. None when nothing lies
// that way, so the focus stays.
QWidget *neighbour(QWidget *from, Qt::Key arrow)
{
    QWidget *window = from->window();
    const auto placeOf = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    const QRect here = placeOf(from);
    const bool vertical = arrow == Qt::Key_Up || arrow == Qt::Key_Down;
    const bool forward = arrow == Qt::Key_Down || arrow == Qt::Key_Right;
    QWidget *best = nullptr;
    qint64 bestScore = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w == from || w->window() != window || !isTabStop(w))
            continue;
        const QRect there = placeOf(w);
        const QPoint d = there.center() - here.center();
        if ((vertical ? d.y() : d.x()) * (forward ? 1 : -1) <= 0)
            continue;
        const int gap = vertical ? (forward ? there.top() - here.bottom() : here.top() - there.bottom())
                                 : (forward ? there.left() - here.right() : here.left() - there.right());
        const qint64 along = qMax(0, gap);
        const qint64 across = qAbs(vertical ? d.x() : d.y());
        const qint64 score = 13 * along * along + across * across;
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    return best;
}

// The dotted frame, a sibling laid over the focused control; it takes no mouse input.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(1, 1, -2, -2);
        p.setPen(QPen(colour.darker(300), 1));
        p.drawRect(r.adjusted(1, 1, 1, 1));
        p.setPen(QPen(colour, 2, Qt::DotLine));
        p.drawRect(r);
    }
};

class KeyboardUse : public QObject {
public:
    static KeyboardUse &instance()
    {
        static KeyboardUse *use = [] {
            auto *u = new KeyboardUse(qApp);
            qApp->installEventFilter(u);
            connect(qApp, &QApplication::focusChanged, u, [u](QWidget *, QWidget *now) { u->place(now); });
            return u;
        }();
        return *use;
    }

    QWidget *target() const { return m_mark && m_mark->isVisible() ? m_target.data() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            if (m_keyboard) {
                m_keyboard = false;
                hide();
            }
            break;
        case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched == m_target)
                place(m_target);
            break;
        default: break;
        }
        return false;
    }

private:
    using QObject::QObject;

    bool keyPress(QObject *watched, QKeyEvent *event)
    {
        QWidget *focus = QApplication::focusWidget();
        // Propagated copies of the event reach the filter again for every parent: only its
        // first delivery counts.
        QWidget *receiver = focus ? focus : QApplication::activeWindow();
        if (watched != receiver || !inKeyboardWindow(receiver))
            return false;
        if (!m_keyboard) {
            m_keyboard = true;
            place(focus);
        }
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            if (focus && usesArrows(focus))
                return false;
            if (!focus) {
                // Nothing focused yet: the arrow starts where Tab would.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(receiver, &tab);
                return true;
            }
            if (QWidget *next = neighbour(focus, Qt::Key(event->key())))
                next->setFocus(Qt::TabFocusReason);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: return focus && isKey(focus) && !event->isAutoRepeat() && pressKey(focus);
        default: return false;
        }
    }

    void hide()
    {
        if (m_mark)
            m_mark->hide();
    }

    void place(QWidget *now)
    {
        m_target = now;
        const bool wanted = m_keyboard && now && now->parentWidget() && now->isVisible()
                            && (now->focusPolicy() & Qt::TabFocus) && inKeyboardWindow(now);
        if (!wanted) {
            hide();
            return;
        }
        if (!m_mark || m_mark->parentWidget() != now->parentWidget()) {
            delete m_mark;
            m_mark = new FocusMark(now->parentWidget());
        }
        m_mark->colour = focusMarkColour(now);
        m_mark->setGeometry(now->geometry());
        m_mark->raise();
        m_mark->show();
        m_mark->update();
        trace(QStringLiteral("focus mark"),
              now->accessibleName().isEmpty() ? now->objectName() : now->accessibleName());
    }

    bool m_keyboard = false; // the keyboard was used since the last mouse press
    QPointer<QWidget> m_target;
    QPointer<FocusMark> m_mark;
};

// A key that is not a button: a push button for screen readers, pressed by their press action.
class KeyAccessible : public QAccessibleWidget {
public:
    explicit KeyAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        // Queued, as a button's own press action is: the reader's call returns before a key
        // that opens a modal window runs that window's message loop.
        if (action == pressAction())
            QMetaObject::invokeMethod(
                widget(), [w = QPointer<QWidget>(widget())] { pressKey(w); }, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
};

QAccessibleInterface *keyAccessible(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w || !isKey(w) || qobject_cast<QAbstractButton *>(w))
        return nullptr;
    return new KeyAccessible(w);
}

} // namespace

void enableKeyboard(QWidget *window, const QColor &markColour)
{
    KeyboardUse::instance();
    window->setProperty(kKeyboardWindow, true);
    setFocusMarkColour(window, markColour);
}

void setFocusMarkColour(QWidget *w, const QColor &colour) { w->setProperty(kMarkColour, colour); }

QColor focusMarkColour(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant c = w->property(kMarkColour);
        if (c.isValid())
            return c.value<QColor>();
    }
    return QColor(Qt::yellow);
}

void makeKey(QWidget *key, const QString &accessibleName)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(keyAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    key->setProperty(kKey, true);
    key->setFocusPolicy(Qt::TabFocus);
    if (!accessibleName.isEmpty())
        key->setAccessibleName(accessibleName);
}

bool isKey(const QWidget *w) { return w && w->property(kKey).toBool(); }

bool pressKey(QWidget *w)
{
    if (!isKey(w) || !w->isEnabled())
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        button->click();
        return true;
    }
    return QMetaObject::invokeMethod(w, "clicked");
}

QWidget *focusMarkTarget() { return KeyboardUse::instance().target(); }

} // namespace platform
