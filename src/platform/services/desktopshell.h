#pragma once
// Handing texts to the desktop (the shell's open operation) and starting programs.
// Tests replace it (setDesktopShell); the real one uses QDesktopServices and QProcess.
#include <QString>
#include <QStringList>

namespace platform {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens a web, ftp or mail address with the program the desktop has for it. The text is
    // handed over unchanged as one argument, never through a command line; a bare "www."
    // address opens as http. Other texts open nothing (false). The result is not reported
    // to the visitor.
    virtual bool open(const QString &text) = 0;
    // Starts a program without waiting for it, in workingDirectory. A program named without a
    // folder is looked up in workingDirectory first, then beside the running program file.
    // False when it was found nowhere or could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
    // Ends the programs startProgram started that still run (the kiosk's return to the title
    // screen closes the video player).
    virtual void endStartedPrograms() {}
};

DesktopShell &desktopShell();
// nullptr restores the real one; returns the replacement it replaces (nullptr: the real one).
DesktopShell *setDesktopShell(DesktopShell *replacement);

// What open() hands to the desktop for a text: a web, ftp or mail address ("http:", "https:",
// "ftp:", "mailto:", the scheme in lower case and the rest as written), a bare "www." address
// as http. A mail address keeps at most its "subject" and "body" fields. Empty for anything
// else (files, other schemes), which is never opened.
QString urlForShellText(const QString &text);

} // namespace platform
