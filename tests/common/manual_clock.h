#pragma once
// A clock that stands still until the test moves it on: the programs' pauses (hints, the
// kiosk's idle time, the menu's timers) then last exactly as long as the test says, and a
// fifteen-second pause takes no time. Set it with ServicesScope before the pause starts.
#include "platform/base/clock.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace testing {

class ManualClock final : public platform::Clock {
public:
    ~ManualClock() override
    {
        for (const Due &d : m_due)
            forget(d.timer);
    }

    qint64 now() const { return m_now; }

    // Moves the clock on by ms: every timer due by then rings at its own time, in the order of
    // those times (timers due together in the order they were started), and a timer started
    // by a ringing one rings too when its time comes before the end.
    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            const auto next = std::min_element(m_due.begin(), m_due.end(), [](const Due &a, const Due &b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (next == m_due.end() || next->at > end)
                break;
            platform::ClockTimer *timer = next->timer;
            m_now = next->at;
            m_due.erase(next);
            ring(timer);
        }
        m_now = end;
    }

    // The time left until timer rings, -1 when it is not running on this clock.
    qint64 remaining(const platform::ClockTimer *timer) const
    {
        for (const Due &d : m_due)
            if (d.timer == timer)
                return d.at - m_now;
        return -1;
    }

    void schedule(platform::ClockTimer *timer, int ms) override
    {
        cancel(timer);
        // A repeating timer of no interval rings every millisecond the clock moves on, as
        // Qt's rings at every turn of the event loop.
        const qint64 wait = ms > 0 || timer->isSingleShot() ? ms : 1;
        m_due.push_back({timer, m_now + wait, m_order++});
    }
    void cancel(platform::ClockTimer *timer) override
    {
        std::erase_if(m_due, [timer](const Due &d) { return d.timer == timer; });
    }

private:
    struct Due {
        platform::ClockTimer *timer;
        qint64 at;
        quint64 order;
    };
    std::vector<Due> m_due;
    qint64 m_now = 0;
    quint64 m_order = 0;
};

} // namespace testing
