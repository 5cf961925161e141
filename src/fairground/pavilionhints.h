#pragma once
// The hints of the plan's pavilions: each a few lines of figures under a heading, ending with
// a line break. The congress centre has none.
#include "shell/appstate.h"

#include <QString>

namespace fairground {

enum class Pavilion { P1, P2, P3, P4, P5, P6, Forum, Congress };

QString pavilionHint(Pavilion pavilion, shell::Lang lang);
// The pavilion's name ("Павильон 5", "Forum"), what screen readers call its region of the plan.
QString pavilionName(Pavilion pavilion, shell::Lang lang);

} // namespace fairground
