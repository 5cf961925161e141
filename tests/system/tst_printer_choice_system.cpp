// Which printer a Print key prints on, decided at each press, the same for a document page and
// for the printed plan: on a print server of this test's own (started here with no queues),
// queues are added, made the default and removed while the pages live, as a visitor's machine
// may change while the catalogue runs; a queue picked at one key is the one the other key
// offers next. The real print dialogs are confirmed as a visitor does;
// the printouts arrive in the shared PDF folder.
// Needs: DISPLAY, KT_SYS and KT_DISPLAY (the system-test services), cups-pdf.
#include "fairground/fairgroundreport.h"
#include "fairground/registration.h"
#include "pages/allview.h"
#include "pages/registration.h"
#include "platform/services/guard.h"
#include "platform/widgets/formregistry.h"
#include "shell/appstate.h"

#include "../common/run_program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

using shell::Lang;

namespace {

QString pdfFolder() { return qEnvironmentVariable("KT_SYS") + QStringLiteral("/pdf"); }
QStringList pdfs() { return QDir(pdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

// The next print dialog or error box, answered: the dialog confirmed (on another queue when
// one is to be picked), the box closed.
struct Answer {
    QString printerShown; // the queue the dialog opened with
    QString errorShown;
    bool dialogSeen = false;

    void arm(const QString &pick = QString())
    {
        *this = Answer();
        QTimer::singleShot(100, [this, pick] { answer(pick, 200); });
    }
    // Picks queue in the dialog's list of printers, as the visitor does.
    static bool pickQueue(QPrintDialog *dialog, const QString &queue)
    {
        for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
            const int at = box->findText(queue);
            if (at >= 0) {
                box->setCurrentIndex(at);
                return true;
            }
        }
        return false;
    }
    void answer(const QString &pick, int triesLeft)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            errorShown = box->text();
            box->accept();
            return;
        }
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
            dialogSeen = true;
            printerShown = dialog->printer()->printerName();
            if (!pick.isEmpty() && !pickQueue(dialog, pick)) {
                dialog->reject();
                return;
            }
            dialog->accept();
            return;
        }
        if (triesLeft > 0)
            QTimer::singleShot(50, [this, pick, triesLeft] { answer(pick, triesLeft - 1); });
    }
};

} // namespace

class TestPrinterChoiceSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_server; // the print server's folder; its socket is cups.sock there
    QString m_device; // the device of every queue: cups-pdf into the shared PDF folder
    Answer m_answer;
    std::unique_ptr<pages::TfmAllView> m_page;

    QString socket() const { return m_server + QStringLiteral("/cups.sock"); }
    void lpadmin(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), socket()} + args);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    }
    void addQueue(const QString &name)
    {
        lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), m_device, QStringLiteral("-P"),
                 QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    }

    // Presses Print on the document page or for the plan; the printout that arrived, or
    // nothing when none did.
    QString press(bool plan, const QString &pick = QString())
    {
        const QStringList before = pdfs();
        m_answer.arm(pick);
        if (plan) {
            platform::runGuarded(nullptr, [] { fairground::fairgroundReport(Lang::Eng)->print(nullptr); });
        } else {
            QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btPrint")), Qt::LeftButton);
        }
        if (!m_answer.dialogSeen)
            return QString();
        QString arrived;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString &name : pdfs()) {
                    const QString path = pdfFolder() + QLatin1Char('/') + name;
                    if (!before.contains(name)
                        && run(QStringLiteral("pdfinfo"), {path}).contains(QLatin1String("Pages:")))
                        arrived = path;
                }
                return !arrived.isEmpty();
            },
            60000);
        return arrived;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("KT_SYS")
            || qEnvironmentVariableIsEmpty("KT_DISPLAY"))
            QSKIP("needs the system-test services");
        m_server = m_work.filePath(QStringLiteral("cups"));
        m_device = QStringLiteral("cups-pdf:/ktsystem") + qEnvironmentVariable("KT_DISPLAY");
        QProcess server;
        server.start(QStringLiteral(KT_SOURCE_DIR "/tests/system/services.sh"), {QStringLiteral("cupsd"), m_server});
        QVERIFY(server.waitForFinished(30000));
        QCOMPARE(server.exitCode(), 0);
        // Before anything here asks for a printer: the print system reads its server once.
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));

        pages::registerPages();
        fairground::registerPages();
        const QString disc = m_work.filePath(QStringLiteral("disc"));
        QDir().mkpath(disc + QStringLiteral("/Images"));
        QDir().mkpath(disc + QStringLiteral("/Texts"));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (const char *name : {"02eng_bg.bmp", "fg_eng.bmp"})
            QVERIFY(picture.save(disc + QStringLiteral("/Images/") + QLatin1String(name), "BMP"));
        QFile doc(disc + QStringLiteral("/Texts/Den_E.rtf"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write("{\\rtf1\\ansi Welcome address\\par}");
        doc.close();
        shell::resetAppState();
        shell::appState().AppDir = disc;
        m_page.reset(qobject_cast<pages::TfmAllView *>(platform::createForm(QStringLiteral("TfmInfoEng"), nullptr)));
        QVERIFY(m_page);
        m_page->show();
        platform::runGuarded(m_page.get(), [this] { m_page->FormShow(); });
    }

    // Both keys, one rule: no queue at all is the only "no default printer"; a queue without
    // being the default is printed on; a queue added while the program runs is seen at the
    // next press; the queue chosen last is kept while it exists, and when it goes the default
    // takes its place.
    void oneRuleDecidedAtEachPress_data()
    {
        QTest::addColumn<bool>("plan");
        QTest::newRow("document page") << false;
        QTest::newRow("printed plan") << true;
    }
    void oneRuleDecidedAtEachPress()
    {
        QFETCH(bool, plan);
        QVERIFY(press(plan).isEmpty());
        QVERIFY(!m_answer.dialogSeen);
        QCOMPARE(m_answer.errorShown, QStringLiteral("There is no default printer currently selected."));

        addQueue(QStringLiteral("kt-first"));
        QVERIFY(run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-d")})
                    .contains(QLatin1String("no system default")));
        QVERIFY2(!press(plan).isEmpty(), qPrintable(m_answer.errorShown));
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-first"));

        addQueue(QStringLiteral("kt-second"));
        lpadmin({QStringLiteral("-d"), QStringLiteral("kt-second")});
        QVERIFY(!press(plan).isEmpty());
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-first")); // chosen before, still there

        lpadmin({QStringLiteral("-x"), QStringLiteral("kt-first")});
        QVERIFY(!press(plan).isEmpty());
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-second"));

        lpadmin({QStringLiteral("-x"), QStringLiteral("kt-second")});
        QVERIFY(press(plan).isEmpty());
        QCOMPARE(m_answer.errorShown, QStringLiteral("There is no default printer currently selected."));
    }

    // A queue picked in one Print key's dialog is the one every Print key offers next, the
    // plan's and the document pages' alike, in either order.
    void oneChoiceForEveryPrintKey()
    {
        addQueue(QStringLiteral("kt-left"));
        addQueue(QStringLiteral("kt-right"));
        lpadmin({QStringLiteral("-d"), QStringLiteral("kt-left")});
        QVERIFY(!press(true, QStringLiteral("kt-right")).isEmpty());
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-left"));
        QVERIFY(!press(false, QStringLiteral("kt-left")).isEmpty());
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-right")); // picked on the plan
        QVERIFY(!press(true).isEmpty());
        QCOMPARE(m_answer.printerShown, QStringLiteral("kt-left")); // picked on the document page
        lpadmin({QStringLiteral("-x"), QStringLiteral("kt-left")});
        lpadmin({QStringLiteral("-x"), QStringLiteral("kt-right")});
    }

    void cleanupTestCase()
    {
        m_page.reset();
        QFile pid(m_server + QStringLiteral("/cupsd.pid"));
        if (pid.open(QIODevice::ReadOnly))
            ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
    }
};

QTEST_MAIN(TestPrinterChoiceSystem)
#include "tst_printer_choice_system.moc"
