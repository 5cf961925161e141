/*
 * Builds the information page for both languages from one constructor and two constant tables. The
 * enum Key ties the parts together: its values index the key table, the document list and the
 * local array of button pointers, and each document handler uses its own value to choose what
 * LoadDocument() shows. The language classes at the end only choose the table, which the page
 * keeps by reference and reads again on later clicks.
 */
#include "pages/info.h"

#include "content/pagefiles.h"

#include <QLabel>
#include <QPushButton>

namespace pages {

namespace {
// The order is that of InfoTexts::keys and of the list infoDocuments() returns. KeyCount stays
// last, so that it equals the number of keys, here 5.
enum Key { Press, Welcome, Thematic, Fapsi, Tremholt, KeyCount };
// Stops the build when a key is added without a document or the reverse. It compares the counts
// only; a changed order passes unnoticed.
static_assert(KeyCount == content::kInfoDocumentCount);
}

// Everything in which the two information pages differ.
struct InfoTexts {
    struct Document {
        // Becomes the button's object name through QLatin1String, so it has to stay within
        // Latin-1.
        const char *name;
        QString caption;
        // Stored for each key because the heights follow the captions. In Russian the fourth key
        // takes 224 to 305 and the fifth 312 to 361; in English they take 224 to 289 and 296 to
        // 361. Both columns thus end 7 above Print at 368.
        QRect place;
    };
    Document keys[KeyCount];
    std::array<QString, KeyCount> documents;
    QString print, save, back;
    QString saveFilter;
    QString viewFamily; // empty: the page's usual default font
    // Read only when viewFamily is not empty; a character set given without a family has no
    // effect.
    QByteArray viewCodec;
};

namespace {

const InfoTexts kRus{
    .keys = {{"btPress", QStringLiteral("Пресс - релиз"), QRect(18, 104, 121, 32)},
             {"btWelcome", QStringLiteral("Участникам выставки"), QRect(18, 144, 121, 32)},
             {"btThematic", QStringLiteral("Тематика"), QRect(18, 184, 121, 32)},
             {"btFapsi", QStringLiteral("Приветствие участникам Генерального директора VIRID при президенте РФ"),
              QRect(18, 224, 121, 81)},
             {"btTremholt", QStringLiteral("Приветствие Президента \"Тремхольт\""), QRect(18, 312, 121, 49)}},
    .documents = content::infoDocuments(content::Lang::Rus),
    .print = QStringLiteral("Печать"),
    .save = QStringLiteral("Сохранить"),
    .back = QStringLiteral("Назад"),
    .saveFilter = QStringLiteral("Текст в формате RTF(*.rtf)|*.rtf"),
    .viewFamily = QString(),
    .viewCodec = QByteArray(),
};

const InfoTexts kEng{
    .keys = {{"btPress", QStringLiteral("Press release"), QRect(18, 104, 121, 32)},
             {"btWelcome", QStringLiteral("Welcome address"), QRect(18, 144, 121, 32)},
             {"btThematic", QStringLiteral("Thematic"), QRect(18, 184, 121, 32)},
             {"btFapsi", QStringLiteral("Welcome address of General Director of ZAZIZ under President of RF "),
              QRect(18, 224, 121, 65)},
             {"btTremholt", QStringLiteral("Welcome address of President of Tremholt & Associates Inc."),
              QRect(18, 296, 121, 65)}},
    .documents = content::infoDocuments(content::Lang::Eng),
    .print = QStringLiteral("Print"),
    .save = QStringLiteral("Save"),
    .back = QStringLiteral("Back"),
    .saveFilter = QStringLiteral("Rich text format RTF(*.rtf)|*.rtf"),
    .viewFamily = QStringLiteral("Arial"),
    .viewCodec = QByteArray("windows-1252"),
};

} // namespace

TfmInfo::TfmInfo(shell::Lang lang, const InfoTexts &texts, QWidget *parent) : TfmAllView(lang, parent), m_texts(texts)
{
    // The information page shows no caption text.
    setCaption(QString(), lbCaption->geometry());
    // The page opens with the welcome address, although the press release has the first key.
    firstDocument = texts.documents[Welcome];
    createDocumentView(content::kDocumentView);
    if (!texts.viewFamily.isEmpty())
        setViewDefaults(texts.viewFamily, texts.viewCodec);

    QPushButton **keys[KeyCount] = {&btPress, &btWelcome, &btThematic, &btFapsi, &btTremholt};
    for (int i = 0; i < KeyCount; ++i) {
        // Within the loop this name hides the member function key(), so the buttons are named here
        // and wired one by one below.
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
    // The constructor leaves backTarget alone, so the base's default, abcPage1, applies.
    btBack = key(backButton(texts.back, QRect(18, 456, 121, 32)), "btBack", [this] { btBackClick(); });
}

void TfmInfo::btPressClick() { LoadDocument(m_texts.documents[Press]); }
void TfmInfo::btWelcomeClick() { LoadDocument(m_texts.documents[Welcome]); }
void TfmInfo::btThematicClick() { LoadDocument(m_texts.documents[Thematic]); }
void TfmInfo::btFapsiClick() { LoadDocument(m_texts.documents[Fapsi]); }
void TfmInfo::btTremholtClick() { LoadDocument(m_texts.documents[Tremholt]); }
// The job title is the same English text on both language pages.
void TfmInfo::btPrintClick() { PrintDocument(QStringLiteral("Exhibition information")); }
void TfmInfo::btSaveClick() { SaveDocument(m_texts.saveFilter, false); }

TfmInfoRus::TfmInfoRus(QWidget *parent) : TfmInfo(shell::Lang::Rus, kRus, parent) {}
TfmInfoEng::TfmInfoEng(QWidget *parent) : TfmInfo(shell::Lang::Eng, kEng, parent) {}

} // namespace pages
