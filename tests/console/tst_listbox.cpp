#include "contestrig.h"
#include "listbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace orlenza;
using namespace orlenza::test;

namespace {

enum Gesture { Click, DoubleClick, PressThenReleaseOnItem };

// The positions of the items the list highlights (what the operator sees).
QList<int> highlighted(const ListBox &list)
{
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
    void emptyPartKeepsHighlight_data();
    void emptyPartKeepsHighlight();
    void cleanup();
};

void TestListBox::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestListBox::emptyPartKeepsHighlight_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("enabler"); // the screen button that enables the list
    QTest::addColumn<int>("gesture");

    for (const char *list : { "列表框选手", "列表框题组" }) {
        const QString enabler = QString::fromUtf8(list) == QStringLiteral("列表框选手")
            ? QStringLiteral("按钮4")
            : QStringLiteral("按钮5");
        const QByteArray name(list);
        QTest::newRow(name + ": click") << QString::fromUtf8(list) << enabler << int(Click);
        QTest::newRow(name + ": double click")
            << QString::fromUtf8(list) << enabler << int(DoubleClick);
        QTest::newRow(name + ": press there, release on an item")
            << QString::fromUtf8(list) << enabler << int(PressThenReleaseOnItem);
    }
}

void TestListBox::emptyPartKeepsHighlight()
{
    QFETCH(QString, list);
    QFETCH(QString, enabler);
    QFETCH(int, gesture);

    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.click(enabler);
    ListBox *box = rig.window->listBox(list);
    QVERIFY(box->isEnabled());
    QVERIFY(box->count() >= 2);
    const QPoint second = box->visualItemRect(box->item(1)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(box->selection(), 1);
    QCOMPARE(highlighted(*box), QList<int>({ 1 }));
    const ContestState before = rig.console->state();

    // Below the last item: the list's empty part.
    const QPoint empty(box->viewport()->width() / 2, box->viewport()->height() - 4);
    QVERIFY(!box->itemAt(empty));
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
        QMouseEvent move(QEvent::MouseMove, first, box->viewport()->mapToGlobal(first),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        break;
    }
    }

    QCOMPARE(highlighted(*box), QList<int>({ 1 }));
    QCOMPARE(box->selection(), 1);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(rig.console->state().currentContestantIndex, before.currentContestantIndex);
    QCOMPARE(rig.console->state().chosenGroup, before.chosenGroup);
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
