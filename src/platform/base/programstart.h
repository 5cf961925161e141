#pragma once
// How the programs of one folder start each other. A disc's program folder carries its own C
// library and starts its programs through that library's loader ("ld-linux-x86-64.so.2
// --library-path lib program"), so that they run on systems whose C library is older than the
// one they were built with; a program started that way starts the player, and itself again,
// through the same loader with the same library path, and takes its own name for the process.
// A program started directly starts the others directly.
#include <QString>
#include <QStringList>

namespace platform {

struct ProgramCommand {
    QString program; // the file to execute
    QStringList arguments;
};

// The command that starts program (a path) with arguments the way this process was started.
ProgramCommand programCommand(const QString &program, const QStringList &arguments);

// This program's own file, also when the loader is the executable the system started.
QString ownProgramPath();

// The loader and its options when this process was started through a loader; empty otherwise.
QStringList loaderCommand();

// Called first thing in main: a process started through the loader takes its program's name
// (as process lists and the desktop's task list show it), not the loader's.
void keepProgramName();

// Splits a loader's command line (as /proc/PID/cmdline holds it) into the loader with its
// options and the program with its arguments; an empty first list for a command that is not
// a loader's.
struct LoaderCommandLine {
    QStringList loader; // the loader and its options, without --argv0
    QString program;
    QStringList arguments;
};
LoaderCommandLine splitLoaderCommandLine(const QString &executable, const QStringList &commandLine);

} // namespace platform
