#pragma once
// The exhibitions page: the venue company's programme for 2002 or 2003 as a rich-text
// document, with Print, Save and Back. Both languages share this class; the Rus/Eng classes
// only pick their table of texts and files.
#include "pages/allview.h"

class QPushButton;

namespace programme {

struct ExhibitionsTexts;

class TfmExhibitions : public pages::TfmAllView {
    Q_OBJECT
public:
    QPushButton *bt2003 = nullptr;
    QPushButton *bt2002 = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btBack = nullptr;

    void bt2003Click();
    void bt2002Click();
    void btPrintClick();
    void btSaveClick();

    platform::DocumentView *view() const { return re; }
    // The save dialog's filter of this page, in the system's form.
    QString saveFilter() const;

protected:
    TfmExhibitions(shell::Lang lang, const ExhibitionsTexts &texts, QWidget *parent);

private:
    const ExhibitionsTexts &m_texts;
};

class TfmExhibitionsRus : public TfmExhibitions {
    Q_OBJECT
public:
    explicit TfmExhibitionsRus(QWidget *parent = nullptr);
};

class TfmExhibitionsEng : public TfmExhibitions {
    Q_OBJECT
public:
    explicit TfmExhibitionsEng(QWidget *parent = nullptr);
};

} // namespace programme
