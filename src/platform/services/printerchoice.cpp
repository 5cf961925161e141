#include "platform/services/printerchoice.h"

#include "platform/base/failure.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

void choosePrinter(QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return;
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    if (queues.isEmpty())
        throw Failure(QStringLiteral("There is no default printer currently selected"));
    if (printer.outputFormat() == QPrinter::NativeFormat && queues.contains(printer.printerName()))
        return;
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    printer.setPrinterName(queues.contains(systemDefault) ? systemDefault : queues.constFirst());
}

} // namespace platform
