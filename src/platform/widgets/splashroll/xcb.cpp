// The splash rolled by an X server. The splash is two windows of a connection of its own: a
// borderless frame that the window manager leaves alone, and inside it the whole picture as
// the background of a child window, which the server draws itself wherever it comes into view.
// A thread of the splash's own widens the frame from the left to roll it open and narrows it
// from the left, the picture held in place, to roll it closed, puts it back on top whenever
// another window is mapped or restacked, and closes it early on a click. The user-interface
// thread is not needed for any of it.
#include "platform/widgets/splashroll.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSysInfo>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kFrameMs = 15;

// The root's depth and visual when its pixels are 32-bit words of 8-bit red, green and blue
// in the byte order of a QImage::Format_RGB32 on this machine; none otherwise.
const xcb_visualtype_t *rgb32Visual(xcb_connection_t *c, const xcb_screen_t *screen)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return nullptr;
    bool words = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        words = words || (f.data->depth == screen->root_depth && f.data->bits_per_pixel == 32);
    if (!words)
        return nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual && v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00
                && v.data->blue_mask == 0xff)
                return v.data;
        }
    }
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

class XcbSplashRoll final : public SplashRoll {
public:
    XcbSplashRoll(xcb_connection_t *c, const xcb_screen_t *screen, const QImage &face, QPoint topLeft,
                  SplashTiming timing, QObject *context, std::function<void()> painted, std::function<void()> finished)
        : m_c(c), m_root(screen->root), m_left(topLeft.x()), m_top(topLeft.y()), m_width(face.width()),
          m_height(face.height()), m_timing(timing), m_context(context), m_painted(std::move(painted)),
          m_finished(std::move(finished))
    {
        makeWindows(screen, face);
    }

    ~XcbSplashRoll() override
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_c);
    }

    void start() override
    {
        m_thread = std::thread([this] { run(); });
    }
    void close() override { m_closeAsked = true; }
    int revealedFrom() const override { return m_from; }
    int revealedTo() const override { return m_to; }

private:
    enum class Phase { Opening, Staying, Closing, Done };

    void makeWindows(const xcb_screen_t *screen, const QImage &face)
    {
        const QImage pixels = face.convertToFormat(QImage::Format_RGB32);
        const xcb_pixmap_t picture = xcb_generate_id(m_c);
        xcb_create_pixmap(m_c, screen->root_depth, picture, m_root, uint16_t(m_width), uint16_t(m_height));
        const xcb_gcontext_t gc = xcb_generate_id(m_c);
        xcb_create_gc(m_c, gc, picture, 0, nullptr);
        // In pieces of whole rows that each fit one request.
        const int rowBytes = int(pixels.bytesPerLine());
        const int rowsPerRequest = qMax(1, int((xcb_get_maximum_request_length(m_c) * 4 - 64) / uint32_t(rowBytes)));
        for (int y = 0; y < m_height; y += rowsPerRequest) {
            const int rows = qMin(rowsPerRequest, m_height - y);
            xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, picture, gc, uint16_t(m_width), uint16_t(rows), 0, int16_t(y),
                          0, screen->root_depth, uint32_t(rowBytes * rows), pixels.constScanLine(y));
        }
        xcb_free_gc(m_c, gc);

        m_frame = xcb_generate_id(m_c);
        const uint32_t frameValues[] = {1, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_frame, m_root, int16_t(m_left), int16_t(m_top), 1,
                          uint16_t(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, frameValues);
        m_face = xcb_generate_id(m_c);
        const uint32_t faceValues[] = {picture, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_face, m_frame, 0, 0, uint16_t(m_width), uint16_t(m_height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                          faceValues);
        xcb_free_pixmap(m_c, picture); // the window keeps it as its background
        xcb_map_window(m_c, m_face);

        // The program's window as tools find it: its process, and its name and class.
        const auto pid = uint32_t(::getpid());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_frame, atom(m_c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &pid);
        const QByteArray name = QGuiApplication::applicationName().toUtf8();
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_frame, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.constData());
        const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
        const QByteArray wmClass = program + '\0' + program + '\0';
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_frame, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());

        // Told of every window mapped or restacked, to stay on top without a window manager.
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &rootMask);
        xcb_flush(m_c);
    }

    // The part [from, to) of the splash in view; the picture stays where it is.
    void show(int from, int to)
    {
        const int width = qMax(1, to - from);
        const uint32_t frame[] = {uint32_t(m_left + from), uint32_t(width)};
        xcb_configure_window(m_c, m_frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_WIDTH, frame);
        const uint32_t face[] = {uint32_t(-from)};
        xcb_configure_window(m_c, m_face, XCB_CONFIG_WINDOW_X, face);
        m_from = from;
        m_to = to;
    }

    void raise()
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_c, m_frame, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }

    // Waits until the server has done every request sent so far.
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    void handleEvents(Phase &phase, std::chrono::steady_clock::time_point &since)
    {
        bool restack = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
            switch (event->response_type & 0x7f) {
            case XCB_BUTTON_PRESS: m_closeAsked = true; break;
            case XCB_MAP_NOTIFY:
                restack = restack || reinterpret_cast<xcb_map_notify_event_t *>(event)->window != m_frame;
                break;
            case XCB_CONFIGURE_NOTIFY:
                restack = restack || reinterpret_cast<xcb_configure_notify_event_t *>(event)->window != m_frame;
                break;
            default: break;
            }
            free(event);
        }
        if (restack)
            raise();
        if (m_closeAsked && (phase == Phase::Opening || phase == Phase::Staying)) {
            phase = Phase::Closing;
            since = std::chrono::steady_clock::now();
        }
    }

    void run()
    {
        using Clock = std::chrono::steady_clock;
        Phase phase = Phase::Opening;
        Clock::time_point since = Clock::now();
        bool mapped = false;
        while (!m_stop && !xcb_connection_has_error(m_c)) {
            handleEvents(phase, since);
            const auto t = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
            const auto part = [this](qint64 elapsed, int ms) {
                return ms > 0 ? int(qMin<qint64>(m_width, m_width * elapsed / ms)) : m_width;
            };
            int from = 0;
            int to = m_width;
            if (phase == Phase::Opening) {
                to = part(t, m_timing.openMs);
                if (to >= m_width) {
                    phase = Phase::Staying;
                    since = Clock::now();
                }
            } else if (phase == Phase::Staying) {
                if (t >= m_timing.stayMs) {
                    phase = Phase::Closing;
                    since = Clock::now();
                }
            } else if (phase == Phase::Closing) {
                from = part(t, m_timing.closeMs);
                if (from >= m_width)
                    break;
            }
            if (from != m_from || to != m_to || !mapped)
                show(from, to);
            if (!mapped) {
                xcb_map_window(m_c, m_frame);
                raise();
                sync();
                mapped = true;
                QMetaObject::invokeMethod(m_context, m_painted, Qt::QueuedConnection);
            }
            xcb_flush(m_c);
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&wait, 1, kFrameMs);
        }
        m_from = m_width;
        xcb_destroy_window(m_c, m_frame);
        sync();
        if (!m_stop)
            QMetaObject::invokeMethod(m_context, m_finished, Qt::QueuedConnection);
    }

    xcb_connection_t *const m_c;
    const xcb_window_t m_root;
    const int m_left, m_top, m_width, m_height;
    const SplashTiming m_timing;
    QObject *const m_context; // lives on the user-interface thread, longer than this
    const std::function<void()> m_painted, m_finished;
    xcb_window_t m_frame = 0;
    xcb_window_t m_face = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closeAsked{false};
    std::atomic<int> m_from{0};
    std::atomic<int> m_to{0};
};

} // namespace

std::unique_ptr<SplashRoll> SplashRoll::make(const QImage &face, QPoint topLeft, SplashTiming timing, QObject *context,
                                             std::function<void()> painted, std::function<void()> finished)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || face.isNull())
        return nullptr;
    const QByteArray display = qgetenv("DISPLAY");
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem || !rgb32Visual(c, screens.data)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::make_unique<XcbSplashRoll>(c, screens.data, face, topLeft, timing, context, std::move(painted),
                                           std::move(finished));
}

} // namespace platform
