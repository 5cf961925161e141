/*
 * Builds the presentations page once for both languages: the constructor lays everything out from
 * a traits table, and the two concrete classes only supply a language and their table. The
 * document view is created first and then made editable and stripped of its scroll bars, and the
 * keys are wired last. A page keeps a reference to its table and reads it again when the document
 * key is pressed, so the table has to outlive the page; the two constants here do.
 */
#include "catalogue/presentpage.h"

#include "content/pagefiles.h"
#include "platform/widgets/buttonbar.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/keyboard.h"
#include "platform/services/guard.h"
#include "platform/widgets/shapedhint.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace catalogue {

// Everything in which the Russian and the English presentations pages differ.
struct PresentTraits {
    QString caption;
    int captionWidth;
    QRect barPlace;
    int headerHeight;
    QString header;
    QString pictureHint, mailHint;
    content::PresentationFiles files; // opening: shown by FormShow; fromKey: the same file, as the key names it
    QString back;
};

namespace {

// Both tables are filled during static initialisation, so presentationFiles must not depend on a
// running application object or on constants of another source file, whose order of initialisation
// is not fixed.
const PresentTraits kRus{
    .caption = QStringLiteral("ПРЕЗЕНТАЦИИ"),
    .captionWidth = 305,
    .barPlace = QRect(8, 96, 153, 185),
    .headerHeight = 19,
    .header = QStringLiteral("ООО \"МОРВИ\""),
    .pictureHint = QStringLiteral("Графика"),
    .mailHint = QStringLiteral("e-mail"),
    .files = content::presentationFiles(content::Lang::Rus),
    .back = QStringLiteral("Назад"),
};
const PresentTraits kEng{
    .caption = QStringLiteral("PRESENTATIONS"),
    .captionWidth = 313,
    .barPlace = QRect(8, 112, 161, 185),
    .headerHeight = 27,
    .header = QStringLiteral("MORVI LTD"),
    .pictureHint = QStringLiteral("See picture"),
    .mailHint = QStringLiteral("Send e-mail message"),
    .files = content::presentationFiles(content::Lang::Eng),
    .back = QStringLiteral("Back"),
};

// The keys' glyphs belong to the page: a framed landscape for the document and an envelope
// for the mail. QIcon derives the greyed image of a disabled key from them.
QIcon drawnGlyph(const std::function<void(QPainter &)> &draw)
{
    // A QPixmap needs the application object, so the glyphs are drawn while a page is being built
    // and are not kept as constants beside the traits.
    QPixmap pixmap(22, 18);
    // A new pixmap's contents are undefined until filled; without this the area around the drawing
    // would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    draw(p);
    return QIcon(pixmap);
}

QIcon pictureGlyph()
{
    return drawnGlyph([](QPainter &p) {
        p.setBrush(QColor(213, 243, 255));
        // The frame runs from 1.5 to 20.5 across and 1.5 to 16.5 down. With half of the 1.5 pen
        // outside it reaches 21.25 and 17.25, still inside the 22 by 18 pixmap.
        p.drawRect(QRectF(1.5, 1.5, 19, 15));
        QPainterPath hills;
        hills.addPolygon(QPolygonF({QPointF(2, 16), QPointF(8, 8), QPointF(12, 12), QPointF(15, 9), QPointF(20, 16)}));
        hills.closeSubpath();
        p.fillPath(hills, QColor(29, 96, 146));
        p.setBrush(QColor(255, 200, 0));
        // The pen goes off only now, after the frame was outlined with it, so the disc is filled
        // without an edge.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 5.5), 2, 2);
    });
}

QIcon mailGlyph()
{
    return drawnGlyph([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 19, 12));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(11, 11), QPointF(20.5, 3.5)}));
    });
}

QToolButton *pictureKey(QWidget *parent, const char *name, const QIcon &glyph, const QString &hint, const QRect &place)
{
    auto *key = new QToolButton(parent);
    key->setObjectName(QLatin1String(name));
    key->setIcon(glyph);
    // Equal to the pixmap's size in drawnGlyph, so the icon is not scaled; change the two
    // together.
    key->setIconSize(QSize(22, 18));
    key->setToolTip(hint);
    platform::makeKey(key, hint);
    key->setCursor(Qt::PointingHandCursor);
    key->setGeometry(place);
    return key;
}

} // namespace

TfmPresent::TfmPresent(shell::Lang lang, const PresentTraits &traits, QWidget *parent)
    : TfmAllView(lang, parent), m_traits(traits)
{
    setCaption(traits.caption, QRect(344, 32, traits.captionWidth, 33));
    firstDocument = traits.files.opening;

    bb = new platform::ButtonBar(this);
    bb->setObjectName(QStringLiteral("bb"));
    bb->setGeometry(traits.barPlace);
    bb->setBarColor(QColor(0, 0, 255));
    bb->setHeaderHeight(traits.headerHeight);
    bb->setHeaderColor(QColor(0x82, 0xC9, 0xFD));
    bb->setHeaderTextColor(QColor(0, 0, 128));
    abcButtonPage3 = bb->addPage(traits.header);
    abcButtonPage3->setObjectName(QStringLiteral("abcButtonPage3"));
    // Both keys are 37 by 25 in one column; the first ends at 8 + 25 = 33 and the second starts at
    // 40, which leaves a gap of 7 pixels.
    abcPicBtn3 = pictureKey(abcButtonPage3, "abcPicBtn3", pictureGlyph(), traits.pictureHint, QRect(62, 8, 37, 25));
    abcPicBtn7 = pictureKey(abcButtonPage3, "abcPicBtn7", mailGlyph(), traits.mailHint, QRect(62, 40, 37, 25));

    createDocumentView(content::kDocumentView);
    // The visitor may type into the shown presentation; it has no scroll bars.
    re->setReadOnly(false);
    re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    btBack = backButton(traits.back, QRect(18, 456, 121, 32));
    btBack->setObjectName(QStringLiteral("btBack"));

    // The keys' hints: MS Sans Serif 11 px in the shaped hint window, on this page only.
    platform::ShapedHint *hint = platform::ShapedHint::install();
    // The look is a copy of the current one with only its font replaced, so the other settings
    // carry over and the change is bound to this page by setLookFor.
    platform::HintLook look = hint->look();
    look.font = QFont(QStringLiteral("MS Sans Serif"));
    look.font.setPixelSize(11);
    hint->setLookFor(this, look);

    connect(abcPicBtn3, &QToolButton::clicked, this, platform::guarded(this, [this] { abcPicBtn3Click(); }));
    connect(abcPicBtn7, &QToolButton::clicked, this, platform::guarded(this, [this] { abcPicBtn7Click(); }));
    wire(btBack, [this] { btBackClick(); });
    // Qt stacks later siblings above earlier ones, so the caption is lifted last to stay visible
    // over the other widgets.
    lbCaption->raise();
}

void TfmPresent::abcPicBtn3Click() { LoadDocument(m_traits.files.fromKey); }

void TfmPresent::abcPicBtn7Click() { OpenWithShell(QStringLiteral("mailto:") + shell::makerMailAddress()); }

TfmPresentRus::TfmPresentRus(QWidget *parent) : TfmPresent(shell::Lang::Rus, kRus, parent) {}
TfmPresentEng::TfmPresentEng(QWidget *parent) : TfmPresent(shell::Lang::Eng, kEng, parent) {}

} // namespace catalogue
