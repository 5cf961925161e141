// The catalogue program: every subsystem's form classes registered, the application title, the
// long-lived windows in their fixed order, the message loop, and the end when the title window
// closes.
#include "platform/services/dialogs.h"
#include "platform/base/fonts.h"
#include "catalogue/registration.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "platform/base/failure.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/pageframe.h"
#include "programme/registration.h"
#include "shell/registration.h"
#include "platform/widgets/splash.h"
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

void registerForms()
{
    shell::registerForms();
    pages::registerPages();
    catalogue::registerPages();
    programme::registerPages();
    fairground::registerPages();
}

// The forms created at start-up besides the title window and the menus: the picture viewer and
// the two printed plans.
const char *const kStartupForms[] = {"TfmImageShower", "TrpFairgroundRus", "TrpFairgroundEng"};

// Every form class the program will ask for, the menus' pages included; a class nobody
// registered is a fault of the build, reported before any window opens.
QStringList unregisteredForms(const QStringList &menuForms)
{
    QStringList missing;
    QStringList wanted = menuForms;
    for (const char *name : kStartupForms)
        wanted << QString::fromLatin1(name);
    for (const QString &name : std::as_const(wanted))
        if (!platform::isFormClassRegistered(name) && !missing.contains(name))
            missing << name;
    return missing;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(platform::applicationTitle());
    app.setApplicationDisplayName(platform::applicationTitle());
    app.setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutions();
    registerForms();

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
    const QStringList missing = unregisteredForms(fmContainerRus->aniFrm->formClasses() + fmContainerEng->aniFrm->formClasses());
    if (!missing.isEmpty()) {
        platform::dialogs().error(nullptr, platform::errorBoxText(
            QStringLiteral("Class %1 not found").arg(missing.join(QStringLiteral(", ")))));
        return 1;
    }
    std::vector<std::unique_ptr<QWidget>> others;
    for (const char *name : kStartupForms)
        others.emplace_back(platform::createForm(QString::fromLatin1(name), nullptr));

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
