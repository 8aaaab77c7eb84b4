/*
 * Checks how a question bank, a list of GBK lines with "#" between the fields, is split into
 * groups and used up by drawing. Field 1 is the question's number and field 4 its group, counted
 * from 1. The groups are listed and freed of duplicates, a pool of eight-field entries is built
 * for one group, and a drawn entry's number and group then find the line to take out of the bank.
 * Most slots test one of these steps with data rows, while the last one plays a complete draw
 * through pool and bank together.
 */
#include "model/questionpool.h"

#include "support/modeltest.h"

#include <QtTest>

using orlenza::test::gbk;

#include <algorithm>
#include <string>
#include <vector>

using orlenza::TextList;

namespace {

// The library compares bytes, so the UTF-8 literals have to be turned into GBK before they can
// match anything in a bank.
TextList gbkList(std::initializer_list<const char *> utf8)
{
    TextList list;
    for (const char *t : utf8)
        list.push_back(gbk(t));
    return list;
}

// A question line of the given number and group.
std::string question(const std::string &number, const std::string &group)
{
    // The group must already be GBK, as only the fixed middle part is converted here. With number
    // 2 the line ends in "#20#60#Q2#A2" and has exactly eight fields, so buildPool() should return
    // it unchanged.
    return number + gbk("#主观题#简答题#") + group + "#20#60#Q" + number + "#A" + number;
}

// A bank in which two groups both number their questions 1 to 3.
TextList perGroupNumberedBank()
{
    // Six lines: 1, 2, 3 of the first group, then 1, 2, 3 of the second. A number alone therefore
    // fits two lines.
    TextList bank;
    for (const char *group : { "第一组", "第二组" })
        for (const char *number : { "1", "2", "3" })
            bank.push_back(question(number, gbk(group)));
    return bank;
}

} // namespace

// The class has no data members: the slots work on values from their rows or on banks built on the
// spot, so any of them can be run alone.
class TestQuestionPool : public QObject
{
    Q_OBJECT

private slots:
    void groupItems_data();
    void groupItems();
    void removeDuplicates_data();
    void removeDuplicates();
    void buildPool_data();
    void buildPool();
    void buildPoolEntriesHaveEightFields();
    void removeDrawnLine_data();
    void removeDrawnLine();
    void drawingEveryQuestionOfPerGroupNumbering_data();
    void drawingEveryQuestionOfPerGroupNumbering();
};

void TestQuestionPool::groupItems_data()
{
    QTest::addColumn<TextList>("bank");
    QTest::addColumn<TextList>("items");

    QTest::newRow("empty bank") << TextList {} << TextList {};
    QTest::newRow("one item per line, duplicates kept")
        << TextList { question("1", gbk("第二组")), question("2", gbk("第一组")),
                      question("3", gbk("第二组")) }
        << gbkList({ "第二组", "第一组", "第二组" });
    // The line "1#a#b" has only three fields, so its group is empty. It still gives an item, which
    // keeps the items in step with the lines of the bank.
    QTest::newRow("short and empty lines give empty items")
        << TextList { "1#a#b", "", "2#a#b#G" } << TextList { "", "", "G" };
    QTest::newRow("blanks kept") << TextList { "1#a#b# G #5" } << TextList { " G " };
}

void TestQuestionPool::groupItems()
{
    QFETCH(TextList, bank);
    QFETCH(TextList, items);
    QCOMPARE(orlenza::groupItems(bank), items);
}

void TestQuestionPool::removeDuplicates_data()
{
    QTest::addColumn<TextList>("items");
    QTest::addColumn<TextList>("distinct");
    // Positions count from 0 and name the repeats, not the first occurrences.
    QTest::addColumn<std::vector<std::size_t>>("duplicates");

    using Positions = std::vector<std::size_t>;
    QTest::newRow("empty") << TextList {} << TextList {} << Positions {};
    // The second X is at 2 and the second Y at 4; the first occurrences at 0, 1 and 3 stay.
    QTest::newRow("X Y X Z Y") << TextList { "X", "Y", "X", "Z", "Y" } << TextList { "X", "Y", "Z" }
                               << Positions { 2, 4 };
    QTest::newRow("groups in first-occurrence order, not sorted")
        << gbkList({ "第二组", "第一组", "第二组", "第三组", "第一组" })
        << gbkList({ "第二组", "第一组", "第三组" }) << Positions { 2, 4 };
    QTest::newRow("all the same") << TextList { "A", "A", "A" } << TextList { "A" }
                                  << Positions { 1, 2 };
    // Only the last item, at position 3, equals an earlier one exactly. "A " and "a" count as
    // groups of their own.
    QTest::newRow("byte for byte: trailing blank and case differ")
        << TextList { "A", "A ", "a", "A" } << TextList { "A", "A ", "a" } << Positions { 3 };
    QTest::newRow("empty text is an item like any other")
        << TextList { "", "G", "" } << TextList { "", "G" } << Positions { 2 };
    QTest::newRow("no duplicates")
        << TextList { "C", "B", "A" } << TextList { "C", "B", "A" } << Positions {};
}

void TestQuestionPool::removeDuplicates()
{
    QFETCH(TextList, items);
    QFETCH(TextList, distinct);
    QFETCH(std::vector<std::size_t>, duplicates);

    QCOMPARE(orlenza::removeDuplicates(items), distinct);
    QCOMPARE(orlenza::duplicatePositions(items), duplicates);

    // Deleting those positions from the last to the first, as a list box is
    // thinned in place, leaves the same distinct items.
    TextList thinned = items;
    const auto positions = orlenza::duplicatePositions(items);
    // Going from last to first keeps the remaining positions valid. For X Y X Z Y with positions 2
    // and 4, erasing 4 and then 2 leaves X Y Z; erasing 2 first would leave four items, and
    // position 4 would lie past the last one.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        thinned.erase(thinned.begin() + static_cast<std::ptrdiff_t>(*it));
    QCOMPARE(thinned, distinct);
}

void TestQuestionPool::buildPool_data()
{
    QTest::addColumn<TextList>("bank");
    QTest::addColumn<std::string>("group");
    QTest::addColumn<TextList>("pool");

    const std::string first = gbk("第一组");
    const std::string second = gbk("第二组");
    const TextList bank = { question("1", second), question("2", first), question("3", second),
                            question("4", first) };

    QTest::newRow("lines of the group in bank order")
        << bank << first << TextList { question("2", first), question("4", first) };
    QTest::newRow("no line of the group") << bank << gbk("第三组") << TextList {};
    QTest::newRow("empty bank") << TextList {} << first << TextList {};
    // The group field is compared whole, with blanks and case, so only the first of the four lines
    // belongs to A.
    QTest::newRow("A is not A followed by a blank")
        << TextList { "1#k#t#A#5#6#Q#R", "2#k#t#A #5#6#Q#R", "3#k#t# A#5#6#Q#R", "4#k#t#a#5#6#Q#R" }
        << std::string("A") << TextList { "1#k#t#A#5#6#Q#R" };
    QTest::newRow("A followed by a blank is not A")
        << TextList { "1#k#t#A#5#6#Q#R", "2#k#t#A #5#6#Q#R" } << std::string("A ")
        << TextList { "2#k#t#A #5#6#Q#R" };
    // A "#" inside the question text gives nine fields; the answer, field
    // 9, is left out.
    QTest::newRow("nine fields give the first eight")
        << TextList { gbk("5#客观题#选择题#第一组#10#30#甲#乙#答案") } << first
        << TextList { gbk("5#客观题#选择题#第一组#10#30#甲#乙") };
    // The entry is cut after the eighth field, R, and the "#" behind it goes too.
    QTest::newRow("fields past the eighth all dropped")
        << TextList { "1#k#t#G#5#6#Q#R#x#y#" } << std::string("G")
        << TextList { "1#k#t#G#5#6#Q#R" };
    // The line has five fields, so three separators are added to make eight: "G#5" becomes
    // "G#5###".
    QTest::newRow("short line filled with empty fields")
        << TextList { "7#k#t#G#5" } << std::string("G") << TextList { "7#k#t#G#5###" };
    // Seven separators already make eight fields, most of them empty, so nothing is added or cut.
    QTest::newRow("empty fields kept as they stand")
        << TextList { "##t#G####" } << std::string("G") << TextList { "##t#G####" };
}

void TestQuestionPool::buildPool()
{
    QFETCH(TextList, bank);
    QFETCH(std::string, group);
    QFETCH(TextList, pool);

    // Building a pool must leave the bank alone; lines leave it only through removeDrawnLine().
    const TextList before = bank;
    QCOMPARE(orlenza::buildPool(bank, group), pool);
    QCOMPARE(bank, before);
}

void TestQuestionPool::buildPoolEntriesHaveEightFields()
{
    // Whatever the shape of the group's lines, every entry splits into
    // exactly eight fields, which the draw relies on.
    const TextList bank
        = { "1#k#t#G", "2#k#t#G#", "3#k#t#G#5#6#Q#A", "4#k#t#G#5#6#Q#A#9#10", "5#k#t#G#5#6#Q#" };
    // The lines have 4, 5, 8, 10 and 8 fields, the last of them with an empty eighth, so filling
    // up, cutting and leaving alone all occur.
    const TextList pool = orlenza::buildPool(bank, "G");
    // Checked first because an empty pool would pass the loop below without testing anything.
    QCOMPARE(pool.size(), bank.size());
    for (const auto &entry : pool)
        QCOMPARE(orlenza::splitFields(entry).size(), std::size_t(8));
}

void TestQuestionPool::removeDrawnLine_data()
{
    QTest::addColumn<TextList>("bank");
    QTest::addColumn<std::string>("number");
    QTest::addColumn<std::string>("group");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<TextList>("after");

    const std::string first = gbk("第一组");
    const std::string second = gbk("第二组");

    QTest::newRow("the drawn line goes")
        << TextList { question("1", first), question("2", first), question("3", first) }
        << std::string("2") << first << true
        << TextList { question("1", first), question("3", first) };
    // The same number in two groups: only the drawn group's line goes, even
    // though the other group's line comes later.
    QTest::newRow("same number, other group stays")
        << TextList { question("5", first), question("5", second) } << std::string("5") << first
        << true << TextList { question("5", second) };
    // The counterpart of the row before. There, a search from the end by number alone would take
    // the wrong line; here, a search from the front would.
    QTest::newRow("same number, other group stays, later group drawn")
        << TextList { question("5", first), question("5", second) } << std::string("5") << second
        << true << TextList { question("5", first) };
    // Number and group are the same in both lines, and only the added x and y tell them apart. The
    // search has to settle on the line at position 2.
    QTest::newRow("two equal lines: the last one goes")
        << TextList { question("5", first) + "x", question("1", first), question("5", first) + "y" }
        << std::string("5") << first << true
        << TextList { question("5", first) + "x", question("1", first) };
    QTest::newRow("no matching number") << TextList { question("1", first) } << std::string("9")
                                        << first << false << TextList { question("1", first) };
    QTest::newRow("number matches, group does not")
        << TextList { question("1", first) } << std::string("1") << second << false
        << TextList { question("1", first) };
    // Numbers are text here: "1 ", "01" and "11" all differ from "1", so nothing is removed.
    QTest::newRow("numbers byte for byte")
        << TextList { "1 #k#t#G#5#6#Q#A", "01#k#t#G#5#6#Q#A", "11#k#t#G#5#6#Q#A" }
        << std::string("1") << std::string("G") << false
        << TextList { "1 #k#t#G#5#6#Q#A", "01#k#t#G#5#6#Q#A", "11#k#t#G#5#6#Q#A" };
    QTest::newRow("empty bank") << TextList {} << std::string("1") << first << false << TextList {};
    // The first two lines have no fourth field, so their group reads as empty and does not match
    // G. The third has just enough fields and goes.
    QTest::newRow("short lines are read safely")
        << TextList { "", "1", "1#k#t#G" } << std::string("1") << std::string("G") << true
        << TextList { "", "1" };
}

void TestQuestionPool::removeDrawnLine()
{
    QFETCH(TextList, bank);
    QFETCH(std::string, number);
    QFETCH(std::string, group);
    QFETCH(bool, removed);
    QFETCH(TextList, after);

    // The bank is changed in place and the result tells whether a line went. Comparing the bank as
    // well shows that a call returning false has altered nothing.
    QCOMPARE(orlenza::removeDrawnLine(bank, number, group), removed);
    QCOMPARE(bank, after);
}

void TestQuestionPool::drawingEveryQuestionOfPerGroupNumbering_data()
{
    // A row needs three positions, and they must fit a pool that shrinks from 3 entries to 2 and
    // then 1: at most 2, then 1, then 0.
    QTest::addColumn<std::vector<int>>("order"); // pool positions (from 0) taken, draw by draw

    QTest::newRow("first entry each time") << std::vector<int> { 0, 0, 0 };
    QTest::newRow("last entry each time") << std::vector<int> { 2, 1, 0 };
    // Takes question 2 first; of the remaining 1 and 3 it takes 1, and then 3.
    QTest::newRow("middle, first, last") << std::vector<int> { 1, 0, 0 };
}

void TestQuestionPool::drawingEveryQuestionOfPerGroupNumbering()
{
    QFETCH(std::vector<int>, order);

    // Both groups number their questions 1 to 3. Drawing all six questions,
    // group after group, removes each bank line exactly once; the second
    // group's pool is still whole after the first group is drawn out.
    const TextList fullBank = perGroupNumberedBank();
    TextList bank = fullBank;
    for (const char *groupUtf8 : { "第一组", "第二组" }) {
        const std::string group = gbk(groupUtf8);
        // Built from the bank as it stands now. For the second group, the three entries prove that
        // the first group's draws took none of its lines, although the numbers are the same.
        TextList pool = orlenza::buildPool(bank, group);
        QCOMPARE(pool.size(), std::size_t(3));
        for (int position : order) {
            // The fields are copied out before the entry is erased, as they are still needed to
            // find the line in the bank.
            const TextList fields = orlenza::splitFields(pool[position]);
            pool.erase(pool.begin() + position);
            const std::size_t before = bank.size();
            QVERIFY(orlenza::removeDrawnLine(bank, orlenza::fieldAt(fields, 1),
                                             orlenza::fieldAt(fields, 4)));
            QCOMPARE(bank.size(), before - 1);
            // The drawn line is gone and no line of the other group went.
            QVERIFY(
                std::find(bank.begin(), bank.end(), question(orlenza::fieldAt(fields, 1), group))
                == bank.end());
        }
        // A pool built anew from the bank is empty too, so a drawn question cannot come back.
        QVERIFY(orlenza::buildPool(bank, group).empty());
    }
    QVERIFY(bank.empty());
    // Nothing is left to remove a second time.
    for (const auto &line : fullBank) {
        // The six original lines supply numbers and groups that were valid before; with the bank
        // empty, each call has to return false.
        const TextList fields = orlenza::splitFields(line);
        QVERIFY(!orlenza::removeDrawnLine(bank, orlenza::fieldAt(fields, 1),
                                          orlenza::fieldAt(fields, 4)));
    }
}

QTEST_APPLESS_MAIN(TestQuestionPool)
#include "tst_questionpool.moc"
