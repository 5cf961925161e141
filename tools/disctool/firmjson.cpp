/*
 * Turns firm records into JSON objects for the commands that print them. readMembership() goes
 * through the country and group lists once and turns them into maps from firm number to place
 * names; firmObject() joins these with the firm's own record, and printLine() writes the result.
 * Failures do not end the run: they are printed or put into the object, and complete or the
 * "error" key tells the caller.
 */
#include "firmjson.h"
#include "commands.h"

#include "platform/base/failure.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace disctool {

namespace {

// complete is only ever cleared here, so one flag can serve both calls.
QHash<int, QStringList> places(const catdata::RecordFiles &files, bool countries, const QString &command,
                               bool &complete)
{
    QHash<int, QStringList> result;
    const QString what = countries ? QStringLiteral("country") : QStringLiteral("group");
    QStringList names;
    try {
        names = countries ? files.countryNames() : files.productNames();
    } catch (const platform::Failure &failure) {
        err() << "disctool " << command << ": " << what << " list: " << failure.message() << "\n";
        complete = false;
        return result;
    }
    for (int k = 0; k < names.size(); ++k) {
        try {
            const qsizetype entries = (countries ? files.countryFirmNames(k) : files.productFirmNames(k)).size();
            // A firm found in several places collects their names in list order. If reading fails
            // midway, the entries already added stay.
            for (int j = 0; j < entries; ++j)
                result[countries ? files.countryFirmNumber(k, j) : files.productFirmNumber(k, j)] << names[k];
        } catch (const platform::Failure &failure) {
            err() << "disctool " << command << ": " << what << ' ' << k << " \"" << names[k]
                  << "\": " << failure.message() << "\n";
            complete = false;
        }
    }
    return result;
}

} // namespace

Membership readMembership(const catdata::RecordFiles &files, const QString &command)
{
    Membership membership;
    membership.countries = places(files, true, command, membership.complete);
    membership.groups = places(files, false, command, membership.complete);
    return membership;
}

QJsonObject firmObject(const catdata::RecordFiles &files, int number, const QString &name, const Membership &membership)
{
    QJsonObject object{{"number", number}, {"name", name}};
    try {
        const catdata::FirmRecord record = files.recordAt(files.recordOffset(number));
        object.insert("mailField", record.mailField);
        object.insert("webField", record.webField);
        object.insert("mail", catdata::mailAddress(record.mailField));
        object.insert("web", catdata::webAddress(record.webField));
        object.insert("logo", record.logo);
        object.insert("description", record.description);
        // value() gives an empty list for a firm that is in no place, so the key is still written.
        object.insert("countries", QJsonArray::fromStringList(membership.countries.value(number)));
        object.insert("groups", QJsonArray::fromStringList(membership.groups.value(number)));
    } catch (const platform::Failure &failure) {
        // When the record cannot be read, the object keeps number and name and gains this key.
        object.insert("error", failure.message());
    }
    return object;
}

void printLine(const QJsonObject &object)
{
    // The compact form has no line breaks, which keeps each object on one line.
    out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << "\n";
}

} // namespace disctool
