#pragma once
// The visitor's home folder gets nothing from the programs but the files the visitor saves.
// Two libraries would write there unasked: Qt keeps the shader programs it compiles (for the
// video picture) in a cache folder of the home, and the D-Bus library, finding no session bus
// in the environment, starts one for the display whose launcher writes the bus's address into
// ~/.dbus and leaves the bus running after the program has ended.

namespace platform {

// Call before the application object is made. Where the session has no bus to be found (none
// in DBUS_SESSION_BUS_ADDRESS, none at the user's runtime folder), the D-Bus library is told
// there is none, in this program and in those it starts for the visitor (the video player, the
// desktop's opener, which asks the bus which desktop runs, and the browser or mail program it
// starts); a bus that is there is used as before.
void keepOutOfTheVisitorsHome();

} // namespace platform
