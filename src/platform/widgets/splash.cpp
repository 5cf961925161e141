#include "platform/widgets/splash.h"

#include "platform/widgets/splashroll.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace platform {

namespace {
constexpr int kBevel = 5;
constexpr int kFrameMs = 15;
}

bool splashSuppressed(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a.compare(QLatin1String("-ns"), Qt::CaseInsensitive) == 0
            || a.compare(QLatin1String("/ns"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QImage splashPicture(const QString &programFile, const QImage &stored)
{
    const QFileInfo program(programFile);
    const QString wanted = program.completeBaseName() + QStringLiteral(".bmp");
    const QStringList hits = program.dir().entryList({wanted}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : hits) {
        if (name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QImage replacement(program.dir().filePath(name));
        if (!replacement.isNull())
            return replacement;
    }
    return stored;
}

Splash::Splash(const QImage &picture, SplashTiming timing)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_picture(picture),
      m_timing(timing)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(m_picture.width() + 2 * kBevel, m_picture.height() + 2 * kBevel);
    m_frameTimer.setInterval(kFrameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &Splash::tick);
}

Splash::~Splash() = default;

int Splash::revealedFrom() const { return m_roll ? m_roll->revealedFrom() : m_from; }

int Splash::revealedTo() const { return m_roll ? m_roll->revealedTo() : m_to; }

// The display server's roll, at the screen's pixels in the middle of the screen; false where
// the display cannot roll it.
bool Splash::startRoll()
{
    m_roll.reset();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const qreal ratio = screen->devicePixelRatio();
    QImage face(size() * ratio, QImage::Format_RGB32);
    face.setDevicePixelRatio(ratio);
    {
        QPainter p(&face);
        paintFace(p);
    }
    face.setDevicePixelRatio(1);
    const QRect screenPixels(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio);
    const QPoint topLeft = screenPixels.center() - QRect(QPoint(), face.size()).center();
    m_roll = SplashRoll::make(
        face, topLeft, m_timing, this, [this] { emit painted(); },
        [this] {
            m_phase = Phase::Idle;
            m_roll.reset();
            emit finished();
        });
    if (!m_roll)
        return false;
    m_phase = Phase::Opening;
    m_roll->start();
    return true;
}

void Splash::start()
{
    if (isRunning())
        return;
    if (startRoll())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_from = m_to = 0;
    m_painted = false;
    applyMask();
    show();
    raise();
    // Staying on top is a wish a window manager grants; without one (a kiosk session on a bare
    // X server) every window shown later is stacked above the splash. So while it is up, each
    // window the program shows puts the splash back on top.
    qApp->installEventFilter(this);
    enter(Phase::Opening);
}

bool Splash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        // The show event comes before the window is mapped, and mapping stacks it on top; the
        // native window says when it has been mapped, in the same breath, before the program
        // goes on with whatever keeps it from its event loop (making the menus, the probe).
        if (QWindow *window = static_cast<QWidget *>(watched)->windowHandle())
            connect(window, &QWindow::visibleChanged, this, &Splash::keepAbove, Qt::UniqueConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void Splash::keepAbove(bool otherVisible)
{
    if (otherVisible && isRunning())
        raise();
}

void Splash::showAndWait(SplashTiming timing)
{
    QEventLoop loop;
    connect(this, &Splash::finished, &loop, &QEventLoop::quit);
    if (isRunning()) {
        closeNow();
    } else {
        m_timing = timing;
        start();
    }
    if (isRunning())
        loop.exec();
}

// Rolls closed from where it is, as a click on it does.
void Splash::closeNow()
{
    if (m_roll)
        m_roll->close();
    else if (m_phase == Phase::Opening || m_phase == Phase::Staying)
        enter(Phase::Closing);
}

void Splash::enter(Phase phase)
{
    m_phase = phase;
    m_clock.start();
    if (phase == Phase::Idle) {
        qApp->removeEventFilter(this);
        m_frameTimer.stop();
        hide();
        emit finished();
        return;
    }
    m_frameTimer.start();
    tick();
}

void Splash::tick()
{
    const qint64 t = m_clock.elapsed();
    const int w = width();
    switch (m_phase) {
    case Phase::Opening:
        m_from = 0;
        m_to = m_timing.openMs > 0 ? int(qMin<qint64>(w, w * t / m_timing.openMs)) : w;
        if (m_to >= w)
            enter(Phase::Staying);
        break;
    case Phase::Staying:
        m_from = 0;
        m_to = w;
        if (t >= m_timing.stayMs)
            enter(Phase::Closing);
        break;
    case Phase::Closing:
        m_to = w;
        m_from = m_timing.closeMs > 0 ? int(qMin<qint64>(w, w * t / m_timing.closeMs)) : w;
        if (m_from >= w) {
            enter(Phase::Idle);
            return;
        }
        break;
    case Phase::Idle: return;
    }
    applyMask();
    update();
}

void Splash::applyMask()
{
    // A window cannot be narrower than one pixel; the mask hides what is not rolled out yet.
    const int from = qMin(m_from, width() - 1);
    const int to = qMax(m_to, from + 1);
    setMask(QRegion(from, 0, to - from, height()));
}

void Splash::mousePressEvent(QMouseEvent *) { closeNow(); }

void Splash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFace(p);
    if (!m_painted) {
        m_painted = true;
        // Queued: the picture is on the screen once this paint has been flushed.
        QMetaObject::invokeMethod(this, &Splash::painted, Qt::QueuedConnection);
    }
}

void Splash::paintFace(QPainter &p)
{
    const QColor face(192, 192, 192);
    p.fillRect(rect(), face);
    for (int i = 0; i < kBevel; ++i) {
        const QRect r = rect().adjusted(i, i, -i - 1, -i - 1);
        p.setPen(face.lighter(100 + 18 * (kBevel - i)));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(face.darker(100 + 18 * (kBevel - i)));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.drawImage(kBevel, kBevel, m_picture);
}

} // namespace platform
