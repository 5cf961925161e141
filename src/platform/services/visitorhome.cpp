#include "platform/services/visitorhome.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

namespace {

constexpr char kSessionBus[] = "DBUS_SESSION_BUS_ADDRESS";

// The bus the D-Bus library finds without starting one: an address in the environment, or
// the user's bus socket in the runtime folder, where a session manager puts it.
bool sessionHasBus()
{
    if (!qEnvironmentVariableIsEmpty(kSessionBus))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

void keepOutOfTheVisitorsHome()
{
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (sessionHasBus())
        return;
    // An address of a kind the library cannot connect to: asking for the session bus fails at
    // once, as it does on a system without D-Bus, and the library starts no bus of its own.
    qputenv(kSessionBus, "disabled:");
}

} // namespace platform
