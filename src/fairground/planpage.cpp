/*
 * Builds the fairground plan page from one of two constant tables and ties its eight regions to
 * pavilion pictures. The constructor creates the widgets and connects them; FormShow fills in the
 * plan, background and description from the disc at each showing. A click on a region runs its
 * handler, which leaves a picture name in the application state and opens the viewer shared by
 * both languages, and the viewer reads the name from there. Print goes to the report of the page's
 * language, Back to the page named in the table.
 */
#include "fairground/planpage.h"

#include "content/pagefiles.h"
#include "fairground/fairgroundreport.h"
#include "fairground/imageshower.h"
#include "fairground/pavilionhints.h"
#include "platform/base/codepage.h"
#include "platform/base/fonts.h"
#include "platform/services/guard.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/mouseregion.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/scrollingtext.h"
#include "platform/widgets/shapedhint.h"

#include <QApplication>
#include <QPushButton>

namespace fairground {

// Everything in which the two plan pages differ.
struct PlanTexts {
    QRect captionBox;
    content::PlanFiles files;
    // Code page of the description file only. It is separate from the base class's view codec,
    // which for English is windows-1250, not the windows-1252 used here.
    const char *descriptionCodec;
    platform::PictureBox::Placement planPlacement;
    QString print, back, venuePage;
    QString viewerTitle; // the picture viewer's window title while this page opens it
    // Places of mr1, mr2, mr3, mf4, mr5, mr6, mrForum, mrCongress.
    QRect regions[8];
};

namespace {

// The pages keep a reference to their table, so it has to live as long as they do. It is built
// during static initialisation, which means content::planFiles must not depend on anything main
// sets up.
const PlanTexts kRus{
    .captionBox = QRect(296, 32, 257, 33),
    .files = content::planFiles(content::Lang::Rus),
    .descriptionCodec = "windows-1251",
    .planPlacement = platform::PictureBox::Placement::Stretch,
    .print = QStringLiteral("Печать"),
    .back = QStringLiteral("Назад"),
    .venuePage = QStringLiteral("pagVorsalindRus"),
    .viewerTitle = QStringLiteral("План выставки"),
    .regions = {QRect(208, 136, 113, 97), QRect(168, 296, 249, 65), QRect(424, 296, 73, 65), QRect(456, 136, 25, 57),
                QRect(176, 80, 153, 41), QRect(328, 376, 89, 40), QRect(352, 136, 89, 81), QRect(416, 72, 41, 49)},
};

// The regions are not simply those of kRus: pavilion 1 lies 8 pixels further left, pavilion 3 as
// much further right, and pavilion 4 as much lower. A moved region has to be checked in each
// language.
const PlanTexts kEng{
    .captionBox = QRect(272, 32, 297, 33),
    .files = content::planFiles(content::Lang::Eng),
    .descriptionCodec = "windows-1252",
    .planPlacement = platform::PictureBox::Placement::TopLeft,
    .print = QStringLiteral("Print"),
    .back = QStringLiteral("Back"),
    .venuePage = QStringLiteral("pagVorsalindEng"),
    .viewerTitle = QStringLiteral("Fairground plan"),
    .regions = {QRect(200, 136, 113, 97), QRect(160, 296, 249, 65), QRect(432, 296, 73, 65), QRect(456, 144, 25, 57),
                QRect(168, 80, 153, 41), QRect(328, 376, 89, 40), QRect(352, 136, 89, 81), QRect(424, 72, 41, 49)},
};

// The regions in the order of the places above, with their pictures and handlers.
struct RegionRow {
    const char *name;
    // Selects both the hint and the accessible name of the region.
    Pavilion pavilion;
    // A pointer to member lets the constructor's loop store each region in its own named field.
    platform::MouseRegion *TfmLayout::*member;
    void (TfmLayout::*handler)();
};

// Row i is paired with regions[i] of the language table, so the two orders must stay the same. A
// swapped row would put a pavilion's hint and click on another one's place.
const RegionRow kRegions[8] = {
    {"mr1", Pavilion::P1, &TfmLayout::mr1, &TfmLayout::mr1Click},
    {"mr2", Pavilion::P2, &TfmLayout::mr2, &TfmLayout::mr2Click},
    {"mr3", Pavilion::P3, &TfmLayout::mr3, &TfmLayout::mr3Click},
    {"mf4", Pavilion::P4, &TfmLayout::mf4, &TfmLayout::mf4Click},
    {"mr5", Pavilion::P5, &TfmLayout::mr5, &TfmLayout::mr5Click},
    {"mr6", Pavilion::P6, &TfmLayout::mr6, &TfmLayout::mr6Click},
    {"mrForum", Pavilion::Forum, &TfmLayout::mrForum, &TfmLayout::mrForumClick},
    {"mrCongress", Pavilion::Congress, &TfmLayout::mrCongress, &TfmLayout::mrCongressClick},
};

// One displayed line per line of the file; an empty line stays an empty line.
QStringList splitLines(const QString &text)
{
    // A final line break yields one extra empty piece, which is dropped. "a\r\n\r\nb\r\n" splits
    // into "a\r", "\r", "b\r" and "", and comes back as "a", "" and "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

// Only the reference to texts is stored, so a temporary table must not be passed.
TfmLayout::TfmLayout(shell::Lang lang, const PlanTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    // The page shows no caption text of its own; only the label's place is set.
    setCaption(QString(), texts.captionBox);
    backTarget = texts.venuePage;

    // Created before the regions because Qt stacks later siblings above earlier ones, and the
    // regions must lie over the plan to get the mouse. Their places are in page coordinates, not
    // relative to this picture.
    Image2 = new platform::PictureBox(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(166, 8, 355, 481);
    Image2->setPlacement(texts.planPlacement);

    st = new platform::ScrollingText(this);
    st->setObjectName(QStringLiteral("st"));
    st->setGeometry(520, 8, 161, 481);
    st->setFont(platform::pixelFont(QStringLiteral("Arial Narrow"), 9));
    st->setBlendedBackground(QColor(128, 255, 255), 0.6);

    for (int i = 0; i < 8; ++i) {
        const RegionRow &row = kRegions[i];
        auto *region = new platform::MouseRegion(texts.regions[i], pavilionHint(row.pavilion, lang), this);
        region->setObjectName(QLatin1String(row.name));
        platform::makeKey(region, pavilionName(row.pavilion, lang));
        this->*row.member = region;
        // The handler is captured by value, so each region keeps the one of its own row.
        connect(region, &platform::MouseRegion::clicked, this,
                platform::guarded(this, [this, h = row.handler] { (this->*h)(); }));
    }

    btPrint = actionButton(texts.print, QRect(18, 112, 121, 32));
    btPrint->setObjectName(QStringLiteral("btPrint"));
    wire(btPrint, [this] { btPrintClick(); });
    btBack = backButton(texts.back, QRect(18, 452, 121, 32));
    btBack->setObjectName(QStringLiteral("btBack"));
    wire(btBack, [this] { btBackClick(); });
}

// Works on a copy of the installed look, so whatever is not changed here stays as on the other
// pages.
void TfmLayout::applyHintLook()
{
    // The pavilions' hints: MS Sans Serif 11 px in the info-text colour, raised letters. Only
    // this page's hints take the look; the other pages keep theirs.
    platform::HintLook look = platform::ShapedHint::install()->look();
    look.font = platform::pixelFont(QStringLiteral("MS Sans Serif"), 11);
    look.text = QApplication::palette().color(QPalette::ToolTipText);
    look.raised = true;
    platform::ShapedHint::instance()->setLookFor(this, look);
}

// Replaces the base version without calling it, hence the background is loaded here and
// firstDocument is not used. If one load throws, the steps after it are not run.
void TfmLayout::FormShow()
{
    applyHintLook();
    Image2->setPicture(shell::disc().picture(m_texts.files.screenPlan));
    loadBackground(backgroundPath);
    st->setLines(readDescription());
    st->setScrolling(true);
}

// The file is read whole and decoded by a fresh decoder, so nothing carries over from an earlier
// showing.
QStringList TfmLayout::readDescription() const
{
    const QByteArray data = shell::disc().read(m_texts.files.description);
    platform::CodePageDecoder decoder(m_texts.descriptionCodec);
    return splitLines(decoder.decode(data));
}

// The name must be stored before showModal, which loads the picture it finds there and returns
// only once the viewer is closed. The title is set at every opening because the other language's
// page uses the same window.
void TfmLayout::openPavilion(const QString &pictureName)
{
    shell::appState().ImageShowerFile = pictureName;
    TfmImageShower *viewer = TfmImageShower::instance();
    viewer->setWindowTitle(m_texts.viewerTitle);
    viewer->showModal(this);
}

// The index in each of these handlers equals the pavilion's enum value, from 0 for P1 to 7 for
// Congress; kPavilionPictures has to keep that order.
void TfmLayout::mr1Click() { openPavilion(QLatin1String(content::kPavilionPictures[0])); }
void TfmLayout::mr2Click() { openPavilion(QLatin1String(content::kPavilionPictures[1])); }
void TfmLayout::mr3Click() { openPavilion(QLatin1String(content::kPavilionPictures[2])); }
void TfmLayout::mf4Click() { openPavilion(QLatin1String(content::kPavilionPictures[3])); }
void TfmLayout::mr5Click() { openPavilion(QLatin1String(content::kPavilionPictures[4])); }
void TfmLayout::mr6Click() { openPavilion(QLatin1String(content::kPavilionPictures[5])); }
void TfmLayout::mrForumClick() { openPavilion(QLatin1String(content::kPavilionPictures[6])); }
void TfmLayout::mrCongressClick() { openPavilion(QLatin1String(content::kPavilionPictures[7])); }

// The result of print is dropped, so a cancelled dialog and a printed page look the same to this
// page.
void TfmLayout::btPrintClick() { fairgroundReport(lang())->print(this); }

// Language and table must match: hints, region names and the report follow the language, button
// captions and files follow the table.
TfmLayoutRus::TfmLayoutRus(QWidget *parent) : TfmLayout(shell::Lang::Rus, kRus, parent) {}
TfmLayoutEng::TfmLayoutEng(QWidget *parent) : TfmLayout(shell::Lang::Eng, kEng, parent) {}

} // namespace fairground
