#pragma once
// The one rule every Print key follows, decided afresh at each press from the print queues
// there are at that moment, so that a queue added or removed while the program runs counts.
// The queue chosen last is one for the whole program: a queue picked in the plan's print
// dialog is the one a document page's Print key offers next, and the other way round.
class QPrinter;

namespace platform {

// Points printer at the queue the next print dialog opens with: the one chosen last in this
// run while it still exists, else the system's default queue, else the first queue there is.
// A printer told to write a file needs no queue. With no queue at all it throws "There is no
// default printer currently selected".
void choosePrinter(QPrinter &printer);

// Keeps the queue of a print dialog the visitor confirmed as the one chosen last.
void keepChosenPrinter(const QPrinter &printer);

} // namespace platform
