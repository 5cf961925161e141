#pragma once
// Section page classes registered by class name ("TfmCatalogueEng") and created from it by
// the menus' page frame the first time a page is shown.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

using FormFactory = std::function<QWidget *(QWidget *parent)>;

void registerFormClass(const QString &className, FormFactory factory);
template <class Form>
void registerForm(const char *className)
{
    registerFormClass(QString::fromLatin1(className), [](QWidget *parent) { return new Form(parent); });
}
bool isFormClassRegistered(const QString &className);
// Creates a form of the class; nullptr when no class of that name is registered.
QWidget *createForm(const QString &className, QWidget *parent);

} // namespace platform
