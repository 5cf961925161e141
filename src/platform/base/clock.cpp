/*
 * Runs a timer on the clock set when it starts or, with none set, on its own QTimer. Both ways end
 * in rung(), which emits timeout().
 */
#include "platform/base/clock.h"

#include <utility>

namespace platform {

namespace {
Clock *g_clock = nullptr;
}

Clock *setClock(Clock *clock)
{
    Clock *previous = g_clock;
    g_clock = clock;
    return previous;
}

void Clock::ring(ClockTimer *timer) { timer->rung(); }

void Clock::forget(ClockTimer *timer) { timer->m_clock = nullptr; }

ClockTimer::ClockTimer(QObject *parent) : QObject(parent)
{
    connect(&m_qtTimer, &QTimer::timeout, this, &ClockTimer::rung);
}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::start()
{
    stop();
    m_clock = g_clock;
    if (m_clock) {
        m_clock->schedule(this, m_interval);
    } else {
        m_qtTimer.setSingleShot(m_singleShot);
        m_qtTimer.start(m_interval);
    }
}

void ClockTimer::start(int ms)
{
    m_interval = ms;
    start();
}

void ClockTimer::stop()
{
    // m_clock is emptied before cancel() runs, so the clock never sees a timer that still counts
    // itself as running there.
    if (m_clock)
        std::exchange(m_clock, nullptr)->cancel(this);
    m_qtTimer.stop();
}

void ClockTimer::rung()
{
    // A repeating timer is due again an interval after this time, on the clock it runs on.
    if (m_clock) {
        if (m_singleShot)
            m_clock = nullptr;
        else
            m_clock->schedule(this, m_interval);
    }
    // Comes last, so a slot that stops or restarts the timer has the final word.
    emit timeout();
}

} // namespace platform
