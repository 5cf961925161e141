/*
 * Runs a step and turns a Failure or standard exception into an error box and a false result;
 * anything else thrown passes through to the caller.
 */
#include "platform/guard.h"

#include "platform/dialogs.h"
#include "platform/failure.h"

namespace platform {

bool runGuarded(QWidget *parent, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const Failure &failure) {
        dialogs().error(parent, errorBoxText(failure.message()));
    } catch (const std::exception &e) {
        dialogs().error(parent, errorBoxText(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

} // namespace platform
