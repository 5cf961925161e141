// The program's hints: the shaped hint replaces the platform's tool tip, with the timing of the
// whole application (first hint after 500 ms, the next hinted control at once, gone after
// 15000 ms), the program's look, and the look a page gives the hints of its own controls.
#include "platform/widgets/shapedhint.h"

#include <QElapsedTimer>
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
        QTRY_VERIFY_WITH_TIMEOUT(!hint->showsNextAtOnce(), 3000);
        QVERIFY(!hint->isShowing());
    }

private slots:
    void initTestCase()
    {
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
        QVERIFY(QCoreApplication::sendEvent(first, &tip));   // taken by the shaped hint
        QVERIFY(!QToolTip::isVisible());
        QVERIFY(!hint->isShowing());
    }

    void firstHintWaitsHalfASecond()
    {
        reset();
        QElapsedTimer clock;
        clock.start();
        enter(first);
        QTest::qWait(300);   // proves that the first hint does not show before its pause
        QVERIFY(!hint->isShowing());
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
        QVERIFY(clock.elapsed() >= 450);
        QCOMPARE(hint->shownText(), QStringLiteral("Выход / Exit"));
    }

    void nextHintedControlShowsAtOnce()
    {
        reset();
        enter(first);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
        enter(second);
        // At once: well before the first hint's pause of 500 ms.
        QTRY_COMPARE_WITH_TIMEOUT(hint->shownText(), QStringLiteral("Second"), 300);
        QVERIFY(hint->isShowing());
    }

    void aClickHidesTheHint()
    {
        reset();
        enter(first);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
        QTest::mousePress(first, Qt::LeftButton);
        QVERIFY(!hint->isShowing());
        QTest::mouseRelease(first, Qt::LeftButton);
    }

    void hintGoesAwayAfterFifteenSeconds()
    {
        reset();
        enter(first);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
        QTest::qWait(14000);   // proves that the hint stays up until its 15 s are over
        QVERIFY(hint->isShowing());
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isShowing(), 2000);
    }

    void aPageSetsTheLookOfEveryLaterHint()
    {
        reset();
        platform::HintLook look;
        look.shape = platform::HintLook::Shape::RoundRect;
        look.background = QColor(148, 223, 252);
        look.text = QColor(0, 0, 128);
        hint->setLook(look);
        enter(second);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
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
        enter(first);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isShowing(), 1000);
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
        QTRY_COMPARE_WITH_TIMEOUT(hint->shownText(), QStringLiteral("Second"), 1000);
        QVERIFY(!hint->shownLook().raised);
        QCOMPARE(hint->shownLook().background, program.background);
        QCOMPARE(hint->shownLook().font, program.font);
        // The program's look changing later does not reach the page's hints.
        platform::HintLook later = program;
        later.background = QColor(10, 200, 10);
        hint->setLook(later);
        enter(first);
        QTRY_COMPARE_WITH_TIMEOUT(hint->shownText(), QStringLiteral("Выход / Exit"), 1000);
        QVERIFY(hint->shownLook().raised);
        QCOMPARE(hint->shownLook().background, own.background);
    }
};

QTEST_MAIN(TestHint)
#include "tst_title_menu_hint.moc"
