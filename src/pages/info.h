#pragma once
// The information page: press release, welcome addresses and the exhibition's themes, Print,
// Save (overwriting without asking) and Back. One class for both languages.
#include "pages/allview.h"

namespace pages {

struct InfoTexts;

class TfmInfo : public TfmAllView {
    Q_OBJECT
public:
    QPushButton *btPress = nullptr;
    QPushButton *btWelcome = nullptr;
    QPushButton *btThematic = nullptr;
    QPushButton *btFapsi = nullptr;
    QPushButton *btTremholt = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btBack = nullptr;

    void btPressClick();
    void btWelcomeClick();
    void btThematicClick();
    void btFapsiClick();
    void btTremholtClick();
    void btPrintClick();
    void btSaveClick();

protected:
    TfmInfo(shell::Lang lang, const InfoTexts &texts, QWidget *parent);

private:
    const InfoTexts &m_texts;
};

class TfmInfoRus : public TfmInfo {
    Q_OBJECT
public:
    explicit TfmInfoRus(QWidget *parent = nullptr);
};

class TfmInfoEng : public TfmInfo {
    Q_OBJECT
public:
    explicit TfmInfoEng(QWidget *parent = nullptr);
};

} // namespace pages
