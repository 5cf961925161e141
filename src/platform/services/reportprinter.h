#pragma once
// A one-page report printed through QPrinter: bands stacked from the top margin down, each
// drawn at its millimetre place. The report keeps its own printer settings for the whole run,
// so the print dialog opens with what was confirmed last time.
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// Millimetres on one paint device whose origin is the paper's top-left corner.
class PageUnits {
public:
    explicit PageUnits(const QPaintDevice &device);
    double dotsPerMm() const { return m_dotsPerMm; }
    double px(double mm) const { return mm * m_dotsPerMm; }
    QRectF rect(const QRectF &mm) const;
    // Device dots taken by one picture pixel at the screen's logical resolution.
    double dotsPerPicturePixel() const;

private:
    double m_dotsPerMm;
};

// The screen's logical pixels per inch (96 when there is no screen).
double screenPixelsPerInch();

struct ReportBand {
    double heightMm = 0;
    // Draws the band; box is the band's place on the device in millimetres from the paper's
    // top-left corner (PageUnits converts).
    std::function<void(QPainter &painter, const PageUnits &units, const QRectF &boxMm)> draw;
};

class Report {
public:
    explicit Report(QString jobName);
    ~Report();

    // A4 portrait with these margins, one copy, no duplex, all pages, automatic paper bin.
    void setMarginsMm(double margin) { m_marginMm = margin; }
    void setBandWidthMm(double width) { m_bandWidthMm = width; }
    void addBand(ReportBand band) { m_bands << std::move(band); }
    // Run before every print, after the dialog was confirmed; a Failure there prints nothing.
    void setBeforePrint(std::function<void()> step) { m_beforePrint = std::move(step); }

    QPrinter &printer() { return *m_printer; }
    const QString &jobName() const { return m_jobName; }

    // The print dialog (printer, copies, page range, collation, properties; no print to file),
    // then the before-print step, then the page under a progress window whose Cancel key stops
    // it. True when the page went to the printer. Throws Failure (no printer; before-print).
    bool print(QWidget *parent);

    // Draws the page on a device whose origin is the paper's top-left corner (a printer in full
    // page mode, a PDF writer without margins, an image of the paper). The cancelled check runs
    // between bands; false when it stopped the page.
    bool render(QPaintDevice &device, const std::function<bool()> &cancelled = {}) const;

private:
    bool produce(QWidget *parent);

    QString m_jobName;
    std::unique_ptr<QPrinter> m_printer;
    double m_marginMm = 10;
    double m_bandWidthMm = 190;
    QList<ReportBand> m_bands;
    std::function<void()> m_beforePrint;
};

} // namespace platform
