// Start-up and dissolve figures of the catalogue, measured on a real X display:
//   bench_startup startup CATALOGUE DISC [PAIRS]  "catalogue -ns" against a bare Qt window of the
//                                         same size started the same way, in pairs: when the
//                                         X server maps each window and when it is first
//                                         drawn into (DAMAGE extension), and the first paint
//                                         the program reports itself
//   bench_startup splash CATALOGUE DISC [PAIRS]   the same for the splash window of "catalogue"
//                                         against a bare window of the splash's size
//   bench_startup music CATALOGUE DISC [RUNS]  time from the title window's first paint to
//                                         the music's first sound on PulseAudio's default sink
//   bench_startup dissolve                frames per second of the page frame's dissolve
//   bench_startup bare W H                (internal) the bare window
#include "platform/widgets/pageframe.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtEndian>
#include <QtMath>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/uio.h>
#include <vector>

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The bare window writes the time of its first paint where the catalogue writes its own.
class BareWindow : public QWidget {
public:
    BareWindow(int w, int h) : QWidget(nullptr, Qt::FramelessWindowHint) { setFixedSize(w, h); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::darkMagenta);
        if (m_done)
            return;
        m_done = true;
        QFile out(qEnvironmentVariable("KT_FIRST_PAINT_FILE"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray::number(nowMs()));
    }

private:
    bool m_done = false;
};

// Watches the X server for a top-level window of a given size: when it is created, mapped
// and first drawn into. Drawing is seen through the DAMAGE extension, spoken here in raw
// requests since its client library is not installed.
class XWatch {
public:
    XWatch()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "no X display\n");
            std::exit(1);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_c, &m_damageExt);
        if (!ext || !ext->present) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            std::exit(1);
        }
        m_damageEvent = ext->first_event;
        // DamageQueryVersion 1.1, which the server requires before any other damage request.
        const uint32_t version[2] = {1, 1};
        xcb_void_cookie_t cookie = send(0, version, sizeof version, false);
        free(xcb_wait_for_reply(m_c, cookie.sequence, nullptr));
    }
    ~XWatch() { xcb_disconnect(m_c); }

    struct Times {
        qint64 mapped = -1;
        qint64 drawn = -1;
    };

    // Events until a window of size w x h has been mapped and drawn into, or timeoutMs.
    Times watch(int w, int h, int timeoutMs)
    {
        Times t;
        xcb_window_t window = 0;
        QElapsedTimer clock;
        clock.start();
        while ((t.mapped < 0 || t.drawn < 0) && clock.elapsed() < timeoutMs) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_c);
            if (!e) {
                pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
                ::poll(&p, 1, 5);
                continue;
            }
            const qint64 at = nowMs();
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto *c = reinterpret_cast<xcb_create_notify_event_t *>(e);
                if (!window && c->parent == m_root && c->width == w && c->height == h) {
                    window = c->window;
                    const uint32_t create[3] = {xcb_generate_id(m_c), window, 3 /* NonEmpty */};
                    send(1, create, sizeof create, true);
                    xcb_flush(m_c);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                if (window && reinterpret_cast<xcb_map_notify_event_t *>(e)->window == window && t.mapped < 0)
                    t.mapped = at;
            } else if (type == m_damageEvent) {
                // DamageNotify: the drawable follows the 4-byte header.
                const uint32_t drawable = *reinterpret_cast<const uint32_t *>(reinterpret_cast<const char *>(e) + 4);
                if (window && drawable == window && t.drawn < 0)
                    t.drawn = at;
            }
            free(e);
        }
        // Drain what the ended program left behind.
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            free(e);
        return t;
    }

private:
    xcb_void_cookie_t send(uint8_t minor, const void *body, size_t size, bool isVoid)
    {
        std::vector<char> request(4 + size);
        std::memcpy(request.data() + 4, body, size);
        iovec parts[4];
        parts[2].iov_base = request.data();
        parts[2].iov_len = request.size();
        parts[3].iov_base = nullptr;
        parts[3].iov_len = 0;
        xcb_protocol_request_t req{1, &m_damageExt, minor, isVoid ? uint8_t(1) : uint8_t(0)};
        return {xcb_send_request(m_c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &req)};
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_extension_t m_damageExt{"DAMAGE", 0};
    uint8_t m_damageEvent = 0;
};

struct Run {
    qint64 mapped = -1; // from the process start
    qint64 drawn = -1;
    qint64 painted = -1; // the program's own report, -1 when it has none
};

// Sets p up to start in workDir and to write the time of its first paint to mark
// (KT_FIRST_PAINT_FILE).
void reportFirstPaint(QProcess &p, const QString &workDir, const QString &mark)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KT_FIRST_PAINT_FILE"), mark);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
}

// Starts program and watches for its window of size w x h.
Run measure(XWatch &x, const QString &program, const QStringList &args, const QString &workDir, QSize size)
{
    QTemporaryDir tmp;
    const QString mark = tmp.filePath(QStringLiteral("painted"));
    QProcess p;
    reportFirstPaint(p, workDir, mark);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 t0 = nowMs();
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    const XWatch::Times t = x.watch(size.width(), size.height(), 15000);
    // The program's own first paint comes at about the same time; give it a moment.
    for (int i = 0; i < 500; ++i) {
        QFile f(mark);
        if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
            r.painted = f.readAll().toLongLong() - t0;
            break;
        }
        QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished(5000);
    if (t.mapped >= 0)
        r.mapped = t.mapped - t0;
    if (t.drawn >= 0)
        r.drawn = t.drawn - t0;
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Paired runs, the program first, then the bare window; prints every pair and the medians.
int compare(const QString &what, const QString &program, const QStringList &args, const QString &disc, QSize size,
            int pairs, const QString &self)
{
    XWatch x;
    std::vector<double> mapped[2], drawn[2], painted[2], mapRatio, drawRatio;
    std::printf("%s against a bare %dx%d window, %d pairs (ms from process start)\n", qPrintable(what), size.width(),
                size.height(), pairs);
    std::printf("pair  program: mapped drawn painted   bare: mapped drawn painted\n");
    const QStringList bareArgs{QStringLiteral("bare"), QString::number(size.width()), QString::number(size.height())};
    for (int i = 0; i < pairs; ++i) {
        const Run r[2] = {measure(x, program, args, disc, size), measure(x, self, bareArgs, disc, size)};
        std::printf("%4d  %15lld %5lld %7lld   %12lld %5lld %7lld\n", i + 1, (long long)r[0].mapped,
                    (long long)r[0].drawn, (long long)r[0].painted, (long long)r[1].mapped, (long long)r[1].drawn,
                    (long long)r[1].painted);
        for (int k = 0; k < 2; ++k) {
            if (r[k].mapped >= 0)
                mapped[k].push_back(r[k].mapped);
            if (r[k].drawn >= 0)
                drawn[k].push_back(r[k].drawn);
            if (r[k].painted >= 0)
                painted[k].push_back(r[k].painted);
        }
        if (r[0].mapped > 0 && r[1].mapped > 0)
            mapRatio.push_back(double(r[0].mapped) / r[1].mapped);
        if (r[0].drawn > 0 && r[1].drawn > 0)
            drawRatio.push_back(double(r[0].drawn) / r[1].drawn);
    }
    std::printf("median  mapped %.0f / %.0f ms  drawn %.0f / %.0f ms  painted (own report) %.0f / %.0f ms\n",
                median(mapped[0]), median(mapped[1]), median(drawn[0]), median(drawn[1]), median(painted[0]),
                median(painted[1]));
    std::printf("ratio of medians: mapped %.2f  drawn %.2f;  median of pair ratios: mapped %.2f  drawn %.2f\n",
                median(mapped[0]) / median(mapped[1]), median(drawn[0]) / median(drawn[1]), median(mapRatio),
                median(drawRatio));
    return drawn[0].empty() || drawn[1].empty() ? 1 : 0;
}

// Music: PulseAudio's default sink is recorded from its monitor while the catalogue starts;
// the first 20 ms of sound above a low level is the music's first sound.
constexpr int kRate = 8000;

qint64 firstSoundAfterPaint(const QString &catalogue, const QString &disc)
{
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=@DEFAULT_MONITOR@"),
                                             QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                                             QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    if (!recorder.waitForStarted(5000) || !recorder.waitForReadyRead(5000))
        return -1;
    recorder.readAll(); // the stream runs: what comes from now on arrives within its latency
    QTemporaryDir tmp;
    const QString mark = tmp.filePath(QStringLiteral("painted"));
    QProcess p;
    reportFirstPaint(p, disc, mark);
    p.start(catalogue, {QStringLiteral("-ns")});
    QByteArray pending;
    qint64 sound = -1;
    QElapsedTimer clock;
    clock.start();
    const int window = kRate / 50 * 2;
    while (sound < 0 && clock.elapsed() < 15000) {
        if (!recorder.waitForReadyRead(100))
            continue;
        pending += recorder.readAll();
        const qint64 at = nowMs();
        while (sound < 0 && pending.size() >= window) {
            double sum = 0;
            for (int i = 0; i < window; i += 2) {
                const qint16 s = qFromLittleEndian<qint16>(pending.constData() + i);
                sum += double(s) * s;
            }
            if (qSqrt(sum / (window / 2)) > 300)
                sound = at;
            pending.remove(0, window);
        }
    }
    p.kill();
    p.waitForFinished(5000);
    recorder.kill();
    recorder.waitForFinished(5000);
    QFile f(mark);
    if (sound < 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    return sound - f.readAll().toLongLong();
}

int music(const QString &catalogue, const QString &disc, int runs)
{
    std::vector<double> times;
    std::printf("first paint of the title window to the music's first sound (ms):");
    for (int i = 0; i < runs; ++i) {
        const qint64 t = firstSoundAfterPaint(catalogue, disc);
        std::printf(" %lld", (long long)t);
        std::fflush(stdout);
        if (t >= 0)
            times.push_back(t);
    }
    std::printf("\nmedian %.0f ms over %zu runs\n", median(times), times.size());
    return times.empty() ? 1 : 0;
}

int dissolve()
{
    platform::PageFrame frame;
    frame.setFixedSize(690, 499);
    const QColor colors[2] = {QColor(0, 90, 0), QColor(0, 0, 120)};
    for (int i = 0; i < 2; ++i) {
        QWidget *page = frame.addPage(QStringLiteral("page%1").arg(i));
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, colors[i]);
        page->setPalette(pal);
    }
    frame.show();
    QApplication::processEvents();
    int frames = 0;
    qint64 ms = 0;
    for (int i = 0; i < 10; ++i) {
        frame.setActivePage(QStringLiteral("page%1").arg((i + 1) % 2));
        frames += frame.lastDissolve().frames;
        ms += frame.lastDissolve().elapsedMs;
    }
    std::printf("dissolve: %d frames in %lld ms over 10 page changes: %.1f frames/s\n", frames, (long long)ms,
                ms > 0 ? 1000.0 * frames / double(ms) : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (mode == QLatin1String("bare") && a.size() >= 4) {
        BareWindow w(a.at(2).toInt(), a.at(3).toInt());
        w.show();
        return app.exec();
    }
    const int count = qMax(1, a.value(4, QStringLiteral("11")).toInt());
    if (mode == QLatin1String("startup") && a.size() >= 4)
        return compare(QStringLiteral("catalogue -ns, title window"), a.at(2), {QStringLiteral("-ns")}, a.at(3),
                       QSize(528, 499), count, app.applicationFilePath());
    if (mode == QLatin1String("splash") && a.size() >= 4)
        return compare(QStringLiteral("catalogue, splash window"), a.at(2), {}, a.at(3), QSize(390, 85), count,
                       app.applicationFilePath());
    if (mode == QLatin1String("music") && a.size() >= 4)
        return music(a.at(2), a.at(3), count);
    if (mode == QLatin1String("dissolve"))
        return dissolve();
    std::fprintf(stderr, "usage: bench_startup startup|splash|music CATALOGUE DISC [COUNT] | dissolve\n");
    return 2;
}
