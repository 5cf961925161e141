#pragma once
// The catalogue's form classes: those of the shell and of every page subsystem registered at
// start-up, and the check that every form the program will ask for has its class.
#include <QStringList>

namespace app {

// The forms created at start-up besides the title window and the menus: the picture viewer and
// the two printed plans.
inline constexpr const char *kStartupForms[] = {"TfmImageShower", "TrpFairgroundRus", "TrpFairgroundEng"};

// Registers the form classes of the shell, the pages and the three section subsystems.
void registerForms();

// Every form class the program will ask for, the menus' pages included, that nobody registered:
// a fault of the build, reported before any window opens.
QStringList unregisteredForms();

} // namespace app
