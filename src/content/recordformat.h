#pragma once
// The byte layout of the catalogue record files and the field rules shared by the reader, the
// writer and the disc tool's checks.
//
// Values outside the format's limits are data errors, raised as platform::Failure like a
// number that does not decode: a negative firm number or record offset, and a description
// length below 0 or above 15000. The reader therefore never seeks before a file's start and
// never reads more than 538 + 15000 bytes for one record.
#include "content/recordset.h"
#include "platform/base/codepage.h"

#include <QByteArray>
#include <QString>

namespace platform {
class Failure;
}

namespace catdata {

inline constexpr qsizetype kNameRecord = 254;       // firm, country and product lists
inline constexpr qsizetype kPlaceEntry = 274;       // firms of a country or product group
inline constexpr qsizetype kFirmNumberWidth = 20;   // at 254 in a place entry
inline constexpr qsizetype kIndexEntry = 20;        // firm index
inline constexpr qsizetype kOffsetWidth = 10;       // record offset at 0 of an index entry
inline constexpr qsizetype kSecondNumberWidth = 10; // at 10; the writer puts the record length there

inline constexpr qsizetype kAddressWidth = 254; // mail and web fields
inline constexpr qsizetype kLogoWidth = 20;
inline constexpr qsizetype kLengthWidth = 10;
inline constexpr qsizetype kMailPos = 0;
inline constexpr qsizetype kWebPos = 254;
inline constexpr qsizetype kLogoPos = 508;
inline constexpr qsizetype kLengthPos = 528;
inline constexpr qsizetype kRecordHead = 538; // the description follows
inline constexpr int kMaxDescription = 15000;

inline constexpr int kMailPrefixLength = 7;
inline constexpr int kWebPrefixLength = 10;

const char *codecName(Set set); // "windows-1251" / "windows-1250"
QString setSuffix(Set set);     // "_r" / "_e"

// A text field's bytes up to its first NUL, less bytes 0x01..0x20 at both ends.
QByteArray textFieldBytes(QByteArrayView field);
QByteArrayView textFieldView(QByteArrayView field);

// A text field decoded in the set's code page.
QString decodeField(platform::CodePageDecoder &decoder, QByteArrayView field);

// A decoded number field as a signed 32-bit value: optional '-', then ASCII digits only.
// Throws "'%s' is not a valid integer value" otherwise (an empty field included).
int decodeNumber(const QString &text);
bool isNumber(const QString &text, int *value = nullptr);

platform::Failure invalidFirmNumber(const QString &text);        // "'%s' is not a valid firm number"
platform::Failure invalidRecordOffset(const QString &text);      // "'%s' is not a valid record offset"
platform::Failure invalidDescriptionLength(const QString &text); // "'%s' is not a valid description length"

} // namespace catdata
