#pragma once
// What the catalogue and presentations page tests put in place of the visitor's dialogs and
// desktop: dialogs with scripted answers that record the error boxes, and a desktop that
// records what it was asked to open.
#include "platform/services/desktopshell.h"
#include "platform/services/dialogs.h"

#include <QFile>
#include <QPrinter>
#include <QStringList>
#include <QTest>

namespace catalogue_test {

struct ScriptedDialogs final : platform::Dialogs {
    QStringList errors;
    bool acceptPrinterSetup = false;
    QString printTo;   // the file a confirmed printer writes
    int printerSetups = 0;

    void error(QWidget *, const QString &text) override { errors << text; }
    void information(QWidget *, const QString &, const QString &) override {}
    bool printerSetup(QWidget *, QPrinter &printer) override
    {
        ++printerSetups;
        if (acceptPrinterSetup) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
        }
        return acceptPrinterSetup;
    }
    bool print(QWidget *, QPrinter &, const platform::PrintRequest &) override { return false; }
    QString saveFile(QWidget *, const platform::SaveRequest &) override { return {}; }
};

struct RecordingShell final : platform::DesktopShell {
    QStringList opened;
    bool open(const QString &text) override
    {
        opened << text;
        return true;
    }
    bool startProgram(const QString &, const QStringList &, const QString &) override { return false; }
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

} // namespace catalogue_test
