#pragma once
// The clock that the programs' pauses a visitor waits through run on: a hint's half second and
// fifteen seconds, the kiosk's idle minutes, the menu's second before its keys are drawn and
// before it closes. They run on Qt's timers; a test may set a clock of its own that it moves on
// by hand, so that a fifteen-second pause is tested to the millisecond in no time at all.
#include <QObject>
#include <QTimer>

namespace platform {

class ClockTimer;

// A clock that runs the timers started while it is set. It tells a timer its time has come
// with ring(); a timer that is stopped or destroyed first is cancelled.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void schedule(ClockTimer *timer, int ms) = 0; // rings timer ms from the clock's now
    virtual void cancel(ClockTimer *timer) = 0;

protected:
    static void ring(ClockTimer *timer);
    // The clock goes before timer: timer stops, as if stopped.
    static void forget(ClockTimer *timer);
};

// The clock that timers started from now on run on: Qt's timers when clock is null (at start).
// Returns the clock it replaces. The caller keeps ownership.
Clock *setClock(Clock *clock);

// A timer as QTimer (single shot or repeating, an interval, timeout()) that runs on the clock
// set when it is started: Qt's timer on the real clock.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setTimerType(Qt::TimerType type) { m_qtTimer.setTimerType(type); }

    // Starts (again) from now, with the interval or with ms as the new interval.
    void start();
    void start(int ms);
    void stop();
    bool isActive() const { return m_clock ? true : m_qtTimer.isActive(); }

signals:
    void timeout();

private:
    friend class Clock;
    void rung();

    QTimer m_qtTimer;
    Clock *m_clock = nullptr; // the clock it was started on, while it runs there
    int m_interval = 0;
    bool m_singleShot = false;
};

} // namespace platform
