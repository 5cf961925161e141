// Display servers without a roll of their own: the splash widget rolls itself.
#include "platform/widgets/splashroll.h"

namespace platform {

std::unique_ptr<SplashRoll> SplashRoll::make(const QImage &, QPoint, SplashTiming, QObject *, std::function<void()>,
                                             std::function<void()>)
{
    return nullptr;
}

} // namespace platform
