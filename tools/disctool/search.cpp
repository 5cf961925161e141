// disctool search DISC LANG WORDS...: the firms a visitor finds by typing WORDS into the
// catalogue page's search field, best first, one JSON object a line as dump prints them.
#include "commands.h"
#include "firmjson.h"

#include "content/manifest.h"
#include "content/searchindex.h"
#include "content/disc.h"
#include "platform/base/failure.h"

namespace disctool {

int runSearch(const QStringList &arguments)
{
    const auto set = arguments.size() >= 3 ? content::setOfLang(arguments[1]) : std::nullopt;
    if (!set) {
        err() << "usage: disctool search DISC LANG WORDS...   (LANG is ru or en)\n";
        return 2;
    }
    const catdata::RecordFiles files = content::Disc::ofFolder(arguments[0]).records(*set);
    QList<int> found;
    std::optional<catdata::SearchIndex> index;
    try {
        index = catdata::SearchIndex::build(files);
        found = index->find(arguments.mid(2).join(QLatin1Char(' ')));
    } catch (const platform::Failure &failure) {
        err() << "disctool search: " << failure.message() << "\n";
        return 1;
    }
    if (found.isEmpty())
        return 0;
    const Membership membership = readMembership(files, QStringLiteral("search"));
    bool complete = membership.complete;
    for (int number : std::as_const(found)) {
        const QJsonObject object = firmObject(files, number, index->name(number), membership);
        complete = complete && !object.contains("error");
        printLine(object);
    }
    return complete ? 0 : 1;
}

} // namespace disctool
