#pragma once
// The venue page: the venue company's documents, the way to its divisions and to the
// fairground plan, the introductory video and Print. Both languages share this class; the
// Rus/Eng classes only pick their table of texts and carry the language's handler names.
#include "pages/allview.h"

namespace pages {

struct VorsalindTexts;

class TfmVorsalind : public TfmAllView {
    Q_OBJECT
public:
    QPushButton *btHistory = nullptr;
    QPushButton *btDivisionsEng = nullptr;
    QPushButton *btLayoutEng = nullptr;
    QPushButton *btPartners = nullptr;
    QPushButton *btTop = nullptr;
    QPushButton *btVideoEng = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btBack = nullptr;

    void btHistoryClick();
    void btPartnersClick();
    void btTopClick();
    void btPrintClick();

protected:
    TfmVorsalind(shell::Lang lang, const VorsalindTexts &texts, QWidget *parent);
    void jumpToDivisions();
    void jumpToLayout();
    void startVideo();

private:
    const VorsalindTexts &m_texts;
};

class TfmVorsalindRus : public TfmVorsalind {
    Q_OBJECT
public:
    explicit TfmVorsalindRus(QWidget *parent = nullptr);
    void btDivisionsRusClick() { jumpToDivisions(); }
    void btLayoutRusClick() { jumpToLayout(); }
    void btVideoRusClick() { startVideo(); }
};

class TfmVorsalindEng : public TfmVorsalind {
    Q_OBJECT
public:
    explicit TfmVorsalindEng(QWidget *parent = nullptr);
    void btDivisionsEngClick() { jumpToDivisions(); }
    void btLayoutEngClick() { jumpToLayout(); }
    void btVideoEngClick() { startVideo(); }
};

} // namespace pages
