/*
 * Keeps the table of subcommands, runs one by its name and prints the usage text from the same
 * table, so a new entry appears in both. The commands share two output streams, which are flushed
 * after each run.
 */
#include "commands.h"

#include <cstdio>

namespace disctool {

const QList<Command> &commands()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QList<Command> list =
        QList<Command>{
            {QStringLiteral("build"), QStringLiteral("build TABLE DISC LANG"), runBuild},
            {QStringLiteral("dump"), QStringLiteral("dump DISC LANG"), runDump},
            {QStringLiteral("search"), QStringLiteral("search DISC LANG WORDS..."), runSearch},
            {QStringLiteral("check"), QStringLiteral("check DISC"), runCheck},
            {QStringLiteral("text"), QStringLiteral("text FILE LANG"), printText},
            {QStringLiteral("render"), QStringLiteral("render FILE LANG OUT.png [WIDTH]"), runRender},
            {QStringLiteral("demo"), QStringLiteral("demo DISC"), runDemo},
        }
        + masteringCommands();
    return list;
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage:\n";
    for (const auto &command : commands())
        err() << "  disctool " << command.usage << "\n";
    err().flush();
    return 2;
}

int runCommand(const QString &name, const QStringList &arguments)
{
    for (const auto &command : commands()) {
        // The name must match exactly, letter case included.
        if (command.name == name) {
            const int status = command.run(arguments);
            // The streams hold text back, so it is written out before the status is returned.
            out().flush();
            err().flush();
            return status;
        }
    }
    return usage();
}

} // namespace disctool
