/*
 * Prints the fairground plan as a report of two bands, a title line above and the plan picture
 * below, in a Russian and an English form that differ only in their ReportTexts. The shared base
 * class sets up the bands and the drawing; each subclass supplies its texts and registers its
 * first object as the one instance() returns. The picture is loaded by the before-print callback,
 * which has to run before the detail band is drawn, or that band stays blank.
 */
#include "fairground/fairgroundreport.h"

#include "content/pagefiles.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace fairground {

// What sets one language's report apart; picture names the plan image that is read from the disc.
struct ReportTexts {
    QString objectName;
    QString title;
    QString picture;
};

namespace {

// Both sets are filled during static initialisation, so planFiles cannot rely on anything main
// sets up.
const ReportTexts kRus{
    .objectName = QStringLiteral("rpFairgroundRus"),
    .title = QStringLiteral("ПЛАН ZEDERIDUDA"),
    .picture = content::planFiles(content::Lang::Rus).printedPlan,
};
const ReportTexts kEng{
    .objectName = QStringLiteral("rpFairgroundEng"),
    .title = QStringLiteral("FAIRGROUND"),
    .picture = content::planFiles(content::Lang::Eng).printedPlan,
};

// A QPointer becomes null when its report is destroyed, so the next instance() call makes a new
// one instead of returning a dangling pointer.
QPointer<TrpFairgroundRus> g_rus;
QPointer<TrpFairgroundEng> g_eng;

// Boxes are given relative to their band, so the band's corner is added before converting to
// device units.
QRectF within(const QRectF &band, const QRectF &box) { return box.translated(band.topLeft()); }

} // namespace

const QRectF TrpFairground::LabelBoxMm(4.23, 2.12, 182.30, 6.09);
const QRectF TrpFairground::ImageBoxMm(6.35, 2.12, 175.95, 236.80);

TrpFairground::TrpFairground(const ReportTexts &texts, QWidget *parent)
    : QWidget(parent), m_texts(texts), m_report(texts.title)
{
    setObjectName(texts.objectName);
    // The widget only carries the report and is not meant to be seen.
    hide();
    m_report.setMarginsMm(MarginMm);
    m_report.setBandWidthMm(BandWidthMm);
    m_report.addBand({TitleBandHeightMm,
                      [this](QPainter &p, const platform::PageUnits &u, const QRectF &b) { drawTitle(p, u, b); }});
    m_report.addBand({DetailBandHeightMm,
                      [this](QPainter &p, const platform::PageUnits &u, const QRectF &b) { drawDetail(p, u, b); }});
    m_report.setBeforePrint([this] { QuickRepBeforePrint(); });
}

QString TrpFairground::titleText() const { return m_texts.title; }

// Loads the picture anew for each run and replaces the one kept from the run before.
void TrpFairground::QuickRepBeforePrint() { m_picture = shell::disc().picture(m_texts.picture); }

bool TrpFairground::print(QWidget *parent) { return m_report.print(parent); }

void TrpFairground::renderPage(QPaintDevice &device) { m_report.render(device); }

void TrpFairground::drawTitle(QPainter &painter, const platform::PageUnits &units, const QRectF &bandMm) const
{
    const QRectF box = units.rect(within(bandMm, LabelBoxMm));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14);
    font.setBold(true);
    painter.setFont(font);
    // The white fill must come before the text, which it would otherwise cover.
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_texts.title);
}

// The picture at its natural size from the box's top-left corner; what reaches beyond the
// box's right or bottom edge is cut off.
void TrpFairground::drawDetail(QPainter &painter, const platform::PageUnits &units, const QRectF &bandMm) const
{
    if (m_picture.isNull())
        return;
    const QRectF box = units.rect(within(bandMm, ImageBoxMm));
    const double dpp = units.dotsPerPicturePixel();
    // Rounded up so that a partly visible pixel is still drawn; the clip below trims it. A box
    // 1000 dots wide at 3 dots a pixel takes 334 columns, 1002 dots, and loses the last 2.
    const int columns = qMin(m_picture.width(), int(std::ceil(box.width() / dpp)));
    const int rows = qMin(m_picture.height(), int(std::ceil(box.height() / dpp)));
    const QImage shown = m_picture.copy(0, 0, columns, rows);
    painter.setClipRect(box);
    painter.drawImage(QRectF(box.topLeft(), QSizeF(columns * dpp, rows * dpp)), shown);
}

TrpFairgroundRus::TrpFairgroundRus(QWidget *parent) : TrpFairground(kRus, parent)
{
    // Only the first report made is registered; later ones leave it in place.
    if (!g_rus)
        g_rus = this;
}

TrpFairgroundEng::TrpFairgroundEng(QWidget *parent) : TrpFairground(kEng, parent)
{
    if (!g_eng)
        g_eng = this;
}

// Reports made here live until the program ends, like the ones start-up makes.
TrpFairgroundRus *TrpFairgroundRus::instance()
{
    // The result of new can be dropped because the constructor stores the object in g_rus.
    if (!g_rus)
        new TrpFairgroundRus;
    return g_rus;
}

TrpFairgroundEng *TrpFairgroundEng::instance()
{
    if (!g_eng)
        new TrpFairgroundEng;
    return g_eng;
}

// Any language other than Rus gets the English report, which is created on first use.
TrpFairground *fairgroundReport(shell::Lang lang)
{
    if (lang == shell::Lang::Rus)
        return TrpFairgroundRus::instance();
    return TrpFairgroundEng::instance();
}

} // namespace fairground
