/*
 * Chooses a print queue before a dialog opens and remembers the one confirmed in it, through a
 * single name both functions share.
 */
#include "platform/services/printerchoice.h"

#include "platform/base/failure.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

// The queue of the last confirmed print dialog of any page; empty before the first.
QString &chosenLast()
{
    static QString name;
    return name;
}

} // namespace

void choosePrinter(QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return;
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    if (queues.isEmpty())
        throw Failure(QStringLiteral("There is no default printer currently selected"));
    // The kept name is not cleared when its queue disappears, so it counts again if the queue
    // returns.
    if (queues.contains(chosenLast())) {
        printer.setPrinterName(chosenLast());
        return;
    }
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    // The first queue exists here, since an empty list has already thrown.
    printer.setPrinterName(queues.contains(systemDefault) ? systemDefault : queues.constFirst());
}

void keepChosenPrinter(const QPrinter &printer)
{
    // Printing to a file or as PDF leaves the earlier choice in place.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
        && !printer.printerName().isEmpty())
        chosenLast() = printer.printerName();
}

} // namespace platform
