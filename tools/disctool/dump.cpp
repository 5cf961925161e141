// disctool dump DISC LANG: the firms of one language's record files, one JSON object a line in
// firm-number order, read through the same reader the catalogue page uses.
#include "commands.h"
#include "content/manifest.h"

#include "content/records.h"
#include "platform/base/contentpath.h"
#include "platform/base/failure.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace disctool {

namespace {

// For every firm number, the names of the places (countries or groups) whose lists name it.
using Membership = QHash<int, QStringList>;

Membership membership(const catdata::RecordFiles &files, bool countries, bool &complete)
{
    Membership result;
    const QString what = countries ? QStringLiteral("country") : QStringLiteral("group");
    QStringList places;
    try {
        places = countries ? files.countryNames() : files.productNames();
    } catch (const platform::Failure &failure) {
        err() << "disctool dump: " << what << " list: " << failure.message() << "\n";
        complete = false;
        return result;
    }
    for (int k = 0; k < places.size(); ++k) {
        try {
            const qsizetype entries = (countries ? files.countryFirmNames(k) : files.productFirmNames(k)).size();
            for (int j = 0; j < entries; ++j)
                result[countries ? files.countryFirmNumber(k, j) : files.productFirmNumber(k, j)] << places[k];
        } catch (const platform::Failure &failure) {
            err() << "disctool dump: " << what << ' ' << k << " \"" << places[k] << "\": " << failure.message() << "\n";
            complete = false;
        }
    }
    return result;
}

QJsonObject firmObject(const catdata::RecordFiles &files, int number, const QString &name,
                       const Membership &countries, const Membership &groups)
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
        object.insert("countries", QJsonArray::fromStringList(countries.value(number)));
        object.insert("groups", QJsonArray::fromStringList(groups.value(number)));
    } catch (const platform::Failure &failure) {
        object.insert("error", failure.message());
    }
    return object;
}

} // namespace

int runDump(const QStringList &arguments)
{
    const auto set = arguments.size() == 2 ? content::setOfLang(arguments[1]) : std::nullopt;
    if (!set) {
        err() << "usage: disctool dump DISC LANG   (LANG is ru or en)\n";
        return 2;
    }
    const catdata::RecordFiles files(platform::appDirFrom(QFileInfo(arguments[0]).absoluteFilePath()), *set);
    QStringList names;
    try {
        names = files.firmNames();
    } catch (const platform::Failure &failure) {
        err() << "disctool dump: " << failure.message() << "\n";
        return 1;
    }
    bool complete = true;
    const Membership countries = membership(files, true, complete);
    const Membership groups = membership(files, false, complete);
    for (int number = 0; number < names.size(); ++number) {
        const QJsonObject object = firmObject(files, number, names[number], countries, groups);
        complete = complete && !object.contains("error");
        out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << "\n";
    }
    return complete ? 0 : 1;
}

} // namespace disctool
