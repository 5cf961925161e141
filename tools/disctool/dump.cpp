// disctool dump DISC LANG: the firms of one language's record files, one JSON object a line in
// firm-number order, read through the same reader the catalogue page uses.
#include "commands.h"
#include "firmjson.h"

#include "content/manifest.h"
#include "content/records.h"
#include "content/disc.h"
#include "platform/base/failure.h"

namespace disctool {

int runDump(const QStringList &arguments)
{
    const auto set = arguments.size() == 2 ? content::setOfLang(arguments[1]) : std::nullopt;
    if (!set) {
        err() << "usage: disctool dump DISC LANG   (LANG is ru or en)\n";
        return 2;
    }
    const catdata::RecordFiles files = content::Disc::ofFolder(arguments[0]).records(*set);
    QStringList names;
    try {
        names = files.firmNames();
    } catch (const platform::Failure &failure) {
        err() << "disctool dump: " << failure.message() << "\n";
        return 1;
    }
    const Membership membership = readMembership(files, QStringLiteral("dump"));
    bool complete = membership.complete;
    for (int number = 0; number < names.size(); ++number) {
        const QJsonObject object = firmObject(files, number, names[number], membership);
        complete = complete && !object.contains("error");
        printLine(object);
    }
    return complete ? 0 : 1;
}

} // namespace disctool
