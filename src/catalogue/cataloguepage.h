#pragma once
// The catalogue page: the exhibitors browsed alphabetically, by country or by product group,
// or found by any words typed into the search field. The chosen firm's description fills the
// view, its logo stands above it, and the e-Mail and WWW keys open its addresses. Every choice
// reads the record files at that moment; the page keeps the lists it shows, the current firm's
// mail and web fields, and, built from its first showing on, the word index of its language.
#include "content/records.h"
#include "content/searchindex.h"
#include "pages/allview.h"
#include "platform/base/background.h"

#include <functional>
#include <optional>

class QFrame;

namespace platform {
class TypeAheadBox;
class WordsField;
}

namespace catalogue {

struct CatalogueTraits;

// Words: the firm box holds the firms found by the search field's words.
enum class SearchMode { Alphabetical, Countries, Products, Words };

class TfmCatalogue : public pages::TfmAllView {
    Q_OBJECT
public:
    QLabel *LMDLabel1 = nullptr;
    QLabel *LMDLabel2 = nullptr;
    QLabel *LMDLabel3 = nullptr;
    QLabel *lbWords = nullptr;
    platform::WordsField *edWords = nullptr;
    QPushButton *btAlpha = nullptr;
    QPushButton *btCountries = nullptr;
    QPushButton *btProducts = nullptr;
    QPushButton *btEmail = nullptr;
    QPushButton *btWWW = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btBack = nullptr;
    platform::TypeAheadBox *cbCriteria = nullptr;
    platform::TypeAheadBox *cbFirms = nullptr;
    platform::PictureBox *Image2 = nullptr;

    platform::DocumentView *view() const { return re; }
    SearchMode searchMode() const { return SearchMode_; }
    const QString &firmMail() const { return FirmMail; }
    const QString &firmWeb() const { return FirmWeb; }
    // The word index once the first word search has taken it, otherwise none.
    const catdata::SearchIndex *wordIndex() const { return m_index ? &*m_index : nullptr; }

    void FormShow() override;
    void FormClose() override;
    void btAlphaClick();
    void btCountriesClick();
    void btProductsClick();
    void cbCriteriaChange();
    void cbFirmsChange();
    void edWordsChange();
    void btEmailClick();
    void btWWWClick();
    void btPrintClick();

protected:
    TfmCatalogue(shell::Lang lang, const CatalogueTraits &traits, QWidget *parent);

private:
    catdata::RecordFiles files() const;
    QStringList placeFirmNames(int k) const;
    int placeFirmNumber(int k, int j) const;
    // Runs a list step; a failure of it becomes the "no data" line when the page catches it.
    void runListStep(bool catchFailure, const std::function<void()> &step);
    void showPlainText(const QString &text);
    void fillBox(platform::TypeAheadBox *box, QStringList names);
    void buildControls();
    const catdata::SearchIndex &searchIndex();
    void prepareWordIndex();
    void clearWords();
    void leaveWords();
    void showNoFirm(const QString &line);
    void showWordsCaption();

    const CatalogueTraits &m_traits;
    SearchMode SearchMode_ = SearchMode::Alphabetical;
    QString FirmMail;
    QString FirmWeb;
    SearchMode m_modeBeforeWords = SearchMode::Alphabetical;
    QList<int> m_found;                                            // firm numbers of the firm box's entries (Words)
    std::optional<catdata::SearchIndex> m_index;                   // taken by the first word search
    platform::BackgroundWork<catdata::SearchIndex> m_pendingIndex; // being built since the first showing
};

class TfmCatalogueRus : public TfmCatalogue {
    Q_OBJECT
public:
    explicit TfmCatalogueRus(QWidget *parent = nullptr);
};

class TfmCatalogueEng : public TfmCatalogue {
    Q_OBJECT
public:
    explicit TfmCatalogueEng(QWidget *parent = nullptr);
};

} // namespace catalogue
