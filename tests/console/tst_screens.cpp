// Screen selection as the console does it: which controls each screen
// button enables, which overlays it shows, and the order it raises the screens.

#include "support/roundsteps.h"

#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

// Each test fills a contest folder of its own, builds a console on it and works the controls by
// name. Longer sequences are lists of step strings handed to run(), which gives back an empty
// string on success and otherwise the text of the failure. A plain button name is a click; select,
// show, hide and tick steps do the rest.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void controlStates_data();
    void controlStates();
    void overlays_data();
    void overlays();
    void screensRaised_data();
    void screensRaised();
    void overviewRaisesAudienceFirstAndCopiesName();
    void riskValuesRaisedInsideAnswerScreens();
    void customScreensReadPictureAtEachClick();
    void screenButtonsLeaveCountdownAndQuestion();
};

// The column "questions" stands for four controls that go on and off together: 按钮11, 按钮12, 按钮18
// and the group list. The contestant list and the draw button have columns of their own because
// they can differ from those, as 选手一览 and an empty bank show.
void TestScreens::controlStates_data()
{
    QTest::addColumn<bool>("emptyBank");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("questions");
    QTest::addColumn<bool>("contestants");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<QString>("caption");

    const QString design = QStringLiteral("随机出题");
    const QString drawCaption = QStringLiteral("随机抽题");
    const QString done = QStringLiteral("题已抽完");
    // The standard bank: 第一组 (questions 1, 2) is item 0, 第二组 (question 3) item 1.
    auto row = [](const char *name, bool emptyBank, QStringList steps, bool q, bool c, bool d,
                  const QString &caption) {
        QTest::newRow(name) << emptyBank << steps << q << c << d << caption;
    };
    row("start-up", false, {}, false, false, false, design);
    row("比赛封面", false, { "按钮5", "按钮比赛封面" }, false, false, false, design);
    row("比赛规则", false, { "按钮5", "按钮3" }, false, false, false, design);
    row("选手一览", false, { "按钮5", "按钮4" }, false, true, false, design);
    row("轮览得分", false, { "按钮5", "按钮8" }, false, true, false, design);
    row("答题界面", false, { "按钮5" }, true, true, true, design);
    // With nothing to draw, the answer screen still enables the question controls and the
    // contestant list. Only the draw button stays off, and its caption says why.
    row("答题界面, empty bank", true, { "按钮5" }, true, true, false, done);
    row("选分界面", false, { "按钮2" }, true, true, true, design);
    row("选分界面, empty bank", true, { "按钮2" }, true, true, false, done);
    row("双击排名", false, { "按钮5", "按钮9" }, false, false, false, design);
    row("封面锁定 on", false, { "按钮5", "按钮6" }, false, false, false, design);
    row("封面锁定 off", false, { "按钮6", "按钮5", "按钮6" }, false, false, false, design);
    // The lock does not hold back the controls: the answer screen enables them as it does without
    // the lock.
    row("答题界面 under the lock", false, { "按钮6", "按钮5" }, true, true, true, design);
    // The custom screens set no control state of their own. What the screen before them enabled
    // remains: everything after 答题界面, only the contestant list after 选手一览, nothing at start-up.
    row("自定义1 after 答题界面", false, { "按钮5", "按钮10" }, true, true, true, design);
    row("自定义2 after 答题界面", false, { "按钮5", "按钮7" }, true, true, true, design);
    row("自定义1 after 选手一览", false, { "按钮4", "按钮10" }, false, true, false, design);
    row("自定义2 at start-up", false, { "按钮7" }, false, false, false, design);
    // Choosing a group that still has questions changes the caption from 随机出题 to 随机抽题.
    row("group chosen", false, { "按钮5", "select:0" }, true, true, true, drawCaption);
    row("group chosen after 选分界面", false, { "按钮5", "按钮比赛封面", "按钮2", "select:1" },
        true, true, true, drawCaption);
    // Item 0 holds two questions, so one draw leaves one and the button stays enabled. Item 1
    // holds a single question, so the same steps empty its pool in the next row.
    row("draw, pool left", false, { "按钮5", "select:0", "按钮19" }, true, true, true, drawCaption);
    row("draw, pool empty", false, { "按钮5", "select:1", "按钮19" }, true, true, false, done);
    row("exhausted group, 答题界面", false, { "按钮5", "select:1", "按钮19", "按钮5" }, true, true,
        false, done);
    row("exhausted group, 选分界面", false, { "按钮5", "select:1", "按钮19", "按钮2" }, true, true,
        false, done);
    // The draw button follows the group chosen now. Item 0 still has both its questions, so button
    // and caption come back.
    row("exhausted group, other group chosen", false, { "按钮5", "select:1", "按钮19", "select:0" },
        true, true, true, drawCaption);
    // Choosing the same group again does not refill its pool.
    row("exhausted group chosen again", false, { "按钮5", "select:1", "按钮19", "select:1" }, true,
        true, false, done);
    // One draw from item 1 and two from item 0 use up the three questions of the bank. Opening the
    // answer screen again does not bring them back.
    row("whole bank drawn, 答题界面", false,
        { "按钮5", "select:1", "按钮19", "select:0", "按钮19", "按钮19", "按钮5" }, true, true,
        false, done);
    // Leaving for the cover disables the draw button but does not put its design caption back, and
    // the next row shows the same for 随机抽题 when the button is enabled again.
    row("disabling keeps caption", false, { "按钮5", "select:1", "按钮19", "按钮比赛封面" }, false,
        false, false, done);
    row("enabling keeps caption", false, { "按钮5", "select:0", "按钮3", "按钮5" }, true, true,
        true, drawCaption);
}

void TestScreens::controlStates()
{
    QFETCH(bool, emptyBank);
    QFETCH(QStringList, steps);
    QFETCH(bool, questions);
    QFETCH(bool, contestants);
    QFETCH(bool, draw);
    QFETCH(QString, caption);
    ContestFolder folder;
    folder.writeStandardContest();
    // The bank file has to go before the rig is built, because the rig loads the contest data as
    // it starts.
    if (emptyBank)
        folder.remove(QStringLiteral("data/题库.txt"));
    ConsoleRig rig(folder.path());
    const QString failed = run(rig, steps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // One expected value covers the four question controls, and the message names the one that
    // differs.
    for (const char *name : { "按钮11", "按钮12", "按钮18", "列表框题组" })
        QVERIFY2(rig.enabled(QString::fromUtf8(name)) == questions, name);
    QCOMPARE(rig.enabled(QStringLiteral("列表框选手")), contestants);
    QCOMPARE(rig.enabled(kDraw), draw);
    QCOMPARE(rig.text(kDraw), caption);
    // The scoring controls and the screen buttons are never disabled.
    for (const char *name :
         { "按钮13", "按钮14", "按钮17", "按钮15", "编辑框分数", "按钮比赛封面", "按钮3", "按钮4",
           "按钮5", "按钮2", "按钮6", "按钮10", "按钮7", "按钮8", "按钮9" })
        QVERIFY2(rig.enabled(QString::fromUtf8(name)), name);
}

// In the expected text each pair of letters gives the monitor half first and the audience half
// second, s for shown and h for hidden. The question part covers several controls, and m marks a
// half in which only some of them are shown, as when a step hides a single label.
void TestScreens::overlays_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, QStringList steps, const char *expected) {
        QTest::newRow(name) << steps << QString::fromUtf8(expected);
    };
    row("start-up", {}, "plates=hh risk=hh question=ss answer=hh");
    row("选手一览 hides both plates", { "show:图片框分数底图", "show:右图片框分数底图", "按钮4" },
        "plates=hh risk=hh question=ss answer=hh");
    // The monitor plate is already hidden here, so the audience plate must be hidden for itself
    // and not as a follower of the monitor's.
    row("选手一览 hides the audience plate alone shown", { "show:右图片框分数底图", "按钮4" },
        "plates=hh risk=hh question=ss answer=hh");
    row("轮览得分 shows both plates", { "按钮8" }, "plates=ss risk=hh question=ss answer=hh");
    row("轮览得分, then 选手一览", { "按钮8", "按钮4" }, "plates=hh risk=hh question=ss answer=hh");
    row("选手一览 leaves the rest",
        { "按钮2", "show:图片框答案背景", "show:右图片框答案背景", "hide:透明标签问题", "按钮4" },
        "plates=hh risk=ss question=ms answer=ss");
    // The steps leave the answer shown on the monitor only and one question label hidden on the
    // audience side. Both must come through unchanged, while the plates go from hh to ss.
    row("轮览得分 leaves the rest",
        { "按钮2", "show:图片框答案背景", "hide:右透明标签当前题目题型", "按钮8" },
        "plates=ss risk=ss question=sm answer=sh");
    // The plates are up from 轮览得分 and stay up, since the answer screen clears the other three
    // overlays only.
    row("答题界面 hides risk values, question and answer",
        { "按钮8", "按钮2", "show:图片框答案背景", "show:右图片框答案背景", "按钮5" },
        "plates=ss risk=hh question=hh answer=hh");
    row("答题界面 hides the audience risk box alone shown", { "show:右图片框选择分值", "按钮5" },
        "plates=hh risk=hh question=hh answer=hh");
    row("选分界面 shows the risk values", { "按钮5", "按钮2" },
        "plates=hh risk=ss question=hh answer=hh");
    // 按钮2 is a switch: a second click hides the risk values again.
    row("选分界面 twice", { "按钮5", "按钮2", "按钮2" }, "plates=hh risk=hh question=hh answer=hh");
    // Each half is switched by its own state. With only the monitor copy shown, one click hides
    // that copy and shows the other, so sh becomes hs, and the halves are not brought into line.
    row("选分界面, monitor copy alone shown", { "show:图片框选择分值", "按钮2" },
        "plates=hh risk=hs question=ss answer=hh");
    row("选分界面, audience copy alone shown", { "show:右图片框选择分值", "按钮2" },
        "plates=hh risk=sh question=ss answer=hh");
    row("选分界面 leaves the rest", { "按钮8", "show:图片框答案背景", "按钮2" },
        "plates=ss risk=ss question=ss answer=sh");
    // The answer screen has hidden the question, and the draw shows it again on both halves
    // without taking the risk values away.
    row("a draw keeps the risk values", { "按钮5", "按钮2", "select:0", "按钮19" },
        "plates=hh risk=ss question=ss answer=hh");
    row("custom screens touch no overlay",
        { "按钮8", "按钮2", "show:图片框答案背景", "按钮10", "按钮7" },
        "plates=ss risk=ss question=ss answer=sh");
}

void TestScreens::overlays()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString failed = run(rig, steps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // One string holds all four overlays on both halves, so a change to an overlay that the button
    // should leave alone fails as well.
    QCOMPARE(overlayState(rig), expected);
    // The question backgrounds are never hidden.
    QVERIFY(!rig.hidden(QStringLiteral("图片框问题背景")));
    QVERIFY(!rig.hidden(QStringLiteral("右图片框问题背景")));
}

void TestScreens::screensRaised_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    // The row is named after the button, which keeps the names distinct although two buttons raise
    // 图片框选手一览.
    auto row = [](const char *button, const char *screen) {
        QTest::newRow(button) << QString::fromUtf8(button) << QString::fromUtf8(screen);
    };
    row("按钮比赛封面", "图片框比赛封面");
    row("按钮3", "图片框比赛规则");
    row("按钮4", "图片框选手一览");
    row("按钮8", "图片框选手一览");
    row("按钮5", "图片框答题界面");
    row("按钮10", "图片框自定义界面1");
    row("按钮7", "图片框自定义界面2");
    row("按钮9", "图片框排名界面");
    row("按钮2", "图片框排名界面"); // raises no screen: the one raised before stays in front
    row("按钮6", "图片框排名界面"); // the lock raises no screen either
}

void TestScreens::screensRaised()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // The cover is in front at start-up, so the row for 按钮比赛封面 would pass without any raise if the
    // test began there.
    rig.click(QStringLiteral("按钮9")); // start from another screen than the cover
    rig.click(button);
    QVERIFY(rig.isTopOf(screen));
    QVERIFY(rig.isTopOf(audience(screen)));
}

void TestScreens::overviewRaisesAudienceFirstAndCopiesName()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    RaiseLog log;
    const QString overview = QStringLiteral("图片框选手一览");
    // Both boxes report to the same log, which makes the order between the two halves visible and
    // not just the fact that each was raised.
    rig.window->control(overview)->installEventFilter(&log);
    rig.window->control(audience(overview))->installEventFilter(&log);
    // The header takes what the monitor's cover shows, not the settings file
    // nor the audience cover.
    rig.window->label(QStringLiteral("透明标签比赛名称"))->setText(QStringLiteral("封面上的名称"));
    // The settings file, the monitor's cover and the audience cover now hold three different
    // names, so the header text shows which one was copied.
    rig.window->label(QStringLiteral("右透明标签比赛名称"))->setText(QStringLiteral("别的名称"));
    folder.writeText("data/选手.txt", "1#X#一车间#1.jpg#150"); // read afresh

    rig.click(QStringLiteral("按钮4"));
    QCOMPARE(log.raised, QStringList({ audience(overview), overview }));
    QVERIFY(rig.isTopOf(overview));
    QVERIFY(rig.isTopOf(audience(overview)));
    QCOMPARE(rig.text("透明标签题头标题"), QStringLiteral("封面上的名称"));
    QCOMPARE(rig.text("右透明标签题头标题"), QStringLiteral("封面上的名称"));
    // This header belongs to the answer screen and is filled by 按钮5, further down.
    QCOMPARE(rig.text("透明标签题头标题1"), QString()); // the answer screen's header waits
    QCOMPARE(rig.text("右透明标签选手得分"), QStringLiteral("150"));

    rig.click(QStringLiteral("按钮3")); // another screen in front again
    // Without clearing, the entries of the first click would still be in the list and the exact
    // comparison would fail.
    log.raised.clear();
    rig.click(QStringLiteral("按钮8"));
    QCOMPARE(log.raised, QStringList({ audience(overview), overview }));

    rig.window->label(QStringLiteral("透明标签比赛名称"))->setText(QStringLiteral("新名称"));
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.text("透明标签题头标题1"), QStringLiteral("新名称"));
    QCOMPARE(rig.text("右透明标签题头标题1"), QStringLiteral("新名称"));
    // The header is a copy made at the click. The new name reaches the answer screen, while the
    // overview keeps the old one until it is opened again.
    QCOMPARE(rig.text("透明标签题头标题"), QStringLiteral("封面上的名称"));
}

void TestScreens::riskValuesRaisedInsideAnswerScreens()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString risk = QStringLiteral("图片框选择分值");
    // Put both boxes behind the question so that the raise shows.
    rig.window->control(risk)->lower();
    rig.window->control(audience(risk))->lower();
    rig.click(QStringLiteral("按钮2"));
    // The risk boxes and the covers are all on top at the same time, which is possible because
    // they have different parents and the stacking counts among siblings.
    QVERIFY(rig.isTopOf(risk));
    QVERIFY(rig.isTopOf(audience(risk)));
    QVERIFY(rig.isTopOf(QStringLiteral("图片框比赛封面"))); // the answer screens stay behind
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛封面")));
}

void TestScreens::customScreensReadPictureAtEachClick()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString one = QStringLiteral("图片框自定义界面1");
    const QString two = QStringLiteral("图片框自定义界面2");
    // Before the first click: the design's pictures.
    QVERIFY(rig.window->pictureBox(one)->hasPicture());
    QVERIFY(rig.window->pictureBox(audience(two))->hasPicture());

    // Reads the middle pixel and sorts it into wide colour bands, because JPEG does not keep exact
    // values: a red of 254,0,0 still counts as red. A box without a picture has no pixel to read
    // and gives "none" first. A colour outside the bands comes back as its hex name, which then
    // appears in the failure report.
    auto colourOf = [&](const QString &box) {
        PictureBox *b = rig.window->pictureBox(box);
        if (!b->hasPicture())
            return QStringLiteral("none");
        const QColor c
            = b->picture().pixelColor(b->picture().width() / 2, b->picture().height() / 2);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            return QStringLiteral("red");
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
            return QStringLiteral("blue");
        if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
            return QStringLiteral("green");
        return c.name();
    };

    // The files are written after the console has started, so their colours can reach the boxes
    // only if the click reads them.
    folder.writePicture("自定义界面/自定义界面1.jpg", Qt::red);
    folder.writePicture("自定义界面/自定义界面2.jpg", Qt::blue);
    rig.click(QStringLiteral("按钮10"));
    QVERIFY(rig.isTopOf(one) && rig.isTopOf(audience(one)));
    QCOMPARE(colourOf(one), QStringLiteral("red"));
    QCOMPARE(colourOf(audience(one)), QStringLiteral("red"));
    rig.click(QStringLiteral("按钮7"));
    QVERIFY(rig.isTopOf(two) && rig.isTopOf(audience(two)));
    QCOMPARE(colourOf(two), QStringLiteral("blue"));
    QCOMPARE(colourOf(audience(two)), QStringLiteral("blue"));

    // A file replaced on disk shows at the next click of its button.
    folder.writePicture("自定义界面/自定义界面1.jpg", Qt::green);
    // Writing the file alone changes nothing on the screen: the box still shows the picture read
    // at the last click.
    QCOMPARE(colourOf(one), QStringLiteral("red"));
    rig.click(QStringLiteral("按钮10"));
    QCOMPARE(colourOf(one), QStringLiteral("green"));
    QCOMPARE(colourOf(audience(one)), QStringLiteral("green"));

    // A missing file: the screen is raised all the same, without a picture.
    folder.remove("自定义界面/自定义界面2.jpg");
    rig.click(QStringLiteral("按钮7"));
    QVERIFY(rig.isTopOf(two) && rig.isTopOf(audience(two)));
    // The blue picture from the earlier click must be taken away and not left standing.
    QCOMPARE(colourOf(two), QStringLiteral("none"));
    QCOMPARE(colourOf(audience(two)), QStringLiteral("none"));
    // The missing file is passed over without a message to the operator.
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestScreens::screenButtonsLeaveCountdownAndQuestion()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // The steps leave a drawn question and a countdown that has already run for one tick, so there
    // is something for the screen buttons to disturb.
    QString failed = run(rig, { "按钮5", "select:0", "按钮19", "按钮11", "tick" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // This must be a copy. The state is read by reference inside the loop, and a reference here
    // would compare the live state with itself.
    const ContestState before = rig.console->state();
    QTimer *timer = rig.window->countdownTimer();
    // 按钮6 comes twice to go through both locking and unlocking. 按钮5 hides the question on the
    // screen, yet the stored question must stay.
    for (const char *button : { "按钮比赛封面", "按钮3", "按钮4", "按钮8", "按钮2", "按钮10",
                                "按钮7", "按钮9", "按钮6", "按钮6", "按钮5" }) {
        rig.click(QString::fromUtf8(button));
        QVERIFY2(timer->isActive(), button);
        const ContestState &now = rig.console->state();
        QVERIFY2(now.questionFields == before.questionFields, button);
        QVERIFY2(now.remainingSeconds == before.remainingSeconds, button);
        QVERIFY2(now.questionPoints == before.questionPoints, button);
        QVERIFY2(now.questionPool == before.questionPool, button);
        QVERIFY2(now.chosenGroup == before.chosenGroup, button);
        QVERIFY2(now.bankLines == before.bankLines, button);
    }
    // None of the buttons stops the countdown, so the test stops it before the console is torn
    // down.
    timer->stop();
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
