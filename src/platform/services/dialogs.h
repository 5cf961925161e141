#pragma once
// Every message box and system dialog of the programs goes through this one interface, so
// that tests can replace it with scripted answers (setDialogs) and a user gets real Qt dialogs.
#include <QString>

class QWidget;
class QPrinter;

namespace platform {

struct SaveRequest {
    QString filter;        // the page's filter in the system's form: "Rich text RTF(*.rtf)|*.rtf"
    QString defaultSuffix; // "rtf": added to a name typed without an extension
    QString initialPath;   // last file chosen on this page (folder and name), empty the first time
    QString initialFolder; // the folder offered when there is no initialPath
    bool confirmOverwrite = false;
};

struct PrintRequest {
    bool allowPageRange = true; // from/to pages offered
    bool allowPrintToFile = false;
    bool allowSelection = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The standard error box: error icon, OK, the application title as caption; text as given
    // (callers pass errorBoxText(...)).
    virtual void error(QWidget *parent, const QString &text) = 0;
    // An information box with its own caption and one OK key; waits for OK.
    virtual void information(QWidget *parent, const QString &caption, const QString &text) = 0;
    // The printer setup dialog (printer, paper, orientation). True when confirmed.
    virtual bool printerSetup(QWidget *parent, QPrinter &printer) = 0;
    // The print dialog of a report (printer, copies, page range, collation, properties).
    virtual bool print(QWidget *parent, QPrinter &printer, const PrintRequest &request) = 0;
    // The save dialog; returns the chosen file, or an empty string when cancelled.
    virtual QString saveFile(QWidget *parent, const SaveRequest &request) = 0;
};

// The dialogs in force: real Qt dialogs unless a test has set its own.
Dialogs &dialogs();
// Replaces the dialogs (nullptr restores the real ones) and returns the replacement it
// replaces, nullptr for the real ones. The caller keeps ownership.
Dialogs *setDialogs(Dialogs *replacement);

// The application title: caption of the error boxes and the taskbar entry. The catalogue's
// is "Kavor Tarnivel 2002"; the video player sets none of its own and goes by its file name.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace platform
