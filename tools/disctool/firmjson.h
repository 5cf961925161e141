#pragma once
// The firm objects that `dump` and `search` print, one JSON object a line, read through the
// same reader the catalogue page uses.
#include "content/records.h"

#include <QHash>
#include <QJsonObject>

namespace disctool {

// For every firm number, the names of the places (countries or groups) whose lists name it.
struct Membership {
    QHash<int, QStringList> countries;
    QHash<int, QStringList> groups;
    bool complete = true; // false when a list or a place's firm file could not be read
};

// Reads both place lists and every place's firm file; a failure is reported on standard
// error as "disctool COMMAND: ..." and leaves that list or place out.
Membership readMembership(const catdata::RecordFiles &files, const QString &command);

// Keys number, name, mailField, webField, mail, web, logo, description, countries, groups;
// or number, name and error when the firm's record cannot be read.
QJsonObject firmObject(const catdata::RecordFiles &files, int number, const QString &name,
                       const Membership &membership);

// Prints object as one compact line on standard output.
void printLine(const QJsonObject &object);

} // namespace disctool
