#include "platform/base/restart.h"

#include "platform/base/programstart.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <unistd.h>

#include <vector>

namespace platform {

std::optional<int> runAgain(char **argv)
{
    // The same program with the same arguments, through the C library loader it was started
    // through, if any: a disc's program folder starts its programs that way.
    const ProgramCommand command = programCommand(ownProgramPath(), QCoreApplication::arguments().mid(1));
    QList<QByteArray> words{QFile::encodeName(command.program)};
    for (const QString &argument : command.arguments)
        words << QFile::encodeName(argument);
    std::vector<char *> newArgv;
    newArgv.push_back(argv[0]); // the name the process was started under
    for (qsizetype i = 1; i < words.size(); ++i)
        newArgv.push_back(words[i].data());
    newArgv.push_back(nullptr);
    ::execv(words.first().constData(), newArgv.data());
    return std::nullopt;
}

} // namespace platform
