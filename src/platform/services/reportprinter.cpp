/*
 * Lays a report's bands down a single page and sends it to a printer. Report::print() has the
 * settings confirmed, runs the before-print step and calls produce(), which puts a progress window
 * around render(). render() does the drawing and can be called directly for another paint device.
 * One QPrinter lives as long as the report; the dialog, the restore and produce() all work on it.
 */
#include "platform/services/reportprinter.h"

#include "platform/services/dialogs.h"
#include "platform/services/visitorlanguage.h"
#include "platform/base/failure.h"
#include "platform/base/ownmessages.h"
#include "platform/services/printerchoice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>

namespace platform {

// The horizontal resolution serves both directions, so the device must have the same resolution in
// both. At 600 dpi one millimetre is 600 / 25.4, about 23.6 dots.
PageUnits::PageUnits(const QPaintDevice &device) : m_dotsPerMm(device.logicalDpiX() / 25.4) {}

QRectF PageUnits::rect(const QRectF &mm) const
{
    return QRectF(px(mm.x()), px(mm.y()), px(mm.width()), px(mm.height()));
}

double PageUnits::dotsPerPicturePixel() const { return m_dotsPerMm * 25.4 / screenPixelsPerInch(); }

double screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

namespace {

// What the print dialog may change; put back when the visitor cancels it.
struct PrintSettings {
    QString printerName;
    QString outputFileName;
    QPrinter::OutputFormat format;
    int copies;
    bool collate;
    QPageLayout layout;
    QPrinter::PrintRange range;
    int fromPage;
    int toPage;
    QPrinter::DuplexMode duplex;

    explicit PrintSettings(const QPrinter &p)
        : printerName(p.printerName()), outputFileName(p.outputFileName()), format(p.outputFormat()),
          copies(p.copyCount()), collate(p.collateCopies()), layout(p.pageLayout()), range(p.printRange()),
          fromPage(p.fromPage()), toPage(p.toPage()), duplex(p.duplex())
    {
    }

    void restore(QPrinter &p) const
    {
        // The format goes first, since changing it gives QPrinter another print engine; a printer
        // name belongs only to the native one.
        p.setOutputFormat(format);
        if (format == QPrinter::NativeFormat)
            p.setPrinterName(printerName);
        p.setOutputFileName(outputFileName);
        p.setCopyCount(copies);
        p.setCollateCopies(collate);
        p.setPageLayout(layout);
        p.setPrintRange(range);
        p.setFromTo(fromPage, toPage);
        p.setDuplex(duplex);
    }
};

// Page one is printed unless the chosen range starts after it.
bool firstPageInRange(const QPrinter &printer)
{
    // Pages 2 to 3 leave page one out, pages 1 to 3 keep it; an unset first page is 0 and counts
    // as keeping it.
    return printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 1;
}

} // namespace

Report::Report(QString jobName)
    : m_jobName(std::move(jobName)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    // The bands are placed from the paper's corner; the report's margins are its own.
    m_printer->setFullPage(true);
    m_printer->setCopyCount(1);
    m_printer->setDuplex(QPrinter::DuplexNone);
    m_printer->setPrintRange(QPrinter::AllPages);
    m_printer->setPaperSource(QPrinter::Auto);
}

Report::~Report() = default;

bool Report::print(QWidget *parent)
{
    // Comes before the snapshot, so a cancelled dialog goes back to the printer as this call left
    // it.
    choosePrinter(*m_printer);

    const PrintSettings before(*m_printer);
    PrintRequest request;
    request.allowPageRange = true;
    request.allowPrintToFile = false;
    request.allowSelection = false;
    if (!dialogs().print(parent, *m_printer, request)) {
        before.restore(*m_printer);
        return false;
    }
    keepChosenPrinter(*m_printer);
    // Runs even when the range turns out to leave page one out. An exception here leaves print()
    // before a job is started, with the confirmed settings kept.
    if (m_beforePrint)
        m_beforePrint();
    if (!firstPageInRange(*m_printer))
        return false;
    return produce(parent);
}

bool Report::produce(QWidget *parent)
{
    const VisitorTexts &texts = visitorTexts();
    QProgressDialog progress(texts.printing.arg(m_jobName), texts.cancel, 0, int(m_bands.size()), parent);
    progress.setWindowTitle(applicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // With three bands the check below is called five times, and the bar reaches its maximum of 3
    // before the third band is drawn. Closing or resetting by itself there would take the Cancel
    // key away too early.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    QApplication::processEvents();

    m_printer->setDocName(m_jobName);
    int done = 0;
    const bool complete = render(*m_printer, [&] {
        progress.setValue(done++);
        // The drawing blocks the event loop, so a click on Cancel is noticed only when events are
        // handled here.
        QApplication::processEvents();
        return progress.wasCanceled();
    });
    if (!complete)
        return false;
    progress.setValue(int(m_bands.size()));
    return true;
}

bool Report::render(QPaintDevice &device, const std::function<bool()> &cancelled) const
{
    // Checked before the painter starts: a job once begun on a print queue is handed over
    // when the painter ends, and Qt's PDF-based engines cannot take it back.
    if (cancelled && cancelled())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        throw Failure(ownMessages().printingCouldNotStart.arg(m_jobName));
    const PageUnits units(device);
    // Later stops abort the job before the painter ends, where the engine allows it.
    const auto stopped = [&] {
        if (!cancelled || !cancelled())
            return false;
        if (device.devType() == QInternal::Printer)
            static_cast<QPrinter &>(device).abort();
        if (painter.isActive())
            painter.end();
        return true;
    };
    // With a margin of 10 and bands of 30 and 50 mm the boxes start at 10 and 40. No second page
    // is begun, so margin and bands together must fit the paper's height.
    double top = m_marginMm;
    for (const ReportBand &band : m_bands) {
        if (stopped())
            return false;
        const QRectF box(m_marginMm, top, m_bandWidthMm, band.heightMm);
        // Keeps pens, fonts and transforms set by one band out of the next.
        painter.save();
        painter.fillRect(units.rect(box), Qt::white);
        band.draw(painter, units, box);
        painter.restore();
        top += band.heightMm;
    }
    if (stopped())
        return false;
    painter.end();
    return true;
}

} // namespace platform
