// The catalogue program: page classes registered (each page's own file does it while the
// program loads), the application title, the long-lived windows in their fixed order, the
// message loop, and the end when the title window closes.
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(platform::applicationTitle());
    app.setApplicationDisplayName(platform::applicationTitle());
    app.setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutions();

    std::unique_ptr<platform::Splash> splash;
    if (!platform::splashSuppressed(app.arguments())) {
        splash = std::make_unique<platform::Splash>(
            platform::splashPicture(app.applicationFilePath(), shell::storedSplashPicture()));
        splash->start();
    }

    auto fmTitle = std::make_unique<shell::TfmTitle>();
    auto fmContainerRus = std::make_unique<shell::TfmContainerRus>();
    auto fmContainerEng = std::make_unique<shell::TfmContainerEng>();
    fmTitle->setMenus(fmContainerRus.get(), fmContainerEng.get());
    // The picture viewer and the two printed plans, made by the plan pages' files.
    std::vector<std::unique_ptr<QWidget>> others;
    for (const char *name : {"TfmImageShower", "TrpFairgroundRus", "TrpFairgroundEng"}) {
        const QString className = QString::fromLatin1(name);
        if (platform::isFormClassRegistered(className))
            others.emplace_back(platform::createForm(className, nullptr));
    }

    QObject::connect(fmTitle.get(), &shell::TfmTitle::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    reportFirstPaint(fmTitle.get());
    fmTitle->show();
    const int rc = app.exec();

    fmTitle->hide();
    if (splash)
        splash->showAndWait();
    others.clear();
    return rc;
}
