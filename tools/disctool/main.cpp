// disctool: builds, checks and dumps content discs for the catalogue, and writes the demo disc.
#include "commands.h"
#include "platform/base/fonts.h"
#include "platform/base/trace.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    // Pictures and documents are drawn and laid out with Qt's fonts, which need a GUI
    // application; render draws with the pages' own document view, and check (which master
    // runs) measures documents on it, a widget, and so they need a widget application. The
    // tool never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the tool's own errors only: Qt's notes (no runtime folder, a font
    // it lacks) go to the trace, as the programs' do.
    platform::routeQtMessagesToTrace();
    const bool widgets = argc > 1
                         && (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "check") == 0
                             || std::strcmp(argv[1], "master") == 0);
    std::unique_ptr<QGuiApplication> app(widgets ? new QApplication(argc, argv) : new QGuiApplication(argc, argv));
    // Documents are laid out in the fonts the catalogue puts in place of the Windows ones.
    platform::installFontSubstitutions();
    QStringList arguments = app->arguments().mid(1);
    if (arguments.isEmpty())
        return disctool::usage();
    const QString name = arguments.takeFirst();
    return disctool::runCommand(name, arguments);
}
