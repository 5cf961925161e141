// The catalogue program: page classes registered (each page's own file does it while the
// program loads), the application title, the long-lived windows in their fixed order, the
// message loop, and the end when the title window closes.
//
// Start-up shows a picture as early as it can: the splash is painted before anything else is
// made, and the title window is painted before the menus, the picture viewer and the printed
// plans are made and before the media probe loads Qt Multimedia's back end.
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/formregistry.h"
#include "platform/splash.h"
#include "shell/artwork.h"
#include "shell/container.h"
#include "shell/titlewindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <memory>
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
    // The picture viewer and the two printed plans, made by the plan pages' files.
    std::vector<std::unique_ptr<QWidget>> others;

    void createAfterTitle()
    {
        fmContainerRus = std::make_unique<shell::TfmContainerRus>();
        fmContainerEng = std::make_unique<shell::TfmContainerEng>();
        fmTitle->setMenus(fmContainerRus.get(), fmContainerEng.get());
        for (const char *name : {"TfmImageShower", "TrpFairgroundRus", "TrpFairgroundEng"}) {
            const QString className = QString::fromLatin1(name);
            if (platform::isFormClassRegistered(className))
                others.emplace_back(platform::createForm(className, nullptr));
        }
    }

    void createAndShowTitle(QApplication &app)
    {
        if (fmTitle)
            return;
        fmTitle = std::make_unique<shell::TfmTitle>();
        fmTitle->setLaterWindows([this] { createAfterTitle(); });
        QObject::connect(fmTitle.get(), &shell::TfmTitle::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        reportFirstPaint(fmTitle.get());
        fmTitle->show();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(platform::applicationTitle());
    app.setApplicationDisplayName(platform::applicationTitle());
    app.setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutions();

    Windows windows;
    std::unique_ptr<platform::Splash> splash;
    if (!platform::splashSuppressed(app.arguments())) {
        splash = std::make_unique<platform::Splash>(
            platform::splashPicture(app.applicationFilePath(), shell::storedSplashPicture()));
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
    if (splash) {
        splash->disconnect(&app);
        splash->showAndWait();
    }
    windows.others.clear();
    return rc;
}
