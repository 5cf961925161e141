// Reelvue: plays one clip from the "video" folder at the root of the volume it is started on.
#include "player/reelplayer.h"

#include "platform/base/programstart.h"
#include "platform/base/trace.h"
#include "platform/services/dialogs.h"
#include "platform/services/singleinstance.h"
#include "platform/services/visitorhome.h"
#include "platform/widgets/windowactivation.h"

#include <QApplication>
#include <QTimer>

namespace {

// The program ends when its window has closed and the handler that closed it has returned,
// including any error box that handler still shows.
void endWhenNoBoxIsOpen()
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(100, qApp, &endWhenNoBoxIsOpen);
        return;
    }
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    platform::keepProgramName();
    platform::routeQtMessagesToTrace();
    platform::keepOutOfTheVisitorsHome();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    platform::setApplicationTitle(QCoreApplication::applicationName());

    // The lock is named after the program's own file name, as its title.
    platform::SingleInstance instance(QCoreApplication::applicationName());
    if (!instance.isFirst()) {
        instance.bringRunningCopyForward();
        return 0;
    }

    platform::handOutFocusWhereNobodyDoes();
    QObject::connect(&instance, &platform::SingleInstance::broughtForward, &platform::takeFocus);
    const QStringList args = QCoreApplication::arguments();
    TfmReelplayer window(args.size() > 1 ? args.at(1) : QString());
    instance.setWindow(&window);
    QObject::connect(&window, &TfmReelplayer::closed, &app, [] { QTimer::singleShot(0, qApp, &endWhenNoBoxIsOpen); });
    window.show();
    return app.exec();
}
