#pragma once
// Section page classes registered by class name ("TfmCatalogueEng") and created from it by
// the menus' page frame the first time a page is shown.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

using FormFactory = std::function<QWidget *(QWidget *parent)>;

void registerFormClass(const QString &className, FormFactory factory);
// The name a form class is registered under: its meta-object's class name without the
// namespace ("pages::TfmInfoRus" is "TfmInfoRus").
QString formClassName(const QMetaObject &metaObject);
// Registers Form under its own class name: a form is named once, by its class, and a class
// without Q_OBJECT (which would carry its base's name) does not build.
template <class Form> void registerForm()
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Form>::Value, "a registered form declares Q_OBJECT");
    registerFormClass(formClassName(Form::staticMetaObject), [](QWidget *parent) { return new Form(parent); });
}
bool isFormClassRegistered(const QString &className);
// Creates a form of the class; nullptr when no class of that name is registered.
QWidget *createForm(const QString &className, QWidget *parent);

} // namespace platform
