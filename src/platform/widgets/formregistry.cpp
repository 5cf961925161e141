#include "platform/widgets/formregistry.h"

#include <QHash>

namespace platform {

static QHash<QString, FormFactory> &registry()
{
    static QHash<QString, FormFactory> table;
    return table;
}

void registerFormClass(const QString &className, FormFactory factory)
{
    registry().insert(className, std::move(factory));
}

bool isFormClassRegistered(const QString &className)
{
    return registry().contains(className);
}

QWidget *createForm(const QString &className, QWidget *parent)
{
    const auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : (*it)(parent);
}

} // namespace platform
