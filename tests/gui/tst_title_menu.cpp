// The title screen and the two menus on the offscreen platform, with dialogs scripted, the
// music on a scripted device, a small disc of pictures made here, and the menus' key drawing
// on a clock that the test moves on.
#include "common/manual_clock.h"
#include "common/scripted_dialogs.h"
#include "common/scripted_media_device.h"
#include "common/services_scope.h"
#include "common/test_disc.h"
#include "common/title_and_menus.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/bevelframe.h"
#include "platform/services/visitorlanguage.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/hostedform.h"
#include "platform/widgets/pageframe.h"
#include "shell/appstate.h"
#include "shell/artwork.h"
#include "shell/container.h"
#include "shell/menupanel.h"
#include "shell/titlewindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using shell::appState;
using shell::TfmContainer;

namespace {

using testing::ScriptedDialogs;

// A section form that writes down every hook the page frame runs, in order.
QStringList g_hooks;
class RecordingForm : public platform::HostedForm {
public:
    RecordingForm(const QString &name, QWidget *parent) : platform::HostedForm(parent), m_name(name) {}
    int shows = 0;
    int visitorState = 0; // stands for the controls' state that survives between visits
    void FormShow() override
    {
        ++shows;
        log("FormShow");
    }
    void FormActivate() override { log("FormActivate"); }
    void FormDeactivate() override { log("FormDeactivate"); }
    void FormHide() override { log("FormHide"); }
    void FormClose() override { log("FormClose"); }

protected:
    void showEvent(QShowEvent *) override { log("show"); }
    void hideEvent(QHideEvent *) override { log("hide"); }

private:
    void log(const char *what) { g_hooks << m_name + QLatin1Char(':') + QLatin1String(what); }
    QString m_name;
};

QColor keyColor(int key, bool over) { return over ? QColor(200, 20 * key, 40) : QColor(20, 20 * key, 200); }

QColor pixelAt(QWidget *w, QPoint p) { return w->grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0); }

} // namespace

class TestTitleMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestDisc> disc;
    ScriptedDialogs dialogs;
    testing::ManualClock clock;
    testing::ServicesScope services;
    testing::ScriptedMediaDevice *device = nullptr;
    testing::TitleAndMenus windows;
    QStringList startLog; // the title window's first paint and the media probe, in order

    QString discFile(const QString &rel) const { return disc->path() + rel; }
    QString cannotOpen(const QString &rel) const
    {
        const QString file = discFile(QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/')));
        return QStringLiteral("Cannot open file ") + QDir::toNativeSeparators(file) + QLatin1Char('.');
    }

    void makeDisc()
    {
        disc = std::make_unique<testing::TestDisc>();
        disc->writePicture("Images/Title.bmp", {528, 499}, QColor(90, 40, 120));
        disc->writePicture("Images/01r_bgup.bmp", {688, 497}, QColor(0, 90, 0));
        disc->writePicture("Images/01e_bgup.bmp", {688, 497}, QColor(0, 0, 90));
        for (const char *l : {"r", "e"})
            for (int k = 0; k < shell::kKeyCount; ++k) {
                const QSize size = TfmContainer::keyPlace(k).size();
                disc->writePicture(QStringLiteral("Images/%1key_%2up.bmp").arg(k + 1).arg(QLatin1String(l)), size,
                                   keyColor(k, false));
                disc->writePicture(QStringLiteral("Images/%1key_%2mo.bmp").arg(k + 1).arg(QLatin1String(l)), size,
                                   keyColor(k, true));
            }
        disc->write("Sounds/Cat.wav", QByteArray());
    }

    // Start-up as the program does it: title (AppDir), then the two menus.
    void startUp(bool waveAudio = true, int dpi = 96)
    {
        QVERIFY(QDir::setCurrent(disc->path()));
        shell::resetAppState();
        dialogs.errors.clear();
        dialogs.informationBoxes.clear();
        device = new testing::ScriptedMediaDevice;
        shell::TitleEnvironment env;
        env.musicDevice = device;
        startLog.clear();
        env.waveAudioAvailable = [this, waveAudio] {
            startLog << QStringLiteral("probe");
            return waveAudio;
        };
        env.aviVideoAvailable = [] { return false; };
        env.screenDpi = [dpi] { return dpi; };
        windows.make(env);
        connect(windows.title.get(), &shell::TfmTitle::firstPainted, this,
                [this] { startLog << QStringLiteral("painted"); });
        for (shell::Lang lang : {shell::Lang::Rus, shell::Lang::Eng})
            windows.menu(lang)->aniFrm->setTransitionMs(60);
    }

    // Shows the title window as the message loop does and lets start-up finish: the first
    // paint, then the media steps queued behind it.
    void showTitle()
    {
        windows.title->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.title.get()));
        QTRY_VERIFY(startLog.contains(QStringLiteral("painted")));
        QCoreApplication::sendPostedEvents(windows.title.get(), QEvent::MetaCall);
    }

    // Runs body while menu runs modally (once its show, with a dissolve back to the menu page,
    // is over), then closes the menu if body left it open.
    void whileModal(TfmContainer *menu, const std::function<void()> &body)
    {
        QTimer::singleShot(300, menu, [menu, body] {
            body();
            if (menu->isVisible())
                menu->close();
        });
    }

    // The rows of a test run once for each language's window: "russian" true, then false.
    static void bothLanguages()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << true;
        QTest::newRow("English") << false;
    }

private slots:
    void initTestCase()
    {
        services.useDialogs(&dialogs);
        services.useClock(&clock);
        for (const char *name : {"TfmCatalogueEng", "TfmInfoEng", "TfmVorsalindRus"}) {
            const QString form = QString::fromLatin1(name).mid(1);
            platform::registerFormClass(QString::fromLatin1(name),
                                        [form](QWidget *p) { return new RecordingForm(form, p); });
        }
        makeDisc();
    }

    void cleanup()
    {
        windows.reset();
        g_hooks.clear();
    }

    void startUpComputesAppDirAndStartsTheMusic()
    {
        startUp();
        QCOMPARE(appState().AppDir, disc->path());
        showTitle();
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(device->openedFile(), discFile("/Sounds/Cat.wav"));
        QVERIFY(device->isPlaying());
        QVERIFY(appState().WaveAudioAvailable);
        QVERIFY(windows.title->aniRus->isRunning());
        QVERIFY(windows.title->aniEng->isRunning());
        QCOMPARE(windows.title->aniRus->frameCount(), 9);
        QCOMPARE(windows.title->aniEng->frameCount(), 10);
        QCOMPARE(windows.title->size(), QSize(528, 499));
        QCOMPARE(pixelAt(windows.title->Image1, QPoint(200, 200)), QColor(90, 40, 120));
        QCOMPARE(windows.title->abcPicSpeedBtn1->toolTip(), QStringLiteral("Выход / Exit"));
    }

    // The probe loads the media back end, so the window is painted first: the title picture is
    // in place when the window is shown, the probe, the music and the animations follow.
    void theWindowIsPaintedBeforeTheMediaProbe()
    {
        startUp();
        windows.title->show();
        QVERIFY(startLog.isEmpty());
        QVERIFY(device->commands().isEmpty());
        QVERIFY(!windows.title->aniRus->isRunning());
        QCOMPARE(pixelAt(windows.title->Image1, QPoint(200, 200)), QColor(90, 40, 120));
        showTitle();
        QCOMPARE(startLog, (QStringList{QStringLiteral("painted"), QStringLiteral("probe")}));
        QVERIFY(device->isPlaying());
        QVERIFY(windows.title->aniRus->isRunning());
        QVERIFY(windows.title->aniEng->isRunning());
    }

    // Qt's accessibility bridge connects to the session bus when the first control is shown
    // or named; the window goes to the screen before that, with none of its controls shown or
    // named, and holds them all, named, with its picture, before its first paint.
    void theWindowIsMappedBeforeItsControlsAreShown()
    {
        startUp();
        shell::TfmTitle *title = windows.title.get();
        const QList<QWidget *> controls{title->Image1, title->abcFrame1, title->abcPicSpeedBtn1, title->aniRus,
                                        title->aniEng};
        const QList<QWidget *> keys{title->abcPicSpeedBtn1, title->aniRus, title->aniEng};
        title->winId(); // the native window, to watch it become visible
        QStringList atMap;
        connect(title->windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
            if (!visible)
                return;
            for (QWidget *c : controls)
                if (c->isVisible())
                    atMap << c->metaObject()->className() + QStringLiteral(" shown");
            for (QWidget *k : keys)
                if (!k->accessibleName().isEmpty())
                    atMap << k->accessibleName();
            if (!title->Image1->pixmap().isNull())
                atMap << QStringLiteral("picture");
        });
        title->show();
        QCOMPARE(atMap, QStringList());
        QVERIFY(startLog.isEmpty()); // not painted yet
        for (QWidget *c : controls)
            QVERIFY2(c->isVisible(), c->metaObject()->className());
        QCOMPARE(title->aniRus->accessibleName(), QStringLiteral("Русский"));
        QCOMPARE(title->aniEng->accessibleName(), QStringLiteral("English"));
        QCOMPARE(title->abcPicSpeedBtn1->accessibleName(), QStringLiteral("Выход / Exit"));
        QCOMPARE(title->focusWidget(), title->aniRus);
        QCOMPARE(pixelAt(title->Image1, QPoint(200, 200)), QColor(90, 40, 120));
        showTitle();
        QCOMPARE(startLog, (QStringList{QStringLiteral("painted"), QStringLiteral("probe")}));
    }

    // A language chosen before the first paint's media steps ran waits for them: the menu
    // opens with the probe's answer and the music as it would be otherwise, and the probe
    // runs once.
    void languageChosenBeforeTheProbeUsesItsAnswer_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("waveAudio");
        QTest::newRow("Russian, wave audio") << true << true;
        QTest::newRow("English, wave audio") << false << true;
        QTest::newRow("English, no wave audio") << false << false;
    }
    void languageChosenBeforeTheProbeUsesItsAnswer()
    {
        QFETCH(bool, russian);
        QFETCH(bool, waveAudio);
        startUp(waveAudio);
        windows.title->show();
        QVERIFY(startLog.isEmpty());
        TfmContainer *wanted = windows.menu(russian ? shell::Lang::Rus : shell::Lang::Eng);
        QStringList logInMenu;
        bool waveInMenu = !waveAudio, playingInMenu = !waveAudio;
        whileModal(wanted, [&] {
            logInMenu = startLog;
            waveInMenu = appState().WaveAudioAvailable;
            playingInMenu = device->isPlaying();
            QTest::mouseClick(wanted->keys[5], Qt::LeftButton); // the sound key uses the answer too
        });
        QTest::mouseClick(russian ? windows.title->aniRus : windows.title->aniEng, Qt::LeftButton, {}, QPoint(30, 25));
        QCOMPARE(logInMenu.first(), QStringLiteral("probe"));
        QCOMPARE(waveInMenu, waveAudio);
        QCOMPARE(playingInMenu, waveAudio);
        QCOMPARE(appState().MusicPaused, waveAudio);
        QVERIFY(windows.title->aniRus->isRunning());
        QVERIFY(dialogs.errors.isEmpty());
        QTRY_VERIFY(startLog.contains(QStringLiteral("painted")));
        QCoreApplication::sendPostedEvents(windows.title.get(), QEvent::MetaCall);
        QCOMPARE(startLog.count(QStringLiteral("probe")), 1);
    }

    void exitBeforeTheFirstPaintStartsNoMusic()
    {
        startUp();
        QSignalSpy closed(windows.title.get(), &shell::TfmTitle::closed);
        windows.title->show();
        QTest::mouseClick(windows.title->abcPicSpeedBtn1, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTest::qWait(50); // proves that no probe follows the exit
        QCoreApplication::sendPostedEvents(windows.title.get(), QEvent::MetaCall);
        QVERIFY(!startLog.contains(QStringLiteral("probe")));
        QVERIFY(device->commands().isEmpty());
        QVERIFY(dialogs.errors.isEmpty());
    }

    void languageChoiceOpensTheRightMenu_data() { bothLanguages(); }
    void languageChoiceOpensTheRightMenu()
    {
        QFETCH(bool, russian);
        startUp();
        showTitle();
        TfmContainer *wanted = windows.menu(russian ? shell::Lang::Rus : shell::Lang::Eng);
        QWidget *modal = nullptr;
        QString page;
        QString cancelKey; // what Qt's dialogs call their Cancel key while the menu is open
        // The other language first, so that the choice must change it.
        platform::setVisitorLanguage(russian ? platform::VisitorLanguage::English : platform::VisitorLanguage::Russian);
        whileModal(wanted, [&] {
            modal = QApplication::activeModalWidget();
            page = wanted->aniFrm->activePage();
            cancelKey = QCoreApplication::translate("QPlatformTheme", "Cancel");
        });
        QTest::mouseClick(russian ? windows.title->aniRus : windows.title->aniEng, Qt::LeftButton, {}, QPoint(30, 25));
        QCOMPARE(modal, static_cast<QWidget *>(wanted));
        QCOMPARE(page, QStringLiteral("abcPage1"));
        QCOMPARE(platform::visitorLanguage(),
                 russian ? platform::VisitorLanguage::Russian : platform::VisitorLanguage::English);
        QCOMPARE(cancelKey, russian ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
        platform::setVisitorLanguage(platform::VisitorLanguage::English);
        QVERIFY(!wanted->isVisible());
        QVERIFY(windows.title->isVisible());
        QVERIFY(device->isPlaying()); // opening and closing a menu leaves the music alone
    }

    void hoverSwapsPicturesWithoutTouchingTheDisc()
    {
        startUp();
        windows.eng->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.eng.get()));
        // From here on nothing can be read: every picture must come from memory.
        QVERIFY(QDir(discFile("/Images")).removeRecursively());
        auto enter = [&](int k) {
            QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(windows.eng->keys[k], &e);
        };
        auto leave = [&](int k) {
            QEvent e(QEvent::Leave);
            QCoreApplication::sendEvent(windows.eng->keys[k], &e);
        };
        const QPoint inKey1 = TfmContainer::keyPlace(0).center();
        const QPoint inKey2 = TfmContainer::keyPlace(1).center();
        enter(0);
        QCOMPARE(pixelAt(windows.eng->Panel1, inKey1), keyColor(0, true));
        // Straight onto the next key: the first gets its normal picture, the second its own.
        leave(0);
        enter(1);
        QCOMPARE(pixelAt(windows.eng->Panel1, inKey1), keyColor(0, false));
        QCOMPARE(pixelAt(windows.eng->Panel1, inKey2), keyColor(1, true));
        // The drawing is not kept: a repaint of the whole page shows the background.
        windows.eng->Panel1->repaint();
        QCOMPARE(pixelAt(windows.eng->Panel1, inKey2), QColor(0, 0, 90));
        QVERIFY(dialogs.errors.isEmpty());
        makeDisc(); // later tests need the pictures again
    }

    // The keys are drawn a second after the menu is made, once per show of the menu.
    void timer1DrawsTheKeysOncePerShow()
    {
        startUp();
        windows.rus->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows.rus.get()));
        clock.advance(999);
        QCOMPARE(windows.rus->keyDrawings(), 0);
        clock.advance(1);
        QCOMPARE(windows.rus->keyDrawings(), 1);
        const QPoint inKey5 = TfmContainer::keyPlace(4).center();
        QCOMPARE(pixelAt(windows.rus->Panel1, inKey5), keyColor(4, false));
        clock.advance(5000);
        QCOMPARE(windows.rus->keyDrawings(), 1);
        // A section page and back: the menu page is repainted with its background only.
        QTest::mouseClick(windows.rus->keys[0], Qt::LeftButton);
        QCOMPARE(windows.rus->aniFrm->activePage(), QStringLiteral("pagVorsalindRus"));
        windows.rus->aniFrm->setActivePage(QStringLiteral("abcPage1"));
        clock.advance(5000);
        QCOMPARE(windows.rus->keyDrawings(), 1);
        QCOMPARE(pixelAt(windows.rus->Panel1, inKey5), QColor(0, 90, 0));
        windows.rus->close();
        windows.rus->show();
        clock.advance(1000);
        QCOMPARE(windows.rus->keyDrawings(), 2);
    }

    void exitKeyThenSectionKeyWithinTheSecond()
    {
        startUp();
        showTitle();
        QString pageBeforeClose;
        bool openAfterClick = false;
        QElapsedTimer clock;
        whileModal(windows.eng.get(), [&] {
            clock.start();
            QTest::mouseClick(windows.eng->keys[6], Qt::LeftButton); // exit
            QTest::qWait(300); // proves that the menu stays open this long after Exit
            QTest::mouseClick(windows.eng->keys[2], Qt::LeftButton); // catalogue
            pageBeforeClose = windows.eng->aniFrm->activePage();
            openAfterClick = windows.eng->isVisible();
            QTRY_VERIFY_WITH_TIMEOUT(!windows.eng->isVisible(), 2500);
        });
        QTest::mouseClick(windows.title->aniEng, Qt::LeftButton, {}, QPoint(30, 25));
        QCOMPARE(pageBeforeClose, QStringLiteral("pagCatalogueEng"));
        QVERIFY(openAfterClick);
        QVERIFY(clock.elapsed() >= 1000);
        QVERIFY(windows.title->isVisible());

        // The next showing starts on the menu page.
        QString firstPage;
        whileModal(windows.eng.get(), [&] { firstPage = windows.eng->aniFrm->activePage(); });
        QTest::mouseClick(windows.title->aniEng, Qt::LeftButton, {}, QPoint(30, 25));
        QCOMPARE(firstPage, QStringLiteral("abcPage1"));
    }

    void reopenedMenuFindsTheSameSectionForm()
    {
        startUp();
        windows.eng->show();
        QTest::mouseClick(windows.eng->keys[2], Qt::LeftButton);
        auto *form = dynamic_cast<RecordingForm *>(windows.eng->aniFrm->form(QStringLiteral("pagCatalogueEng")));
        QVERIFY(form);
        QCOMPARE(form->shows, 1);
        QVERIFY(form->isVisible());
        QCOMPARE(form->parentWidget() ? form->window() : nullptr, static_cast<QWidget *>(windows.eng.get()));
        form->visitorState = 42;
        windows.eng->close();
        windows.eng->show();
        QCOMPARE(windows.eng->aniFrm->activePage(), QStringLiteral("abcPage1"));
        QVERIFY(!form->isVisible());
        QTest::mouseClick(windows.eng->keys[2], Qt::LeftButton);
        QCOMPARE(windows.eng->aniFrm->form(QStringLiteral("pagCatalogueEng")), static_cast<QWidget *>(form));
        QCOMPARE(form->visitorState, 42);
        QCOMPARE(form->shows, 2);
    }

    void hooksRunInOrderAcrossAPageChange()
    {
        startUp();
        windows.eng->show();
        shell::setActivePage(shell::Lang::Eng, QStringLiteral("pagCatalogueEng"));
        g_hooks.clear();
        shell::setActivePage(shell::Lang::Eng, QStringLiteral("pagInfoEng"));
        const QStringList expected = {
            "fmCatalogueEng:FormDeactivate", "fmCatalogueEng:hide", "fmCatalogueEng:FormHide",
            "fmCatalogueEng:FormClose",      "fmInfoEng:show",      "fmInfoEng:FormShow",
            "fmInfoEng:FormActivate",
        };
        QCOMPARE(g_hooks, expected);
        QVERIFY(windows.eng->aniFrm->form(QStringLiteral("pagInfoEng"))->hasFocus()
                || !QApplication::focusWidget()); // the offscreen window may hold no focus
        // The active page again: nothing at all.
        g_hooks.clear();
        QTest::mouseClick(windows.eng->keys[4], Qt::LeftButton);
        QVERIFY(g_hooks.isEmpty());
        // A page whose class nobody registered is an empty page.
        shell::setActivePage(shell::Lang::Eng, QStringLiteral("pagPresentEng"));
        QCOMPARE(windows.eng->aniFrm->activePage(), QStringLiteral("pagPresentEng"));
        QVERIFY(!windows.eng->aniFrm->form(QStringLiteral("pagPresentEng")));
        QCOMPARE(g_hooks.first(), QStringLiteral("fmInfoEng:FormDeactivate"));
        QVERIFY(dialogs.errors.isEmpty());
    }

    void menuTitlesNameThePageShown_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("rus menu") << true << "abcPage1"
                                  << "Главное меню";
        QTest::newRow("rus venue") << true << "pagVorsalindRus"
                                   << "Всё о Ворсалинде";
        QTest::newRow("rus exhibitions") << true << "pagExhibitionsRus"
                                         << "Выставки";
        QTest::newRow("rus catalogue") << true << "pagCatalogueRus"
                                       << "Каталог";
        QTest::newRow("rus presentations") << true << "pagPresentRus"
                                           << "Презентации";
        QTest::newRow("rus information") << true << "pagInfoRus"
                                         << "Информация";
        QTest::newRow("rus maker") << true << "pagMorviRus"
                                   << "О разработчике";
        QTest::newRow("rus divisions") << true << "pagDivisionsRus"
                                       << "Основные подразделения";
        QTest::newRow("rus plan") << true << "pagFairgroundRus"
                                  << "План выставки";
        QTest::newRow("eng menu") << false << "abcPage1"
                                  << "Main menu";
        QTest::newRow("eng venue") << false << "pagVorsalindEng"
                                   << "All about Vorsalind";
        QTest::newRow("eng exhibitions") << false << "pagExhibitionsEng"
                                         << "Exhibitions";
        QTest::newRow("eng catalogue") << false << "pagCatalogueEng"
                                       << "Catalogue";
        QTest::newRow("eng presentations") << false << "pagPresentEng"
                                           << "Presentations";
        QTest::newRow("eng information") << false << "pagInfoEng"
                                         << "Information";
        QTest::newRow("eng maker") << false << "PagMorviEng"
                                   << "About the producer";
        QTest::newRow("eng divisions") << false << "pagDivisionsEng"
                                       << "Main divisions";
        QTest::newRow("eng plan") << false << "pagFairgroundEng"
                                  << "Fairground plan";
    }

    // A task list shows the menu window's title: the page shown, in the menu's language, never
    // the form's internal name, which stays its object name.
    void menuTitlesNameThePageShown()
    {
        QFETCH(bool, russian);
        QFETCH(QString, page);
        QFETCH(QString, title);
        startUp();
        const shell::Lang lang = russian ? shell::Lang::Rus : shell::Lang::Eng;
        TfmContainer *menu = windows.menu(lang);
        menu->show();
        shell::setActivePage(lang, russian ? QStringLiteral("pagInfoRus") : QStringLiteral("pagCatalogueEng"));
        shell::setActivePage(lang, page);
        QCOMPARE(menu->aniFrm->activePage(), page);
        QCOMPARE(menu->windowTitle(), title);
        QCOMPARE(menu->objectName(), russian ? QStringLiteral("fmContainerRus") : QStringLiteral("fmContainerEng"));
        menu->close();
        menu->show();
        QCOMPARE(menu->windowTitle(), russian ? QStringLiteral("Главное меню") : QStringLiteral("Main menu"));
    }

    void missingTitlePictureStopsTheShowSteps()
    {
        QVERIFY(QFile::rename(discFile("/Images/Title.bmp"), discFile("/Images/Title.old")));
        startUp();
        dialogs.onError = [this] { startLog << QStringLiteral("error"); };
        showTitle();
        dialogs.onError = nullptr;
        QFile::rename(discFile("/Images/Title.old"), discFile("/Images/Title.bmp"));
        QCOMPARE(dialogs.errors, QStringList{cannotOpen("\\Images\\Title.bmp")});
        // The window is on the screen before the box that reports on it.
        QCOMPARE(startLog, (QStringList{QStringLiteral("painted"), QStringLiteral("error")}));
        QVERIFY(!appState().WaveAudioAvailable);
        QVERIFY(!appState().AviVideoAvailable);
        QVERIFY(device->commands().isEmpty());
        QVERIFY(!windows.title->aniRus->isRunning());
        // The language pictures still open the menus.
        bool opened = false;
        whileModal(windows.rus.get(), [&] { opened = windows.rus->isVisible(); });
        QTest::mouseClick(windows.title->aniRus, Qt::LeftButton, {}, QPoint(30, 25));
        QVERIFY(opened);
    }

    void missingKeyPictureStopsTheLoadingThere()
    {
        QVERIFY(QFile::rename(discFile("/Images/3key_emo.bmp"), discFile("/Images/3key_emo.old")));
        startUp();
        QFile::rename(discFile("/Images/3key_emo.old"), discFile("/Images/3key_emo.bmp"));
        QCOMPARE(dialogs.errors, QStringList{cannotOpen("\\Images\\3key_emo.bmp")});
        QVERIFY(!windows.eng->keyPicture(2, false).isNull()); // loaded before the failure
        QVERIFY(windows.eng->keyPicture(2, true).isNull());
        QVERIFY(windows.eng->keyPicture(3, false).isNull()); // after it: empty
        QVERIFY(!windows.rus->keyPicture(7, false).isNull());
        // The menu still works; an empty picture draws nothing.
        windows.eng->show();
        clock.advance(1000);
        QCOMPARE(windows.eng->keyDrawings(), 1);
        QCOMPARE(pixelAt(windows.eng->Panel1, TfmContainer::keyPlace(3).center()), QColor(0, 0, 90));
        QCOMPARE(pixelAt(windows.eng->Panel1, TfmContainer::keyPlace(1).center()), keyColor(1, false));
    }

    void missingBackgroundStopsTheMenuShow_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("logoRuns"); // the Russian menu starts its logo first
        QTest::newRow("Russian") << true << true;
        QTest::newRow("English") << false << false;
    }
    void missingBackgroundStopsTheMenuShow()
    {
        QFETCH(bool, russian);
        QFETCH(bool, logoRuns);
        const QString rel =
            russian ? QStringLiteral("\\Images\\01r_bgup.bmp") : QStringLiteral("\\Images\\01e_bgup.bmp");
        const QString file = discFile(QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/')));
        startUp();
        QVERIFY(QFile::rename(file, file + ".old"));
        TfmContainer *menu = windows.menu(russian ? shell::Lang::Rus : shell::Lang::Eng);
        menu->show();
        QFile::rename(file + ".old", file);
        QCOMPARE(dialogs.errors, QStringList{cannotOpen(rel)});
        QCOMPARE(menu->aniLogo->isRunning(), logoRuns);
        QVERIFY(menu->isVisible());
    }

    void missingMusicFileReportsAndLeavesTheSoundKeyReporting()
    {
        startUp();
        device->failNextOpen(QStringLiteral("The specified file cannot be played on the specified MCI device."));
        showTitle();
        QCOMPARE(dialogs.errors,
                 QStringList{QStringLiteral("The specified file cannot be played on the specified MCI device.")});
        QVERIFY(appState().WaveAudioAvailable);
        QVERIFY(!windows.title->aniRus->isRunning());
        dialogs.errors.clear();
        windows.rus->show();
        QTest::mouseClick(windows.rus->keys[5], Qt::LeftButton);
        QCOMPARE(dialogs.errors, QStringList{QStringLiteral("No MCI device open.")});
        QVERIFY(!appState().MusicPaused);
    }

    void soundKeyTogglesTheMusic()
    {
        startUp();
        showTitle();
        windows.eng->show();
        QTest::mouseClick(windows.eng->keys[5], Qt::LeftButton);
        QVERIFY(appState().MusicPaused);
        QVERIFY(!device->isPlaying());
        QTest::mouseClick(windows.eng->keys[5], Qt::LeftButton);
        QVERIFY(!appState().MusicPaused);
        QVERIFY(device->isPlaying());
    }

    void withoutWaveAudioTheExitButtonEndsWithNoError()
    {
        startUp(false);
        showTitle();
        QSignalSpy closed(windows.title.get(), &shell::TfmTitle::closed);
        windows.eng->show();
        QTest::mouseClick(windows.eng->keys[5], Qt::LeftButton); // sound key: nothing
        windows.eng->close();
        QTest::mouseClick(windows.title->abcPicSpeedBtn1, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!windows.title->isVisible());
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY(device->commands().isEmpty());
    }

    void largeSystemFontEndsTheProgramWithoutMusic()
    {
        startUp(true, 120);
        QSignalSpy closed(windows.title.get(), &shell::TfmTitle::closed);
        windows.title->show();
        QCOMPARE(dialogs.informationBoxes, QStringList{QStringLiteral("Information|") + shell::TfmTitle::fontWarning});
        QVERIFY(appState().FontCheckFailed);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(device->commands().isEmpty());
        QVERIFY(dialogs.errors.isEmpty());
    }

    // The year under the menu logo's globe reads on the ground it is shown on: the Russian
    // logo brings its own navy, the English one is transparent over the menu's dark purple
    // (the splash's ground is as dark).
    void logoYearReads_data() { bothLanguages(); }
    void logoYearReads()
    {
        QFETCH(bool, russian);
        const QColor menuGround(44, 16, 78);
        const QList<QPixmap> frames = shell::logoFrames(russian ? shell::Lang::Rus : shell::Lang::Eng);
        QVERIFY(!frames.isEmpty());
        for (const QPixmap &frame : frames) {
            QImage shown(frame.size(), QImage::Format_RGB32);
            shown.fill(menuGround);
            QPainter(&shown).drawPixmap(0, 0, frame);
            const int ground = qGray(shown.pixel(1, 46));
            int brightest = 0;
            for (int y = 41; y < 51; ++y)
                for (int x = 8; x < 40; ++x)
                    brightest = qMax(brightest, qGray(shown.pixel(x, y)));
            QVERIFY2(brightest - ground > 100, qPrintable(QStringLiteral("%1 on %2").arg(brightest).arg(ground)));
        }
    }
};

QTEST_MAIN(TestTitleMenu)
#include "tst_title_menu.moc"
