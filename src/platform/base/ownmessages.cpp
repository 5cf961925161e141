/*
 * Keeps two full sets of message texts and one process-wide language value that selects between
 * them. The setter only changes that value; the selection is made anew on each request for the
 * texts. A reference obtained before a change of language therefore still points to the earlier
 * set, so callers ask again for each message.
 */
#include "platform/base/ownmessages.h"

namespace platform {

namespace {

const OwnMessages kEnglish{
    .cannotStart = QStringLiteral("Cannot start program %1"),
    .printingCouldNotStart = QStringLiteral("Printing of %1 could not start"),
    .printerNotPrinting = QStringLiteral("Printer is not currently printing"),
    .notFirmNumber = QStringLiteral("'%1' is not a valid firm number"),
    .notRecordOffset = QStringLiteral("'%1' is not a valid record offset"),
    .notDescriptionLength = QStringLiteral("'%1' is not a valid description length"),
    .invalidBitmap = QStringLiteral("Bitmap image is not valid"),
    .invalidIcon = QStringLiteral("Icon image is not valid"),
    .invalidMetafile = QStringLiteral("Metafile is not valid"),
};

// Each text has the same %1 places as its English counterpart, because callers fill them in
// without checking the language. A field left out of this list would be an empty text.
const OwnMessages kRussian{
    .cannotStart = QStringLiteral("Не удалось запустить программу %1"),
    .printingCouldNotStart = QStringLiteral("Не удалось начать печать «%1»"),
    .printerNotPrinting = QStringLiteral("Принтер сейчас не печатает"),
    .notFirmNumber = QStringLiteral("«%1» не является номером фирмы"),
    .notRecordOffset = QStringLiteral("«%1» не является положением записи"),
    .notDescriptionLength = QStringLiteral("«%1» не является длиной описания"),
    .invalidBitmap = QStringLiteral("Недопустимый точечный рисунок"),
    .invalidIcon = QStringLiteral("Недопустимый значок"),
    .invalidMetafile = QStringLiteral("Недопустимый метафайл"),
};

// A plain variable with no lock: setting and reading belong on one thread.
MessageLanguage g_language = MessageLanguage::English;

} // namespace

void setMessageLanguage(MessageLanguage language) { g_language = language; }

MessageLanguage messageLanguage() { return g_language; }

const OwnMessages &ownMessages() { return g_language == MessageLanguage::Russian ? kRussian : kEnglish; }

} // namespace platform
