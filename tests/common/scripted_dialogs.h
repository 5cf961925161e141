#pragma once
// What the page tests put in place of the visitor's dialogs: every box and dialog answers as
// the test scripted it and writes down what it was shown. Unless a test says otherwise the
// visitor cancels every printer dialog and every save dialog.
#include "platform/services/dialogs.h"

#include <QList>
#include <functional>
#include <QPrinter>
#include <QString>
#include <QStringList>

namespace testing {

struct ScriptedDialogs final : platform::Dialogs {
    // --- what the dialogs were shown ----------------------------------------------------
    QStringList errors;
    QStringList informationBoxes; // "caption|text"
    int printerSetups = 0;
    QString printerSeen; // the output file the last printer setup opened with
    QList<platform::PrintRequest> printRequests;
    QList<int> copiesSeen; // the copy count each print dialog opened with
    QList<platform::SaveRequest> saves;

    // --- what the visitor answers -------------------------------------------------------
    bool acceptPrinterSetup = false;
    bool confirmPrint = false;
    QString printTo;              // a confirmed printer dialog chooses this PDF file, when set
    int copiesToChoose = 0;       // the print dialog's copy count, when set
    int fromPage = 0, toPage = 0; // the print dialog's page range, when set
    QString saveAnswer;           // the file the save dialog chooses; empty: cancel

    std::function<void()> onError; // runs as each error box opens

    void error(QWidget *, const QString &text) override
    {
        errors << text;
        if (onError)
            onError();
    }
    void information(QWidget *, const QString &caption, const QString &text) override
    {
        informationBoxes << caption + QLatin1Char('|') + text;
    }
    bool printerSetup(QWidget *, QPrinter &printer) override
    {
        ++printerSetups;
        printerSeen = printer.outputFileName();
        if (acceptPrinterSetup)
            choosePdfFile(printer);
        return acceptPrinterSetup;
    }
    bool print(QWidget *, QPrinter &printer, const platform::PrintRequest &request) override
    {
        printRequests << request;
        copiesSeen << printer.copyCount();
        choosePdfFile(printer);
        if (copiesToChoose > 0)
            printer.setCopyCount(copiesToChoose);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return confirmPrint;
    }
    QString saveFile(QWidget *, const platform::SaveRequest &request) override
    {
        saves << request;
        return saveAnswer;
    }

private:
    void choosePdfFile(QPrinter &printer) const
    {
        if (printTo.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
    }
};

} // namespace testing
