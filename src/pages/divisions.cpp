/*
 * Builds the divisions page for both languages from one constructor and two constant text tables.
 * The language class passes its table to TfmDivisions, which keeps a reference to it, creates the
 * view and the keys, and sets the first document and the Back target. A click runs through wire()
 * to its handler, and loadDivision() picks the document by index. Captions, documents, key
 * pointers, object names and the handlers' indices are parallel lists, so a division must hold the
 * same position in all of them.
 */
#include "pages/divisions.h"

#include "content/pagefiles.h"
#include "platform/widgets/picturebox.h"

#include <QPushButton>

namespace pages {

namespace {
constexpr int kDivisions = content::kDivisionCount;
}

// Everything in which the two divisions pages differ.
struct DivisionsTexts {
    QString caption;
    QRect captionBox;
    QString captions[kDivisions];
    std::array<QString, kDivisions> documents;
    QString print, save, back;
    QString saveFilter;
    QString venuePage;
    platform::PictureBox::Placement backgroundPlacement;
};

namespace {

// Filled during static initialisation, so divisionDocuments() must not depend on anything main()
// sets up. Designated initialisers have to keep the order of the struct's fields.
const DivisionsTexts kRus{
    .caption = QStringLiteral("ОСНОВНЫЕ ПОДРАЗДЕЛЕНИЯ"),
    .captionBox = QRect(320, 32, 353, 33),
    .captions = {QStringLiteral("Фирма Орбанта"), QStringLiteral("Фирма Сельвира"), QStringLiteral("Фирма Пенталуз"),
                 QStringLiteral("Фирма Дравента"), QStringLiteral("Фирма Холлистра"), QStringLiteral("Фирма Зинтаро"),
                 QStringLiteral("Отдел внешних сношений"), QStringLiteral("Фирма Люмивар")},
    .documents = content::divisionDocuments(content::Lang::Rus),
    .print = QStringLiteral("Печать"),
    .save = QStringLiteral("Сохранить"),
    .back = QStringLiteral("Назад"),
    .saveFilter = QStringLiteral("Текст в формате RTF(*.rtf)|*.rtf"),
    .venuePage = QStringLiteral("pagVorsalindRus"),
    .backgroundPlacement = platform::PictureBox::Placement::Centre,
};

const DivisionsTexts kEng{
    .caption = QStringLiteral("MAIN DIVISIONS"),
    .captionBox = QRect(328, 32, 353, 33),
    .captions = {QStringLiteral("Firm Orbanta"), QStringLiteral("Firm Selvira"), QStringLiteral("Firm Pentaluz"),
                 QStringLiteral("Firm Draventa"), QStringLiteral("Firm Hollistra"), QStringLiteral("Firm Zintaro"),
                 QStringLiteral("Foreign relations depart"), QStringLiteral("Firm Lumivar")},
    .documents = content::divisionDocuments(content::Lang::Eng),
    .print = QStringLiteral("Print"),
    .save = QStringLiteral("Save"),
    .back = QStringLiteral("Back"),
    .saveFilter = QStringLiteral("Rich text RTF(*.rtf)|*.rtf"),
    .venuePage = QStringLiteral("pagVorsalindEng"),
    .backgroundPlacement = platform::PictureBox::Placement::TopLeft,
};

} // namespace

// m_texts is a reference, so the table must outlive the page; kRus and kEng last until the program
// ends.
TfmDivisions::TfmDivisions(shell::Lang lang, const DivisionsTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    setCaption(texts.caption, texts.captionBox);
    Image1->setPlacement(texts.backgroundPlacement);
    firstDocument = texts.documents[0];
    // Replaces the default target, abcPage1, by the venue page of the same language.
    backTarget = texts.venuePage;
    createDocumentView(content::kDocumentView);

    // Addresses of the members, so the loop can store each new button in its own field. If
    // kDivisions grows, both lists need an entry more: a missing one would be null and the loop
    // would write through it.
    QPushButton **keys[kDivisions] = {&btOrbantaRus,   &btSelviraRus, &btPentaluzRus, &btDraventaRus,
                                      &btHollistraRus, &btZintaroRus, &btForAffRus,   &btLumivar};
    const char *names[kDivisions] = {"btOrbantaRus",   "btSelviraRus", "btPentaluzRus", "btDraventaRus",
                                     "btHollistraRus", "btZintaroRus", "btForAffRus",   "btLumivar"};
    // The keys touch, being 32 high and 32 apart: key 0 starts at 104, key 7 at 104 + 32 * 7 = 328
    // and ends at 360, 16 above Print.
    for (int i = 0; i < kDivisions; ++i) {
        *keys[i] = documentButton(texts.captions[i], QRect(18, 104 + 32 * i, 121, 32), 11);
        (*keys[i])->setObjectName(QLatin1String(names[i]));
    }
    // wire() is given the pointer's value, so it has to follow the loop that creates the buttons.
    wire(btOrbantaRus, [this] { btOrbantaRusClick(); });
    wire(btSelviraRus, [this] { btSelviraRusClick(); });
    wire(btPentaluzRus, [this] { btPentaluzRusClick(); });
    wire(btDraventaRus, [this] { btDraventaRusClick(); });
    wire(btHollistraRus, [this] { btHollistraRusClick(); });
    wire(btZintaroRus, [this] { btZintaroRusClick(); });
    wire(btForAffRus, [this] { btForAffRusClick(); });
    wire(btLumivar, [this] { btLumivarClick(); });

    btPrint = key(actionButton(texts.print, QRect(18, 376, 121, 32)), "btPrint", [this] { btPrintClick(); });
    btSave = key(actionButton(texts.save, QRect(18, 414, 121, 32)), "btSave", [this] { btSaveClick(); });
    btBack = key(backButton(texts.back, QRect(18, 452, 121, 32)), "btBack", [this] { btBackClick(); });
}

// The index must lie in 0 to kDivisions - 1, since the array access does not check it.
void TfmDivisions::loadDivision(int index) { LoadDocument(m_texts.documents[index]); }

void TfmDivisions::btPrintClick() { PrintDocument(QStringLiteral("Main divisions")); }

void TfmDivisions::btSaveClick() { SaveDocument(m_texts.saveFilter, true); }

TfmDivisionsRus::TfmDivisionsRus(QWidget *parent) : TfmDivisions(shell::Lang::Rus, kRus, parent) {}
TfmDivisionsEng::TfmDivisionsEng(QWidget *parent) : TfmDivisions(shell::Lang::Eng, kEng, parent) {}

} // namespace pages
