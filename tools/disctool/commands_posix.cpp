/*
 * Supplies the one image-writing command, master, for the command list.
 */
#include "commands.h"

namespace disctool {

QList<Command> masteringCommands()
{
    return {{QStringLiteral("master"), QStringLiteral("master DISC OUT.iso [--label NAME] [--level1]"), runMaster}};
}

} // namespace disctool
