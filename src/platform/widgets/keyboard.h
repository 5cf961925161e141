#pragma once
// Keyboard use of the picture-filled windows. A window opted in with enableKeyboard() gets:
//   - Tab and Shift+Tab move the focus between its keys in their order; an arrow key moves it
//     to the nearest key in the arrow's direction, as the keys lie on the screen. The arrows
//     stay with the controls that use them themselves (boxes, fields, document views);
//   - Enter and Space press the focused key;
//   - a focus mark, a dotted frame in the colour of the page or window, around the focused
//     control while the keyboard is in use. The next mouse press hides it again, and keys take
//     the focus from the keyboard only, so the mouse finds every window as it always was.
// A key is a button, or any widget with a clicked() signal, made one with makeKey(); screen
// readers see it as a push button with a press action that does what Enter does.
#include <QColor>
#include <QString>

class QWidget;

namespace platform {

void enableKeyboard(QWidget *window, const QColor &markColour);
// The mark's colour for the controls inside w (a page hosted by a window has its own style).
void setFocusMarkColour(QWidget *w, const QColor &colour);
QColor focusMarkColour(const QWidget *w);

// Makes key reachable by Tab and the arrows; an empty name keeps the accessible name it has
// (a button's caption).
void makeKey(QWidget *key, const QString &accessibleName = QString());
bool isKey(const QWidget *w);
// Presses a key as Enter does: click() of a button, clicked() of any other key. False when w is
// no key or not enabled.
bool pressKey(QWidget *w);

// The focus mark on the screen: the control it surrounds, nullptr while none is shown.
QWidget *focusMarkTarget();

} // namespace platform
