/*
 * Sends mouse and key events to the contestant list and the group list of a shown console window,
 * then checks that the highlight, the list's own selection and the console's state agree. Each
 * data row names a list and the button that enables it, and each test builds its own contest
 * folder and rig from that. One test uses gestures that must leave the selected item as it was;
 * the other presses on a new item and lets go elsewhere, which must select it. A signal spy counts
 * how often the console is told of a selection.
 */
#include "support/contestrig.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace orlenza;
using namespace orlenza::test;

namespace {

// Rows carry these values as plain int, which lets the test data column hold them without
// registering the enum as a meta type.
enum Gesture {
    Click,
    DoubleClick,
    PressThenReleaseOnItem,
    ControlClickOnHighlighted,
    ControlSpace
};

// The positions of the items the list highlights (what the operator sees).
QList<int> highlighted(const ListBox &list)
{
    // Read from the view's selected items and not from selection(), so the two can be compared and
    // a difference between them shows up.
    QList<int> rows;
    for (const QListWidgetItem *item : list.selectedItems())
        rows << list.row(item);
    return rows;
}

} // namespace

// The two list boxes of the console under the operator's mouse: what is
// highlighted is what the program reads back as the selection.
class TestListBox : public QObject
{
    Q_OBJECT

private slots:
    void highlightStaysWithSelection_data();
    void highlightStaysWithSelection();
    void pressOnItemReleasedElsewhereSelectsIt_data();
    void pressOnItemReleasedElsewhereSelectsIt();
    void cleanup();
};

void TestListBox::cleanup()
{
    // Runs after every data row. The rig is local to the test, so its window must be gone by now;
    // one left over would still be open during the next row.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestListBox::highlightStaysWithSelection_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("enabler"); // the screen button that enables the list
    QTest::addColumn<int>("gesture");

    // Five gestures on each of two lists make ten rows.
    for (const char *list : { "列表框选手", "列表框题组" }) {
        const QString enabler = QString::fromUtf8(list) == QStringLiteral("列表框选手")
            ? QStringLiteral("按钮4")
            : QStringLiteral("按钮5");
        const QByteArray name(list);
        QTest::newRow(name + ": click on the empty part")
            << QString::fromUtf8(list) << enabler << int(Click);
        QTest::newRow(name + ": double click on the empty part")
            << QString::fromUtf8(list) << enabler << int(DoubleClick);
        QTest::newRow(name + ": press on the empty part, release on an item")
            << QString::fromUtf8(list) << enabler << int(PressThenReleaseOnItem);
        // Not the empty part, but the same fault: Ctrl takes the highlight off
        // the item that stays selected.
        QTest::newRow(name + ": Ctrl+click on the highlighted item")
            << QString::fromUtf8(list) << enabler << int(ControlClickOnHighlighted);
        QTest::newRow(name + ": Ctrl+Space")
            << QString::fromUtf8(list) << enabler << int(ControlSpace);
    }
}

void TestListBox::highlightStaysWithSelection()
{
    QFETCH(QString, list);
    QFETCH(QString, enabler);
    QFETCH(int, gesture);

    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(enabler);
    ListBox *box = rig.window->listBox(list);
    // The enabling button must have worked first: a disabled list ignores mouse input, and the
    // unchanged selection checked below would then prove nothing.
    QVERIFY(box->isEnabled());
    // Row 1 is selected first and row 0 is where the dragged release ends, so two items are the
    // least the test needs.
    QVERIFY(box->count() >= 2);
    const QPoint second = box->visualItemRect(box->item(1)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(box->selection(), 1);
    QCOMPARE(highlighted(*box), QList<int>({ 1 }));
    // A copy taken after the first click, to show that the gesture changes neither the contestant
    // nor the group.
    const ContestState before = rig.console->state();

    // Below the last item: the list's empty part.
    const QPoint empty(box->viewport()->width() / 2, box->viewport()->height() - 4);
    // The point lies 4 px above the viewport's bottom edge. A list long enough to reach it would
    // turn the gesture into a click on an item, so the test stops here in that case.
    QVERIFY(!box->itemAt(empty));
    // Created after the first click, so that click's signal is not counted.
    QSignalSpy selected(box, &ListBox::itemSelected);
    switch (gesture) {
    case Click:
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        break;
    case DoubleClick:
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        break;
    case PressThenReleaseOnItem: {
        const QPoint first = box->visualItemRect(box->item(0)).center();
        QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        // A drag step: no button caused the event, but the left one is listed as held. Sending it
        // directly delivers it before the release.
        QMouseEvent move(QEvent::MouseMove, first, box->viewport()->mapToGlobal(first),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        break;
    }
    case ControlClickOnHighlighted:
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
        break;
    case ControlSpace:
        // Keys go to the list, not the viewport. Ctrl+Space acts on the current item, which is row
        // 1 since the first click.
        QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
        break;
    }

    QCOMPARE(highlighted(*box), QList<int>({ 1 }));
    QCOMPARE(box->selection(), 1);
    // A click on the highlighted item selects it again, as a plain click does.
    QCOMPARE(selected.count(), gesture == ControlClickOnHighlighted ? 1 : 0);
    QCOMPARE(rig.console->state().currentContestantIndex, before.currentContestantIndex);
    QCOMPARE(rig.console->state().chosenGroup, before.chosenGroup);
}

void TestListBox::pressOnItemReleasedElsewhereSelectsIt_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("enabler");
    QTest::newRow("列表框选手") << QStringLiteral("列表框选手") << QStringLiteral("按钮4");
    QTest::newRow("列表框题组") << QStringLiteral("列表框题组") << QStringLiteral("按钮5");
}

void TestListBox::pressOnItemReleasedElsewhereSelectsIt()
{
    // The press highlights the item; released on the empty part, the
    // selection the console acts on must be that item too.
    QFETCH(QString, list);
    QFETCH(QString, enabler);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(enabler);
    ListBox *box = rig.window->listBox(list);
    // Starts on row 0, so that ending on row 1 can only come from the gesture.
    rig.selectItem(list, 0);
    QSignalSpy selected(box, &ListBox::itemSelected);

    const QPoint second = box->visualItemRect(box->item(1)).center();
    const QPoint empty(box->viewport()->width() / 2, box->viewport()->height() - 4);
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // The left button is still held as the pointer leaves the item, so the list sees a drag onto
    // its empty part before the release.
    QMouseEvent move(QEvent::MouseMove, empty, box->viewport()->mapToGlobal(empty), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, empty);

    QCOMPARE(highlighted(*box), QList<int>({ 1 }));
    QCOMPARE(box->selection(), 1);
    // Exactly one signal for press, move and release together: none would leave the console on the
    // old item, and two would make it act twice.
    QCOMPARE(selected.count(), 1);
    // The console records the two choices differently: row 1 of the contestants gives index 2,
    // while a group is kept by its name in GBK bytes.
    if (list == QStringLiteral("列表框选手"))
        QCOMPARE(rig.console->state().currentContestantIndex, 2);
    else
        QCOMPARE(rig.console->state().chosenGroup, gbkBytes(box->item(1)->text()));
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
