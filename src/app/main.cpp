// The catalogue program: every subsystem's form classes registered (forms.h), the application
// title, the long-lived windows in their fixed order, the message loop, and the end when the
// title window closes.
//
// Start-up shows a picture as early as it can: the splash is painted before anything else is
// made, and the title window is painted before the menus, the picture viewer and the printed
// plans are made and before the media probe loads Qt Multimedia's back end.
#include "app/forms.h"
#include "platform/base/programstart.h"
#include "platform/base/trace.h"
#include "platform/services/dialogs.h"
#include "platform/services/singleinstance.h"
#include "platform/services/visitorhome.h"
#include "platform/widgets/windowactivation.h"
#include "platform/base/fonts.h"
#include "platform/base/restart.h"
#include "platform/base/failure.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/splash.h"
#include "shell/artwork.h"
#include "shell/container.h"
#include "shell/kiosk.h"
#include "shell/titlewindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// For the start-up benchmark: the wall-clock time of the title window's first paint is
// written to the file that KT_FIRST_PAINT_FILE names.
void reportFirstPaint(shell::TfmTitle *title)
{
    const QString file = qEnvironmentVariable("KT_FIRST_PAINT_FILE");
    if (file.isEmpty())
        return;
    QObject::connect(title, &shell::TfmTitle::firstPainted, title, [file] {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    });
}

// The long-lived windows; the title window is the main window, and closing it ends the run.
struct Windows {
    std::unique_ptr<shell::TfmTitle> fmTitle;
    std::unique_ptr<shell::TfmContainerRus> fmContainerRus;
    std::unique_ptr<shell::TfmContainerEng> fmContainerEng;
    std::vector<std::unique_ptr<QWidget>> others;

    shell::KioskOptions kioskOptions;
    std::unique_ptr<shell::Kiosk> kiosk;
    platform::SingleInstance *instance = nullptr;

    void createMenus()
    {
        fmContainerRus = std::make_unique<shell::TfmContainerRus>();
        fmContainerEng = std::make_unique<shell::TfmContainerEng>();
        fmTitle->setMenus(fmContainerRus.get(), fmContainerEng.get());
    }

    void createAfterTitle()
    {
        createMenus();
        for (const char *name : app::kStartupForms)
            others.emplace_back(platform::createForm(QString::fromLatin1(name), nullptr));
    }

    // The kiosk's return to the title screen makes the menus anew, so that every page is as
    // the first visitor found it.
    void remakeMenus()
    {
        if (!fmContainerRus)
            return; // not made yet: start-up makes them
        // A closed menu may still be returning from its message loop: it goes from there.
        fmContainerRus.release()->deleteLater();
        fmContainerEng.release()->deleteLater();
        createMenus();
    }

    void startKiosk()
    {
        kiosk = std::make_unique<shell::Kiosk>(kioskOptions, fmTitle.get(), [this] { remakeMenus(); });
        kiosk->showBackdrop();
    }

    void createAndShowTitle(QApplication &app)
    {
        if (fmTitle)
            return;
        shell::TitleEnvironment env;
        if (kioskOptions.enabled)
            env.screenDpi = shell::kioskScreenDpi; // the font check looks at the desktop's setting
        fmTitle = std::make_unique<shell::TfmTitle>(env);
        fmTitle->setLaterWindows([this] { createAfterTitle(); });
        QObject::connect(fmTitle.get(), &shell::TfmTitle::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        reportFirstPaint(fmTitle.get());
        if (instance)
            instance->setWindow(fmTitle.get());
        fmTitle->show();
        if (kioskOptions.enabled)
            startKiosk();
    }
};

} // namespace

// The kiosk shows every window at the one scale at which the largest, the menu, fills the
// screen. Qt takes its scale from the environment when it starts, so a first start that finds
// the screen's size starts the program again with that scale set; the exit status that run
// ends with, when this one is to end with it.
std::optional<int> restartScaledForKiosk(QApplication &app, char **argv)
{
    if (qEnvironmentVariableIsSet(shell::kKioskScaleVariable))
        return std::nullopt;
    const QScreen *screen = app.primaryScreen();
    if (!screen)
        return std::nullopt;
    const QByteArray scale = QByteArray::number(shell::kioskScale(screen->size(), shell::TfmContainer::kSize), 'g', 8);
    qputenv(shell::kKioskScaleVariable, scale);
    qputenv("QT_SCALE_FACTOR", scale);
    if (const std::optional<int> status = platform::runAgain(argv))
        return status;
    // Should the new start fail, this one goes on unscaled.
    qunsetenv("QT_SCALE_FACTOR");
    return std::nullopt;
}

int main(int argc, char **argv)
{
    platform::keepProgramName();
    platform::routeQtMessagesToTrace();
    platform::keepOutOfTheVisitorsHome();
    QApplication app(argc, argv);
    const shell::KioskOptions kiosk = shell::kioskOptions(app.arguments());
    if (!kiosk.error.isEmpty()) {
        fprintf(stderr, "catalogue: %s\n", qPrintable(kiosk.error));
        return 2;
    }
    if (kiosk.enabled) {
        if (const std::optional<int> status = restartScaledForKiosk(app, argv))
            return *status;
    }
    app.setApplicationName(platform::applicationTitle());
    app.setApplicationDisplayName(platform::applicationTitle());
    app.setQuitOnLastWindowClosed(false);
    // One catalogue per session, as one player: a second start brings the running one forward.
    platform::SingleInstance instance(QStringLiteral("catalogue"));
    if (!instance.isFirst()) {
        instance.bringRunningCopyForward();
        return 0;
    }
    platform::handOutFocusWhereNobodyDoes();
    QObject::connect(&instance, &platform::SingleInstance::broughtForward, &platform::takeFocus);
    platform::installFontSubstitutions();
    app::registerForms();
    const QStringList missing = app::unregisteredForms();
    if (!missing.isEmpty()) {
        platform::dialogs().error(
            nullptr,
            platform::errorBoxText(QStringLiteral("Class %1 not found").arg(missing.join(QStringLiteral(", ")))));
        return 1;
    }

    Windows windows;
    windows.kioskOptions = kiosk;
    windows.instance = &instance;
    std::unique_ptr<platform::Splash> splash;
    if (!platform::splashSuppressed(app.arguments())) {
        splash = std::make_unique<platform::Splash>(
            platform::splashPicture(platform::ownProgramPath(), shell::storedSplashPicture()));
        // The title window is made behind the splash once the splash is on the screen (or,
        // should it never be drawn, once it has closed).
        for (auto signal : {&platform::Splash::painted, &platform::Splash::finished})
            QObject::connect(splash.get(), signal, &app, [&windows, &app] { windows.createAndShowTitle(app); });
        splash->start();
    } else {
        windows.createAndShowTitle(app);
    }

    const int rc = app.exec();

    windows.fmTitle->hide();
    windows.kiosk.reset();
    if (splash) {
        // The splash shows again as the program ends, rolled open and closed within a second:
        // the visitor asked to leave and is not held behind it for the six seconds of the start.
        splash->disconnect(&app);
        splash->showAndWait(platform::SplashTiming{250, 300, 150});
    }
    windows.others.clear();
    return rc;
}
