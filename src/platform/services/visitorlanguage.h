#pragma once
// The language of the page the visitor is on, for the windows the pages do not draw
// themselves: Qt's own dialogs (save, print, the keys of the message boxes) speak it through
// Qt's translations, and the few texts of our own windows come from a table per language.
#include <QString>

namespace platform {

enum class VisitorLanguage { Russian, English };

// Loads Qt's Russian translations (from Qt's translations folder) or returns to Qt's own
// English. False when the Russian translations are not installed: the dialogs stay English.
bool setVisitorLanguage(VisitorLanguage language);
VisitorLanguage visitorLanguage();

// Our own windows' texts in the visitor's language.
struct VisitorTexts {
    QString printing; // the print progress window's line, %1: the job's name
    QString cancel;   // its key
};
const VisitorTexts &visitorTexts();

} // namespace platform
