/*
 * Builds the maker page, which shows a picture in place of a document. The constructor swaps the
 * base's plain caption for a Label3D and creates an empty picture box; FormShow() fills in the
 * background and the picture when the page is shown. The two language classes differ only in the
 * table they pass.
 */
#include "pages/morvi.h"

#include "content/pagefiles.h"
#include "pages/label3d.h"
#include "platform/base/fonts.h"
#include "platform/widgets/picturebox.h"

#include <QPushButton>

namespace pages {

// Everything in which the two maker pages differ.
struct MorviTexts {
    QString caption;
    QRect captionBox;
    // Number of light copies drawn up and to the left, each one pixel further: 3 in Russian, 2 in
    // English.
    int lightDepth;
    int letterSpacing;
    QString picture;
    QString back;
};

namespace {

const MorviTexts kRus{
    .caption = QStringLiteral("О РАЗРАБОТЧИКЕ"),
    .captionBox = QRect(336, 28, 345, 33),
    .lightDepth = 3,
    .letterSpacing = 1,
    .picture = content::makerPicture(content::Lang::Rus),
    .back = QStringLiteral("Назад"),
};
const MorviTexts kEng{
    .caption = QStringLiteral("ABOUT PRODUCER"),
    .captionBox = QRect(352, 30, 305, 33),
    .lightDepth = 2,
    .letterSpacing = 2,
    .picture = content::makerPicture(content::Lang::Eng),
    .back = QStringLiteral("Back"),
};

} // namespace

TfmMorvi::TfmMorvi(shell::Lang lang, const MorviTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    // The caption is set in Arial Black with a raised look instead of the plain label.
    auto *caption = new Label3D(this);
    caption->setObjectName(QStringLiteral("lbCaption"));
    // The colours are copied while the old label still exists. lbCaption is then pointed at the
    // new one, so that code using the base's field does not reach a deleted widget.
    caption->setPalette(lbCaption->palette());
    delete lbCaption;
    lbCaption = caption;
    // Arial Black is a black weight of its own; where it is stood in for, keep the weight.
    caption->setFont(platform::pixelFont(QStringLiteral("Arial Black"), 21, QFont::Black));
    caption->setText(texts.caption);
    caption->setGeometry(texts.captionBox);
    // Comes after setFont(), because the letter spacing is added to the font the label has at this
    // moment.
    caption->setEffect(QColor(128, 255, 255), texts.lightDepth, texts.letterSpacing);

    Image2 = new platform::PictureBox(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPlacement(platform::PictureBox::Placement::Fit);
    Image2->setGeometry(183, 102, 490, 376);
    caption->raise();

    btEmail =
        key(actionButton(QStringLiteral("e-Mail"), QRect(18, 424, 121, 32)), "btEmail", [this] { btEmailClick(); });
    btBack = key(backButton(texts.back, QRect(18, 460, 121, 32)), "btBack", [this] { btBackClick(); });
}

// Replaces the base's handling without calling it, as this page has no document view to load. A
// throw from loadBackground() leaves Image2 as it was.
void TfmMorvi::FormShow()
{
    loadBackground(backgroundPath);
    Image2->setPicture(shell::disc().picture(m_texts.picture));
}

void TfmMorvi::btEmailClick() { OpenWithShell(QStringLiteral("mailto:") + shell::makerMailAddress()); }

TfmMorvRus::TfmMorvRus(QWidget *parent) : TfmMorvi(shell::Lang::Rus, kRus, parent) {}
TfmMorviEng::TfmMorviEng(QWidget *parent) : TfmMorvi(shell::Lang::Eng, kEng, parent) {}

} // namespace pages
