// The real save dialog, answered as a visitor answers it: it hands back the chosen file and
// leaves nothing behind, neither in the visitor's home nor in their settings folder. The real
// print dialogs offer no printing into a file.
#include "platform/services/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Every entry below root, as paths relative to it.
QStringList listing(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(root.size());
    entries.sort();
    return entries;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_saved;

    // Answers the next save dialog with a file name, as typed into its name field.
    void answerSaveDialog(const QString &name)
    {
        QTimer::singleShot(100, this, [this, name] { typeInto(name, 100); });
    }
    void typeInto(const QString &name, int triesLeft)
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                QTimer::singleShot(50, this, [=, this] { typeInto(name, triesLeft - 1); });
            return;
        }
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field) {
            dialog->reject();
            return;
        }
        field->setText(name);
        static_cast<QDialog *>(dialog)->accept(); // as the Save key does
    }

private slots:
    void initTestCase()
    {
        // The visitor's home and settings folders, before anything reads them.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".local/share"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".cache"))));
        QVERIFY(m_home.isValid());
        QVERIFY(m_saved.isValid());
    }

    void saveLeavesNothingBehind()
    {
        for (const char *name : {"first.rtf", "second.rtf"}) {
            answerSaveDialog(m_saved.filePath(QLatin1String(name)));
            platform::SaveRequest request;
            request.filter = QStringLiteral("Rich text RTF(*.rtf)|*.rtf");
            request.defaultSuffix = QStringLiteral("rtf");
            const QString chosen = platform::dialogs().saveFile(nullptr, request);
            QCOMPARE(chosen, m_saved.filePath(QLatin1String(name)));
            QCOMPARE(listing(m_home.path()), QStringList());
        }
        QCOMPARE(listing(m_saved.path()), QStringList()); // the dialog only names the file
    }

    // Neither print dialog offers printing into a file, whose file chooser would reach every
    // folder of the machine (a stand's among them): what a printer dialog lists are printers.
    void printDialogsWriteNoFile_data()
    {
        QTest::addColumn<bool>("setup");
        QTest::newRow("printer setup") << true;
        QTest::newRow("report's print dialog") << false;
    }
    void printDialogsWriteNoFile()
    {
        QFETCH(bool, setup);
        QStringList choices;
        bool seen = false;
        QTimer::singleShot(100, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            seen = printers != nullptr;
            for (int i = 0; seen && i < printers->count(); ++i)
                choices << printers->itemText(i);
            dialog->reject();
        });
        QPrinter printer;
        const bool accepted = setup ? platform::dialogs().printerSetup(nullptr, printer)
                                    : platform::dialogs().print(nullptr, printer, platform::PrintRequest());
        QVERIFY(!accepted);
        QVERIFY2(seen, "no print dialog with a list of printers");
        QVERIFY2(!choices.contains(QPrintDialog::tr("Print to File (PDF)")), qPrintable(choices.join(", ")));
        QVERIFY(printer.outputFileName().isEmpty());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
