/*
 * Runs a step and turns an exception it throws into an error box and a false result.
 */
#include "platform/services/guard.h"

#include "platform/services/dialogs.h"
#include "platform/base/failure.h"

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
    // Reached only from the catch blocks, after error() has returned.
    return false;
}

} // namespace platform
