/*
 * Maps class names to factories in one table shared by the whole program, filled by registration
 * and searched when a form is created by name.
 */
#include "platform/widgets/formregistry.h"

#include <QHash>

namespace platform {

static QHash<QString, FormFactory> &registry()
{
    // Built on first use, so registering during static initialisation also finds a ready table.
    static QHash<QString, FormFactory> table;
    return table;
}

QString formClassName(const QMetaObject &metaObject)
{
    const QString name = QString::fromLatin1(metaObject.className());
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

void registerFormClass(const QString &className, FormFactory factory)
{
    // Registering a name again replaces its earlier factory.
    registry().insert(className, std::move(factory));
}

bool isFormClassRegistered(const QString &className) { return registry().contains(className); }

QWidget *createForm(const QString &className, QWidget *parent)
{
    const auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : (*it)(parent);
}

} // namespace platform
