#pragma once
// The presentations page: a button bar with one page for the software's maker, whose keys show
// the maker's presentation in the view and open a new mail message to the maker. The view can
// be typed into; nothing typed is kept beyond the next showing or the next press of the key.
#include "pages/allview.h"

class QToolButton;

namespace platform {
class ButtonBar;
}

namespace catalogue {

struct PresentTraits;

class TfmPresent : public pages::TfmAllView {
    Q_OBJECT
public:
    platform::ButtonBar *bb = nullptr;
    QWidget *abcButtonPage3 = nullptr;
    QToolButton *abcPicBtn3 = nullptr;
    QToolButton *abcPicBtn7 = nullptr;
    QPushButton *btBack = nullptr;

    platform::DocumentView *view() const { return re; }

    void abcPicBtn3Click();
    void abcPicBtn7Click();

protected:
    TfmPresent(shell::Lang lang, const PresentTraits &traits, QWidget *parent);

private:
    const PresentTraits &m_traits;
};

class TfmPresentRus : public TfmPresent {
    Q_OBJECT
public:
    explicit TfmPresentRus(QWidget *parent = nullptr);
};

class TfmPresentEng : public TfmPresent {
    Q_OBJECT
public:
    explicit TfmPresentEng(QWidget *parent = nullptr);
};

} // namespace catalogue
