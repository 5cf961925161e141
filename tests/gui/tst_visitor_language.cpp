// The windows the pages do not draw themselves speak the visitor's language: Qt's save, print
// and message dialogs through Qt's translations on the Russian pages, the print progress
// window and the programs' own messages through our own texts; back on an English page all of
// them are English again.
#include "common/scripted_dialogs.h"
#include "common/services_scope.h"
#include "platform/base/failure.h"
#include "platform/services/reportprinter.h"
#include "platform/services/visitorlanguage.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The line and the key of the progress window while the report's only band is drawn.
QStringList progressWhilePrinting(const QString &job, const QString &pdf)
{
    // Declared before the services scope that is given its address, so it is destroyed after that
    // scope.
    testing::ScriptedDialogs dialogs; // the visitor confirms the print dialog
    dialogs.confirmPrint = true;
    dialogs.printTo = pdf;
    testing::ServicesScope services;
    services.useDialogs(&dialogs);
    // The band's lambda fills this list by reference while print() runs, so it must outlive the
    // report. If the band were never drawn, the list would come back empty and the caller's
    // comparison would fail.
    QStringList seen;
    platform::Report report(job);
    report.addBand({20, [&seen](QPainter &, const platform::PageUnits &, const QRectF &) {
                        // The progress window is not handed to the band, so it is found by type
                        // among the application's top-level widgets. Each visible one adds its
                        // label and then its button text: a second window, or a second drawing of
                        // the band, would make the list longer than the expected pair.
                        for (QWidget *w : QApplication::topLevelWidgets()) {
                            auto *progress = qobject_cast<QProgressDialog *>(w);
                            if (progress && progress->isVisible()) {
                                seen << progress->labelText();
                                // Without a button only the label is added, and the caller's
                                // comparison fails on the length instead of crashing on a null
                                // pointer.
                                if (auto *cancel = progress->findChild<QPushButton *>())
                                    seen << cancel->text();
                            }
                        }
                    }});
    // The output is set on the report's own printer, with the same path the scripted dialog holds,
    // so the job ends in a PDF file.
    report.printer().setOutputFormat(QPrinter::PdfFormat);
    report.printer().setOutputFileName(pdf);
    report.print(nullptr);
    return seen;
}

// Builds a new dialog on each call and reads its title without showing it, so the result reflects
// the language set at that moment.
QString saveDialogTitle()
{
    QFileDialog dialog;
    // Qt's own widget dialog takes its title from Qt's translations; a native one would bring the
    // desktop's wording.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return dialog.windowTitle();
}

// The text may carry a mnemonic ampersand, which callers must strip before comparing it with a
// plain word.
QString cancelKey()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

} // namespace

class TestVisitorLanguage : public QObject {
    Q_OBJECT
    QTemporaryDir m_out;

private slots:
    // Runs after each test function and each data row, also after a failed one, so a Russian row
    // cannot leave its language to the next.
    void cleanup() { platform::setVisitorLanguage(platform::VisitorLanguage::English); }

    void qtDialogsFollowThePage()
    {
        // Both texts are taken before the first switch, as the reference for the return to English
        // at the end.
        const QString englishTitle = saveDialogTitle(), englishCancel = cancelKey();
        QCOMPARE(englishTitle, QStringLiteral("Save As"));
        QVERIFY2(platform::setVisitorLanguage(platform::VisitorLanguage::Russian),
                 "Qt's Russian translations are not installed (qt6-translations-l10n)");
        QCOMPARE(platform::visitorLanguage(), platform::VisitorLanguage::Russian);
        QCOMPARE(saveDialogTitle(), QStringLiteral("Сохранить как"));
        QCOMPARE(cancelKey().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
        // Choosing Russian again does not stack a second translation; English undoes it.
        QVERIFY(platform::setVisitorLanguage(platform::VisitorLanguage::Russian));
        QVERIFY(platform::setVisitorLanguage(platform::VisitorLanguage::English));
        QCOMPARE(saveDialogTitle(), englishTitle);
        QCOMPARE(cancelKey(), englishCancel);
    }

    void printProgressFollowsThePage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QStringList>("shown");
        // The order is the window's label, then its button. The job name ПЛАН is the report's own
        // text and stays the same in both languages.
        QTest::newRow("rus") << true << QStringList{"Печать: ПЛАН", "Отмена"};
        QTest::newRow("eng") << false << QStringList{"Printing ПЛАН", "Cancel"};
    }

    void printProgressFollowsThePage()
    {
        QFETCH(bool, russian);
        QFETCH(QStringList, shown);
        platform::setVisitorLanguage(russian ? platform::VisitorLanguage::Russian : platform::VisitorLanguage::English);
        QCOMPARE(progressWhilePrinting(QStringLiteral("ПЛАН"), m_out.filePath(QStringLiteral("plan.pdf"))), shown);
    }

    // The programs' own messages speak the page's language; the platform's keep their words.
    void messagesFollowThePage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QStringList>("messages");
        // Both rows append this same list, so a platform message that changed with the language
        // would fail one of them.
        const QStringList platformMessages{"Cannot open file C:\\Texts\\A.rtf", "Cannot create file /tmp/x.rtf",
                                           "'1x' is not a valid integer value",
                                           "Unknown picture file extension (.tga)"};
        QTest::newRow("rus") << true << QStringList{"Не удалось запустить программу Reelvue"} + platformMessages;
        QTest::newRow("eng") << false << QStringList{"Cannot start program Reelvue"} + platformMessages;
    }

    void messagesFollowThePage()
    {
        QFETCH(bool, russian);
        QFETCH(QStringList, messages);
        platform::setVisitorLanguage(russian ? platform::VisitorLanguage::Russian : platform::VisitorLanguage::English);
        // The order must match the rows: the program's own message first, then the four platform
        // ones. The extension is passed as "tga" and expected as "(.tga)", so the message adds the
        // dot.
        const QStringList shown{platform::Failure::cannotStart(QStringLiteral("Reelvue")).message(),
                                platform::Failure::cannotOpen(QStringLiteral("C:\\Texts\\A.rtf")).message(),
                                platform::Failure::cannotCreate(QStringLiteral("/tmp/x.rtf")).message(),
                                platform::Failure::notInteger(QStringLiteral("1x")).message(),
                                platform::Failure::unknownPictureExtension(QStringLiteral("tga")).message()};
        QCOMPARE(shown, messages);
    }
};

QTEST_MAIN(TestVisitorLanguage)
#include "tst_visitor_language.moc"
