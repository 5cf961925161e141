// disctool demo DISC: writes the complete demo disc into a folder (tools/demodisc).
#include "commands.h"
#include "demodisc/demodisc.h"
#include "platform/base/failure.h"

#include <QDir>

namespace disctool {

int runDemo(const QStringList &arguments)
{
    if (arguments.size() != 1) {
        disctool::err() << "usage: disctool demo DISC\n";
        return 2;
    }
    const QString disc = QDir(arguments.first()).absolutePath();
    try {
        demodisc::writeDemoDisc(disc);
    } catch (const platform::Failure &failure) {
        disctool::err() << failure.message() << "\n";
        return 1;
    }
    disctool::out() << "demo disc written to " << QDir::toNativeSeparators(disc) << "\n";
    return 0;
}

} // namespace disctool
