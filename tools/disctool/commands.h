#pragma once
// The disc tool's subcommands. Each lives in its own file and registers itself with
// DISCTOOL_COMMAND; main.cpp only dispatches.
#include <QStringList>
#include <QTextStream>

namespace disctool {

struct Command {
    QString name;
    QString usage;                              // "build TABLE DISC LANG"
    int (*run)(const QStringList &arguments);   // arguments after the command name; exit status
};

void registerCommand(const Command &command);
const QList<Command> &commands();

QTextStream &out();   // UTF-8 standard output
QTextStream &err();   // UTF-8 standard error

struct Registrar {
    explicit Registrar(const Command &command) { registerCommand(command); }
};

} // namespace disctool

#define DISCTOOL_COMMAND(id, name, usage, fn) \
    static const disctool::Registrar disctool_registrar_##id({QStringLiteral(name), QStringLiteral(usage), fn})
