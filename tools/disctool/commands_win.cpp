/*
 * Supplies an empty list, so no image-writing command is offered.
 */
#include "commands.h"

namespace disctool {

QList<Command> masteringCommands() { return {}; }

} // namespace disctool
