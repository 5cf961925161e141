#pragma once
// What a test puts in place of the visitor's dialogs and desktop, of the clock, and of the
// menus' page switchers (hosted_page.h), for as long as the scope lives. When it ends, also when
// a failed check leaves the test function early, what was in place before comes back, the last
// thing put in place first.
#include "platform/base/clock.h"
#include "platform/services/desktopshell.h"
#include "platform/services/dialogs.h"

#include <functional>
#include <utility>
#include <vector>

namespace testing {

class ServicesScope {
public:
    ServicesScope() = default;
    ServicesScope(const ServicesScope &) = delete;
    ServicesScope &operator=(const ServicesScope &) = delete;
    ~ServicesScope() { restore(); }

    // Each null puts the real one in place.
    void useDialogs(platform::Dialogs *dialogs) { replace(platform::setDialogs, dialogs); }
    void useDesktop(platform::DesktopShell *desktop) { replace(platform::setDesktopShell, desktop); }
    void useClock(platform::Clock *clock) { replace(platform::setClock, clock); }

    // Any other service: set puts value in place and returns what it replaces.
    template <class Set, class Value> void replace(Set set, Value value)
    {
        auto previous = set(std::move(value));
        m_restore.push_back([set, previous = std::move(previous)]() mutable { set(std::move(previous)); });
    }

    // Puts back what was in place before the scope, as its end does.
    void restore()
    {
        while (!m_restore.empty()) {
            const std::function<void()> undo = std::move(m_restore.back());
            m_restore.pop_back();
            undo();
        }
    }

private:
    std::vector<std::function<void()>> m_restore;
};

} // namespace testing
