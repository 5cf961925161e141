#pragma once
// The fairground plan page: the plan picture with its clickable pavilions, the venue
// description scrolling beside it, Print for the printed plan and Back to the venue page.
// Both languages share this class; the Rus/Eng classes only pick their table of differences.
#include "pages/allview.h"

class QPushButton;

namespace platform {
class MouseRegion;
class PictureBox;
class ScrollingText;
}

namespace fairground {

struct PlanTexts;

class TfmLayout : public pages::TfmAllView {
    Q_OBJECT
public:
    platform::PictureBox *Image2 = nullptr;
    platform::ScrollingText *st = nullptr;
    platform::MouseRegion *mr1 = nullptr;
    platform::MouseRegion *mr2 = nullptr;
    platform::MouseRegion *mr3 = nullptr;
    platform::MouseRegion *mf4 = nullptr;
    platform::MouseRegion *mr5 = nullptr;
    platform::MouseRegion *mr6 = nullptr;
    platform::MouseRegion *mrForum = nullptr;
    platform::MouseRegion *mrCongress = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btBack = nullptr;

    // Plan picture, background, description, then the scrolling (left running if it runs).
    void FormShow() override;

    void mr1Click();
    void mr2Click();
    void mr3Click();
    void mf4Click();
    void mr5Click();
    void mr6Click();
    void mrForumClick();
    void mrCongressClick();
    void btPrintClick();

protected:
    TfmLayout(shell::Lang lang, const PlanTexts &texts, QWidget *parent);

private:
    void openPavilion(const QString &pictureName);
    QStringList readDescription() const;
    void applyHintLook();

    const PlanTexts &m_texts;
};

class TfmLayoutRus : public TfmLayout {
    Q_OBJECT
public:
    explicit TfmLayoutRus(QWidget *parent = nullptr);
};

class TfmLayoutEng : public TfmLayout {
    Q_OBJECT
public:
    explicit TfmLayoutEng(QWidget *parent = nullptr);
};

} // namespace fairground
