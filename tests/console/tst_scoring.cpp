#include "support/contestrig.h"
#include "support/unprivileged.h"
#include "ui/listbox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <optional>

using namespace orlenza;
using namespace orlenza::test;

namespace {

const QString kStandard
    = QStringLiteral("1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#-20");

const char *const kScoreLabels[]
    = { "透明标签选手得分1", "透明标签选手得分", "右透明标签选手得分1", "右透明标签选手得分" };

// The answer screen with the question at `pick` (1-based) of the group at
// list position `group` drawn, as the operator does it. group -1 only opens
// the answer screen (no question drawn: the points stay 0).
void drawQuestion(ConsoleRig &rig, int group, int pick)
{
    rig.click("按钮5");
    if (group < 0)
        return;
    rig.selectItem("列表框题组", group);
    rig.platform.scriptedRandom = { pick };
    rig.click("按钮19");
}

void typeScore(ConsoleRig &rig, const QString &text)
{
    rig.window->lineEdit("编辑框分数")->setText(text);
}

// The score saved one of the two ways: 150 typed and "手动改分", or
// "确认分数" of a change prepared before.
void saveScore(ConsoleRig &rig, bool manual)
{
    if (manual) {
        typeScore(rig, "150");
        rig.click("按钮13");
    } else {
        rig.click("按钮15");
    }
}

// The four score labels, monitor and audience, in one list.
QStringList scoreLabels(const ConsoleRig &rig)
{
    QStringList texts;
    for (const char *name : kScoreLabels)
        texts << rig.text(QString::fromUtf8(name));
    return texts;
}

QStringList four(const QString &text)
{
    return { text, text, text, text };
}

// Files in the data folder that a write left behind (the temporary file of
// an atomic replacement must never stay).
QStringList leftovers(const ContestFolder &folder)
{
    QStringList files = QDir(folder.file("data")).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("选手.txt"));
    files.removeAll(QStringLiteral("题库.txt"));
    files.removeAll(QStringLiteral("比赛信息.ini"));
    files.removeAll(QStringLiteral("比赛规则.txt"));
    return files;
}

// Whether the score box shows all of its text, as a person sees it: the red
// of its digits spans the whole drawn text, none of it scrolled out of view.
bool scoreBoxShowsWholeText(const ConsoleRig &rig)
{
    QLineEdit *box = rig.window->lineEdit("编辑框分数");
    const QImage image = box->grab().toImage();
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 110 && c.blue() < 110) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    const int drawn = right - left + 1;
    const int whole = QFontMetrics(box->font()).tightBoundingRect(box->text()).width();
    return right >= 0 && drawn >= whole - 2;
}

void clickStep(ConsoleRig &rig, QChar step)
{
    if (step == QLatin1Char('+'))
        rig.click("按钮14");
    else if (step == QLatin1Char('-'))
        rig.click("按钮17");
    else if (step == QLatin1Char('c'))
        rig.click("按钮15");
    else
        qFatal("unknown step");
}

} // namespace

// The scoring panel: "加分", "扣分", "确认分数", "手动改分" and the write-back
// of the score into the contestants file.
class TestScoring : public QObject
{
    Q_OBJECT

private slots:
    void scoring_data();
    void scoring();
    void secondConfirmChangesNothing();
    void confirmAfterSwitchingContestantChangesNothing();
    void confirmAfterManualScoreChangesNothing();
    void changeBelongsToItsPositionOnDuplicateLines();
    void reloadThatMovesThePositionDropsTheChange_data();
    void reloadThatMovesThePositionDropsTheChange();
    void preparedChangeSurvivesScreenChanges();
    void negativePointsKeepTheirSign_data();
    void negativePointsKeepTheirSign();
    void unsavedScore_data();
    void unsavedScore();
    void noContestantsToScore_data();
    void noContestantsToScore();
    void scoreFileFault_data();
    void scoreFileFault();
    void manualScore_data();
    void manualScore();
    void manualScoreNotANumber_data();
    void manualScoreNotANumber();
    void overflow_data();
    void overflow();
    void cleanup();
};

void TestScoring::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestScoring::scoring_data()
{
    QTest::addColumn<QString>("contestants"); // the file at start-up
    QTest::addColumn<int>("contestant"); // list position made current
    QTest::addColumn<int>("group"); // -1: no draw
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("steps"); // + 加分, - 扣分, c 确认分数
    QTest::addColumn<QString>("prepared"); // score box before the confirmation
    QTest::addColumn<QString>("score"); // score box and labels at the end
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item"); // the contestant's list item at the end

    const QString s2 = QStringLiteral("2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#-20");
    QTest::newRow("100 plus 10") << kStandard << 0 << 0 << 1 << "+c"
                                 << "100+10"
                                 << "110"
                                 << "1#X#一车间#1.jpg#110\r\n" + s2 << "1号 X 110分";
    QTest::newRow("0 minus 10, final CR LF kept") << "1#X#一车间#1.jpg#0\r\n"
                                                  << 0 << 0 << 1 << "-c"
                                                  << "0-10"
                                                  << "-10"
                                                  << "1#X#一车间#1.jpg#-10\r\n"
                                                  << "1号 X -10分";
    QTest::newRow("add then deduct: last mode wins")
        << kStandard << 0 << 0 << 1 << "+-c"
        << "100-10"
        << "90"
        << "1#X#一车间#1.jpg#90\r\n" + s2 << "1号 X 90分";
    QTest::newRow("deduct then add: last mode wins")
        << kStandard << 0 << 0 << 2 << "-+c"
        << "100+20"
        << "120"
        << "1#X#一车间#1.jpg#120\r\n" + s2 << "1号 X 120分";
    QTest::newRow("add twice adds once") << kStandard << 0 << 0 << 1 << "++c"
                                         << "100+10"
                                         << "110"
                                         << "1#X#一车间#1.jpg#110\r\n" + s2 << "1号 X 110分";
    QTest::newRow("add before any draw") << kStandard << 0 << -1 << 0 << "+c"
                                         << "100+0"
                                         << "100" << kStandard << "1号 X 100分";
    QTest::newRow("confirm with nothing prepared") << kStandard << 0 << 0 << 1 << "c"
                                                   << "100"
                                                   << "100" << kStandard << "1号 X 100分";
    QTest::newRow("second contestant, 20 deducted")
        << kStandard << 1 << 0 << 2 << "-c"
        << "90-20"
        << "70"
        << "1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#70\r\n3#Z#三车间#3.jpg#-20"
        << "2号 Y 70分";
    QTest::newRow("negative score, other group")
        << kStandard << 2 << 1 << 1 << "+c"
        << "-20+30"
        << "10"
        << "1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#10"
        << "3号 Z 10分";
    QTest::newRow("number that begins another line")
        << "1#A#B#p.jpg#10\r\n11#A#B#p.jpg#100" << 0 << 0 << 1 << "+c"
        << "10+10"
        << "20"
        << "1#A#B#p.jpg#20\r\n11#A#B#p.jpg#100"
        << "1号 A 20分";
    QTest::newRow("every equal line changes") << "1#X#一车间#1.jpg#100\r\n1#X#一车间#1.jpg#100\r\n"
                                              << 0 << 0 << 1 << "+c"
                                              << "100+10"
                                              << "110"
                                              << "1#X#一车间#1.jpg#110\r\n1#X#一车间#1.jpg#110\r\n"
                                              << "1号 X 110分";
    // The same contestant twice with different scores: the line changed is
    // the one shown, and that is the score to show afterwards.
    QTest::newRow("same contestant twice, second line changed")
        << "1#X#一车间#1.jpg#50\r\n1#X#一车间#1.jpg#100" << 1 << 0 << 1 << "+c"
        << "100+10"
        << "110"
        << "1#X#一车间#1.jpg#50\r\n1#X#一车间#1.jpg#110"
        << "1号 X 110分";
    QTest::newRow("empty lines and other lines kept")
        << "1#X#一车间#1.jpg#100\r\n\r\n短行\r\n2#Y#二车间#2.jpg#90\r\n\r\n"
        << 0 << 0 << 1 << "-c"
        << "100-10"
        << "90"
        << "1#X#一车间#1.jpg#90\r\n\r\n短行\r\n2#Y#二车间#2.jpg#90\r\n\r\n"
        << "1号 X 90分";
}

void TestScoring::scoring()
{
    QFETCH(QString, contestants);
    QFETCH(int, contestant);
    QFETCH(int, group);
    QFETCH(int, pick);
    QFETCH(QString, steps);
    QFETCH(QString, prepared);
    QFETCH(QString, score);
    QFETCH(QString, file);
    QFETCH(QString, item);

    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, contestants);
    ConsoleRig rig(folder.path());
    drawQuestion(rig, group, pick);
    rig.selectItem("列表框选手", contestant);
    const QStringList labelsBefore = scoreLabels(rig);

    for (const QChar step : steps) {
        if (step == QLatin1Char('c'))
            QCOMPARE(rig.text("编辑框分数"), prepared);
        clickStep(rig, step);
        if (step != QLatin1Char('c')) {
            // Preparing shows the sum and nothing else.
            QCOMPARE(scoreLabels(rig), labelsBefore);
            QCOMPARE(folder.readText(kContestants), contestants);
        }
    }

    QCOMPARE(rig.text("编辑框分数"), score);
    QCOMPARE(scoreLabels(rig), four(score));
    QCOMPARE(rig.console->state().contestantScore, score.toInt());
    QCOMPARE(folder.readText(kContestants), file);
    QCOMPARE(rig.listItems("列表框选手").value(contestant), item);
    QCOMPARE(rig.selection("列表框选手"), contestant);
    QVERIFY(rig.platform.messages.isEmpty());
    QCOMPARE(leftovers(folder), QStringList());
}

void TestScoring::secondConfirmChangesNothing()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.click("按钮14");
    rig.click("按钮15");
    const QByteArray written = folder.readBytes(kContestants);
    QVERIFY(written.startsWith(QByteArray(gbkBytes("1#X#一车间#1.jpg#110\r\n").c_str())));

    rig.click("按钮15");
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("110"));
    QCOMPARE(scoreLabels(rig), four("110"));
    QCOMPARE(rig.console->state().contestantScore, 110);
    QCOMPARE(folder.readBytes(kContestants), written);
    QCOMPARE(rig.listItems("列表框选手").value(0), QStringLiteral("1号 X 110分"));
    QVERIFY(rig.platform.messages.isEmpty());

    // A new "加分" prepares the next change, which then applies once more.
    rig.click("按钮14");
    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four("120"));
    QCOMPARE(rig.listItems("列表框选手").value(0), QStringLiteral("1号 X 120分"));
}

void TestScoring::confirmAfterSwitchingContestantChangesNothing()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.click("按钮14"); // prepared for contestant 1
    rig.selectItem("列表框选手", 1);
    QCOMPARE(scoreLabels(rig), four("90"));

    rig.click("按钮15");
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("90"));
    QCOMPARE(scoreLabels(rig), four("90"));
    QCOMPARE(rig.console->state().contestantScore, 90);
    QCOMPARE(folder.readText(kContestants), kStandard);
    QVERIFY(rig.platform.messages.isEmpty());

    // Back on contestant 1 the change made for them is gone as well.
    rig.selectItem("列表框选手", 0);
    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four("100"));
    QCOMPARE(folder.readText(kContestants), kStandard);
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScoring::confirmAfterManualScoreChangesNothing()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.click("按钮14");
    typeScore(rig, "150");
    rig.click("按钮13");
    QCOMPARE(scoreLabels(rig), four("150"));

    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four("150"));
    QCOMPARE(rig.console->state().contestantScore, 150);
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#150\r\n"));
    QCOMPARE(rig.listItems("列表框选手").value(0), QStringLiteral("1号 X 150分"));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScoring::changeBelongsToItsPositionOnDuplicateLines()
{
    // One contestant on two lines, equal but for the score: the change
    // prepared on line 1 must not reach line 1 from line 2's confirmation.
    const QString twice = QStringLiteral("1#X#一车间#1.jpg#50\r\n1#X#一车间#1.jpg#100");
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, twice);
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.selectItem("列表框选手", 0);
    rig.click("按钮14"); // 50+10, prepared for line 1
    rig.selectItem("列表框选手", 1);
    QCOMPARE(scoreLabels(rig), four("100"));

    rig.click("按钮15");
    QCOMPARE(folder.readText(kContestants), twice);
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("100"));
    QCOMPARE(scoreLabels(rig), four("100"));
    QCOMPARE(rig.console->state().contestantScore, 100);
    QVERIFY(rig.platform.messages.isEmpty());

    // Back on line 1 the change is gone too: it was dropped, not parked.
    rig.selectItem("列表框选手", 0);
    rig.click("按钮15");
    QCOMPARE(folder.readText(kContestants), twice);
    QCOMPARE(scoreLabels(rig), four("50"));

    // A change prepared on line 2 and confirmed there writes line 2 only.
    rig.selectItem("列表框选手", 1);
    rig.click("按钮14");
    rig.click("按钮15");
    QCOMPARE(folder.readText(kContestants),
             QStringLiteral("1#X#一车间#1.jpg#50\r\n1#X#一车间#1.jpg#110"));
    QCOMPARE(rig.listItems("列表框选手"),
             QStringList({ QStringLiteral("1号 X 50分"), QStringLiteral("1号 X 110分") }));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScoring::reloadThatMovesThePositionDropsTheChange_data()
{
    QTest::addColumn<QString>("saved"); // the contestants as the settings page saves them
    QTest::addColumn<int>("index"); // currentContestantIndex after the reload
    QTest::addColumn<QString>("file"); // after "确认分数"

    // Contestant Z (position 3, score -20) has a change of +10 prepared.
    const QString z = QStringLiteral("3#Z#三车间#3.jpg#-20");
    const QString zAdded = QStringLiteral("3#Z#三车间#3.jpg#-10");
    const QString x = QStringLiteral("1#X#一车间#1.jpg#100");
    // A shorter file leaves the highlight on no item, and the load then
    // makes line 1 current: Z's line is there, but at another position.
    QTest::newRow("moved to line 1") << z + "\r\n" + x << 1 << z + "\r\n" + x;
    QTest::newRow("same position")
        << x + "\r\n" + x + "\r\n" + z << 3 << x + "\r\n" + x + "\r\n" + zAdded;
}

void TestScoring::reloadThatMovesThePositionDropsTheChange()
{
    QFETCH(QString, saved);
    QFETCH(int, index);
    QFETCH(QString, file);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.selectItem("列表框选手", 2);
    rig.click("按钮14");
    // What the settings page does: the contestants saved and the list
    // refilled, then the basic settings saved and the contest data reloaded.
    folder.writeText(kContestants, saved);
    rig.console->refreshContestantList();
    rig.console->loadContestData();
    QCOMPARE(rig.console->state().currentContestantIndex, index);

    rig.click("按钮15");
    QCOMPARE(folder.readText(kContestants), file);
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScoring::preparedChangeSurvivesScreenChanges()
{
    // Showing the same contestant again (other screens, a new draw) keeps
    // what "加分" prepared; the confirmation then applies the points of the
    // question drawn last.
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.click("按钮14");
    rig.click("按钮4"); // 选手一览: the contestant is shown again from the file
    rig.click("按钮3");
    drawQuestion(rig, 0, 1); // the other question of the group: 20 points
    QCOMPARE(rig.console->state().questionPoints, 20);
    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four("120"));
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#120\r\n"));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScoring::negativePointsKeepTheirSign_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("score");
    QTest::newRow("加分") << "按钮14"
                          << "100+-5"
                          << "95";
    QTest::newRow("扣分") << "按钮17"
                          << "100--5"
                          << "105";
}

void TestScoring::negativePointsKeepTheirSign()
{
    QFETCH(QString, button);
    QFETCH(QString, prepared);
    QFETCH(QString, score);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText("data/题库.txt", "1#客观题#选择题#第一组#-5#30#问题一#答案一");
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    rig.click(button);
    QCOMPARE(rig.text("编辑框分数"), prepared);
    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four(score));
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#" + score + "\r\n"));
}

enum Tamper { Untouched, Rewritten };

void TestScoring::unsavedScore_data()
{
    QTest::addColumn<QString>("contestants");
    QTest::addColumn<bool>("manual"); // 手动改分 150 instead of 加分 10 + 确认分数
    QTest::addColumn<int>("tamper"); // what happens to the file before the click
    QTest::addColumn<QString>("outside"); // the file written outside the program
    QTest::addColumn<QString>("shown"); // score box and labels afterwards
    QTest::addColumn<bool>("exists"); // whether the file is there afterwards
    QTest::addColumn<QString>("reason"); // what the message says was found

    const QString rest = QStringLiteral("\r\n2#Y#二车间#2.jpg#90");
    const QString six = "1#X#一车间#1.jpg#100#备注" + rest;
    const QString fourFields = "1#X#一车间#1.jpg" + rest;
    const QString changed = "1#X#一车间#1.jpg#105" + rest;
    const QString others = QStringLiteral("2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#-20");
    const QString notFive = QStringLiteral("选手文件第 1 行1号选手X的记录不是五个要素");
    auto notPlain = [](const QString &score) {
        return QStringLiteral("选手文件第 1 行1号选手X的记录中的分数“%1”不是普通的整数写法")
            .arg(score);
    };
    for (const bool manual : { false, true }) {
        const QByteArray how = manual ? "manual: " : "confirm: ";
        auto row = [&](const QString &name) -> QTestData & {
            return QTest::newRow((how + name.toUtf8()).constData());
        };
        row("six-field line") << six << manual << int(Untouched) << six << "100" << true << notFive;
        row("four-field line") << fourFields << manual << int(Untouched) << fourFields << "0"
                               << true << notFive;
        for (const QString score : { "0100", "+100", "100 ", " 100" }) {
            const QString file = "1#X#一车间#1.jpg#" + score + rest;
            row("score written " + score)
                << file << manual << int(Untouched) << file << "100" << true << notPlain(score);
        }
        const QString huge = "1#X#一车间#1.jpg#99999999999" + rest;
        row("score beyond 32 bits") << huge << manual << int(Untouched) << huge << "2147483647"
                                    << true << notPlain("99999999999");
        row("changed outside") << kStandard << manual << int(Rewritten) << changed << "105" << true
                               << QStringLiteral("选手文件第 1 行1号选手X的记录已被改动"
                                                 "（文件中的分数为 105");
        row("line removed outside") << kStandard << manual << int(Rewritten) << others << "100"
                                    << true << QStringLiteral("选手文件中已没有1号选手X的记录");
    }
}

void TestScoring::unsavedScore()
{
    QFETCH(QString, contestants);
    QFETCH(bool, manual);
    QFETCH(int, tamper);
    QFETCH(QString, outside);
    QFETCH(QString, shown);
    QFETCH(bool, exists);
    QFETCH(QString, reason);

    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, contestants);
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    QCOMPARE(scoreLabels(rig), four(tamper == Untouched ? shown : QStringLiteral("100")));
    if (!manual)
        rig.click("按钮14");

    const QString path = folder.file(kContestants);
    if (tamper == Rewritten)
        folder.writeText(kContestants, outside);
    const QByteArray before = folder.readBytes(kContestants);

    saveScore(rig, manual);

    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
    QVERIFY2(rig.platform.messages[0].text.startsWith(QStringLiteral("分数未保存！")),
             qPrintable(rig.platform.messages[0].text));
    // The message says what was found, and in which file.
    QVERIFY2(rig.platform.messages[0].text.contains(reason),
             qPrintable(rig.platform.messages[0].text));
    QVERIFY2(
        rig.platform.messages[0].text.endsWith(QStringLiteral("\n文件：") + QDir::cleanPath(path)),
        qPrintable(rig.platform.messages[0].text));
    QCOMPARE(rig.text("编辑框分数"), shown);
    QCOMPARE(scoreLabels(rig), four(shown));
    QCOMPARE(rig.console->state().contestantScore, shown.toInt());
    QCOMPARE(QFile::exists(path), exists);
    QCOMPARE(folder.readBytes(kContestants), before);
    QCOMPARE(leftovers(folder), QStringList());
}

enum FileTamper {
    FileRemoved,
    FolderInPlace,
    FileClosedToReading,
    FolderClosedToReading,
    ReadOnlyFile,
    FolderClosedToWriting,
    DiskFull,
};

void TestScoring::scoreFileFault_data()
{
    QTest::addColumn<bool>("manual"); // 手动改分 150 instead of 加分 10 + 确认分数
    QTest::addColumn<int>("tamper"); // what happens to the file before the click
    QTest::addColumn<bool>("asNobody"); // made by a user without the right
    QTest::addColumn<QString>("reason"); // what the message says went wrong

    const QString unreadable = QStringLiteral("无法读取选手文件（%1）。");
    const QString unwritable = QStringLiteral("无法写入选手文件（%1）。");
    struct Case
    {
        const char *tag;
        FileTamper tamper;
        bool asNobody;
        QString reason;
    };
    const Case cases[] = {
        { "file removed", FileRemoved, false, unreadable.arg(QStringLiteral("文件不存在")) },
        { "a folder in its place", FolderInPlace, false,
          unreadable.arg(
              QStringLiteral("这个位置是一个文件夹（或其他不是普通文件的东西），不是文件")) },
        { "nobody: file closed to reading", FileClosedToReading, true,
          unreadable.arg(QStringLiteral("没有读取这个文件的权限")) },
        { "nobody: folder closed", FolderClosedToReading, true,
          unreadable.arg(QStringLiteral("没有打开它所在文件夹的权限")) },
        { "read-only file", ReadOnlyFile, false,
          unwritable.arg(QStringLiteral("文件为只读，或当前用户没有写入它的权限")) },
        { "nobody: folder closed to writing", FolderClosedToWriting, true,
          unwritable.arg(QStringLiteral("不能在它所在的文件夹中写入：当前用户没有这个文件夹的"
                                        "写入权限，或磁盘为只读")) },
        { "disk full", DiskFull, false,
          unwritable.arg(QStringLiteral("磁盘空间不足：磁盘已满，或文件超过了允许的大小")) },
    };
    for (const bool manual : { false, true })
        for (const Case &c : cases)
            QTest::addRow("%s%s", manual ? "manual: " : "confirm: ", c.tag)
                << manual << int(c.tamper) << c.asNobody << c.reason;
}

// A file the score cannot reach is told by its cause, with whose score was
// not saved and where the file lies; the screens keep what the file holds,
// and a prepared change stays prepared: once the file is mended, "确认分数"
// saves it, once.
void TestScoring::scoreFileFault()
{
    QFETCH(bool, manual);
    QFETCH(int, tamper);
    QFETCH(bool, asNobody);
    QFETCH(QString, reason);
#ifndef Q_OS_UNIX
    if (asNobody || tamper == DiskFull)
        QSKIP("tried with POSIX rights and a file size limit");
#endif
    if (asNobody && rerunAsNobody())
        return;

    ContestFolder folder;
    folder.writeStandardContest();
    const QString path = folder.file(kContestants);
    const QString data = folder.file("data");
    // Puts the file right again, also when the test stops early.
    std::function<void()> mend;
    const auto mendAtEnd = qScopeGuard([&] {
        if (mend)
            mend();
    });
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1); // 10 points
    if (!manual)
        rig.click("按钮14");
    const QByteArray before = folder.readBytes(kContestants);

    const auto setMode = [](const QString &file, QFile::Permissions mode) {
        QVERIFY(QFile::setPermissions(file, mode));
    };
    const QFile::Permissions plain
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions open = plain | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    switch (FileTamper(tamper)) {
    case FileRemoved:
        folder.remove(kContestants);
        mend = [&] { folder.writeBytes(kContestants, before); };
        break;
    case FolderInPlace:
        folder.remove(kContestants);
        QVERIFY(QDir().mkpath(path));
        mend = [&] {
            QDir().rmdir(path);
            folder.writeBytes(kContestants, before);
        };
        break;
    case FileClosedToReading:
        setMode(path, QFile::WriteOwner);
        mend = [&] { setMode(path, plain); };
        break;
    case FolderClosedToReading:
        setMode(data, QFile::ReadOwner | QFile::WriteOwner);
        mend = [&] { setMode(data, open); };
        break;
    case ReadOnlyFile:
        setMode(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        mend = [&] { setMode(path, plain); };
        break;
    case FolderClosedToWriting:
        setMode(data, open & ~QFile::Permissions(QFile::WriteOwner));
        mend = [&] { setMode(data, open); };
        break;
    case DiskFull:
        break; // the limit lasts for the click only
    }

    {
        std::optional<FileSizeLimit> limit;
        if (tamper == DiskFull)
            limit.emplace(16);
        saveScore(rig, manual);
    }

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message told = rig.platform.messages[0];
    QCOMPARE(told.title, QStringLiteral("提示"));
    QVERIFY2(
        told.text.startsWith(QStringLiteral("分数未保存！1号选手X的新分数 %1 没有存入选手文件：")
                                 .arg(manual ? "150" : "110")),
        qPrintable(told.text));
    QVERIFY2(told.text.contains(reason), qPrintable(told.text));
    QVERIFY2(told.text.contains(manual ? QStringLiteral("排除问题后请再次手动改分。")
                                       : QStringLiteral("排除问题后再按一次“确认分数”即可保存。")),
             qPrintable(told.text));
    QVERIFY2(told.text.endsWith(QStringLiteral("\n文件：") + QDir::cleanPath(path)),
             qPrintable(told.text));
    // The screens show what the file holds.
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("100"));
    QCOMPARE(scoreLabels(rig), four("100"));
    QCOMPARE(rig.console->state().contestantScore, 100);

    if (mend)
        mend();
    mend = nullptr;
    QCOMPARE(folder.readBytes(kContestants), before);
    QCOMPARE(leftovers(folder), QStringList());
    if (manual)
        return;

    // Mended: the change prepared before is saved by the next confirmation,
    // and only by that one.
    rig.click("按钮15");
    QCOMPARE(rig.platform.messages.size(), 1);
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#110\r\n"));
    QCOMPARE(scoreLabels(rig), four("110"));
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("110"));
    QCOMPARE(rig.listItems("列表框选手").value(0), QStringLiteral("1号 X 110分"));
    rig.click("按钮15");
    QCOMPARE(rig.platform.messages.size(), 1);
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#110\r\n"));
    QCOMPARE(scoreLabels(rig), four("110"));
}

void TestScoring::noContestantsToScore_data()
{
    QTest::addColumn<QByteArray>("contestants");
    QTest::addColumn<bool>("manual"); // 手动改分 150 instead of 加分 10 + 确认分数
    for (const bool manual : { false, true }) {
        const QByteArray how = manual ? "manual: " : "confirm: ";
        QTest::newRow(how + "empty file") << QByteArray() << manual;
        QTest::newRow(how + "only line ends") << QByteArray("\r\n\r\n") << manual;
    }
}

// A contestants file without contestants: the score is refused, and the
// message says that the file holds none (there is no contestant to name).
void TestScoring::noContestantsToScore()
{
    QFETCH(QByteArray, contestants);
    QFETCH(bool, manual);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeBytes(kContestants, contestants);
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    if (!manual)
        rig.click("按钮14");
    saveScore(rig, manual);
    QCOMPARE(rig.platform.messages.size(), 1);
    const QString told = rig.platform.messages[0].text;
    QVERIFY2(told.startsWith(QStringLiteral("分数未保存！选手文件中没有任何选手")),
             qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("号选手")), qPrintable(told));
    QCOMPARE(folder.readBytes(kContestants), contestants);
    QVERIFY(rig.listItems("列表框选手").isEmpty());
}

void TestScoring::manualScore_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("score");
    QTest::newRow("150") << "150"
                         << "150";
    QTest::newRow("blanks around") << " 150 "
                                   << "150";
    QTest::newRow("negative") << "-5"
                              << "-5";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("unchanged") << "100"
                               << "100";
}

void TestScoring::manualScore()
{
    QFETCH(QString, typed);
    QFETCH(QString, score);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    typeScore(rig, typed);
    rig.click("按钮13"); // works on any screen, without a draw
    QCOMPARE(scoreLabels(rig), four(score));
    QCOMPARE(rig.text("编辑框分数"), score); // the score as saved
    QCOMPARE(rig.window->lineEdit("编辑框分数")->font().pixelSize(), 35); // the design size
    QVERIFY(scoreBoxShowsWholeText(rig));
    QCOMPARE(rig.console->state().contestantScore, score.toInt());
    QCOMPARE(folder.readText(kContestants),
             "1#X#一车间#1.jpg#" + score + "\r\n2#Y#二车间#2.jpg#90\r\n3#Z#三车间#3.jpg#-20");
    QCOMPARE(rig.listItems("列表框选手").value(0), "1号 X " + score + "分");
    QVERIFY(rig.platform.messages.isEmpty());
    QCOMPARE(leftovers(folder), QStringList());
}

void TestScoring::manualScoreNotANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("sum left by 加分") << "100+10";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12a";
    QTest::newRow("two numbers") << "1 2";
    QTest::newRow("decimal fraction") << "1.5";
    QTest::newRow("two signs") << "--5";
    QTest::newRow("full-width digits") << "１５０";
}

void TestScoring::manualScoreNotANumber()
{
    QFETCH(QString, typed);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    const QByteArray before = folder.readBytes(kContestants);
    typeScore(rig, typed);
    rig.click("按钮13");
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
    QVERIFY(!rig.platform.messages[0].text.isEmpty());
    QCOMPARE(scoreLabels(rig), four("100"));
    QCOMPARE(rig.console->state().contestantScore, 100);
    QCOMPARE(folder.readBytes(kContestants), before);
    QCOMPARE(rig.listItems("列表框选手").value(0), QStringLiteral("1号 X 100分"));

    // Nothing was prepared by it: a following 加分 and 确认分数 work as usual.
    rig.click("按钮14");
    rig.click("按钮15");
    QCOMPARE(scoreLabels(rig), four("110"));
    QVERIFY(folder.readText(kContestants).startsWith("1#X#一车间#1.jpg#110\r\n"));
}

void TestScoring::overflow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action"); // 加分 / 扣分 of 10 points, or a typed score
    QTest::addColumn<QString>("score");
    QTest::newRow("max + 10") << "2147483647"
                              << "+"
                              << "2147483647";
    QTest::newRow("max - 3 + 10") << "2147483644"
                                  << "+"
                                  << "2147483647";
    QTest::newRow("min - 10") << "-2147483648"
                              << "-"
                              << "-2147483648";
    QTest::newRow("min + 10") << "-2147483648"
                              << "+"
                              << "-2147483638";
    QTest::newRow("typed above max") << "100"
                                     << "99999999999"
                                     << "2147483647";
    QTest::newRow("typed below min") << "100"
                                     << "-99999999999"
                                     << "-2147483648";
}

void TestScoring::overflow()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, score);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, "1#X#一车间#1.jpg#" + start + "\r\n2#Y#二车间#2.jpg#90");
    ConsoleRig rig(folder.path());
    drawQuestion(rig, 0, 1);
    if (action == QLatin1String("+") || action == QLatin1String("-")) {
        clickStep(rig, action[0]);
        rig.click("按钮15");
    } else {
        typeScore(rig, action);
        rig.click("按钮13");
    }
    QCOMPARE(scoreLabels(rig), four(score));
    QCOMPARE(rig.text("编辑框分数"), score); // a typed 99999999999 too: what was saved
    QVERIFY(scoreBoxShowsWholeText(rig)); // ten digits and a sign in a box made for a few
    QCOMPARE(rig.console->state().contestantScore, score.toInt());
    QCOMPARE(folder.readText(kContestants),
             "1#X#一车间#1.jpg#" + score + "\r\n2#Y#二车间#2.jpg#90");
    QCOMPARE(rig.listItems("列表框选手").value(0), "1号 X " + score + "分");
    QVERIFY(rig.platform.messages.isEmpty());
}

QTEST_MAIN(TestScoring)
#include "tst_scoring.moc"
