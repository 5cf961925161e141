/*
 * Lays out the exhibitions page and connects its keys. A constant table for each language supplies
 * the captions, the file names and the save filter, and the Rus and Eng constructors pair a
 * language with its table. The shared constructor fills the page from that table and keeps a
 * reference to it, which the year keys and the save key read again when they are clicked.
 */
#include "programme/exhibitions.h"

#include "content/pagefiles.h"
#include "programme/thickkey.h"

namespace programme {

// Everything in which the two exhibitions pages differ.
struct ExhibitionsTexts {
    QString caption;
    QRect captionBox;
    int captionPixels;
    content::ExhibitionsFiles files;
    QString print, save, back;
    // Description and file pattern, separated by a bar.
    QString saveFilter;
};

namespace {

// The page keeps a reference to its table, so the table must outlive it, as this namespace-scope
// constant does. Designated fields must stay in the order in which the struct declares them.
const ExhibitionsTexts kRus{
    .caption = QStringLiteral("выставочная программа ворсалинда"),
    .captionBox = QRect(328, 30, 353, 33),
    .captionPixels = 16,
    .files = content::exhibitionsFiles(content::Lang::Rus),
    .print = QStringLiteral("Печать"),
    .save = QStringLiteral("Сохранить"),
    .back = QStringLiteral("Назад"),
    .saveFilter = QStringLiteral("Текст в формате RTF(*.rtf)|*.rtf"),
};

const ExhibitionsTexts kEng{
    .caption = QStringLiteral("THE PROGRAMMS OF EXHIBITIONS OF VORSALIND"),
    .captionBox = QRect(328, 32, 361, 33),
    .captionPixels = 13,
    .files = content::exhibitionsFiles(content::Lang::Eng),
    .print = QStringLiteral("Print"),
    .save = QStringLiteral("Save"),
    .back = QStringLiteral("Back"),
    .saveFilter = QStringLiteral("Rich text format RTF(*.rtf)|*.rtf"),
};

// Both languages print under the same English job title.
const QString kJobTitle = QStringLiteral("Exhibition information");
constexpr int kYearKeyPixels = 19;

// With a height of 32, the year keys at 110 and 146 stand 4 pixels apart: the first covers rows
// 110 to 141.
QRect keyPlace(int top) { return QRect(18, top, 121, 32); }

} // namespace

TfmExhibitions::TfmExhibitions(shell::Lang lang, const ExhibitionsTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    setCaption(texts.caption, texts.captionBox, texts.captionPixels);
    // Every showing opens on the 2002 programme, whatever year was chosen before.
    firstDocument = texts.files.programme2002;
    createDocumentView(content::kExhibitionsView);

    using Kind = platform::PageButton::Kind;
    bt2003 = new ThickKey(Kind::Action, QStringLiteral("   2003"), this, kYearKeyPixels);
    bt2002 = new ThickKey(Kind::Action, QStringLiteral("   2002"), this, kYearKeyPixels);
    btPrint = new ThickKey(Kind::Action, texts.print, this);
    btSave = new ThickKey(Kind::Action, texts.save, this);
    btBack = new ThickKey(Kind::Back, texts.back, this);
    // btBackClick is inherited; the other four handlers are declared in this class. A pointer to
    // an inherited member converts to the type used here.
    const struct {
        QPushButton *button;
        const char *name;
        int top;
        void (TfmExhibitions::*handler)();
    } wiring[] = {
        {bt2003, "bt2003", 110, &TfmExhibitions::bt2003Click},    {bt2002, "bt2002", 146, &TfmExhibitions::bt2002Click},
        {btPrint, "btPrint", 368, &TfmExhibitions::btPrintClick}, {btSave, "btSave", 406, &TfmExhibitions::btSaveClick},
        {btBack, "btBack", 456, &TfmExhibitions::btBackClick},
    };
    for (const auto &w : wiring) {
        w.button->setObjectName(QLatin1String(w.name));
        w.button->setGeometry(keyPlace(w.top));
        // The handler is copied into the lambda because the wiring array is gone once the
        // constructor returns, long before a click.
        wire(w.button, [this, h = w.handler] { (this->*h)(); });
    }
}

void TfmExhibitions::bt2003Click() { LoadDocument(m_texts.files.programme2003); }
void TfmExhibitions::bt2002Click() { LoadDocument(m_texts.files.programme2002); }
void TfmExhibitions::btPrintClick() { PrintDocument(kJobTitle); }
// The exhibitions pages overwrite an existing file without asking.
void TfmExhibitions::btSaveClick() { SaveDocument(m_texts.saveFilter, false); }
QString TfmExhibitions::saveFilter() const { return m_texts.saveFilter; }

TfmExhibitionsRus::TfmExhibitionsRus(QWidget *parent) : TfmExhibitions(shell::Lang::Rus, kRus, parent) {}
TfmExhibitionsEng::TfmExhibitionsEng(QWidget *parent) : TfmExhibitions(shell::Lang::Eng, kEng, parent) {}

} // namespace programme
