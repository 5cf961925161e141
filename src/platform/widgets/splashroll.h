#pragma once
// The splash's roll done by the display server itself, on a thread of the program's own, so
// that it rolls open, stays and rolls closed on time while the user-interface thread is busy
// making the windows behind it. Which display servers can do it is chosen when the program
// is built (splashroll/); where none can, or the display is not one of them, the splash
// widget rolls itself on the user-interface thread.
#include "platform/widgets/splash.h"

#include <QImage>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

namespace platform {

class SplashRoll {
public:
    virtual ~SplashRoll() = default;

    // A roll of face (the whole splash, bevel included, at the screen's pixels) with its top
    // left corner at topLeft, on the program's display; none where the display cannot do it.
    // painted and finished are called on the user-interface thread, in context (which
    // outlives the roll): once the first frame is on the screen, and once the splash has
    // rolled closed and is gone.
    static std::unique_ptr<SplashRoll> make(const QImage &face, QPoint topLeft, SplashTiming timing, QObject *context,
                                            std::function<void()> painted, std::function<void()> finished);

    // Starts the roll; returns at once.
    virtual void start() = 0;
    // Rolls it closed now, as a click on it does.
    virtual void close() = 0;
    // How far it is open, in the splash's own pixels: the shown part is [from, to).
    virtual int revealedFrom() const = 0;
    virtual int revealedTo() const = 0;
};

} // namespace platform
