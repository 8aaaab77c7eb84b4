// The random draw: each question once, per-group numbering, the line it
// removes from the pool, and what the two halves show meanwhile.

#include "support/roundsteps.h"

#include "ui/listbox.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

// Sets up a contest folder, builds a ConsoleRig on it, clicks 按钮5 and then presses the draw
// button, checking labels and console state after each press. Choosing a group fills questionPool
// from the bankLines of that group. A draw then takes one entry out of the pool by position, and
// one line out of bankLines by number and group, so the two lists can drift apart, and several
// tests pin down how. Positions come from scriptedRandom on the fake platform, whose onMessage and
// onPause hooks let a test look at the window in the middle of a click.
class TestDraw : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a data function with its test by name alone, so this slot and the next must be
    // renamed together.
    void drawEachQuestionOnce_data();
    void drawEachQuestionOnce();
    void perGroupNumbering();
    void removedLineIsLastOfSameNumberAndGroup();
    void drawWithNoMatchingLineRemovesNone();
    void noGroupChosen();
    void flashIsPaintedBeforeEachPause();
    void drawWritesBothHalves();
};

// Each row gives the positions handed out and the questions they must yield from a pool that
// shrinks after each draw. In the second row, position 2 of Q1, Q2, Q3 is Q2, position 2 of the
// remaining Q1, Q3 is Q3, and position 1 is then Q1. Positions count from 1.
void TestDraw::drawEachQuestionOnce_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("first each time") << QList<int> { 1, 1, 1 } << QStringList { "Q1", "Q2", "Q3" };
    QTest::newRow("middle, last, first")
        << QList<int> { 2, 2, 1 } << QStringList { "Q2", "Q3", "Q1" };
    // Above the pool's size the fake hands out the upper bound: the last entry.
    QTest::newRow("upper bound each time")
        << QList<int> { 99, 99, 99 } << QStringList { "Q3", "Q2", "Q1" };
}

// Draws a group of three until it is used up, so the pool, the bank and the button all reach their
// end state together.
void TestDraw::drawEachQuestionOnce()
{
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, drawn);
    ContestFolder folder;
    folder.writeStandardContest();
    // The 第二组 line stands between 第一组's questions 1 and 2, so a pool that took lines by place in
    // the file instead of by group would show R. The bank is written before the rig is built,
    // because the rig reads it on construction.
    writeBank(folder,
              { "1#主观题#简答题#第一组#10#30#Q1#A1", "7#主观题#简答题#第二组#10#30#R#B",
                "2#主观题#简答题#第一组#10#30#Q2#A2", "3#主观题#简答题#第一组#10#30#Q3#A3" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    rig.platform.scriptedRandom = positions;
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(rig.enabled(kDraw), "the draw button went disabled early");
        rig.click(kDraw);
        shown << rig.text(QStringLiteral("透明标签问题"));
        QCOMPARE(rig.text(QStringLiteral("右透明标签问题")), shown.last());
        // The caption changes within the click that takes the last question: draws 1 and 2 leave
        // 随机抽题, and draw 3 leaves 题已抽完.
        QCOMPARE(rig.text(kDraw), i < 2 ? QStringLiteral("随机抽题") : QStringLiteral("题已抽完"));
    }
    QCOMPARE(shown, drawn);
    QVERIFY(!rig.enabled(kDraw));
    // One reseed for each of the three draws.
    QCOMPARE(rig.platform.reseeds, 3);
    // The pool is empty while the bank still holds the other group's line, so the end of a group
    // is judged by the pool and not by the bank.
    QVERIFY(rig.console->state().questionPool.empty());
    QCOMPARE(rig.console->state().bankLines,
             TextList({ gbkBytes("7#主观题#简答题#第二组#10#30#R#B") }));
    // Choosing the group again gives an empty pool.
    rig.selectItem(kGroups, 0);
    QVERIFY(!rig.enabled(kDraw));
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestDraw::perGroupNumbering()
{
    // Two groups numbered 1..3 each: all six questions can be drawn, none twice.
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder,
              { "1#主观题#简答题#甲#10#30#甲1#a", "1#主观题#简答题#乙#10#30#乙1#a",
                "2#主观题#简答题#甲#10#30#甲2#a", "2#主观题#简答题#乙#10#30#乙2#a",
                "3#主观题#简答题#甲#10#30#甲3#a", "3#主观题#简答题#乙#10#30#乙3#a" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QStringList shown;
    // No positions are scripted here, and the order expected below relies on the fake then handing
    // out the first entry that is left.
    for (int group : { 0, 1 }) {
        rig.selectItem(kGroups, group);
        QCOMPARE(rig.console->state().questionPool.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(rig.enabled(kDraw));
            rig.click(kDraw);
            shown << rig.text(QStringLiteral("透明标签问题"));
        }
        QVERIFY(!rig.enabled(kDraw));
    }
    QCOMPARE(shown, QStringList({ "甲1", "甲2", "甲3", "乙1", "乙2", "乙3" }));
    QVERIFY(rig.console->state().bankLines.empty());
    // The bank is empty by now but the group's row can still be chosen; the pool built from it
    // must be empty too, or questions would come round again.
    rig.selectItem(kGroups, 0);
    QVERIFY(rig.console->state().questionPool.empty());
    QVERIFY(!rig.enabled(kDraw));

    // Interleaved: drawing 乙's question 2 first takes 乙's line 2 out, not 甲's.
    ContestFolder again;
    again.writeStandardContest();
    writeBank(again,
              { "2#主观题#简答题#甲#10#30#甲2#a", "2#主观题#简答题#乙#10#30#乙2#a",
                "2#主观题#简答题#丙#10#30#丙2#a" });
    ConsoleRig rig2(again.path());
    rig2.click(QStringLiteral("按钮5"));
    // Row 1 is 乙, the middle one of three lines that all carry number 2. Removal by number alone
    // would take 甲's or 丙's line instead.
    rig2.selectItem(kGroups, 1);
    rig2.click(kDraw);
    QCOMPARE(rig2.text(QStringLiteral("透明标签问题")), QStringLiteral("乙2"));
    QCOMPARE(rig2.console->state().bankLines,
             TextList({ gbkBytes("2#主观题#简答题#甲#10#30#甲2#a"),
                        gbkBytes("2#主观题#简答题#丙#10#30#丙2#a") }));
}

// Covers numbers that repeat across groups and within one group, where the question shown and the
// bank line removed need not be the same line.
void TestDraw::removedLineIsLastOfSameNumberAndGroup()
{
    // Number 5 stands in 第一组 early and in 第二组 later.
    // Drawing 第一组's 5 takes 第一组's line out and leaves 第二组's.
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder,
              { "5#主观题#简答题#第一组#10#30#一组五#a", "6#主观题#简答题#第一组#10#30#一组六#a",
                "5#主观题#简答题#第二组#10#30#二组五#a",
                "6#主观题#简答题#第一组#10#30#一组六重#a" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    rig.platform.scriptedRandom = { 1 };
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("一组五"));
    QCOMPARE(rig.console->state().bankLines,
             TextList({ gbkBytes("6#主观题#简答题#第一组#10#30#一组六#a"),
                        gbkBytes("5#主观题#简答题#第二组#10#30#二组五#a"),
                        gbkBytes("6#主观题#简答题#第一组#10#30#一组六重#a") }));
    // Two lines of the same number and group: the LAST one leaves.
    rig.platform.scriptedRandom = { 1 };
    // The pool now holds 一组六 and 一组六重, both number 6. Position 1 shows 一组六, yet the line that
    // leaves the bank is 一组六重, since the bank is matched on number and group and not on the
    // question's text.
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("一组六"));
    QCOMPARE(rig.console->state().bankLines,
             TextList({ gbkBytes("6#主观题#简答题#第一组#10#30#一组六#a"),
                        gbkBytes("5#主观题#简答题#第二组#10#30#二组五#a") }));
    // 第二组 keeps its question 5.
    rig.selectItem(kGroups, 1);
    QCOMPARE(rig.console->state().questionPool,
             TextList({ gbkBytes("5#主观题#简答题#第二组#10#30#二组五#a") }));
}

// A draw whose question has no counterpart in the bank must still show it, and must not remove
// some other line in its place.
void TestDraw::drawWithNoMatchingLineRemovesNone()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0); // 第一组: questions 1 and 2
    // The bank changes on disk and is loaded again; the pool built before goes on.
    writeBank(folder, { "1#主观题#简答题#第二组#10#30#X#a", "9#主观题#简答题#第一组#10#30#Y#a" });
    // Replaces bankLines with the two new lines but leaves questionPool alone, so the draws below
    // still come from the old questions 1 and 2.
    rig.console->loadContestData();
    rig.platform.scriptedRandom = { 2 };
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("问题二"));
    // The question drawn is number 2 of 第一组. The new bank has 1 of 第二组 and 9 of 第一组, so neither
    // line matches and both stay.
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
    rig.platform.scriptedRandom = { 1 };
    rig.click(kDraw); // question 1 of 第一组: the 1 of 第二组 is another question
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("问题一"));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
}

// Without a group the draw button shows one message and then flashes the group list, and the
// contest state stays as it was. The hooks record the list's colour at the moment of each call,
// which could not be seen once the click has returned.
void TestDraw::noGroupChosen()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5")); // hides the question and its details
    // Both answer plates are shown by hand first, so that finding them hidden after the click
    // proves the click hid them.
    rig.window->control(QStringLiteral("图片框答案背景"))->show();
    rig.window->control(QStringLiteral("右图片框答案背景"))->show();
    ListBox *list = rig.window->listBox(kGroups);
    QStringList seen;
    // The pause count goes into the record to prove the order: 0 pauses at the message means that
    // the flash starts only after the box has closed.
    rig.platform.onMessage = [&](const FakePlatform::Message &) {
        seen << QStringLiteral("message at %1, %2 pauses")
                    .arg(colourLetter(list->backgroundColour()))
                    .arg(rig.platform.pauses.size());
    };
    rig.platform.onPause = [&](int ms) {
        seen
            << QStringLiteral("pause %1 at %2").arg(ms).arg(colourLetter(list->backgroundColour()));
    };
    const std::size_t bankBefore = rig.console->state().bankLines.size();
    rig.click(kDraw);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("请先选择分组再抽题！"));
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
    // Red, plain, red, with 400 ms for each, 1.2 s in all; the colour is put back after the last
    // pause, which is why the list reads w again below.
    QCOMPARE(seen,
             QStringList({ "message at w, 0 pauses", "pause 400 at r", "pause 400 at w",
                           "pause 400 at r" }));
    QCOMPARE(rig.platform.pauses, QList<int>({ 400, 400, 400 }));
    QCOMPARE(rig.platform.reseeds, 1); // the position is drawn all the same
    QCOMPARE(colourLetter(list->backgroundColour()), QStringLiteral("w"));
    // Nothing drawn, the button as it was.
    QVERIFY(rig.enabled(kDraw));
    // Still the caption from before any draw. A draw that succeeds changes it to 随机抽题, so this
    // also shows that none took place.
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机出题"));
    QCOMPARE(rig.console->state().bankLines.size(), bankBefore);
    QCOMPARE(rig.console->state().questionText, std::string());
    QCOMPARE(rig.console->state().remainingSeconds, 0);
    QVERIFY(rig.platform.sounds.isEmpty());
    // The question label and its details shown, the answers hidden.
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QString());
}

// The test above reads the colour the list has been given; this one reads what was really painted.
// A colour that is set but not painted before the pause would never reach the screen during it.
void TestDraw::flashIsPaintedBeforeEachPause()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // A widget that is not shown gets no paint events, so the window has to be up before the probe
    // can record anything.
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮5"));
    QApplication::processEvents();
    ListBox *list = rig.window->listBox(kGroups);
    PaintProbe probe;
    probe.watch(list->viewport(), QStringLiteral("list"),
                [list] { return list->viewport()->palette().color(QPalette::Base); });
    // Drops what was painted so far, so that the first entry holds only the flash's own painting.
    // The hook does the same after each pause, which gives one entry per pause.
    probe.forget();
    QStringList painted;
    rig.platform.onPause = [&](int) {
        painted << probe.painted(QStringLiteral("list"));
        probe.forget();
    };
    rig.click(kDraw);
    QCOMPARE(painted, QStringList({ "r", "w", "r" }));
    QApplication::processEvents();
    QCOMPARE(colourLetter(list->backgroundColour()), QStringLiteral("w"));
}

// Follows one bank line through a draw into the labels of both halves and the state fields, then
// draws a second line whose points and time are not plain numbers.
void TestDraw::drawWritesBothHalves()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder,
              { "3#主观题#简答题#第一组#20#60#Q#A", "4#客观题#判断题#第一组#15分#x#Q2#A2" });
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    // Starts the countdown, so that the check after the draw shows a draw stops a timer that was
    // really running.
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(rig.window->countdownTimer()->isActive());
    rig.window->control(QStringLiteral("图片框答案背景"))->show();
    rig.window->control(QStringLiteral("右图片框答案背景"))->show();
    rig.platform.scriptedRandom = { 1 };
    rig.click(kDraw);

    QVERIFY(!rig.window->countdownTimer()->isActive());
    // The audience's controls have the operator's names with 右 in front, so an empty prefix and 右
    // run the same checks on both halves.
    for (const QString &p : { QString(), QStringLiteral("右") }) {
        QCOMPARE(rig.text(p + "透明标签问题"), QStringLiteral("Q"));
        QCOMPARE(rig.text(p + "透明标签答案"), QStringLiteral("A"));
        QCOMPARE(rig.text(p + "透明标签当前题目题型"), QStringLiteral("简答题"));
        QCOMPARE(rig.text(p + "透明标签当前题目题组"), QStringLiteral("第一组"));
        QCOMPARE(rig.text(p + "透明标签当前题目限时"), QStringLiteral("60"));
        QCOMPARE(rig.text(p + "透明标签当前题目分值"), QStringLiteral("20"));
    }
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
    // A reference to the live state, not a snapshot: the checks after the second draw read that
    // draw's values through it.
    const ContestState &s = rig.console->state();
    QCOMPARE(s.questionFields.size(), std::size_t(8));
    QCOMPARE(s.questionNumber, std::string("3"));
    QCOMPARE(s.questionKind, gbkBytes("主观题"));
    QCOMPARE(s.questionType, gbkBytes("简答题"));
    QCOMPARE(s.questionGroup, gbkBytes("第一组"));
    QCOMPARE(s.questionPoints, 20);
    QCOMPARE(s.remainingSeconds, 60);
    QCOMPARE(s.questionText, std::string("Q"));
    QCOMPARE(s.answerText, std::string("A"));

    // Fields 5 and 6 that are not decimal texts: the labels show their integers.
    rig.click(QStringLiteral("按钮11"));
    // One line is left in the pool, so no position needs scripting. Its 15分 is read as 15, the
    // leading digits, and x, which has none, as 0.
    rig.click(kDraw);
    QVERIFY(!rig.window->countdownTimer()->isActive());
    QCOMPARE(rig.text("右透明标签当前题目分值"), QStringLiteral("15"));
    QCOMPARE(rig.text("右透明标签当前题目限时"), QStringLiteral("0"));
    QCOMPARE(s.questionPoints, 15);
    QCOMPARE(s.remainingSeconds, 0);
    QCOMPARE(s.questionKind, gbkBytes("客观题"));
}

// The tests use widgets, so they need the QApplication that QTEST_MAIN creates. The moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDraw)
#include "tst_draw.moc"
