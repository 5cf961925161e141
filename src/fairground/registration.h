#pragma once
// The form classes of this subsystem, registered by class name so that the page frames (and
// start-up) can create them. Called once at start-up, before any window is created.

namespace fairground {

void registerPages();

} // namespace fairground
