// Links, web and mail addresses handed to the real desktop opener (xdg-open), which the
// system-test services point at a recorder writing each address it gets to $KT_OPEN_LOG
// (services: DISPLAY, xdg-open with the recording handler). The pages are hosted in this
// program on the X display.
#include "pages/registration.h"
#include "pages/allview.h"
#include "platform/services/desktopshell.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "shell/appstate.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

// Writes a document holding one link into a temporary disc, shows the page that displays it,
// clicks the link and compares what the recorder logged with the expected address. initTestCase
// builds the disc and sets it as the program's directory before the tests run. Each row of links
// rewrites the document before host creates the page, then marks the end of the log, so recorded
// returns only what that row's clicks added. makerMailKey takes the same path from a button
// instead of a link.
class TestLinksSystem : public QObject {
    Q_OBJECT
    QTemporaryDir m_disc;
    // Must stay empty: links compares its listing with an empty list, so test files belong in
    // m_disc.
    QTemporaryDir m_work;
    QString m_log;
    qint64 m_logStart = 0;

    QStringList recorded() const
    {
        // Opened afresh on each call, so polling sees lines another process has added since. A log
        // that cannot be opened counts as no addresses.
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_logStart);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Call it before the click. A log that does not exist yet has size 0, so reading then starts
    // at its beginning.
    void markLog() { m_logStart = QFileInfo(m_log).size(); }
    // Waits for the expected lines, then a little longer so that a second open would show.
    void expectRecorded(const QStringList &expected)
    {
        // Polls because the address is written by another process. With one address expected, a
        // second line arriving during the wait below makes the final compare fail.
        QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), expected.size(), 15000);
        QTest::qWait(1500); // proves that no further open follows
        QCOMPARE(recorded(), expected);
    }
    // Gives the caller ownership of the shown page, or null when the form is not a TfmAllView, its
    // window is not exposed in time or the guarded FormShow reports failure.
    std::unique_ptr<pages::TfmAllView> host(const char *cls)
    {
        std::unique_ptr<pages::TfmAllView> page(qobject_cast<pages::TfmAllView *>(platform::createForm(cls, nullptr)));
        if (!page)
            return page;
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get())
            || !platform::runGuarded(page.get(), [&page] { page->FormShow(); }))
            page.reset();
        return page;
    }
    // Takes the middle of the first match. The point is in viewport coordinates, so clicks must go
    // to view->viewport().
    static QPoint pointOf(platform::DocumentView *view, const QString &text)
    {
        const QTextCursor found = view->document()->find(text);
        QTextCursor middle(view->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        return view->cursorRect(middle).center();
    }

private slots:
    void initTestCase()
    {
        pages::registerPages();
        m_log = qEnvironmentVariable("KT_OPEN_LOG");
        // A skip here skips every test in the class.
        if (m_log.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs the system-test services (X display, xdg-open with the recording handler)");
        platform::setDesktopShell(nullptr);
        QDir(m_disc.path()).mkpath("Images");
        QDir(m_disc.path()).mkpath("Texts");
        QImage bg(690, 499, QImage::Format_RGB32);
        bg.fill(QColor(200, 220, 240));
        QVERIFY(bg.save(m_disc.path() + "/Images/02eng_bg.bmp", "BMP"));
        QVERIFY(bg.save(m_disc.path() + "/Images/morveng.bmp", "BMP"));
        shell::appState().AppDir = m_disc.path();
        // Anything a shell would run from the link text would land here.
        QDir::setCurrent(m_work.path());
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web, left") << "https://vorsalind.example/history?year=2002&lang=en" << int(Qt::LeftButton)
                                   << "https://vorsalind.example/history?year=2002&lang=en";
        QTest::newRow("web, right") << "http://zederiduda.example/plan" << int(Qt::RightButton)
                                    << "http://zederiduda.example/plan";
        QTest::newRow("www address") << "www.tarnivel.example" << int(Qt::LeftButton) << "http://www.tarnivel.example";
        QTest::newRow("mail link") << "mailto:press@vorsalind.example" << int(Qt::LeftButton)
                                   << "mailto:press@vorsalind.example";
        QTest::newRow("mail link, scheme as the pages write it")
            << "MailTo:info@tarnivel.example" << int(Qt::RightButton) << "mailto:info@tarnivel.example";
        // What follows the address reaches the mail program only as a subject and a body.
        QTest::newRow("mail link naming a file") << "mailto:press@vorsalind.example?attach=/etc/hostname"
                                                 << int(Qt::LeftButton) << "mailto:press@vorsalind.example";
        QTest::newRow("mail link with subject and attachment")
            << "mailto:press@vorsalind.example?subject=Stand&attachment=file:///etc/hostname" << int(Qt::LeftButton)
            << "mailto:press@vorsalind.example?subject=Stand";
        // ${IFS} stands in for the space a command needs, since a real space would end the link.
        // The last two characters, both quotes, are chopped off again in the row.
        const QString hostile = "http://x.example/a;$(mkdir${IFS}KTPWN1)&&`mkdir${IFS}KTPWN2`|mkdir${IFS}KTPWN3'\"";
        QTest::newRow("shell metacharacters") << hostile.chopped(2) << int(Qt::LeftButton) << hostile.chopped(2);
    }

    // One click, one open, of exactly the link's text; nothing the text holds is run.
    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, button);
        QFETCH(QString, opened);
        QFile doc(m_disc.path() + "/Texts/Den_E.rtf");
        QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray escaped = link.toUtf8();
        // Backslashes go first, or those added before the braces would be doubled too. For
        // example, ${IFS} becomes $\{IFS\}.
        escaped.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}");
        doc.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Welcome\\par Visit " + escaped
                  + " today.\\par}");
        doc.close();
        auto page = host("TfmInfoEng");
        QVERIFY(page);
        auto *view = page->findChild<platform::DocumentView *>("re");
        QVERIFY(view);
        // Drops the Welcome line and checks that the link came through the RTF escaping unchanged.
        QCOMPARE(view->toPlainText().section('\n', 1).trimmed(), "Visit " + link + " today.");
        markLog();
        const QPoint at = pointOf(view, link.mid(3, 6));
        QTest::mouseClick(view->viewport(), Qt::MouseButton(button), {}, at);
        expectRecorded({opened});
        // The log mark stays where it was, so both opens are expected.
        QTest::mouseClick(view->viewport(), Qt::MouseButton(button), {}, at);
        expectRecorded({opened, opened});
        QCOMPARE(QDir(m_work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void makerMailKey()
    {
        auto page = host("TfmMorviEng");
        QVERIFY(page);
        markLog();
        auto *btEmail = page->findChild<QPushButton *>("btEmail");
        QVERIFY(btEmail);
        QTest::mouseClick(btEmail, Qt::LeftButton);
        // The expected address comes from the program itself, so this checks the mailto: form and
        // the single open, not the address's spelling.
        expectRecorded({"mailto:" + shell::makerMailAddress()});
    }
};

QTEST_MAIN(TestLinksSystem)
#include "tst_links_system.moc"
