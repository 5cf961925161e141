#include "platform/base/trace.h"

#include <QDateTime>
#include <QFile>

namespace platform {

void trace(const QString &kind, const QString &text)
{
    static const QString path = qEnvironmentVariable("KT_TRACE");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = kind + QLatin1Char('\t') + text;
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    file.write(line.toUtf8() + '\n');
}

} // namespace platform
