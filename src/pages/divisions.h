#pragma once
// The divisions page: one document for each division of the venue company, Print, Save
// (asking before it overwrites) and Back to the venue page. One class for both languages.
#include "pages/allview.h"

namespace pages {

struct DivisionsTexts;

class TfmDivisions : public TfmAllView {
    Q_OBJECT
public:
    QPushButton *btOrbantaRus = nullptr;
    QPushButton *btSelviraRus = nullptr;
    QPushButton *btPentaluzRus = nullptr;
    QPushButton *btDraventaRus = nullptr;
    QPushButton *btHollistraRus = nullptr;
    QPushButton *btZintaroRus = nullptr;
    QPushButton *btForAffRus = nullptr;
    QPushButton *btLumivar = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btBack = nullptr;

    void btOrbantaRusClick() { loadDivision(0); }
    void btSelviraRusClick() { loadDivision(1); }
    void btPentaluzRusClick() { loadDivision(2); }
    void btDraventaRusClick() { loadDivision(3); }
    void btHollistraRusClick() { loadDivision(4); }
    void btZintaroRusClick() { loadDivision(5); }
    void btForAffRusClick() { loadDivision(6); }
    void btLumivarClick() { loadDivision(7); }
    void btPrintClick();
    void btSaveClick();

protected:
    TfmDivisions(shell::Lang lang, const DivisionsTexts &texts, QWidget *parent);

private:
    void loadDivision(int index);
    const DivisionsTexts &m_texts;
};

class TfmDivisionsRus : public TfmDivisions {
    Q_OBJECT
public:
    explicit TfmDivisionsRus(QWidget *parent = nullptr);
};

class TfmDivisionsEng : public TfmDivisions {
    Q_OBJECT
public:
    explicit TfmDivisionsEng(QWidget *parent = nullptr);
};

} // namespace pages
