/*
 * Switches the visitor's language for Qt's dialogs and the programs' own texts.
 * setVisitorLanguage() stores the choice as the message language, sets the default locale and
 * swaps Qt's translator; the getters read the stored choice on each call.
 */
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

// Qt keeps only a pointer to an installed translator, so this holds it; null in English or when
// loading failed.
std::unique_ptr<QTranslator> g_qtTranslator;

} // namespace

bool setVisitorLanguage(VisitorLanguage language)
{
    // The language itself is kept once, below, where the programs' own messages read it.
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
    // On failure the message language and the locale are Russian already and stay so; only Qt's
    // own texts remain English.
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
    return messageLanguage() == MessageLanguage::Russian ? VisitorLanguage::Russian : VisitorLanguage::English;
}

// The reference points to a fixed table, so it must be fetched again after a change of language.
const VisitorTexts &visitorTexts() { return visitorLanguage() == VisitorLanguage::Russian ? kRussian : kEnglish; }

} // namespace platform
