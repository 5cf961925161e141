#pragma once
// The printed plan: one A4 portrait page with the title band and the detail band holding the
// print picture at its natural size, cut at its box. One report per language; the report
// window is never shown, it only keeps its print settings for the run.
#include "platform/services/reportprinter.h"
#include "shell/appstate.h"

#include <QImage>
#include <QWidget>

namespace fairground {

struct ReportTexts;

class TrpFairground : public QWidget {
    Q_OBJECT
public:
    // Band and control places, millimetres.
    static constexpr double MarginMm = 10.0;
    static constexpr double BandWidthMm = 189.97;
    static constexpr double TitleBandHeightMm = 10.58;
    static constexpr double DetailBandHeightMm = 241.56;
    static const QRectF LabelBoxMm; // QRLabel1 within the title band
    static const QRectF ImageBoxMm; // QRImage1 within the detail band

    // Loads the print picture afresh into QRImage1; throws "Cannot open file %s".
    void QuickRepBeforePrint();
    // The print dialog and, once confirmed, the page. True when it was printed.
    bool print(QWidget *parent);
    // The page drawn on a device whose origin is the paper's corner (a PDF or an image).
    void renderPage(QPaintDevice &device);

    QString titleText() const;
    const QImage &QRImage1() const { return m_picture; }
    platform::Report &report() { return m_report; }

protected:
    TrpFairground(const ReportTexts &texts, QWidget *parent);

private:
    void drawTitle(QPainter &painter, const platform::PageUnits &units, const QRectF &bandMm) const;
    void drawDetail(QPainter &painter, const platform::PageUnits &units, const QRectF &bandMm) const;

    const ReportTexts &m_texts;
    platform::Report m_report;
    QImage m_picture;
};

class TrpFairgroundRus : public TrpFairground {
    Q_OBJECT
public:
    explicit TrpFairgroundRus(QWidget *parent = nullptr);
    // The report of the run: the one start-up created, or a new one on first use.
    static TrpFairgroundRus *instance();
};

class TrpFairgroundEng : public TrpFairground {
    Q_OBJECT
public:
    explicit TrpFairgroundEng(QWidget *parent = nullptr);
    static TrpFairgroundEng *instance();
};

// The report of a language.
TrpFairground *fairgroundReport(shell::Lang lang);

} // namespace fairground
