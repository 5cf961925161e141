// The program's hints: the shaped hint replaces the platform's tool tip, with the timing of the
// whole application (first hint after 500 ms, the next hinted control at once, gone after
// 15000 ms, the next hint waits again after a second off hinted controls), the program's look,
// and the look a page gives the hints of its own controls. The pauses run on a clock that the
// test moves on, to the millisecond.
#include "common/manual_clock.h"
#include "common/services_scope.h"
#include "platform/widgets/shapedhint.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

class TestHint : public QObject {
    Q_OBJECT

    QWidget window;
    QWidget *first = nullptr;
    QWidget *second = nullptr;
    QWidget *plain = nullptr;
    platform::ShapedHint *hint = nullptr;
    testing::ManualClock clock;
    testing::ServicesScope services;

    QWidget *under = nullptr;

    // The pointer moves onto w: the widget it was over gets its leave, w its enter.
    void enter(QWidget *w)
    {
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        if (under && under != w) {
            QEvent e(QEvent::Leave);
            QCoreApplication::sendEvent(under, &e);
        }
        under = w;
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &e);
    }
    void reset()
    {
        enter(plain);
        // Long enough off hinted controls: the next hint waits again.
        clock.advance(1000);
        QVERIFY(!hint->showsNextAtOnce());
        QVERIFY(!hint->isShowing());
    }
    // The pointer on w until its hint shows after the first hint's pause.
    void hintOf(QWidget *w)
    {
        enter(w);
        clock.advance(500);
        QVERIFY(hint->isShowing());
    }

private slots:
    void initTestCase()
    {
        services.useClock(&clock);
        hint = platform::ShapedHint::install();
        window.resize(300, 100);
        first = new QWidget(&window);
        first->setGeometry(0, 0, 100, 100);
        first->setToolTip(QStringLiteral("Выход / Exit"));
        second = new QWidget(&window);
        second->setGeometry(100, 0, 100, 100);
        second->setToolTip(QStringLiteral("Second"));
        plain = new QWidget(&window);
        plain->setGeometry(200, 0, 100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void thePlatformToolTipNeverShows()
    {
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), first->mapToGlobal(QPoint(2, 2)));
        QVERIFY(QCoreApplication::sendEvent(first, &tip)); // taken by the shaped hint
        QVERIFY(!QToolTip::isVisible());
        QVERIFY(!hint->isShowing());
    }

    void firstHintWaitsHalfASecond()
    {
        reset();
        enter(first);
        clock.advance(499);
        QVERIFY(!hint->isShowing());
        clock.advance(1);
        QVERIFY(hint->isShowing());
        QCOMPARE(hint->shownText(), QStringLiteral("Выход / Exit"));
    }

    void nextHintedControlShowsAtOnce()
    {
        reset();
        hintOf(first);
        enter(second);
        clock.advance(0); // at once: no time passes
        QCOMPARE(hint->shownText(), QStringLiteral("Second"));
        QVERIFY(hint->isShowing());
    }

    // Off hinted controls for less than a second, the pointer still shows the next hint at
    // once; after a second the next hint waits its pause again.
    void aSecondOffHintedControlsEndsTheChain()
    {
        reset();
        hintOf(first);
        enter(plain);
        QVERIFY(!hint->isShowing());
        clock.advance(999);
        QVERIFY(hint->showsNextAtOnce());
        clock.advance(1);
        QVERIFY(!hint->showsNextAtOnce());
        enter(second);
        clock.advance(499);
        QVERIFY(!hint->isShowing());
        clock.advance(1);
        QCOMPARE(hint->shownText(), QStringLiteral("Second"));
        // Back within the second: at once.
        enter(plain);
        clock.advance(999);
        enter(first);
        clock.advance(0);
        QCOMPARE(hint->shownText(), QStringLiteral("Выход / Exit"));
    }

    void aClickHidesTheHint()
    {
        reset();
        hintOf(first);
        QTest::mousePress(first, Qt::LeftButton);
        QVERIFY(!hint->isShowing());
        QTest::mouseRelease(first, Qt::LeftButton);
    }

    void hintGoesAwayAfterFifteenSeconds()
    {
        reset();
        hintOf(first);
        clock.advance(14999);
        QVERIFY(hint->isShowing());
        clock.advance(1);
        QVERIFY(!hint->isShowing());
        QVERIFY(!hint->showsNextAtOnce()); // the next hint waits its pause again
    }

    void aPageSetsTheLookOfEveryLaterHint()
    {
        reset();
        platform::HintLook look;
        look.shape = platform::HintLook::Shape::RoundRect;
        look.background = QColor(148, 223, 252);
        look.text = QColor(0, 0, 128);
        hint->setLook(look);
        hintOf(second);
        const QImage drawn = hint->hintWindow()->grab().toImage();
        QCOMPARE(hint->look().background, QColor(148, 223, 252));
        QCOMPARE(drawn.pixelColor(3, drawn.height() / 2), QColor(148, 223, 252));
    }

    // A page's own look holds for its controls' hints whatever was shown before, and leaves
    // the look of every other hint as it was.
    void aPageLookStaysWithItsControls()
    {
        reset();
        const platform::HintLook program = hint->look();
        platform::HintLook own;
        own.font = QFont(QStringLiteral("MS Sans Serif"));
        own.font.setPixelSize(11);
        own.raised = true;
        hint->setLookFor(first, own);
        hintOf(first);
        QVERIFY(hint->shownLook().raised);
        QCOMPARE(hint->shownLook().font.pixelSize(), 11);
        // The raised letters are lit in white on the hint's background.
        const QImage drawn = hint->hintWindow()->grab().toImage();
        bool lit = false;
        for (int y = 0; y < drawn.height() && !lit; ++y)
            for (int x = 0; x < drawn.width() && !lit; ++x)
                lit = drawn.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(lit);
        enter(second);
        clock.advance(0);
        QCOMPARE(hint->shownText(), QStringLiteral("Second"));
        QVERIFY(!hint->shownLook().raised);
        QCOMPARE(hint->shownLook().background, program.background);
        QCOMPARE(hint->shownLook().font, program.font);
        // The program's look changing later does not reach the page's hints.
        platform::HintLook later = program;
        later.background = QColor(10, 200, 10);
        hint->setLook(later);
        enter(first);
        clock.advance(0);
        QCOMPARE(hint->shownText(), QStringLiteral("Выход / Exit"));
        QVERIFY(hint->shownLook().raised);
        QCOMPARE(hint->shownLook().background, own.background);
    }
};

QTEST_MAIN(TestHint)
#include "tst_title_menu_hint.moc"
