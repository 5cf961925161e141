#include "platform/services/dialogs.h"

#include "platform/base/trace.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>

#include <utility>

namespace platform {

namespace {
QString g_title = QStringLiteral("Kavor Tarnivel 2002");
}

QString applicationTitle() { return g_title; }

void setApplicationTitle(const QString &title) { g_title = title; }

namespace {

// The filter is kept in the system's form "display|pattern"; Qt wants "display (pattern)".
QString qtFilter(const QString &systemFilter)
{
    const QStringList parts = systemFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString &display = parts.at(i);
        const QString pattern = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (display.contains(QLatin1Char('(')) ? display
                                                       : display + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

class QtDialogs final : public Dialogs {
public:
    QtDialogs()
    {
        // The programs keep no settings between runs, but Qt's file dialog writes its history
        // into the user's settings file when it closes. The user's settings are sent where no
        // file can be made, for the super-user too: a path below the null device. The dialog
        // then starts with no history and writes nothing. On Windows the native format is the
        // registry, which a path cannot redirect: the settings are kept as a file there too.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QProcess::nullDevice());
    }

    void error(QWidget *parent, const QString &text) override
    {
        trace(QStringLiteral("error"), text);
        QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
        box.exec();
    }

    void information(QWidget *parent, const QString &caption, const QString &text) override
    {
        trace(QStringLiteral("information"), text);
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    bool printerSetup(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }

    bool print(QWidget *parent, QPrinter &printer, const PrintRequest &request) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, request.allowPrintToFile);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, request.allowSelection);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.allowPageRange);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }

    QString saveFile(QWidget *parent, const SaveRequest &request) override
    {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(qtFilter(request.filter));
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.setSizeGripEnabled(true);
        // A desktop's own file chooser keeps a list of recent files in the user's home.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        if (!request.initialPath.isEmpty())
            dialog.selectFile(request.initialPath);
        else if (!request.initialFolder.isEmpty())
            dialog.setDirectory(request.initialFolder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

Dialogs *g_replacement = nullptr;

} // namespace

Dialogs &dialogs()
{
    static QtDialogs real;
    return g_replacement ? *g_replacement : real;
}

Dialogs *setDialogs(Dialogs *replacement) { return std::exchange(g_replacement, replacement); }

} // namespace platform
