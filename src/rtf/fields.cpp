/*
 * Splits a field instruction into arguments at white space and quotes, then reads them as a
 * HYPERLINK with its switches and joins the address and the place into one target.
 */
#include "rtf/fields.h"

#include <QStringList>

namespace rtf {

QString hyperlinkTarget(const QString &instruction)
{
    QStringList args;
    const QString text = instruction.trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i >= text.size())
            break;
        QString arg;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < text.size() && text.at(i) != QLatin1Char('"')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
                    ++i; // \" and \\ inside quotes stand for the character itself
                arg += text.at(i++);
            }
            // Steps over the closing quote. When the quote is never closed, i lands past the end,
            // which the loop's test takes as finished.
            ++i;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                arg += text.at(i++);
        }
        args.append(arg);
    }
    if (args.isEmpty() || args.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString url;
    QString place;
    for (qsizetype k = 1; k < args.size(); ++k) {
        if (args.at(k) == QLatin1String("\\l") && k + 1 < args.size()) {
            place = args.at(++k);
        } else if (args.at(k).startsWith(QLatin1Char('\\'))) {
            // The skipped argument must not be taken for the address: HYPERLINK \o "tip" "url"
            // gives "url". \m and \n stand alone, so what follows them is still read.
            if (args.at(k).size() == 2 && k + 1 < args.size() && args.at(k) != QLatin1String("\\m")
                && args.at(k) != QLatin1String("\\n"))
                ++k; // a switch with an argument (\o "tip", \t "frame")
        } else if (url.isEmpty()) {
            url = args.at(k);
        }
    }
    // With a place and no address the target is "#place".
    if (!place.isEmpty())
        url += QLatin1Char('#') + place;
    return url;
}

} // namespace rtf
