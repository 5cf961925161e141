#pragma once
// The programs' own messages, those that are no platform's: they speak the language of the
// page the visitor is on. The platform's messages ("Cannot open file %1", "No MCI device open",
// "Failed to Load Stream", ...) keep their own words on the pages of either language.
#include <QString>

namespace platform {

enum class MessageLanguage { English, Russian };

// Follows the visitor's choice of language (setVisitorLanguage); English until a language is
// chosen, and in the programs that have no pages (the disc tool).
void setMessageLanguage(MessageLanguage language);
MessageLanguage messageLanguage();

struct OwnMessages {
    QString cannotStart;           // %1: the program
    QString printingCouldNotStart; // %1: the job's name
    QString printerNotPrinting;
    QString notFirmNumber;        // %1: the field's text
    QString notRecordOffset;      // %1: the field's text
    QString notDescriptionLength; // %1: the field's text
    QString invalidBitmap;
    QString invalidIcon;
    QString invalidMetafile;
};
const OwnMessages &ownMessages();

} // namespace platform
