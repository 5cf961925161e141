// disctool: builds, checks and dumps content discs for the catalogue, and writes the demo disc.
#include "commands.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Pictures and documents are drawn and laid out with Qt's fonts, which need a GUI
    // application; the tool never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return disctool::usage();
    const QString name = arguments.takeFirst();
    return disctool::runCommand(name, arguments);
}
