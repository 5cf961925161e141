#include "pages/info.h"


#include <QLabel>
#include <QPushButton>

namespace pages {

namespace {
enum Key { Press, Welcome, Thematic, Fapsi, Tremholt, KeyCount };
}

// Everything in which the two information pages differ.
struct InfoTexts {
    struct Document {
        const char *name;
        QString caption;
        QString path;
        QRect place;
    };
    Document keys[KeyCount];
    QString print, save, back;
    QString saveFilter;
    QString viewFamily;   // empty: the page's usual default font
    QByteArray viewCodec;
};

namespace {

const InfoTexts kRus{
    .keys = {{"btPress", QStringLiteral("Пресс - релиз"), QStringLiteral("\\Texts\\press.rtf"), QRect(18, 104, 121, 32)},
             {"btWelcome", QStringLiteral("Участникам выставки"), QStringLiteral("\\Texts\\Den_R.rtf"),
              QRect(18, 144, 121, 32)},
             {"btThematic", QStringLiteral("Тематика"), QStringLiteral("\\Texts\\NomenRus.rtf"), QRect(18, 184, 121, 32)},
             {"btFapsi", QStringLiteral("Приветствие участникам Генерального директора VIRID при президенте РФ"),
              QStringLiteral("\\Texts\\fapsi_R.rtf"), QRect(18, 224, 121, 81)},
             {"btTremholt", QStringLiteral("Приветствие Президента \"Тремхольт\""),
              QStringLiteral("\\Texts\\Tremholt_R.rtf"), QRect(18, 312, 121, 49)}},
    .print = QStringLiteral("Печать"),
    .save = QStringLiteral("Сохранить"),
    .back = QStringLiteral("Назад"),
    .saveFilter = QStringLiteral("Текст в формате RTF(*.rtf)|*.rtf"),
    .viewFamily = QString(),
    .viewCodec = QByteArray(),
};

const InfoTexts kEng{
    .keys = {{"btPress", QStringLiteral("Press release"), QStringLiteral("\\Texts\\PressEng.rtf"), QRect(18, 104, 121, 32)},
             {"btWelcome", QStringLiteral("Welcome address"), QStringLiteral("\\Texts\\Den_E.rtf"), QRect(18, 144, 121, 32)},
             {"btThematic", QStringLiteral("Thematic"), QStringLiteral("\\Texts\\NomenEng.rtf"), QRect(18, 184, 121, 32)},
             {"btFapsi", QStringLiteral("Welcome address of General Director of ZAZIZ under President of RF "),
              QStringLiteral("\\Texts\\fapsi_E.rtf"), QRect(18, 224, 121, 65)},
             {"btTremholt", QStringLiteral("Welcome address of President of Tremholt & Associates Inc."),
              QStringLiteral("\\Texts\\Tremholt_E.rtf"), QRect(18, 296, 121, 65)}},
    .print = QStringLiteral("Print"),
    .save = QStringLiteral("Save"),
    .back = QStringLiteral("Back"),
    .saveFilter = QStringLiteral("Rich text format RTF(*.rtf)|*.rtf"),
    .viewFamily = QStringLiteral("Arial"),
    .viewCodec = QByteArray("windows-1252"),
};

} // namespace

TfmInfo::TfmInfo(shell::Lang lang, const InfoTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    // The information page shows no caption text.
    setCaption(QString(), lbCaption->geometry());
    firstDocument = texts.keys[Welcome].path;
    createDocumentView(QRect(182, 98, 491, 383));
    if (!texts.viewFamily.isEmpty())
        setViewDefaults(texts.viewFamily, texts.viewCodec);

    QPushButton **keys[KeyCount] = {&btPress, &btWelcome, &btThematic, &btFapsi, &btTremholt};
    for (int i = 0; i < KeyCount; ++i) {
        const auto &key = texts.keys[i];
        // The buttons draw their captions as written: blanks kept, '&' shown, not a mnemonic.
        *keys[i] = documentButton(key.caption, key.place, 11);
        (*keys[i])->setObjectName(QLatin1String(key.name));
    }
    wire(btPress, [this] { btPressClick(); });
    wire(btWelcome, [this] { btWelcomeClick(); });
    wire(btThematic, [this] { btThematicClick(); });
    wire(btFapsi, [this] { btFapsiClick(); });
    wire(btTremholt, [this] { btTremholtClick(); });

    btPrint = key(actionButton(texts.print, QRect(18, 368, 121, 32)), "btPrint", [this] { btPrintClick(); });
    btSave = key(actionButton(texts.save, QRect(18, 406, 121, 32)), "btSave", [this] { btSaveClick(); });
    btBack = key(backButton(texts.back, QRect(18, 456, 121, 32)), "btBack", [this] { btBackClick(); });
}

void TfmInfo::btPressClick() { LoadDocument(m_texts.keys[Press].path); }
void TfmInfo::btWelcomeClick() { LoadDocument(m_texts.keys[Welcome].path); }
void TfmInfo::btThematicClick() { LoadDocument(m_texts.keys[Thematic].path); }
void TfmInfo::btFapsiClick() { LoadDocument(m_texts.keys[Fapsi].path); }
void TfmInfo::btTremholtClick() { LoadDocument(m_texts.keys[Tremholt].path); }
void TfmInfo::btPrintClick() { PrintDocument(QStringLiteral("Exhibition information")); }
void TfmInfo::btSaveClick() { SaveDocument(m_texts.saveFilter, false); }

TfmInfoRus::TfmInfoRus(QWidget *parent) : TfmInfo(shell::Lang::Rus, kRus, parent) {}
TfmInfoEng::TfmInfoEng(QWidget *parent) : TfmInfo(shell::Lang::Eng, kEng, parent) {}

} // namespace pages
