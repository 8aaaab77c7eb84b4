/*
 * Builds a console on a contest folder and checks what both halves show, first as loaded and then
 * after the data files have changed. A test writes its files before it creates the ConsoleRig,
 * which loads them, and reads the controls back by name, with 右 in front for the audience copy.
 * Changes made afterwards are brought in by a click, by refreshContestantList() or by
 * loadContestData(), and these do not all refresh the same things. The highlighted list item
 * counts from 0 while currentContestantIndex counts from 1, so item 2 goes with index 3.
 */
#include "support/contestrig.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orlenza;
using namespace orlenza::test;

// Start-up, the loading of the contest data, and the contestant list.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startupState();
    void loadedValues();
    void fontSizes_data();
    void fontSizes();
    void skinPictures();
    void absentSkinLeavesBoxesEmpty();
    void listItems_data();
    void listItems();
    void selectionShowsContestant();
    void refillWithTheContestantGoneHighlightsNobody();
    void photoNameStaysInPhotoFolder_data();
    void photoNameStaysInPhotoFolder();
    void reloadKeepsHighlightedContestantCurrent();
    void reloadFindsTheCurrentContestantAgain_data();
    void reloadFindsTheCurrentContestantAgain();
    void indexOutsideFileChangesNothing();
    void badPictureBytes();
    void emptyContest();
};

void TestStartup::startupState()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(rig.isTopOf("图片框比赛封面"));
    QVERIFY(rig.isTopOf("右图片框比赛封面"));
    // These six wait for a screen that uses them; the cover enables none of them.
    for (const char *name : { "按钮11", "按钮12", "按钮18", "按钮19", "列表框题组", "列表框选手" })
        QVERIFY2(!rig.enabled(QString::fromUtf8(name)), name);
    QCOMPARE(rig.text("按钮19"), QStringLiteral("随机出题"));
    QCOMPARE(rig.listItems("列表框选手"),
             QStringList({ "1号 X 100分", "2号 Y 90分", "3号 Z -20分" }));
    // The first contestant is current without any click: highlighted in the list, named on the
    // labels of both halves and with the score in the edit box.
    QCOMPARE(rig.selection("列表框选手"), 0);
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("100"));
    for (const char *prefix : { "", "右" }) {
        const QString p = QString::fromUtf8(prefix);
        QCOMPARE(rig.text(p + "透明标签选手姓名"), QStringLiteral("X"));
        QCOMPARE(rig.text(p + "透明标签选手姓名1"), QStringLiteral("X"));
        QCOMPARE(rig.text(p + "透明标签选手序号1"), QStringLiteral("1号选手"));
        QCOMPARE(rig.text(p + "透明标签选手得分"), QStringLiteral("100"));
    }
    QVERIFY(rig.listItems("列表框题组").isEmpty());
    // Screen boxes stacked at 0,0; the monitor's question and answer
    // backgrounds at 203,96.
    QCOMPARE(rig.window->control("图片框答题界面")->pos(), QPoint(0, 0));
    QCOMPARE(rig.window->control("右图片框排名界面")->pos(), QPoint(0, 0));
    QCOMPARE(rig.window->control("图片框问题背景")->pos(), QPoint(203, 96));
    // The design table has this box at 208,96 and the layout moves it onto the question
    // background. The audience copy already matches its question background and keeps its design
    // place.
    QCOMPARE(rig.window->control("图片框答案背景")->pos(), QPoint(203, 96));
    QCOMPARE(rig.window->control("右图片框答案背景")->pos(), QPoint(266, 123));
}

void TestStartup::loadedValues()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    for (const char *prefix : { "", "右" }) {
        const QString p = QString::fromUtf8(prefix);
        QCOMPARE(rig.text(p + "透明标签比赛名称"), QStringLiteral("测试知识竞赛"));
        QCOMPARE(rig.text(p + "透明标签主办单位"), QStringLiteral("测试主办单位"));
        QCOMPARE(rig.text(p + "风险题分值1"), QStringLiteral("10"));
        QCOMPARE(rig.text(p + "风险题分值2"), QStringLiteral("20"));
        QCOMPARE(rig.text(p + "风险题分值3"), QStringLiteral("30"));
        // The lines of the rules file reach the label separated by a plain line feed.
        QCOMPARE(rig.text(p + "透明标签比赛规则"), QStringLiteral("第一条规则\n第二条规则"));
    }
    QCOMPARE(rig.text("按钮10"), QStringLiteral("求助"));
    QCOMPARE(rig.text("按钮7"), QString()); // an empty caption stays empty
    QCOMPARE(rig.console->state().barWidth, 60);
    QCOMPARE(rig.console->state().barLabelFontSize, 16);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(3));
    // An "&" is shown as written, not taken as a shortcut mark.
    folder.writeText("data/比赛信息.ini", "[自定义按钮名称]\r\n自定义按钮1=问&答\r\n");
    // Loading again on a running console also renews the button captions.
    rig.console->loadContestData();
    // The text is taken from the button itself to see the doubled sign. Qt draws "&&" as a single
    // "&" and would take a lone one as a shortcut mark.
    QCOMPARE(rig.window->button("按钮10")->text(), QStringLiteral("问&&答"));
}

void TestStartup::fontSizes_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("monitor");
    QTest::addColumn<int>("audience");
    // The audience size is the monitor size times 1.28 with the fraction cut off: 20 gives 25.6
    // and so 25, and 36 gives 46.08 and so 46. The cut goes towards zero, which is why -5 gives
    // -6.4 and then -6, not -7. An empty entry counts as 0.
    QTest::newRow("20") << "20" << 20 << 25;
    QTest::newRow("36") << "36" << 36 << 46;
    QTest::newRow("50") << "50" << 50 << 64;
    QTest::newRow("-5") << "-5" << -5 << -6;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestStartup::fontSizes()
{
    QFETCH(QString, size);
    QFETCH(int, monitor);
    QFETCH(int, audience);
    ContestFolder folder;
    // The same size goes under three keys, so one run covers the contest name, the question and
    // the answer.
    folder.writeText("data/比赛信息.ini",
                     "[字号]\r\n主标题字号=" + size + "\r\n问题字号=" + size
                         + "\r\n答案字号=" + size + "\r\n");
    ConsoleRig rig(folder.path());
    for (const char *name : { "透明标签比赛名称", "透明标签问题", "透明标签答案" }) {
        TransparentLabel *m = rig.window->label(QString::fromUtf8(name));
        TransparentLabel *a = rig.window->label("右" + QString::fromUtf8(name));
        // The label remembers the size asked for, even zero or below, apart from the font it
        // really uses. QFont does not accept a pixel size below 1.
        QCOMPARE(m->requestedFontSize(), monitor);
        QCOMPARE(a->requestedFontSize(), audience);
        // The toolkit gets at least 1.
        QCOMPARE(a->font().pixelSize(), qMax(1, audience));
    }
}

void TestStartup::skinPictures()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // The two arrays are matched by position: files[i] must turn up in boxes[i] and in its
    // audience copy. Both need the same order and length.
    const char *files[] = { "比赛封面", "比赛规则", "选手一览", "分数底图",
                            "答题背景", "问题背景", "答案背景", "排名背景" };
    const char *boxes[]
        = { "图片框比赛封面", "图片框比赛规则", "图片框选手一览", "图片框分数底图",
            "图片框答题界面", "图片框问题背景", "图片框答案背景", "图片框排名界面" };
    // The skin has to be on disk before the rig is built, since its pictures are loaded at
    // start-up.
    for (int i = 0; i < 8; ++i)
        folder.writePicture(QStringLiteral("skin/测试风格/%1.jpg").arg(QString::fromUtf8(files[i])),
                            QColor(0, 0, 200 + i));
    ConsoleRig rig(folder.path());
    for (int i = 0; i < 8; ++i) {
        for (const QString &name :
             { QString::fromUtf8(boxes[i]), "右" + QString::fromUtf8(boxes[i]) }) {
            PictureBox *box = rig.window->pictureBox(name);
            QVERIFY2(box->hasPicture(), qPrintable(name));
            // The check goes by size, and 64 x 48 is what writePicture makes when it is given no
            // size.
            QCOMPARE(box->picture().size(), QSize(64, 48)); // the skin's, not the built-in one
        }
    }
    // The risk-value boxes and custom screens keep their own pictures.
    QVERIFY(rig.window->pictureBox("图片框选择分值")->picture().size() != QSize(64, 48));
}

void TestStartup::absentSkinLeavesBoxesEmpty()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // These boxes have a built-in picture in the design table. Loading a skin without the files
    // clears it, so no picture from another style is left behind.
    for (const char *name :
         { "图片框比赛封面", "右图片框比赛封面", "图片框排名界面", "右图片框问题背景" })
        QVERIFY(!rig.window->pictureBox(QString::fromUtf8(name))->hasPicture());
}

// A line holds number, name, unit, photo and score, separated by #. The list item takes number and
// score as written and adds 号 and 分, while the score box and labels show the score as a number. So
// 007 reads "007分" in the list but 7 in the box, and 十分 gives "十分分" and 0.
void TestStartup::listItems_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("score");
    QTest::newRow("plain") << "1#X#一车间#1.jpg#100"
                           << "1号 X 100分"
                           << "100";
    QTest::newRow("negative") << "1#X#一车间#1.jpg#-20"
                              << "1号 X -20分"
                              << "-20";
    QTest::newRow("not a number") << "1#X#一车间#1.jpg#十分"
                                  << "1号 X 十分分"
                                  << "0";
    QTest::newRow("leading zeros") << "01#X#一车间#1.jpg#007"
                                   << "01号 X 007分"
                                   << "7";
    // Fields after the fifth are ignored.
    QTest::newRow("six fields") << "1#X#一车间#1.jpg#50#extra"
                                << "1号 X 50分"
                                << "50";
    // Missing fields count as empty, so the item has no digits before 分 and the score is 0.
    QTest::newRow("short line") << "1#X"
                                << "1号 X 分"
                                << "0";
}

void TestStartup::listItems()
{
    QFETCH(QString, line);
    QFETCH(QString, item);
    QFETCH(QString, score);
    ContestFolder folder;
    folder.writeText("data/选手.txt", line + "\r\n");
    ConsoleRig rig(folder.path());
    QCOMPARE(rig.listItems("列表框选手"), QStringList({ item })); // the final CR LF adds no item
    QCOMPARE(rig.text("编辑框分数"), score);
    // The audience label gets the number as well, not the text of the field.
    QCOMPARE(rig.text("右透明标签选手得分1"), score);
}

void TestStartup::selectionShowsContestant()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // Only the second contestant gets a photo, so the picture boxes must change with the
    // selection.
    folder.writePicture("选手照片/2.jpg", Qt::green, 30, 40);
    ConsoleRig rig(folder.path());
    rig.click("按钮4"); // the overview enables the list
    // One question control and one answer control are shown, on different halves, so that the
    // hiding checked below has something to do.
    rig.window->control("透明标签问题")->show();
    rig.window->control("右图片框答案背景")->show();
    rig.selectItem("列表框选手", 1);
    // Item 1 of the list is contestant 2 in the state, which counts lines from 1.
    QCOMPARE(rig.console->state().currentContestantIndex, 2);
    for (const char *name :
         { "透明标签选手姓名", "右透明标签选手姓名", "透明标签选手姓名1", "右透明标签选手姓名1" })
        QCOMPARE(rig.text(QString::fromUtf8(name)), QStringLiteral("Y"));
    QCOMPARE(rig.text("透明标签选手单位"), QStringLiteral("二车间"));
    QCOMPARE(rig.text("右透明标签选手序号"), QStringLiteral("2"));
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("90"));
    QVERIFY(rig.window->pictureBox("图片框选手照片")->hasPicture());
    QVERIFY(rig.window->pictureBox("右图片框选手照片")->hasPicture());
    for (const char *name :
         { "透明标签问题", "右透明标签问题", "图片框答案背景", "右图片框答案背景" })
        QVERIFY(rig.hidden(QString::fromUtf8(name)));
    QVERIFY(!rig.hidden("透明标签当前题目分值")); // the details stay
    // The photo of a contestant without one: both boxes empty.
    rig.selectItem("列表框选手", 0);
    // The photo of Y must be cleared and not stay beside the name of X.
    QVERIFY(!rig.window->pictureBox("图片框选手照片")->hasPicture());
}

void TestStartup::refillWithTheContestantGoneHighlightsNobody()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click("按钮4");
    rig.selectItem("列表框选手", 2);
    // The new file has three lines again, so position 2 still exists but belongs to somebody else.
    // A highlight kept by position would point at C while the labels name Z.
    folder.writeText("data/选手.txt", "7#A#a#a.jpg#1\r\n8#B#b#b.jpg#2\r\n9#C#c#c.jpg#3");
    // Only the list is filled again here. The labels keep the contestant who was last shown.
    rig.console->refreshContestantList();
    // Z is no longer in the file: no item names the contestant on the labels.
    QCOMPARE(rig.selection("列表框选手"), -1);
    QCOMPARE(rig.listItems("列表框选手").at(2), QStringLiteral("9号 C 3分"));
    QCOMPARE(rig.text("透明标签选手姓名"), QStringLiteral("Z")); // labels untouched
}

void TestStartup::photoNameStaysInPhotoFolder_data()
{
    // The names either lead out of the photo folder, name a folder itself or name nothing.
    QTest::addColumn<QString>("photo");
    QTest::newRow("parent folder") << "../secret.jpg";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("backslash") << "..\\secret.jpg";
    QTest::newRow("empty") << "";
}

void TestStartup::photoNameStaysInPhotoFolder()
{
    QFETCH(QString, photo);
    ContestFolder folder;
    folder.writePicture("secret.jpg", Qt::red);
    // A picture lies both outside and inside the photo folder. Following "../secret.jpg" would
    // show the first, and cutting the name down to "secret.jpg" would show the second, so both
    // ways of handling the name fail the test.
    folder.writePicture("选手照片/secret.jpg", Qt::red);
    folder.writeText("data/选手.txt", "1#X#一车间#" + photo + "#100");
    ConsoleRig rig(folder.path());
    QVERIFY(!rig.window->pictureBox("图片框选手照片")->hasPicture());
    QVERIFY(!rig.window->pictureBox("右图片框选手照片")->hasPicture());
    // A refused photo name does not keep the contestant from being shown.
    QCOMPARE(rig.text("透明标签选手姓名"), QStringLiteral("X"));
}

void TestStartup::reloadKeepsHighlightedContestantCurrent()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click("按钮4");
    rig.selectItem("列表框选手", 2);
    // The reload fills the list afresh, which must neither drop the highlight nor move it back to
    // the first item.
    rig.console->loadContestData();
    QCOMPARE(rig.selection("列表框选手"), 2);
    QCOMPARE(rig.console->state().currentContestantIndex, 3);
    rig.click("按钮4"); // shows the current contestant again: still the highlighted one
    QCOMPARE(rig.text("透明标签选手姓名"), QStringLiteral("Z"));
}

void TestStartup::reloadFindsTheCurrentContestantAgain_data()
{
    QTest::addColumn<QString>("reload"); // the save button of the settings page that reloads
    QTest::addColumn<QString>("outside"); // the contestants file as changed outside
    QTest::addColumn<int>("position"); // highlighted afterwards, -1 for none
    QTest::addColumn<QString>("scored"); // the file after 手动改分 5 for Z; empty: refused
    QTest::addColumn<QString>("refusal"); // what the message of a refused score says

    // Z, at position 2, is selected and shown before the file changes.
    const QString x = QStringLiteral("1#X#一车间#1.jpg#100"),
                  y = QStringLiteral("2#Y#二车间#2.jpg#90");
    const QString z = QStringLiteral("3#Z#三车间#3.jpg#-20"),
                  z5 = QStringLiteral("3#Z#三车间#3.jpg#5");
    const QString n = QStringLiteral("9#N#九车间#9.jpg#0");
    // The lines are joined without a final line break, and the test compares the whole file text,
    // so the expected text has the same form.
    const auto lines = [](const QStringList &l) { return l.join(QStringLiteral("\r\n")); };
    // Both save buttons reload the contest data, so each case runs once for either. The button's
    // name in front keeps the row names distinct.
    for (const char *button : { "按钮保存基本设置", "按钮保存选手" }) {
        const QString how = QString::fromUtf8(button) + QStringLiteral(": ");
        // The return type is spelled out to hand back a reference. A deduced type would drop it,
        // and the values streamed in afterwards have to reach the row that Qt Test keeps.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(how + QString::fromUtf8(name)));
        };
        row("unchanged") << button << lines({ x, y, z }) << 2 << lines({ x, y, z5 }) << QString();
        // Z moves from position 2 to 3. Scoring must then change the fourth line of the file and
        // not the third, where Y now stands.
        row("a line inserted above")
            << button << lines({ n, x, y, z }) << 3 << lines({ n, x, y, z5 }) << QString();
        row("a line removed above")
            << button << lines({ x, z }) << 1 << lines({ x, z5 }) << QString();
        row("reordered") << button << lines({ z, x, y }) << 0 << lines({ z5, x, y }) << QString();
        // Another contestant now stands at position 2. Nobody is highlighted, and the score is
        // refused instead of being written to the line of 9号.
        row("its line gone") << button << lines({ x, y, n }) << -1 << QString()
                             << QStringLiteral("选手文件中已没有3号选手Z的记录");
        // The labels keep -20 until "选手一览" shows Z again, from the file.
        row("its score changed") << button << lines({ x, y, "3#Z#三车间#3.jpg#7" }) << 2
                                 << lines({ x, y, z5 }) << QString();
    }
}

// The contestants file changed outside the program, then the contest data
// reloaded by a save on the settings page: the highlight, both halves and
// the scoring go on naming the same contestant.
void TestStartup::reloadFindsTheCurrentContestantAgain()
{
    QFETCH(QString, reload);
    QFETCH(QString, outside);
    QFETCH(int, position);
    QFETCH(QString, scored);
    QFETCH(QString, refusal);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click("按钮4");
    rig.selectItem("列表框选手", 2);
    folder.writeText("data/选手.txt", outside);
    // The file must be changed before the page opens. 按钮保存选手 would otherwise work from a box with
    // the old lines, and the expected file keeps the new ones.
    rig.settings->open(); // the contestants box shows the file as changed
    rig.click(reload);
    // The save gives exactly one message. The count is used again below, where an accepted score
    // adds none and a refused one adds a second.
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    rig.click("按钮21");

    // Gives back a bool so that the test can ask three times and stop at the first failure. A
    // QVERIFY in here would leave the lambda only.
    const auto showsZ = [&] {
        for (const char *prefix : { "", "右" }) {
            const QString p = QString::fromUtf8(prefix);
            if (rig.text(p + "透明标签选手姓名") != QStringLiteral("Z")
                || rig.text(p + "透明标签选手姓名1") != QStringLiteral("Z")
                || rig.text(p + "透明标签选手序号1") != QStringLiteral("3号选手"))
                return false;
        }
        return true;
    };
    QCOMPARE(rig.selection("列表框选手"), position);
    // With -1 there is no item to look at, and at() needs an index inside the list.
    if (position >= 0)
        QVERIFY(rig.listItems("列表框选手").at(position).startsWith(QStringLiteral("3号 Z ")));
    QVERIFY(showsZ());
    // The reload does not touch the score on the labels, so this is -20 even in the row where the
    // file already says 7.
    QCOMPARE(rig.text("右透明标签选手得分1"), QStringLiteral("-20"));
    // The room is shown the current contestant again: still Z.
    rig.click("按钮4");
    QVERIFY(showsZ());
    QCOMPARE(rig.selection("列表框选手"), position);

    rig.window->lineEdit("编辑框分数")->setText(QStringLiteral("5"));
    rig.click("按钮13"); // 手动改分
    // An empty refusal text marks the rows in which the score must be accepted.
    if (refusal.isEmpty()) {
        // Comparing the whole file shows that only the line of Z was changed.
        QCOMPARE(folder.readText("data/选手.txt"), scored);
        QCOMPARE(rig.platform.messages.size(), 1);
        QCOMPARE(rig.selection("列表框选手"), position);
        QVERIFY(rig.listItems("列表框选手").at(position) == QStringLiteral("3号 Z 5分"));
    } else {
        // A refused score leaves the file as it was changed outside, down to the last character.
        QCOMPARE(folder.readText("data/选手.txt"), outside);
        QCOMPARE(rig.platform.messages.size(), 2);
        QVERIFY2(rig.platform.messages[1].text.contains(refusal),
                 qPrintable(rig.platform.messages[1].text));
    }
    QVERIFY(showsZ());
}

void TestStartup::indexOutsideFileChangesNothing()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click("按钮4");
    rig.selectItem("列表框选手", 2);
    // The current contestant has index 3, and the file is cut to one line behind the console's
    // back.
    folder.writeText("data/选手.txt", "1#X#一车间#1.jpg#100");
    rig.click("按钮4"); // the file has no third line now
    // State, labels and score box all keep Z, so they still agree with one another after the
    // failed lookup.
    QCOMPARE(rig.console->state().contestantName, std::string("Z"));
    QCOMPARE(rig.text("透明标签选手姓名"), QStringLiteral("Z"));
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("-20"));
}

void TestStartup::badPictureBytes()
{
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeBytes("skin/测试风格/比赛封面.jpg", "this is not a picture");
    // A real picture is written first and then cut in half, so the file begins correctly and
    // breaks off inside. The larger size leaves plenty of data to lose.
    folder.writePicture("skin/测试风格/比赛规则.jpg", Qt::blue, 300, 200);
    QByteArray cut = folder.readBytes("skin/测试风格/比赛规则.jpg");
    cut.truncate(cut.size() / 2);
    folder.writeBytes("skin/测试风格/比赛规则.jpg", cut);
    // The length is given because the bytes are not meant as text. This file ends after four
    // bytes.
    folder.writeBytes("选手照片/1.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4));
    ConsoleRig rig(folder.path());
    QVERIFY(!rig.window->pictureBox("图片框比赛封面")->hasPicture());
    // A picture that breaks off counts as no picture; the part that could be read is not shown.
    QVERIFY(!rig.window->pictureBox("右图片框比赛规则")->hasPicture());
    QVERIFY(!rig.window->pictureBox("图片框选手照片")->hasPicture());
}

void TestStartup::emptyContest()
{
    ContestFolder folder; // no data files at all
    ConsoleRig rig(folder.path());
    QVERIFY(rig.listItems("列表框选手").isEmpty());
    QCOMPARE(rig.selection("列表框选手"), -1);
    QCOMPARE(rig.text("透明标签比赛名称"), QString());
    QCOMPARE(rig.text("编辑框分数"), QStringLiteral("99")); // no contestant shown
    // The answer screen enables the question controls, but a bank without a file is an empty bank,
    // so the draw button stays off with its exhausted caption.
    rig.click("按钮5");
    QCOMPARE(rig.text("按钮19"), QStringLiteral("题已抽完"));
    QVERIFY(!rig.enabled("按钮19"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
