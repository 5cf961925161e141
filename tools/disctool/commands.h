#pragma once
// The disc tool's subcommands. Each lives in its own file; commands.cpp lists them and main.cpp
// only dispatches, so tests can run a command in-process through the library.
#include <QStringList>
#include <QTextStream>

namespace disctool {

struct Command {
    QString name;
    QString usage;                            // "build TABLE DISC LANG"
    int (*run)(const QStringList &arguments); // arguments after the command name; exit status
};

// Every command, in the order the usage text lists them.
const QList<Command> &commands();
// The commands that write images, last in the list: master on Linux (commands_posix.cpp);
// none on Windows (commands_win.cpp), where the image and its Linux program cannot be made.
QList<Command> masteringCommands();

// Runs the command NAME with its arguments; 2 with the usage text for an unknown name.
int runCommand(const QString &name, const QStringList &arguments);
int usage();

QTextStream &out(); // UTF-8 standard output
QTextStream &err(); // UTF-8 standard error

int runBuild(const QStringList &arguments);
int runDump(const QStringList &arguments);
int runSearch(const QStringList &arguments);
int runCheck(const QStringList &arguments);
int printText(const QStringList &arguments);
int runRender(const QStringList &arguments);
int runDemo(const QStringList &arguments);
int runMaster(const QStringList &arguments);

// Every problem check finds in a content folder, one a line, as check prints them.
QStringList discProblems(const QString &dir);

// The sound and video files of a content folder that the pages play, found as the catalogue
// finds them (absolute paths; missing ones left out).
QStringList discMediaFiles(const QString &dir);

} // namespace disctool
