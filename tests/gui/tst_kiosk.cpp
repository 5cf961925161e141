// The kiosk mode's options and scale, and its return to a fresh title screen: the real title
// window and menus on the demo disc, with the music on a scripted device, left alone with a
// menu, a page, the paused music and a message box open until the idle time runs out. What a
// stand lets a visitor do with the pages: addresses shown as codes, no saving. The idle time
// runs on a clock that the test moves on.
#include "../common/demo_start.h"
#include "../common/manual_clock.h"
#include "../common/scripted_dialogs.h"
#include "../common/recording_desktop.h"
#include "../common/services_scope.h"
#include "../common/title_and_menus.h"
#include "pages/allview.h"
#include "pages/registration.h"
#include "platform/services/guard.h"
#include "platform/services/visitorlanguage.h"
#include "platform/widgets/formregistry.h"
#include "programme/registration.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/bevelframe.h"
#include "platform/widgets/pageframe.h"
#include "content/menukeys.h"
#include "shell/appstate.h"
#include "shell/container.h"
#include "shell/kiosk.h"
#include "shell/menupanel.h"
#include "shell/titlewindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using shell::TfmContainer;

class TestKiosk : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_disc;
    testing::ScriptedDialogs m_dialogs;
    testing::ManualClock m_clock;
    testing::ServicesScope m_services;
    testing::ScriptedMediaDevice *m_device = nullptr;
    testing::TitleAndMenus m_windows;
    std::unique_ptr<shell::Kiosk> m_kiosk;
    int m_menusMade = 0;

    // The menus as start-up or the kiosk's return made them: counted, with a short dissolve.
    void menusMade()
    {
        m_windows.eng->aniFrm->setTransitionMs(20);
        ++m_menusMade;
    }

    // The title window as start-up leaves it, with the kiosk watching; the music playing.
    void startUp(int idleMs)
    {
        QVERIFY(QDir::setCurrent(m_disc));
        shell::resetAppState();
        m_device = new testing::ScriptedMediaDevice(600000);
        m_windows.make(testing::scriptedTitleEnvironment(m_device));
        m_menusMade = 0;
        menusMade();
        shell::KioskOptions options;
        options.enabled = true;
        options.idleMs = idleMs;
        m_kiosk = std::make_unique<shell::Kiosk>(options, m_windows.title.get(), [this] {
            m_windows.makeMenus();
            menusMade();
        });
        QSignalSpy painted(m_windows.title.get(), &shell::TfmTitle::firstPainted);
        m_windows.title->show();
        QVERIFY(QTest::qWaitForWindowActive(m_windows.title.get()));
        QTRY_VERIFY(m_device->isPlaying());
    }

private slots:
    void initTestCase()
    {
        pages::registerPages();
        programme::registerPages();
        m_services.useDialogs(&m_dialogs);
        m_services.useClock(&m_clock);
        m_disc = m_work.path() + QStringLiteral("/demo");
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void cleanup()
    {
        m_kiosk.reset();
        m_windows.reset();
        qunsetenv("KT_KIOSK_IDLE_SECONDS");
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("idleSeconds"); // KT_KIOSK_IDLE_SECONDS; empty: unset
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<bool>("refused");
        const QString none;
        QTest::newRow("plain start") << QStringList{"catalogue", "-ns"} << none << false << 180000 << false;
        QTest::newRow("kiosk") << QStringList{"catalogue", "--kiosk"} << none << true << 180000 << false;
        QTest::newRow("minutes") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "10"} << none << true
                                 << 600000 << false;
        QTest::newRow("fraction") << QStringList{"catalogue", "--idle-minutes=0.05", "--kiosk"} << none << true << 3000
                                  << false;
        QTest::newRow("test's seconds") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "5"}
                                        << QStringLiteral("1.5") << true << 1500 << false;
        QTest::newRow("bad test seconds ignored")
            << QStringList{"catalogue", "--kiosk"} << QStringLiteral("-3") << true << 180000 << false;
        QTest::newRow("zero") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "0"} << none << true << 180000
                              << true;
        QTest::newRow("negative") << QStringList{"catalogue", "--kiosk", "--idle-minutes=-2"} << none << true << 180000
                                  << true;
        QTest::newRow("word") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "three"} << none << true
                              << 180000 << true;
        QTest::newRow("not a number") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "nan"} << none << true
                                      << 180000 << true;
        QTest::newRow("over a day") << QStringList{"catalogue", "--kiosk", "--idle-minutes", "1e9"} << none << true
                                    << 180000 << true;
        QTest::newRow("no value") << QStringList{"catalogue", "--kiosk", "--idle-minutes"} << none << true << 180000
                                  << true;
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, idleSeconds);
        QFETCH(bool, enabled);
        QFETCH(int, idleMs);
        QFETCH(bool, refused);
        if (!idleSeconds.isEmpty())
            qputenv("KT_KIOSK_IDLE_SECONDS", idleSeconds.toUtf8());
        const shell::KioskOptions o = shell::kioskOptions(arguments);
        QCOMPARE(o.enabled, enabled);
        QCOMPARE(!o.error.isEmpty(), refused);
        if (!refused)
            QCOMPARE(o.idleMs, idleMs);
    }

    // The largest scale that fits: the window fits whole and meets two edges of the screen.
    void scale_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide screen, menu") << QSize(1920, 1080) << QSize(690, 499);
        QTest::newRow("4:3 screen, menu") << QSize(1024, 768) << QSize(690, 499);
        QTest::newRow("5:4 screen, title") << QSize(1280, 1024) << QSize(528, 499);
        QTest::newRow("smaller screen") << QSize(640, 480) << QSize(690, 499);
        QTest::newRow("three menus") << QSize(2070, 1497) << QSize(690, 499);
    }
    void scale()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        const double s = shell::kioskScale(screen, window);
        QVERIFY(window.width() * s <= screen.width() + 1e-9);
        QVERIFY(window.height() * s <= screen.height() + 1e-9);
        QVERIFY(qAbs(window.width() * s - screen.width()) < 1e-6 || qAbs(window.height() * s - screen.height()) < 1e-6);
    }

    // Left alone in a page of a menu with the music paused and a message box open, the program
    // goes back to the title screen as after a fresh start once the idle time has passed.
    void idleReturnsToAFreshTitle()
    {
        startUp(600);
        QPointer<TfmContainer> menu = m_windows.eng.get();
        QPointer<QMessageBox> box;
        bool sawBox = false;
        bool stayedWithinTheIdleTime = false;
        QTimer::singleShot(100, menu, [&] {
            QTest::mouseClick(menu->keys[content::kSoundKey], Qt::LeftButton);
            QTest::mouseClick(menu->keys[2], Qt::LeftButton);
            QTimer::singleShot(50, [&] {
                box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                sawBox = box != nullptr;
                // The last click is 599 ms ago: everything stays as the visitor left it.
                m_clock.advance(599);
                stayedWithinTheIdleTime = box && box->isVisible() && menu && menu->isVisible() && m_menusMade == 1
                                          && m_kiosk->idleTimerRunning();
                m_clock.advance(1);
            });
            QMessageBox::information(menu, QStringLiteral("Catalogue"), QStringLiteral("Left open"));
        });
        QVERIFY(!shell::appState().MusicPaused);
        m_device->clearCommands();
        QTest::mouseClick(m_windows.title->aniEng, Qt::LeftButton, {}, QPoint(30, 25)); // returns when the menu closed
        QVERIFY(sawBox);
        QVERIFY(stayedWithinTheIdleTime);
        QTRY_VERIFY(!box);
        QTRY_COMPARE(m_menusMade, 2);
        QTRY_VERIFY(!menu); // the old menus are gone, with their pages
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_windows.eng->aniFrm->activePage(), QStringLiteral("abcPage1"));
        QVERIFY(!shell::appState().MusicPaused);
        QVERIFY(m_device->isPlaying());
        QVERIFY(m_device->commands().contains(QStringLiteral("close")));
        QCOMPARE(m_device->commands().last(), QStringLiteral("play"));
        QCOMPARE(m_device->position(), qint64(0));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_windows.title->aniRus));
        QVERIFY(m_windows.title->isVisible());
    }

    // Input keeps the kiosk where it is; the idle time counts from the last input.
    void inputPostponesTheReturn()
    {
        startUp(500);
        QVERIFY(!m_kiosk->idleTimerRunning());
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(m_windows.title.get(), Qt::Key_Shift);
            QVERIFY(m_kiosk->idleTimerRunning());
            m_clock.advance(150);
        }
        // 900 ms since the first input, 150 since the last.
        m_clock.advance(349);
        QVERIFY(m_kiosk->idleTimerRunning());
        QCOMPARE(m_menusMade, 1);
        m_clock.advance(1);
        QTRY_COMPARE(m_menusMade, 2);
        QVERIFY(!m_kiosk->idleTimerRunning()); // nothing more to reset until the next input
    }

    // The exit dot leads to the title screen as it was at start; only Ctrl+Alt+Q ends.
    void exitDotStaysAndCtrlAltQEnds()
    {
        startUp(600000);
        QSignalSpy closed(m_windows.title.get(), &shell::TfmTitle::closed);
        QTest::mouseClick(m_windows.title->abcPicSpeedBtn1, Qt::LeftButton);
        QTRY_COMPARE(m_menusMade, 2);
        QCOMPARE(closed.count(), 0);
        QVERIFY(m_windows.title->isVisible());
        // Ctrl+Q and Alt+Q are input like any other: the idle time starts again. The end stops it.
        for (Qt::KeyboardModifiers partial : {Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyPress(m_windows.title.get(), Qt::Key_Q, partial);
            QVERIFY(m_kiosk->idleTimerRunning());
            QTest::keyRelease(m_windows.title.get(), Qt::Key_Q, partial);
        }
        QCOMPARE(closed.count(), 0);
        QTest::keyPress(m_windows.title.get(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!m_kiosk->idleTimerRunning());
        QTest::keyRelease(m_windows.title.get(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(m_menusMade, 2);
    }

    // At a stand an address opens none of the machine's programs: the mail key shows a card
    // with the address and its code in the page's language, and the idle return closes it.
    void addressesAreShownNotOpened_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("heading");
        QTest::newRow("eng") << "TfmMorviEng" << false << "Take this mail address with you";
        QTest::newRow("rus") << "TfmMorvRus" << true << "Возьмите этот адрес электронной почты с собой";
    }
    void addressesAreShownNotOpened()
    {
        QFETCH(QString, page);
        QFETCH(bool, russian);
        QFETCH(QString, heading);
        testing::RecordingDesktop desktop;
        testing::ServicesScope services;
        services.useDesktop(&desktop);
        const auto restore = qScopeGuard([] { platform::setVisitorLanguage(platform::VisitorLanguage::English); });
        platform::setVisitorLanguage(russian ? platform::VisitorLanguage::Russian : platform::VisitorLanguage::English);
        startUp(1500);
        std::unique_ptr<pages::TfmAllView> form(qobject_cast<pages::TfmAllView *>(platform::createForm(page, nullptr)));
        QVERIFY(form);
        form->show();
        QVERIFY(platform::runGuarded(form.get(), [&form] { form->FormShow(); }));
        auto *mail = form->findChild<QPushButton *>(QStringLiteral("btEmail"));
        QVERIFY(mail);
        QString shownHeading, shownAddress;
        bool coded = false;
        bool stayedWithinTheIdleTime = false;
        QTimer::singleShot(200, form.get(), [&] {
            const QPointer<QWidget> card = QApplication::activeModalWidget();
            if (card && card->objectName() == QLatin1String("addressCard")) {
                shownHeading = card->findChild<QLabel *>(QStringLiteral("heading"))->text();
                shownAddress = card->findChild<QLabel *>(QStringLiteral("address"))->text();
                coded = !card->findChild<QLabel *>(QStringLiteral("code"))->pixmap().isNull();
            }
            // The click on the mail key was the last input: the card stays for the idle time.
            m_clock.advance(1499);
            stayedWithinTheIdleTime = card && card->isVisible();
            m_clock.advance(1);
        });
        QTest::mouseClick(mail, Qt::LeftButton); // returns when the card has closed
        QCOMPARE(shownHeading, heading);
        QCOMPARE(shownAddress, shell::makerMailAddress());
        QVERIFY(coded);
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(stayedWithinTheIdleTime);
        QTRY_COMPARE(m_menusMade, 2); // it was the idle return that closed the card
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A stand's visitor saves nowhere: the pages' Save keys are off in kiosk mode and on
    // elsewhere, where they open the save dialog.
    void saveKeysAreOffAtAStand_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("kiosk");
        for (const char *page : {"TfmInfoEng", "TfmDivisionsRus", "TfmExhibitionsEng"}) {
            QTest::addRow("%s, kiosk", page) << page << true;
            QTest::addRow("%s, desktop", page) << page << false;
        }
    }
    void saveKeysAreOffAtAStand()
    {
        QFETCH(QString, page);
        QFETCH(bool, kiosk);
        if (kiosk) {
            startUp(600000);
        } else {
            QVERIFY(QDir::setCurrent(m_disc));
            shell::resetAppState();
            shell::appState().AppDir = m_disc;
        }
        m_dialogs.saves.clear();
        std::unique_ptr<pages::TfmAllView> form(qobject_cast<pages::TfmAllView *>(platform::createForm(page, nullptr)));
        QVERIFY(form);
        form->show();
        QVERIFY(platform::runGuarded(form.get(), [&form] { form->FormShow(); }));
        auto *save = form->findChild<QPushButton *>(QStringLiteral("btSave"));
        QVERIFY(save);
        QCOMPARE(save->isEnabled(), !kiosk);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_dialogs.saves.size(), kiosk ? 0 : 1);
    }

    // The backdrop is black over the whole screen, below the title window.
    void backdropFillsTheScreen()
    {
        startUp(600000);
        m_kiosk->showBackdrop();
        QWidget *backdrop = m_kiosk->backdrop();
        QVERIFY(QTest::qWaitForWindowExposed(backdrop));
        QCOMPARE(backdrop->geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(backdrop->grab().toImage().pixelColor(3, 3), QColor(Qt::black));
    }
};

QTEST_MAIN(TestKiosk)
#include "tst_kiosk.moc"
