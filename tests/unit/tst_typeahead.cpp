// The editable drop-down box: order, text kept when emptied, silent filling from code, and
// type-ahead, picks and typed changes that all raise exactly one change each.
#include "platform/widgets/typeaheadbox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using platform::TypeAheadBox;

// Qt Test calls init() before every test and every data row, so each starts with a fresh, focused
// box and changes made in one cannot reach the next.
class TypeAheadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TypeAheadBox> box;
    // Unsorted and in mixed case on purpose of the checks: sorting would show, and entries 1, 2
    // and 4 all begin with "ber" when case is ignored.
    const QStringList names{"Zephyr Ltd", "berlin Tools", "Bern Mills", "Alpha", "BERLINER"};

private slots:
    void init()
    {
        box = std::make_unique<TypeAheadBox>();
        box->resize(300, 25);
        box->show();
        // The window must be on screen before the focus and key events that the tests rely on.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->setEntries(names);
        box->setText(names.first());
        box->lineEdit()->setFocus();
    }

    void keepsInsertionOrder()
    {
        QCOMPARE(box->entries(), names);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(box->itemText(i), names.at(i));
    }

    void codeChangesAreSilent()
    {
        // The spy starts after init(), so it counts only what happens from here on.
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        box->setText("Bern Mills");
        box->clearEntries();
        box->setEntries(names);
        box->setText(QString());
        box->setEntries({"One", "Two"});
        QCOMPARE(changes.count(), 0);
        QCOMPARE(box->chosen(), -1);
    }

    void emptyingKeepsTheText()
    {
        box->setText("Bern Mills");
        box->clearEntries();
        QCOMPARE(box->entryCount(), 0);
        QCOMPARE(box->text(), QString("Bern Mills"));
        // The kept text matches no new entry, so nothing is chosen, and refilling does not replace
        // it.
        box->setEntries({"Other"});
        QCOMPARE(box->text(), QString("Bern Mills"));
        QCOMPARE(box->chosen(), -1);
    }

    void typeAhead_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("shown");
        // Typed letters keep their case and the entry supplies the rest: "BER" + "lin Tools".
        // Entry 1 wins over 2 and 4 by coming first.
        QTest::newRow("first entry begun, case ignored") << "BER" << 1 << "BERlin Tools";
        // Up to "ber" the choice is entry 1; the "n" moves it to entry 2.
        QTest::newRow("longer prefix picks a later entry") << "bern" << 2 << "bern Mills";
        QTest::newRow("whole name") << "alpha" << 3 << "alpha";
        QTest::newRow("begins no entry") << "Xylo" << -1 << "Xylo";
        QTest::newRow("inner text is no beginning") << "Mills" << -1 << "Mills";
    }

    void typeAhead()
    {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        QFETCH(QString, shown);
        // Cleared before the spy exists, so that clearing is not counted.
        box->lineEdit()->clear();
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        // Each character arrives as its own key event and replaces the selected completion left by
        // the one before.
        QTest::keyClicks(box->lineEdit(), typed);
        QCOMPARE(box->chosen(), chosen);
        QCOMPARE(box->text(), shown);
        QCOMPARE(changes.count(), typed.size()); // one change per typed character
    }

    void deletingDoesNotCompleteAgain()
    {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "be");
        QCOMPARE(box->text(), QString("berlin Tools"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("rlin Tools"));
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        // Backspace removes just the selected completion. Completing again at once would put it
        // back, and the user could never delete; the entry stays chosen all the same.
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("be"));
        QCOMPARE(box->chosen(), 1);
        QCOMPARE(changes.count(), 1);
    }

    void arrowKeysPickFromTheChoice()
    {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "bern");
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        // Sent to the box, not its line edit. Down moves on from the entry that typing chose, 2,
        // to 3.
        QTest::keyClick(box.get(), Qt::Key_Down);
        QCOMPARE(box->chosen(), 3);
        QCOMPARE(box->text(), QString("Alpha"));
        QCOMPARE(changes.count(), 1);
    }

    void pickFromTheDropDown()
    {
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        // Row 4 counted from 0, so the fifth entry, "BERLINER".
        const QModelIndex fourth = list->model()->index(4, 0);
        // The row must be in view for its rectangle to lie inside the viewport, which is what
        // receives the click.
        list->scrollTo(fourth);
        const QPoint at = list->visualRect(fourth).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(box->chosen(), 4);
        QCOMPARE(box->text(), QString("BERLINER"));
    }

    void finishingAnEditRaisesNothingMore()
    {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "alpha");
        // Starts after the typing, whose changes are already raised. Return and the loss of focus
        // both end an edit, and neither may report it again.
        QSignalSpy changes(box.get(), &TypeAheadBox::changed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        box->clearFocus();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(box->chosen(), 3);
    }

    void manyEntriesStayPlain()
    {
        QStringList many;
        // Numbers are padded to six digits, so entry 42 is "Firm 000042" and a prefix picks out
        // one run of neighbours.
        for (int i = 0; i < 100000; ++i)
            many << QStringLiteral("Firm %1").arg(i, 6, 10, QLatin1Char('0'));
        box->setEntries(many);
        QCOMPARE(box->count(), 100000);
        // Entries 99990 to 99999 begin this way; the first is wanted. Likewise "FIRM 05" below
        // leads to 050000.
        QCOMPARE(box->firstBegunBy("firm 09999"), 99990);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "FIRM 05");
        QCOMPARE(box->chosen(), 50000);
    }
};

QTEST_MAIN(TypeAheadTest)
#include "tst_typeahead.moc"
