#pragma once
// The one guard every event handler runs inside: a Failure (or any other exception) ends the
// handler at the failing step, is shown in the standard error box, and the program goes on.
// No exception ever crosses the Qt event loop.
#include <functional>

class QWidget;

namespace platform {

// Runs step; returns false when it failed (after the error box was shown).
bool runGuarded(QWidget *parent, const std::function<void()> &step);

} // namespace platform

namespace platform {

// A slot that runs handler inside the guard: connect(button, &QAbstractButton::clicked,
// guarded(this, [this] { btPrintClick(); })).
template <typename Handler> auto guarded(QWidget *parent, Handler handler)
{
    return [parent, handler]() { runGuarded(parent, handler); };
}

} // namespace platform
