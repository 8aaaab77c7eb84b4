// The question groups and the pool of the chosen group, as the console
// fills and refills them.

#include "support/roundsteps.h"

#include "ui/listbox.h"

#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

// The tests drive the console through a rig over a folder written for the one test. They read
// results from two sides: what the screen shows (items, highlight, button text) and what the
// console's state holds (chosen group, pool, bank lines). State texts are GBK bytes, so expected
// values go through gbkBytes before they are compared.
class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void groupsInFirstOccurrenceOrder();
    void removeDuplicateItemsComparesItemTexts();
    void refillKeepsHighlightByPosition();
    void poolOfChosenGroup();
    void emptyGroupNameCountsAsNoGroup();
    void operatorClickChoosesGroupAfresh();
};

// The bank order, not a sort by name or number, sets the list order. The five lines name 第二组, 第一组,
// 第二组, 第三组, 第一组, so the first sight of each gives 第二组, 第一组, 第三组.
void TestGroups::groupsInFirstOccurrenceOrder()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder,
              { "1#主观题#简答题#第二组#10#30#Q1#A1", "2#主观题#简答题#第一组#10#30#Q2#A2",
                "3#主观题#简答题#第二组#10#30#Q3#A3", "4#主观题#简答题#第三组#10#30#Q4#A4",
                "5#主观题#简答题#第一组#10#30#Q5#A5" });
    ConsoleRig rig(folder.path());
    QVERIFY(rig.listItems(kGroups).isEmpty()); // no items until the first refill
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({ "第二组", "第一组", "第三组" }));
    QCOMPARE(rig.selection(kGroups), -1); // nothing highlighted stays so
    // A second refill must replace the items: appending would give six, or leave the order to
    // depend on what was there before.
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({ "第二组", "第一组", "第三组" }));
    QCOMPARE(rig.selection(kGroups), -1);
}

void TestGroups::removeDuplicateItemsComparesItemTexts()
{
    // The routine on any list box: X, Y, X, Z, Y become X, Y, Z.
    ListBox list;
    for (const char *t : { "X", "Y", "X", "Z", "Y" })
        list.addItem(QString::fromUtf8(t));
    Console::removeDuplicateItems(list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    QCOMPARE(items, QStringList({ "X", "Y", "Z" }));
}

void TestGroups::refillKeepsHighlightByPosition()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder,
              { "1#主观题#简答题#甲#10#30#Q1#A1", "2#主观题#简答题#乙#10#30#Q2#A2",
                "3#主观题#简答题#丙#10#30#Q3#A3", "4#主观题#简答题#乙#10#30#Q4#A4" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 1);
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("乙"));
    // Kept as a copy, so that the refill below can be compared with the pool as it was before.
    const TextList pool = rig.console->state().questionPool;
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.selection(kGroups), 1);
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("乙"));
    QCOMPARE(rig.console->state().questionPool, pool);

    // The highlight follows the position, not the name: once 甲 is drawn out,
    // the first item is 乙 and is highlighted, while 甲 stays chosen.
    rig.selectItem(kGroups, 0);
    // 甲 has a single question, so this draw empties its pool and the button reports the group as
    // drawn out. The next refill then finds no bank line naming 甲.
    rig.click(kDraw);
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({ "乙", "丙" }));
    QCOMPARE(rig.selection(kGroups), 0);
    // Highlight and choice differ here: row 0 now reads 乙, but the refill did not choose it. The
    // draw button therefore still answers for 甲, whose pool is empty, and stays disabled.
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("甲"));
    QVERIFY(!rig.enabled(kDraw));
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    // The drawn question stays current through the refill.
    QCOMPARE(rig.console->state().questionText, gbkBytes("Q1"));
    // The 30 is the sixth field of Q1's bank line, so the refill has not reset the time either.
    QCOMPARE(rig.console->state().remainingSeconds, 30);
}

// Pool entries are brought to eight fields whatever the length of their bank line, and group names
// match exactly, trailing space included.
void TestGroups::poolOfChosenGroup()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // Three lines are irregular on purpose: the first has a ninth field, the second names its
    // group with a trailing space, and the fifth stops after the group name.
    writeBank(folder,
              { "1#客观题#选择题#A#10#30#问题一#答案一#多余",
                "2#主观题#简答题#A #20#40#问题二#答案二", "3#主观题#简答题#B#30#50#问题三#答案三",
                "4#主观题#简答题#A#40#60#问题四#答案四", "5#主观题#简答题#A" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({ "A", "A ", "B" }));

    rig.selectItem(kGroups, 0);
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("A"));
    const TextList expectedA
        = { gbkBytes("1#客观题#选择题#A#10#30#问题一#答案一"),
            gbkBytes("4#主观题#简答题#A#40#60#问题四#答案四"), gbkBytes("5#主观题#简答题#A####") };
    QCOMPARE(rig.console->state().questionPool, expectedA);
    for (const std::string &entry : rig.console->state().questionPool)
        QCOMPARE(splitFields(entry).size(), std::size_t(8));
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机抽题"));
    QVERIFY(rig.enabled(kDraw));

    rig.selectItem(kGroups, 1);
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("A "));
    QCOMPARE(rig.console->state().questionPool,
             TextList({ gbkBytes("2#主观题#简答题#A #20#40#问题二#答案二") }));

    // Choosing a group draws nothing and leaves the current question alone.
    QCOMPARE(rig.console->state().questionText, std::string());
    // Choosing copies questions into the pool without taking lines out of the bank.
    QVERIFY(rig.console->state().bankLines.size() == 5);
}

// A line without a group name still yields an item, an empty one, and choosing it fills the pool
// and enables the button. The refusal comes only at the draw, which shows one message and removes
// nothing from the pool or the bank.
void TestGroups::emptyGroupNameCountsAsNoGroup()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, { "1#主观题#简答题##10#30#Q1#A1", "2#主观题#简答题#甲#10#30#Q2#A2" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({ "", "甲" }));
    rig.selectItem(kGroups, 0);
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    QVERIFY(rig.enabled(kDraw));
    rig.click(kDraw);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("请先选择分组再抽题！"));
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
}

void TestGroups::operatorClickChoosesGroupAfresh()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // The window has to be shown, since clickItem aims at item rectangles that depend on the
    // laid-out list.
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮5"));
    ListBox *list = rig.window->listBox(kGroups);
    auto clickItem = [&](int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickItem(1); // the operator's mouse click
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("第二组"));
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机抽题"));
    clickItem(0);
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("第一组"));
    // Scripting the random number makes the draw repeatable. One of the group's two questions
    // leaves the pool.
    rig.platform.scriptedRandom = { 1 };
    rig.click(kDraw);
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    // A load brings the drawn question back into the bank lines; the pool
    // built before goes on until the group is chosen again, the same one too.
    rig.console->loadContestData();
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    // The row is already highlighted, so this click changes no selection. It must still count as a
    // choice, or the pool would stay at one question instead of being rebuilt with two.
    clickItem(0);
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(2));
    QCOMPARE(rig.console->state().chosenGroup, gbkBytes("第一组"));
}

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
