#pragma once
// The splash picture: a borderless window on top of everything in the middle of the screen,
// its picture inside a 5-pixel bevel, kept above the program's other windows with or without
// a window manager. It rolls open from left to right, stays, closes early on
// a click, and rolls closed from left to right. Whoever shows it goes on working meanwhile;
// showAndWait() is for the end of the program, which waits until it has closed: there it rolls
// by a quicker timing of its own, and one still up from the start rolls closed at once, so
// that a visitor who asked to leave is not held behind it.
//
// Where the display server can roll it by itself (splashroll.h) it does, from a thread of its
// own, so that the roll keeps its time while the user-interface thread is busy making the
// windows behind it; elsewhere this widget rolls itself with a timer.
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QPainter;

namespace platform {

class SplashRoll;

struct SplashTiming {
    int openMs = 1000;
    int stayMs = 5000;
    int closeMs = 200;
};

// Whether the command line asks for no splash: "-ns" or "/ns", in any letter case.
bool splashSuppressed(const QStringList &arguments);

// The picture to show: a .bmp with the program's own name beside the program file replaces
// the stored one.
QImage splashPicture(const QString &programFile, const QImage &stored);

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(const QImage &picture, SplashTiming timing = {});
    ~Splash() override;

    void start(); // shows it; returns at once
    // Shows it by timing, or closes it where it is still up, and returns once it has closed.
    void showAndWait(SplashTiming timing);
    bool isRunning() const { return m_phase != Phase::Idle; }
    // How far it is open, 0..width (for drawing and for tests).
    int revealedFrom() const;
    int revealedTo() const;

signals:
    // The first paint after start(): the picture has reached the screen.
    void painted();
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;

private:
    enum class Phase { Idle, Opening, Staying, Closing };
    void tick();
    void keepAbove(bool otherVisible);
    void enter(Phase phase);
    void applyMask();
    void closeNow();
    bool startRoll();
    void paintFace(QPainter &p);

    QImage m_picture;
    SplashTiming m_timing;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    Phase m_phase = Phase::Idle;
    int m_from = 0;
    int m_to = 0;
    bool m_painted = false;
    std::unique_ptr<SplashRoll> m_roll; // the display server's roll while it runs one
};

} // namespace platform
