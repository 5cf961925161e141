// disctool: builds, checks and dumps content discs for the catalogue, and writes the demo disc.
#include "commands.h"

#include <QGuiApplication>
#include <cstdio>

namespace disctool {

static QList<Command> &table()
{
    static QList<Command> list;
    return list;
}

void registerCommand(const Command &command)
{
    table().append(command);
}

const QList<Command> &commands()
{
    return table();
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

} // namespace disctool

static int usage()
{
    disctool::err() << "usage:\n";
    for (const auto &command : disctool::commands())
        disctool::err() << "  disctool " << command.usage << "\n";
    disctool::err().flush();
    return 2;
}

int main(int argc, char **argv)
{
    // Pictures and documents are drawn and laid out with Qt's fonts, which need a GUI
    // application; the tool never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString name = arguments.takeFirst();
    for (const auto &command : disctool::commands()) {
        if (command.name == name) {
            const int status = command.run(arguments);
            disctool::out().flush();
            disctool::err().flush();
            return status;
        }
    }
    return usage();
}
