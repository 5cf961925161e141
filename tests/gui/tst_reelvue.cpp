// The video player's window: its states, its button pictures and its close notices, with a
// scripted clip and a real receiver of the notices standing in for the catalogue.
#include "common/scripted_dialogs.h"
#include "common/scripted_media_device.h"
#include "common/services_scope.h"
#include "platform/services/closenotice.h"
#include "platform/base/contentpath.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/picturebutton.h"
#include "platform/services/singleinstance.h"
#include "player/reelplayer.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::MediaMode;
using testing::ScriptedMediaDevice;

namespace {

// The player window over a scripted clip of 10 s, with the catalogue's receiver listening.
struct Fixture {
    // Members are initialised in the order they stand here. The device comes first because the
    // constructor hands it to the window, which is made last.
    ScriptedMediaDevice *device = new ScriptedMediaDevice(10000);
    platform::NoticeReceiver title{TfmReelplayer::titleWindowClass(), TfmReelplayer::titleWindowText()};
    // The spy needs the receiver above it, and both exist before the window does, so a notice
    // posted during start-up is counted too.
    QSignalSpy notices{&title, &platform::NoticeReceiver::wmUser};
    testing::ScriptedDialogs dialogs;
    testing::ServicesScope services;
    // Declared last and so destroyed first, while the dialogs, services and receiver that it may
    // still reach are alive.
    std::unique_ptr<TfmReelplayer> window;

    // A null QString stands for a start without an argument. The body ends with a settle, so a
    // test begins with the clip already opened or, without an argument, with the window already
    // closed.
    explicit Fixture(const QString &argument = QStringLiteral("Intro.avi"))
        : window(std::make_unique<TfmReelplayer>(argument, device))
    {
        // Must come before show(), so that an error raised while the clip opens lands in
        // dialogs.errors.
        services.useDialogs(&dialogs);
        window->show();
        settle();
    }

    // Lets queued handlers, notifications and notices run.
    int settle()
    {
        // One round is not enough, because a handler may queue another event. Each round ends when
        // nothing is pending or after about 10 ms, so the whole wait stays near 100 ms at most.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The total since the fixture was made, not the number that arrived during this call.
        return int(notices.count());
    }
    void click(platform::PictureButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Which pictures Stop, Pause and Play show.
    QList<int> pictures() const
    {
        // Picture 0 is the plain look and 1 the lit one, so {0, 1, 0} means that Pause alone is
        // lit.
        return {window->btStop->imageIndex(), window->btPause->imageIndex(), window->btPlay->imageIndex()};
    }
};

QImage picture(const QString &name)
{
    // QImage's comparison also compares formats, so this and drawn() both convert to RGB32. A name
    // missing from the resources gives a null image, not an error.
    return QImage(QStringLiteral(":/reelvue/%1.png").arg(name)).convertToFormat(QImage::Format_RGB32);
}

// What the button draws, without the pixel row and column kept free for the pressed look.
QImage drawn(platform::PictureButton *button)
{
    // The buttons are 17 x 17, so the copy drops row 16 and column 16 and leaves the 16 x 16 that
    // the resource picture fills.
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 16, 16);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared. A slot ending in
// _data supplies the rows for the slot it is named after. The player tests build their own window
// and device, so none depends on what an earlier one did.
class TestReelvue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowLayout();
    void startPlaysTheClipFromTheVolumeRoot();
    void pauseThenPlayResumesAtThePausedPosition();
    void repeatedPressOnlyLightsTheButton_data();
    void repeatedPressOnlyLightsTheButton();
    void stopPostsTwoNotices();
    void endOfClipPostsOneNotice();
    void noArgumentPostsOneNotice();
    void failedOpenThenStop();
    void buttonsDrawTheirPictures();
    void beforeClickRunsBeforeClick();
    void secondCopyBringsTheFirstForward();
    void keyboardReachesAndPressesTheThreeButtons();

private:
    // A member, so that the folder lasts through every test; it is removed with the object.
    QTemporaryDir m_runtime;
};

void TestReelvue::initTestCase()
{
    // The notices and the single-instance lock live in a runtime folder of this run alone.
    QVERIFY(m_runtime.isValid());
    // Set before any test makes a receiver or takes a lock. It holds for the whole process, so all
    // the copies made in these tests meet in the same folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestReelvue::windowLayout()
{
    Fixture f;
    TfmReelplayer &w = *f.window;
    QCOMPARE(w.size(), QSize(272, 224));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), QStringLiteral("Reelvue"));
    QCOMPARE(w.objectName(), QStringLiteral("fmReelplayer"));
    // One pixel larger each way than the window and the picture, so the label's last row and
    // column fall outside the window.
    QCOMPARE(w.Image1->geometry(), QRect(0, 0, 273, 225));
    QCOMPARE(w.Image1->pixmap().size(), QSize(272, 224));
    QCOMPARE(w.Panel1->geometry(), QRect(6, 6, 260, 195));
    QCOMPARE(w.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
    // The buttons are 17 wide and start 18 apart, at 6, 24 and 42, which leaves one free pixel
    // between neighbours.
    QCOMPARE(w.btStop->geometry(), QRect(6, 204, 17, 17));
    QCOMPARE(w.btPause->geometry(), QRect(24, 204, 17, 17));
    QCOMPARE(w.btPlay->geometry(), QRect(42, 204, 17, 17));
    const QRect screen = w.screen()->geometry();
    // QRect::center() rounds to whole pixels. On a screen of 800 x 600 at the origin the window's
    // left edge is 264, and both centres come to x 399.
    QCOMPARE(w.geometry().center(), screen.center());
}

void TestReelvue::startPlaysTheClipFromTheVolumeRoot()
{
    Fixture f;
    const QString root = platform::volumeRoot(QDir::currentPath());
    // A root of "/" already ends in the separator and is dropped, giving /video/Intro.avi and not
    // //video/Intro.avi. A root such as /mnt/disc stays and gives /mnt/disc/video/Intro.avi.
    const QString expected = (root == QLatin1String("/") ? QString() : root) + QStringLiteral("/video/Intro.avi");
    QCOMPARE(f.window->clipPath(), expected);
    // The whole list is compared, so an extra, missing or reordered command fails. The rectangle
    // is relative to Panel1, which is why it starts at 0 0 and not at the panel's place, 6 6.
    QCOMPARE(f.device->commands(), QStringList({"setVideoOutput", QStringLiteral("open ") + expected,
                                                "setDisplayRect 0 0 260 195", "setPosition 0", "play"}));
    QCOMPARE(f.device->videoOutput(), f.window->Panel1);
    QCOMPARE(f.window->mp->mode(), MediaMode::Playing);
    // Playing by itself lights nothing; Play is lit only after a press, as the next test shows.
    QCOMPARE(f.pictures(), QList<int>({0, 0, 0}));
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.notices.count(), 0);
}

void TestReelvue::pauseThenPlayResumesAtThePausedPosition()
{
    Fixture f;
    f.device->advance(3000);
    f.click(f.window->btPause);
    QCOMPARE(f.window->mp->mode(), MediaMode::Paused);
    QCOMPARE(f.pictures(), QList<int>({0, 1, 0}));
    // The pause interrupted the play: its notification finds the clip paused and the window
    // stays open.
    QVERIFY(f.window->isVisible());

    f.device->advance(2000); // time passes, the clip does not
    // Drops the commands of the opening and the pause, so the list below holds just what the press
    // on Play sends. A "setPosition 0" there would mean a restart instead of a resume.
    f.device->clearCommands();
    f.click(f.window->btPlay);
    QCOMPARE(f.device->commands(), QStringList({"play"}));
    QCOMPARE(f.window->mp->mode(), MediaMode::Playing);
    // 3000 and not 5000: the 2000 ms that went by during the pause do not count.
    QCOMPARE(f.window->mp->position(), 3000);
    QCOMPARE(f.pictures(), QList<int>({0, 0, 1}));
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.settle(), 0);
}

void TestReelvue::repeatedPressOnlyLightsTheButton_data()
{
    QTest::addColumn<bool>("pausedFirst");
    QTest::addColumn<QString>("press");
    QTest::addColumn<MediaMode>("mode");
    QTest::addColumn<QList<int>>("pictures");
    // The first of the two presses comes from pausedFirst, the second from the press column.
    QTest::newRow("pause twice") << true << "pause" << MediaMode::Paused << QList<int>{0, 1, 0};
    QTest::newRow("play while playing") << false << "play" << MediaMode::Playing << QList<int>{0, 0, 1};
}

void TestReelvue::repeatedPressOnlyLightsTheButton()
{
    QFETCH(bool, pausedFirst);
    QFETCH(QString, press);
    QFETCH(MediaMode, mode);
    QFETCH(QList<int>, pictures);
    Fixture f;
    f.device->advance(1500);
    if (pausedFirst)
        f.click(f.window->btPause);
    // Cleared after the optional first pause, whose own command is legitimate and must not fail
    // the check below.
    f.device->clearCommands();
    f.click(press == QLatin1String("pause") ? f.window->btPause : f.window->btPlay);
    QVERIFY(f.device->commands().isEmpty()); // playback untouched
    QCOMPARE(f.window->mp->mode(), mode);
    QCOMPARE(f.window->mp->position(), 1500);
    QCOMPARE(f.pictures(), pictures);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.settle(), 0);
}

void TestReelvue::stopPostsTwoNotices()
{
    // A new fixture for each pass starts the notice count at 0 again.
    for (const bool paused : {false, true}) {
        Fixture f;
        // Attached once the window has settled, so it counts the closes that follow the presses
        // below.
        QSignalSpy closes(f.window.get(), &TfmReelplayer::closed);
        if (paused)
            f.click(f.window->btPause);
        // After a pause this also resumes the clip, so Stop meets a playing clip in both passes.
        f.click(f.window->btPlay); // Play lit, so that Stop has something to put back
        f.click(f.window->btStop);
        // One press on Stop gives two closes and two notices. The end of the clip and a missing
        // argument give one each.
        QCOMPARE(f.settle(), 2);
        QCOMPARE(closes.count(), 2);
        QVERIFY(!f.window->isVisible());
        QVERIFY(!f.device->isOpen());
        QCOMPARE(f.window->mp->mode(), MediaMode::NotReady);
        QCOMPARE(f.pictures(), QList<int>({0, 0, 0}));
        QVERIFY(f.dialogs.errors.isEmpty());
    }
}

void TestReelvue::endOfClipPostsOneNotice()
{
    Fixture f;
    // At 9000 of 10000 ms the clip is still running, which shows that the close below comes from
    // reaching the end.
    f.device->advance(9000);
    QVERIFY(f.window->isVisible());
    f.device->runToEnd();
    QCOMPARE(f.settle(), 1);
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.device->isOpen());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestReelvue::noArgumentPostsOneNotice()
{
    // The braces matter: with parentheses the line would declare a function named f.
    Fixture f{QString()};
    QCOMPARE(f.settle(), 1);
    QVERIFY(!f.window->isVisible());
    // Not even the video output is set when there is no clip to open.
    QVERIFY(f.device->commands().isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestReelvue::failedOpenThenStop()
{
    // Built by hand because Fixture shows its window in its constructor, which leaves no moment to
    // script the failure beforehand.
    auto *device = new ScriptedMediaDevice;
    device->failNextOpen(
        QStringLiteral("Cannot find the specified file. Make sure the path and filename are correct."));
    platform::NoticeReceiver title(TfmReelplayer::titleWindowClass(), TfmReelplayer::titleWindowText());
    QSignalSpy notices(&title, &platform::NoticeReceiver::wmUser);
    testing::ScriptedDialogs dialogs;
    testing::ServicesScope services;
    services.useDialogs(&dialogs);
    TfmReelplayer window(QStringLiteral("Missing.avi"), device);
    window.show();
    auto settle = [] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle();
    QCOMPARE(dialogs.errors,
             QStringList({"Cannot find the specified file. Make sure the path and filename are correct."}));
    QVERIFY(window.isVisible());
    QVERIFY(!device->videoOutput()); // the panel stays empty

    // With no clip open, Pause and Play only show the press; nothing plays, nothing fails.
    QTest::mouseClick(window.btPause, Qt::LeftButton);
    QTest::mouseClick(window.btPlay, Qt::LeftButton);
    settle();
    QCOMPARE(device->count(QStringLiteral("play")), 0);
    QCOMPARE(window.btPlay->imageIndex(), 1);
    // Still the one error from the opening; the two presses added none.
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(window.isVisible());

    QTest::mouseClick(window.btStop, Qt::LeftButton);
    settle();
    QVERIFY(!window.isVisible());
    QCOMPARE(notices.count(), 1); // the stop of a clip that is not open ends the second close
    // The failed opening left its message first in the list, so the one from Stop is the last.
    QCOMPARE(dialogs.errors.last(), QStringLiteral("No MCI device open."));
}

void TestReelvue::buttonsDrawTheirPictures()
{
    Fixture f;
    const struct {
        platform::PictureButton *button;
        QString name;
    } buttons[] = {{f.window->btStop, "stop"}, {f.window->btPause, "pause"}, {f.window->btPlay, "play"}};
    for (const auto &b : buttons) {
        // Guards the comparisons below. If both pictures were alike, or both failed to load and
        // were null, the images would be equal and a match would prove nothing.
        QVERIFY(picture(b.name + "0") != picture(b.name + "1"));
        QCOMPARE(drawn(b.button), picture(b.name + "0"));
    }
    f.click(f.window->btPause);
    QCOMPARE(drawn(f.window->btPause), picture("pause1"));
    QCOMPARE(drawn(f.window->btPlay), picture("play0"));
    f.click(f.window->btPlay);
    QCOMPARE(drawn(f.window->btPause), picture("pause0"));
    QCOMPARE(drawn(f.window->btPlay), picture("play1"));
}

void TestReelvue::beforeClickRunsBeforeClick()
{
    platform::PictureButton button;
    button.resize(17, 17);
    QStringList order;
    // Connected ahead of beforeClick on purpose, so the order recorded comes from the order of the
    // signals and not from that of the connections.
    connect(&button, &QAbstractButton::clicked, &button, [&] { order << "click"; });
    connect(&button, &platform::PictureButton::beforeClick, &button, [&] { order << "before"; });
    QTest::mouseClick(&button, Qt::LeftButton);
    // A press made by code must take the same path as the mouse, hence four entries, two for each
    // press.
    button.click();
    QCOMPARE(order, QStringList({"before", "click", "before", "click"}));
}

void TestReelvue::secondCopyBringsTheFirstForward()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        platform::SingleInstance first(QStringLiteral("Reelvue"));
        QVERIFY(first.isFirst());
        first.setWindow(&window);
        window.showMinimized();
        QVERIFY(window.isMinimized());

        // Two objects in one process play the two running copies, so the lock has to tell them
        // apart even there.
        platform::SingleInstance second(QStringLiteral("Reelvue"));
        QVERIFY(!second.isFirst());
        QVERIFY(second.bringRunningCopyForward());
        // The request may reach the first copy through the event loop, so this keeps checking
        // while events run instead of looking once.
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());

        // Another program's name is another lock.
        QVERIFY(platform::SingleInstance(QStringLiteral("Other")).isFirst());
    }
    // The lock ends with the copy that held it.
    platform::SingleInstance next(QStringLiteral("Reelvue"));
    QVERIFY(next.isFirst());
    // A copy without a window yet still answers a later one.
    QVERIFY(platform::SingleInstance(QStringLiteral("Reelvue")).bringRunningCopyForward());
}

// Tab and the arrows walk Stop, Pause and Play; Space and Enter press the focused one, as a
// click does; screen readers find them by name.
void TestReelvue::keyboardReachesAndPressesTheThreeButtons()
{
    Fixture f;
    TfmReelplayer &w = *f.window;
    // Keys go to the window that has the focus; without an active window focusWindow() could be
    // null in the helper below.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto key = [&](Qt::Key k) {
        QTest::keyClick(QGuiApplication::focusWindow(), k);
        f.settle();
    };
    // The first key holds the focus; a click leaves it there and shows no mark.
    QCOMPARE(QApplication::focusWidget(), w.btStop);
    f.click(w.btPause);
    QCOMPARE(QApplication::focusWidget(), w.btStop);
    QCOMPARE(platform::focusMarkTarget(), nullptr);
    // Resumes the clip, so that Space on Pause further down has something to pause.
    f.click(w.btPlay);

    QList<QWidget *> visited;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        visited << QApplication::focusWidget();
        QCOMPARE(platform::focusMarkTarget(), QApplication::focusWidget());
    }
    // Starting from Stop, the third Tab comes back to it, so the walk is a closed ring.
    QCOMPARE(visited, (QList<QWidget *>{w.btPause, w.btPlay, w.btStop}));
    key(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), w.btPause);
    key(Qt::Key_Space);
    QCOMPARE(w.mp->mode(), MediaMode::Paused);
    QCOMPARE(f.pictures(), QList<int>({0, 1, 0}));
    // From Pause to Play, so that Return presses a different button than Space did.
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    QCOMPARE(w.mp->mode(), MediaMode::Playing);
    QCOMPARE(f.pictures(), QList<int>({0, 0, 1}));
    key(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), w.btPause);

    for (const auto &[button, name] : {std::pair{w.btStop, "Stop"}, {w.btPause, "Pause"}, {w.btPlay, "Play"}}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
        // Checked first because the lines below use the pointer.
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QLatin1String(name));
    }
    // The mouse hides the mark again.
    QTest::mousePress(w.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    // The buttons start at y 204, so a press at 100, 100 hides the mark without pressing any of
    // them.
    QTest::mouseRelease(w.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(platform::focusMarkTarget(), nullptr);
}

QTEST_MAIN(TestReelvue)
#include "tst_reelvue.moc"
