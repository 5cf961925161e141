#pragma once
// The maker page: a picture about the software's maker, scaled to fit its area, and an
// e-Mail key that opens a message to the maker. No document view, no Print, no Save.
#include "pages/allview.h"

namespace pages {

struct MorviTexts;

class TfmMorvi : public TfmAllView {
    Q_OBJECT
public:
    platform::PictureBox *Image2 = nullptr;
    QPushButton *btEmail = nullptr;
    QPushButton *btBack = nullptr;

    void FormShow() override;
    void btEmailClick();

protected:
    TfmMorvi(shell::Lang lang, const MorviTexts &texts, QWidget *parent);

private:
    const MorviTexts &m_texts;
};

class TfmMorvRus : public TfmMorvi {
    Q_OBJECT
public:
    explicit TfmMorvRus(QWidget *parent = nullptr);
};

class TfmMorviEng : public TfmMorvi {
    Q_OBJECT
public:
    explicit TfmMorviEng(QWidget *parent = nullptr);
};

} // namespace pages
