/*
 * Appends tab-separated lines to the file named in the environment, opening and closing it for
 * each line so that every entry is handed over at once. Qt's messages join the same path through
 * an installed handler.
 */
#include "platform/base/trace.h"

#include <QDateTime>
#include <QFile>
#include <QtGlobal>

namespace platform {

void trace(const QString &kind, const QString &text)
{
    // Read at the first call only; later changes of the environment have no effect.
    static const QString path = qEnvironmentVariable("KT_TRACE");
    if (path.isEmpty())
        return;
    QFile file(path);
    // Lines end in a bare line feed on every system: the trace is read by programs, which
    // match whole lines.
    if (!file.open(QIODevice::Append))
        return;
    QString line = kind + QLatin1Char('\t') + text;
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    file.write(line.toUtf8() + '\n');
}

namespace {
QtMessageHandler g_qtHandler = nullptr;
}

void routeQtMessagesToTrace()
{
    g_qtHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtFatalMsg) {
            // The handler that was in place before gets fatal messages, untraced.
            if (g_qtHandler)
                g_qtHandler(type, context, message);
            return;
        }
        const char *category = context.category ? context.category : "default";
        trace(QStringLiteral("qt"),
              (qstrcmp(category, "default") == 0 ? QString() : QString::fromLatin1(category) + QStringLiteral(": "))
                  + message);
    });
}

} // namespace platform
