#include "platform/services/visitorlanguage.h"

#include "platform/base/ownmessages.h"
#include "platform/base/trace.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

const VisitorTexts kRussian{QStringLiteral("Печать: %1"), QStringLiteral("Отмена")};
const VisitorTexts kEnglish{QStringLiteral("Printing %1"), QStringLiteral("Cancel")};

VisitorLanguage g_language = VisitorLanguage::English;
std::unique_ptr<QTranslator> g_qtTranslator;

} // namespace

bool setVisitorLanguage(VisitorLanguage language)
{
    g_language = language;
    setMessageLanguage(language == VisitorLanguage::Russian ? MessageLanguage::Russian : MessageLanguage::English);
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator.get());
        g_qtTranslator.reset();
    }
    if (language == VisitorLanguage::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return true;
    }
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        trace(QStringLiteral("translations"), QStringLiteral("no Russian translations in ") + folder);
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    g_qtTranslator = std::move(translator);
    return true;
}

VisitorLanguage visitorLanguage()
{
    return g_language;
}

const VisitorTexts &visitorTexts()
{
    return g_language == VisitorLanguage::Russian ? kRussian : kEnglish;
}

} // namespace platform
