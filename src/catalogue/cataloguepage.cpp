#include "catalogue/cataloguepage.h"

#include "content/logopicture.h"
#include "content/pagefiles.h"
#include "platform/base/fonts.h"
#include "platform/base/freedmemory.h"
#include "platform/base/trace.h"
#include "platform/widgets/documentview.h"
#include "platform/base/failure.h"
#include "platform/services/guard.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/typeaheadbox.h"
#include "platform/widgets/wordsfield.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace catalogue {

// Everything in which the Russian and the English catalogue pages differ.
struct CatalogueTraits {
    catdata::Set set;
    QString background;
    QString caption;
    QRect captionBox;
    QString search, upon, feedback; // LMDLabel1, LMDLabel3, LMDLabel2
    QRect searchPlace, uponPlace, feedbackPlace;
    QString alpha, countries, products, print, back;
    QString firmsFamily;
    int firmsHeight;
    int logoHeight;
    int viewTop;
    // The English page sets its view's Central European default again at every showing.
    bool resetViewOnShow;
    // The Russian page turns a failed country list into the "no data" line; the English page
    // reports it in the error box. Both pages catch a failed product list.
    bool catchCountryFailure;
    QString noData;
    QString words;        // caption of the search field
    QString found;        // the caption while the field finds firms: their number for %1
    QString nothingFound; // the view's line when no firm holds the words
    QString firms;        // what screen readers call the box of firms
};

namespace {

const CatalogueTraits kRus{
    .set = catdata::Set::Rus,
    .background = content::catalogueBackground(content::Lang::Rus),
    .caption = QStringLiteral("КАТАЛОГ ВЫСТАВКИ"),
    .captionBox = QRect(360, 32, 313, 33),
    .search = QStringLiteral("поиск информации"),
    .upon = QStringLiteral("по"),
    .feedback = QStringLiteral("обратная связь"),
    .searchPlace = QRect(6, 176, 139, 25),
    .uponPlace = QRect(16, 200, 121, 9),
    .feedbackPlace = QRect(16, 322, 121, 25),
    .alpha = QStringLiteral("Алфавитному списку"),
    .countries = QStringLiteral("Странам"),
    .products = QStringLiteral("Продуктам, услугам"),
    .print = QStringLiteral("Печать"),
    .back = QStringLiteral("Назад"),
    .firmsFamily = QStringLiteral("MS Sans Serif"),
    .firmsHeight = 24,
    .logoHeight = 73,
    .viewTop = 220,
    .resetViewOnShow = false,
    .catchCountryFailure = true,
    .noData = QStringLiteral("Данные отсутствуют"),
    .words = QStringLiteral("поиск по словам"),
    .found = QStringLiteral("найдено: %1"),
    .nothingFound = QStringLiteral("Ничего не найдено"),
    .firms = QStringLiteral("Фирмы"),
};

const CatalogueTraits kEng{
    .set = catdata::Set::Eng,
    .background = content::catalogueBackground(content::Lang::Eng),
    .caption = QStringLiteral("THE CATALOGUE OF EXHIBITION"),
    .captionBox = QRect(352, 32, 329, 33),
    .search = QStringLiteral("search information"),
    .upon = QStringLiteral("upon"),
    .feedback = QStringLiteral("feed back"),
    .searchPlace = QRect(16, 178, 121, 17),
    .uponPlace = QRect(16, 196, 121, 17),
    .feedbackPlace = QRect(24, 324, 113, 17),
    .alpha = QStringLiteral("Alphabetical list"),
    .countries = QStringLiteral("Countries"),
    .products = QStringLiteral("Products and services"),
    .print = QStringLiteral("Print"),
    .back = QStringLiteral("Back"),
    .firmsFamily = QStringLiteral("Arial"),
    .firmsHeight = 25,
    .logoHeight = 65,
    .viewTop = 212,
    .resetViewOnShow = true,
    .catchCountryFailure = false,
    .noData = QStringLiteral("No data"),
    .words = QStringLiteral("search by words"),
    .found = QStringLiteral("found: %1"),
    .nothingFound = QStringLiteral("Nothing found"),
    .firms = QStringLiteral("Firms"),
};

const QColor kBoxBackground(0xD5, 0xF3, 0xFF);
// The search field stands in the key column between the exhibition's name and the search keys,
// where the background leaves room: the column's whole width and two lines, so that the words
// of a search are seen whole.
const QRect kWordsCaptionPlace(6, 114, 139, 17);
const QRect kWordsPlace(6, 133, 139, 40);

QLabel *yellowLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::pixelFont(QStringLiteral("Arial"), 13, QFont::Bold));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::yellow);
    label->setPalette(pal);
    label->setGeometry(place);
    return label;
}

platform::TypeAheadBox *dropDown(QWidget *parent, const char *name, const QFont &font, const QRect &place)
{
    auto *box = new platform::TypeAheadBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(font);
    box->setMaxVisibleItems(20);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, kBoxBackground);
    box->setPalette(pal);
    box->setGeometry(place);
    return box;
}

QString firstOf(const QStringList &names) { return names.isEmpty() ? QString() : names.first(); }

// The place a step reads: the chosen entry's, or 0 while none is chosen.
int placeOf(const platform::TypeAheadBox *box) { return qMax(0, box->chosen()); }

} // namespace

TfmCatalogue::TfmCatalogue(shell::Lang lang, const CatalogueTraits &traits, QWidget *parent)
    : TfmAllView(lang, parent), m_traits(traits)
{
    backgroundPath = traits.background;
    setCaption(traits.caption, traits.captionBox, 19);
    buildControls();
}

void TfmCatalogue::buildControls()
{
    const CatalogueTraits &t = m_traits;
    LMDLabel1 = yellowLabel(this, "LMDLabel1", t.search, t.searchPlace);
    LMDLabel3 = yellowLabel(this, "LMDLabel3", t.upon, t.uponPlace);
    LMDLabel2 = yellowLabel(this, "LMDLabel2", t.feedback, t.feedbackPlace);
    lbWords = yellowLabel(this, "lbWords", t.words, kWordsCaptionPlace);
    edWords = new platform::WordsField(this);
    edWords->setObjectName(QStringLiteral("edWords"));
    edWords->setFont(platform::pixelFont(t.firmsFamily, 13, QFont::Normal));
    QPalette wordsPalette = edWords->palette();
    wordsPalette.setColor(QPalette::Base, kBoxBackground);
    edWords->setPalette(wordsPalette);
    edWords->setGeometry(kWordsPlace);
    edWords->setAccessibleName(t.words);

    btAlpha = documentButton(t.alpha, QRect(18, 216, 121, 32), 11);
    btCountries = documentButton(t.countries, QRect(18, 252, 121, 32), 11);
    btProducts = documentButton(t.products, QRect(18, 288, 121, 32), 11);
    btEmail = actionButton(QStringLiteral("e-Mail"), QRect(18, 344, 121, 32));
    btWWW = actionButton(QStringLiteral("WWW"), QRect(18, 380, 121, 32));
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);
    Bevel1->setGeometry(18, 416, 119, 4);
    btPrint = actionButton(t.print, QRect(18, 424, 121, 32));
    btBack = backButton(t.back, QRect(18, 460, 121, 32));

    cbCriteria = dropDown(this, "cbCriteria", platform::pixelFont(QStringLiteral("Courier New"), 15, QFont::Bold),
                          QRect(184, 88, 500, 25));
    cbCriteria->hide();
    cbFirms = dropDown(this, "cbFirms", platform::pixelFont(t.firmsFamily, 15, QFont::Normal),
                       QRect(184, 116, 500, t.firmsHeight));
    cbFirms->setAccessibleName(t.firms);
    // The box's edit field is a control of its own to screen readers: it carries the name too.
    cbFirms->lineEdit()->setAccessibleName(t.firms);

    Image2 = new platform::PictureBox(this);
    Image2->setPlacement(platform::PictureBox::Placement::Centre);
    Image2->setGeometry(184, 144, 497, t.logoHeight);
    createDocumentView(QRect(152, t.viewTop, platform::DocumentView::kWidestWidth, 272));

    const std::pair<QPushButton *, const char *> names[] = {
        {btAlpha, "btAlpha"}, {btCountries, "btCountries"}, {btProducts, "btProducts"}, {btEmail, "btEmail"},
        {btWWW, "btWWW"},     {btPrint, "btPrint"},         {btBack, "btBack"}};
    for (const auto &[button, name] : names)
        button->setObjectName(QLatin1String(name));
    Image2->setObjectName(QStringLiteral("Image2"));
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    wire(btAlpha, [this] { btAlphaClick(); });
    wire(btCountries, [this] { btCountriesClick(); });
    wire(btProducts, [this] { btProductsClick(); });
    wire(btEmail, [this] { btEmailClick(); });
    wire(btWWW, [this] { btWWWClick(); });
    wire(btPrint, [this] { btPrintClick(); });
    wire(btBack, [this] { btBackClick(); });
    connect(cbCriteria, &platform::TypeAheadBox::changed, this,
            platform::guarded(this, [this] { cbCriteriaChange(); }));
    connect(cbFirms, &platform::TypeAheadBox::changed, this, platform::guarded(this, [this] { cbFirmsChange(); }));
    connect(edWords, &QPlainTextEdit::textChanged, this, platform::guarded(this, [this] { edWordsChange(); }));
    lbCaption->raise();
}

catdata::RecordFiles TfmCatalogue::files() const { return shell::disc().records(m_traits.set); }

QStringList TfmCatalogue::placeFirmNames(int k) const
{
    return SearchMode_ == SearchMode::Countries ? files().countryFirmNames(k) : files().productFirmNames(k);
}

int TfmCatalogue::placeFirmNumber(int k, int j) const
{
    return SearchMode_ == SearchMode::Countries ? files().countryFirmNumber(k, j) : files().productFirmNumber(k, j);
}

void TfmCatalogue::fillBox(platform::TypeAheadBox *box, QStringList names)
{
    const QString first = firstOf(names);
    box->setEntries(std::move(names));
    box->setText(first);
}

void TfmCatalogue::showPlainText(const QString &text)
{
    auto *doc = new QTextDocument;
    doc->setDefaultFont(viewDefaultFont());
    doc->setPlainText(text);
    re->replaceDocument(doc);
}

void TfmCatalogue::FormShow()
{
    if (m_traits.resetViewOnShow)
        setViewDefaults(QStringLiteral("MS Sans Serif"), defaultCodec());
    cbCriteria->hide();
    cbFirms->clearEntries();
    loadBackground(backgroundPath);
    btAlphaClick();
    prepareWordIndex();
}

// The word index is built on a thread of its own from the page's first showing on, so that the
// visitor's first word finds it ready, or nearly. The disc does not change under the page.
void TfmCatalogue::prepareWordIndex()
{
    if (m_index || m_pendingIndex.valid())
        return;
    m_pendingIndex = platform::inBackground([files = files()] { return catdata::SearchIndex::build(files); });
}

void TfmCatalogue::FormClose() { cbCriteria->hide(); }

void TfmCatalogue::btAlphaClick()
{
    clearWords();
    cbCriteria->clearEntries();
    cbCriteria->hide();
    cbFirms->clearEntries();
    cbFirms->setText(QString());
    SearchMode_ = SearchMode::Alphabetical;
    fillBox(cbFirms, files().firmNames());
    cbFirmsChange();
}

void TfmCatalogue::runListStep(bool catchFailure, const std::function<void()> &step)
{
    if (!catchFailure) {
        step();
        return;
    }
    try {
        step();
    } catch (const std::exception &) {
        // The page's own answer to missing data: one line in the view instead of an error box.
        // The firm box loses the entries of the list the step did not replace: with them a pick
        // would read a firm of another list, and the logo and keys would stay the last firm's.
        cbFirms->clearEntries();
        cbFirms->setText(QString());
        showNoFirm(m_traits.noData);
        if (SearchMode_ == SearchMode::Products)
            SearchMode_ = SearchMode::Alphabetical;
    }
}

void TfmCatalogue::btCountriesClick()
{
    clearWords();
    SearchMode_ = SearchMode::Countries;
    cbCriteria->setAccessibleName(m_traits.countries);
    cbCriteria->lineEdit()->setAccessibleName(m_traits.countries);
    cbCriteria->clearEntries();
    cbFirms->clearEntries();
    runListStep(m_traits.catchCountryFailure, [this] {
        fillBox(cbCriteria, files().countryNames());
        cbCriteriaChange();
    });
    cbCriteria->show();
}

void TfmCatalogue::btProductsClick()
{
    clearWords();
    SearchMode_ = SearchMode::Products;
    cbCriteria->setAccessibleName(m_traits.products);
    cbCriteria->lineEdit()->setAccessibleName(m_traits.products);
    cbCriteria->clearEntries();
    runListStep(true, [this] {
        fillBox(cbCriteria, files().productNames());
        cbCriteriaChange();
    });
    cbCriteria->show();
}

void TfmCatalogue::cbCriteriaChange()
{
    if (SearchMode_ == SearchMode::Alphabetical)
        return;
    cbFirms->clearEntries();
    cbFirms->setText(QString());
    fillBox(cbFirms, placeFirmNames(placeOf(cbCriteria)));
    cbFirmsChange();
}

void TfmCatalogue::cbFirmsChange()
{
    re->clear();
    const int j = placeOf(cbFirms);
    if (SearchMode_ == SearchMode::Words && j >= m_found.size()) {
        showNoFirm(m_traits.nothingFound);
        return;
    }
    const int firm = SearchMode_ == SearchMode::Alphabetical ? j
                     : SearchMode_ == SearchMode::Words      ? m_found.at(j)
                                                             : placeFirmNumber(placeOf(cbCriteria), j);
    const catdata::RecordFiles set = files();
    const catdata::FirmRecord record = set.recordAt(set.recordOffset(firm));
    FirmMail = record.mailField;
    FirmWeb = record.webField;

    QString description = record.description;
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    showPlainText(description + QLatin1Char('\n'));

    if (record.logo.isEmpty()) {
        Image2->hide();
    } else {
        Image2->setPicture(shell::disc().logo(record.logo));
        Image2->show();
    }
    btEmail->setEnabled(!FirmMail.isEmpty());
    btWWW->setEnabled(!FirmWeb.isEmpty());
    btPrint->setEnabled(true);
    platform::trace(QStringLiteral("firm"), QString::number(firm));
}

const catdata::SearchIndex &TfmCatalogue::searchIndex()
{
    // Kept for the run once built. A build that failed is reported now and tried again at the
    // next word. What the build passed through (records, word tables) is handed back to the
    // system, so that the page holds no more than the index from then on.
    if (!m_index) {
        prepareWordIndex();
        platform::BackgroundWork<catdata::SearchIndex> pending = std::move(m_pendingIndex);
        m_index = pending.get();
        platform::releaseFreedMemory();
    }
    return *m_index;
}

void TfmCatalogue::edWordsChange()
{
    const QString words = edWords->text();
    if (catdata::searchWords(words).isEmpty()) {
        leaveWords();
        return;
    }
    const catdata::SearchIndex &index = searchIndex();
    m_found = index.find(words);
    if (SearchMode_ != SearchMode::Words) {
        m_modeBeforeWords = SearchMode_;
        SearchMode_ = SearchMode::Words;
        cbCriteria->hide();
    }
    QStringList names = index.names(m_found);
    cbFirms->clearEntries();
    cbFirms->setText(QString());
    fillBox(cbFirms, std::move(names));
    lbWords->setText(m_traits.found.arg(m_found.size()));
    cbFirmsChange();
}

// Back to the list the visitor had before the first word, read afresh as its key reads it.
void TfmCatalogue::leaveWords()
{
    if (SearchMode_ != SearchMode::Words)
        return;
    m_found.clear();
    showWordsCaption();
    SearchMode_ = m_modeBeforeWords;
    if (SearchMode_ == SearchMode::Alphabetical) {
        btAlphaClick();
        return;
    }
    cbCriteria->show();
    cbCriteriaChange();
}

// The search keys start from an empty field, without leaving through it.
void TfmCatalogue::clearWords()
{
    const QSignalBlocker blocker(edWords);
    edWords->clear();
    m_found.clear();
    showWordsCaption();
}

void TfmCatalogue::showWordsCaption() { lbWords->setText(m_traits.words); }

// The view shows one line and no firm: no logo, no addresses to open, nothing to print.
void TfmCatalogue::showNoFirm(const QString &line)
{
    showPlainText(line);
    Image2->hide();
    FirmMail.clear();
    FirmWeb.clear();
    btEmail->setEnabled(false);
    btWWW->setEnabled(false);
    btPrint->setEnabled(false); // nothing of a firm to print
}

void TfmCatalogue::btEmailClick()
{
    if (!FirmMail.isEmpty())
        OpenMail(catdata::mailAddress(FirmMail));
}

void TfmCatalogue::btWWWClick()
{
    if (!FirmWeb.isEmpty())
        OpenWithShell(catdata::webAddress(FirmWeb));
}

void TfmCatalogue::btPrintClick() { PrintDocument(QStringLiteral("Firm information")); }

TfmCatalogueRus::TfmCatalogueRus(QWidget *parent) : TfmCatalogue(shell::Lang::Rus, kRus, parent) {}
TfmCatalogueEng::TfmCatalogueEng(QWidget *parent) : TfmCatalogue(shell::Lang::Eng, kEng, parent) {}

} // namespace catalogue
