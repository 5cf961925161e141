#pragma once
// The catalogue page: the exhibitors browsed alphabetically, by country or by product group.
// The chosen firm's description fills the view, its logo stands above it, and the e-Mail and
// WWW keys open its addresses. Every choice reads the record files at that moment; the page
// keeps only the lists it shows and the current firm's mail and web fields.
#include "content/records.h"
#include "pages/allview.h"

#include <functional>

class QFrame;

namespace platform { class TypeAheadBox; }

namespace catalogue {

struct CatalogueTraits;

enum class SearchMode { Alphabetical, Countries, Products };

class TfmCatalogue : public pages::TfmAllView {
    Q_OBJECT
public:
    QLabel *LMDLabel1 = nullptr;
    QLabel *LMDLabel2 = nullptr;
    QLabel *LMDLabel3 = nullptr;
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

    void FormShow() override;
    void FormClose() override;
    void btAlphaClick();
    void btCountriesClick();
    void btProductsClick();
    void cbCriteriaChange();
    void cbFirmsChange();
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

    const CatalogueTraits &m_traits;
    SearchMode SearchMode_ = SearchMode::Alphabetical;
    QString FirmMail;
    QString FirmWeb;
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
