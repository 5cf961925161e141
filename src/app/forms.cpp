// The one place that knows every subsystem of the catalogue: each registers its own form
// classes, and the program asks for them by name.
#include "app/forms.h"
#include "catalogue/registration.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "platform/widgets/formregistry.h"
#include "programme/registration.h"
#include "shell/container.h"
#include "shell/registration.h"

namespace app {

void registerForms()
{
    shell::registerForms();
    pages::registerPages();
    catalogue::registerPages();
    programme::registerPages();
    fairground::registerPages();
}

QStringList unregisteredForms()
{
    QStringList missing;
    QStringList wanted =
        shell::TfmContainer::formClasses(shell::Lang::Rus) + shell::TfmContainer::formClasses(shell::Lang::Eng);
    for (const char *name : kStartupForms)
        wanted << QString::fromLatin1(name);
    for (const QString &name : std::as_const(wanted))
        if (!platform::isFormClassRegistered(name) && !missing.contains(name))
            missing << name;
    return missing;
}

} // namespace app
