/*
 * Plays the operator's part in one round and checks what the console does on both halves, the
 * monitor and its audience twin. A test writes a contest folder, builds a ConsoleRig on its path,
 * drives it by control name and then compares widgets, the console's state and what the fake
 * platform recorded. Bank files go in before the rig is built, or are followed by
 * loadContestData(), so that the console has them to read. Step scripts go through run(), overlay
 * visibility is condensed by overlayState(), and a countdown tick becomes one line of text in
 * tickOnce(). Colours that last only as long as a pause are caught by hooks on the fake platform's
 * pauses and by PaintProbe.
 */
#include "contestrig.h"
#include "listbox.h"
#include "picturebox.h"
#include "transparentlabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace orlenza;
using namespace orlenza::test;

// One round of the contest: screen selection, question groups and pool, the
// random draw, the answer display and the countdown, as the console does them.

namespace {

// Control names double as lookup keys and as steps for run(), so a name changed in the window has
// to change here too.
const QString kGroups = QStringLiteral("列表框题组");
const QString kDraw = QStringLiteral("按钮19");
const QString kTime = QStringLiteral("透明标签当前题目限时");
// overlayState() counts how many of these five are hidden and compares the count with a literal 5;
// a label added or removed here needs that number changed as well.
const char *const kQuestionLabels[] = {"透明标签问题", "透明标签当前题目分值", "透明标签当前题目限时",
                                       "透明标签当前题目题组", "透明标签当前题目题型"};

// The audience twin of a control carries the same name with 右 in front, so 图片框答案背景 becomes
// 右图片框答案背景.
QString audience(const QString &name)
{
    return QStringLiteral("右") + name;
}

// A contest folder with the standard contest and, when given, this bank.
void writeBank(ContestFolder &folder, const QStringList &lines)
{
    // Replaces the bank that writeStandardContest() may have put there. Lines are parted by CR LF
    // with none after the last, so an n-line list gives exactly n lines. The console sees the new
    // text at its next load, not at the moment of writing.
    folder.writeText(QStringLiteral("data/题库.txt"), lines.join(QStringLiteral("\r\n")));
}

// Runs the steps of a scenario: a button name clicks that button (which must
// then be enabled: a click meant to do something must reach its handler);
// "select:N" is the operator's choice of group N; "show:X"/"hide:X" set a
// control's visibility directly; "tick" is one tick of the countdown.
QString run(ConsoleRig &rig, const QStringList &steps)
{
    // Steps run in order and the first one that cannot be carried out ends the scenario. The
    // returned text names that step and the reason, so callers must check it before they trust any
    // later comparison.
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("select:"))) {
            if (!rig.enabled(kGroups))
                return step + QStringLiteral(": the group list is disabled");
            // Skips the seven characters of "select:", so "select:1" gives 1. Positions count from
            // 0 in the list as it stands now, which may still show groups whose questions have all
            // been drawn.
            const int position = step.mid(7).toInt();
            if (position >= rig.listItems(kGroups).size())
                return step + QStringLiteral(": the group list has no such item");
            rig.selectItem(kGroups, position);
        } else if (step.startsWith(QLatin1String("show:"))) {
            // Skips the five characters of "show:" or "hide:". This bypasses the console's
            // handlers and so can set up states, such as one half shown alone, that the buttons
            // under test must cope with.
            rig.window->control(step.mid(5))->show();
        } else if (step.startsWith(QLatin1String("hide:"))) {
            rig.window->control(step.mid(5))->hide();
        } else if (step == QLatin1String("tick")) {
            // Calls the tick handler directly, so a scenario neither waits a second nor needs the
            // timer to be running.
            rig.console->timerTicked();
        } else {
            // Any other step is taken as a button name. Without the enabled check, a click on a
            // disabled button could pass unnoticed and the scenario would go on from the wrong
            // state.
            if (!rig.enabled(step))
                return step + QStringLiteral(": the button is disabled");
            rig.click(step);
        }
    }
    // An empty text means that every step ran.
    return {};
}

std::string bytes(const QString &text)
{
    // The console's state holds texts as GBK byte strings, while the expectations here are written
    // as QStrings; both sides must be in the same encoding to compare equal.
    return gbkBytes(text);
}

// One letter per expected colour keeps the recorded sequences short. A colour other than these
// three comes back as its #rrggbb name, so a failed comparison shows what was really there.
QString colourLetter(const QColor &c)
{
    if (c == QColor(0xFF, 0, 0))
        return QStringLiteral("r");
    if (c == QColor(0, 0, 0))
        return QStringLiteral("k");
    if (c == QColor(0xFF, 0xFF, 0xFF))
        return QStringLiteral("w");
    return c.name();
}

QColor textColour(ConsoleRig &rig, const QString &name)
{
    return rig.window->label(name)->textColour();
}

// The visibility of the overlays on both halves, as a line to compare:
// s = shown, h = hidden, m = mixed (question text and its four details).
QString overlayState(ConsoleRig &rig)
{
    // The monitor's letter comes first and the audience's second, so "hs" means that the audience
    // copy alone is shown.
    auto pair = [&](const QString &name) {
        return QString(rig.hidden(name) ? u'h' : u's') + QString(rig.hidden(audience(name)) ? u'h' : u's');
    };
    auto question = [&](const QString &prefix) {
        // With none of the five labels hidden the half reads "s", with all five "h", and anything
        // between reads "m". Hiding just the question text gives a count of 1 and therefore "m".
        int hiddenCount = 0;
        for (const char *name : kQuestionLabels)
            hiddenCount += rig.hidden(prefix + QString::fromUtf8(name)) ? 1 : 0;
        return QString(hiddenCount == 0 ? u's' : (hiddenCount == 5 ? u'h' : u'm'));
    };
    return QStringLiteral("plates=") + pair(QStringLiteral("图片框分数底图"))
           + QStringLiteral(" risk=") + pair(QStringLiteral("图片框选择分值"))
           + QStringLiteral(" question=") + question(QString()) + question(QStringLiteral("右"))
           + QStringLiteral(" answer=") + pair(QStringLiteral("图片框答案背景"));
}

// Records, for each watched widget, the colour it had at its last paint event.
class PaintProbe : public QObject
{
public:
    // The colour is given as a callback because it must be read at the moment of painting, not
    // when watching starts. The widget has to stay alive as long as the probe may call it.
    void watch(QWidget *widget, const QString &key, std::function<QColor()> colour)
    {
        m_keys.insert(widget, key);
        m_colours.insert(widget, std::move(colour));
        widget->installEventFilter(this);
    }
    // The colour painted since the last forget(), or "-" when nothing was.
    QString painted(const QString &key) const { return m_painted.value(key, QStringLiteral("-")); }
    // Clears the results but keeps the watches, so a test can ask what was painted between two
    // points in time.
    void forget() { m_painted.clear(); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A filter runs before the widget handles its event, so the colour read here is the one
        // the widget is about to paint with. A later paint overwrites an earlier one under the
        // same key.
        if (event->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(object);
            // Relies on the filter being installed through watch() alone: for a widget not in the
            // table the looked-up std::function would be empty, and calling it throws.
            m_painted.insert(m_keys.value(w), colourLetter(m_colours.value(w)()));
        }
        // Returning true would swallow the paint event and the widget would stay unpainted.
        return false;
    }

private:
    // Filled together with m_colours in watch(), under the same widget pointer.
    QHash<QWidget *, QString> m_keys;
    QHash<QWidget *, std::function<QColor()>> m_colours;
    // Held by key rather than by widget, so tests can ask by control name and compare with "-" for
    // no paint.
    QHash<QString, QString> m_painted;
};

// Logs the raising of controls, in order.
class RaiseLog : public QObject
{
public:
    // Grows with each event until the test clears it, so a second click is checked only after a
    // clear().
    QStringList raised;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Qt sends ZOrderChange for lowering as well as raising, so the log reads as raises only
        // while nothing lowers the watched controls.
        if (event->type() == QEvent::ZOrderChange)
            raised << object->objectName();
        return false;
    }
};

void showWindow(ConsoleRig &rig)
{
    // Paint events and mouse positions need a visible window; the tests that check neither leave
    // it hidden. Handling the pending events lets the first layout and paint happen before the
    // test goes on.
    rig.window->show();
    QApplication::processEvents();
}

} // namespace

// Each slot builds its own folder and rig, or a bare list box, so no state passes from one test to
// the next and they can run singly or in any order. A slot whose name ends in _data feeds rows to
// the slot of the same name without it.
class TestRound : public QObject
{
    Q_OBJECT

private slots:
    // Screen selection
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

    // Question groups and pool
    void groupsInFirstOccurrenceOrder();
    void removeDuplicateItemsComparesItemTexts();
    void refillKeepsHighlightByPosition();
    void poolOfChosenGroup();
    void emptyGroupNameCountsAsNoGroup();
    void operatorClickChoosesGroupAfresh();

    // Random draw
    void drawEachQuestionOnce_data();
    void drawEachQuestionOnce();
    void perGroupNumbering();
    void removedLineIsLastOfSameNumberAndGroup();
    void drawWithNoMatchingLineRemovesNone();
    void noGroupChosen();
    void flashIsPaintedBeforeEachPause();
    void drawWritesBothHalves();

    // Answer display and countdown
    void countdown_data();
    void countdown();
    void warningColoursArePaintedBeforeEachPause();
    void pauseAndResumeAtFour();
    void startWhileRunningKeepsSchedule();
    void timerTicksDriveTheCountdown();
    void answerLayout_data();
    void answerLayout();
    void answerHalvesToggleFromOwnState();
};

// ------------------------------------------------------------ screen selection

void TestRound::controlStates_data()
{
    // The column "questions" stands for four controls that change together: 按钮11, 按钮12, 按钮18 and
    // the group list. "contestants" is the contestant list and "draw" is 按钮19, whose caption is
    // compared separately because it does not follow the enabled state.
    QTest::addColumn<bool>("emptyBank");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("questions");
    QTest::addColumn<bool>("contestants");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<QString>("caption");

    // The caption starts as 随机出题, turns to 随机抽题 once a group with questions is chosen, and reads
    // 题已抽完 when there is nothing left to draw.
    const QString design = QStringLiteral("随机出题");
    const QString drawCaption = QStringLiteral("随机抽题");
    const QString done = QStringLiteral("题已抽完");
    // The standard bank: 第一组 (questions 1, 2) is item 0, 第二组 (question 3) item 1.
    auto row = [](const char *name, bool emptyBank, QStringList steps, bool q, bool c, bool d,
                  const QString &caption) {
        QTest::newRow(name) << emptyBank << steps << q << c << d << caption;
    };
    row("start-up", false, {}, false, false, false, design);
    // These rows click 按钮5 first because the controls are already disabled at start-up; only from
    // the enabled state does it show that the second button turns them off.
    row("比赛封面", false, {"按钮5", "按钮比赛封面"}, false, false, false, design);
    row("比赛规则", false, {"按钮5", "按钮3"}, false, false, false, design);
    row("选手一览", false, {"按钮5", "按钮4"}, false, true, false, design);
    row("轮览得分", false, {"按钮5", "按钮8"}, false, true, false, design);
    row("答题界面", false, {"按钮5"}, true, true, true, design);
    // An empty bank disables the draw and sets the exhausted caption even though no group was
    // chosen, while the other question controls are still enabled.
    row("答题界面, empty bank", true, {"按钮5"}, true, true, false, done);
    row("选分界面", false, {"按钮2"}, true, true, true, design);
    row("选分界面, empty bank", true, {"按钮2"}, true, true, false, done);
    row("双击排名", false, {"按钮5", "按钮9"}, false, false, false, design);
    row("封面锁定 on", false, {"按钮5", "按钮6"}, false, false, false, design);
    // The first click locks, 按钮5 then enables the controls in spite of the lock, and the second
    // click unlocks and disables them again. Both directions of the switch therefore turn the
    // controls off.
    row("封面锁定 off", false, {"按钮6", "按钮5", "按钮6"}, false, false, false, design);
    row("答题界面 under the lock", false, {"按钮6", "按钮5"}, true, true, true, design);
    // A custom screen leaves the controls as the screen before it set them: all on after 答题界面,
    // only the contestant list on after 选手一览, all off at start-up.
    row("自定义1 after 答题界面", false, {"按钮5", "按钮10"}, true, true, true, design);
    row("自定义2 after 答题界面", false, {"按钮5", "按钮7"}, true, true, true, design);
    row("自定义1 after 选手一览", false, {"按钮4", "按钮10"}, false, true, false, design);
    row("自定义2 at start-up", false, {"按钮7"}, false, false, false, design);
    row("group chosen", false, {"按钮5", "select:0"}, true, true, true, drawCaption);
    // 比赛封面 disables the group list, so without the 按钮2 step "select:1" would be reported as a
    // failed step.
    row("group chosen after 选分界面", false, {"按钮5", "按钮比赛封面", "按钮2", "select:1"}, true,
        true, true, drawCaption);
    // 第一组 holds two questions, so one draw leaves one in the pool. In the next row 第二组 holds a
    // single question, so the same draw empties the pool and turns the button off.
    row("draw, pool left", false, {"按钮5", "select:0", "按钮19"}, true, true, true, drawCaption);
    row("draw, pool empty", false, {"按钮5", "select:1", "按钮19"}, true, true, false, done);
    // Going back to the answer screen must not bring the draw button back: the bank still has
    // questions 1 and 2, but the chosen group stays 第二组 and its pool is empty.
    row("exhausted group, 答题界面", false, {"按钮5", "select:1", "按钮19", "按钮5"}, true, true,
        false, done);
    row("exhausted group, 选分界面", false, {"按钮5", "select:1", "按钮19", "按钮2"}, true, true,
        false, done);
    // A draw does not refill the list, so item 0 is still 第一组 with its two questions, and choosing
    // it makes the draw possible again.
    row("exhausted group, other group chosen", false, {"按钮5", "select:1", "按钮19", "select:0"},
        true, true, true, drawCaption);
    // Item 1 is still listed after its only question is gone. The pool is rebuilt from the
    // remaining bank lines, of which none is in 第二组, so it comes out empty.
    row("exhausted group chosen again", false, {"按钮5", "select:1", "按钮19", "select:1"}, true,
        true, false, done);
    // One draw from 第二组 and two from 第一组 use up all three questions, which leads to the same state
    // as a missing bank.
    row("whole bank drawn, 答题界面", false,
        {"按钮5", "select:1", "按钮19", "select:0", "按钮19", "按钮19", "按钮5"}, true, true, false,
        done);
    // Here the pool is empty before the cover disables everything, so the caption must stay 题已抽完;
    // the next row shows the same for 随机抽题 when the controls are disabled and enabled again.
    row("disabling keeps caption", false, {"按钮5", "select:1", "按钮19", "按钮比赛封面"}, false,
        false, false, done);
    row("enabling keeps caption", false, {"按钮5", "select:0", "按钮3", "按钮5"}, true, true, true,
        drawCaption);
}

void TestRound::controlStates()
{
    QFETCH(bool, emptyBank);
    QFETCH(QStringList, steps);
    QFETCH(bool, questions);
    QFETCH(bool, contestants);
    QFETCH(bool, draw);
    QFETCH(QString, caption);
    ContestFolder folder;
    folder.writeStandardContest();
    // The bank file is taken away altogether, so these rows cover a missing file and not one with
    // blank content.
    if (emptyBank)
        folder.remove(QStringLiteral("data/题库.txt"));
    ConsoleRig rig(folder.path());
    // The step that failed, if any, becomes the test's message; without this check the comparisons
    // below would report a state the scenario never reached.
    const QString failed = run(rig, steps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (const char *name : {"按钮11", "按钮12", "按钮18", "列表框题组"})
        QVERIFY2(rig.enabled(QString::fromUtf8(name)) == questions, name);
    QCOMPARE(rig.enabled(QStringLiteral("列表框选手")), contestants);
    QCOMPARE(rig.enabled(kDraw), draw);
    QCOMPARE(rig.text(kDraw), caption);
    // The scoring controls and the screen buttons are never disabled.
    for (const char *name : {"按钮13", "按钮14", "按钮17", "按钮15", "编辑框分数", "按钮比赛封面",
                             "按钮3", "按钮4", "按钮5", "按钮2", "按钮6", "按钮10", "按钮7",
                             "按钮8", "按钮9"})
        QVERIFY2(rig.enabled(QString::fromUtf8(name)), name);
}

void TestRound::overlays_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, QStringList steps, const char *expected) {
        QTest::newRow(name) << steps << QString::fromUtf8(expected);
    };
    // At start-up the question label and its details are visible and the other overlays hidden.
    // Rows that need the question hidden therefore go through 按钮5 first.
    row("start-up", {}, "plates=hh risk=hh question=ss answer=hh");
    row("选手一览 hides both plates", {"show:图片框分数底图", "show:右图片框分数底图", "按钮4"},
        "plates=hh risk=hh question=ss answer=hh");
    // The audience plate is hidden although the monitor's was hidden already, so the handler may
    // not skip both halves on the strength of one.
    row("选手一览 hides the audience plate alone shown", {"show:右图片框分数底图", "按钮4"},
        "plates=hh risk=hh question=ss answer=hh");
    row("轮览得分 shows both plates", {"按钮8"}, "plates=ss risk=hh question=ss answer=hh");
    row("轮览得分, then 选手一览", {"按钮8", "按钮4"}, "plates=hh risk=hh question=ss answer=hh");
    // Every overlay other than the plates is put into a state that differs from its usual one.
    // Hiding a single label makes the monitor's question read "m", which would be lost if 按钮4
    // touched the question at all.
    row("选手一览 leaves the rest",
        {"按钮2", "show:图片框答案背景", "show:右图片框答案背景", "hide:透明标签问题", "按钮4"},
        "plates=hh risk=ss question=ms answer=ss");
    row("轮览得分 leaves the rest",
        {"按钮2", "show:图片框答案背景", "hide:右透明标签当前题目题型", "按钮8"},
        "plates=ss risk=ss question=sm answer=sh");
    row("答题界面 hides risk values, question and answer",
        {"按钮8", "按钮2", "show:图片框答案背景", "show:右图片框答案背景", "按钮5"},
        "plates=ss risk=hh question=hh answer=hh");
    row("答题界面 hides the audience risk box alone shown", {"show:右图片框选择分值", "按钮5"},
        "plates=hh risk=hh question=hh answer=hh");
    row("选分界面 shows the risk values", {"按钮5", "按钮2"}, "plates=hh risk=ss question=hh answer=hh");
    // The button toggles: from hh the first click gives ss and the second gives hh again.
    row("选分界面 twice", {"按钮5", "按钮2", "按钮2"}, "plates=hh risk=hh question=hh answer=hh");
    // Each half toggles from its own visibility. The monitor copy was shown and becomes hidden,
    // the audience copy was hidden and becomes shown, which gives "hs"; setting both from one half
    // would give "hh" or "ss".
    row("选分界面, monitor copy alone shown", {"show:图片框选择分值", "按钮2"},
        "plates=hh risk=hs question=ss answer=hh");
    row("选分界面, audience copy alone shown", {"show:右图片框选择分值", "按钮2"},
        "plates=hh risk=sh question=ss answer=hh");
    row("选分界面 leaves the rest", {"按钮8", "show:图片框答案背景", "按钮2"},
        "plates=ss risk=ss question=ss answer=sh");
    // 按钮5 hid the question, so "question=ss" at the end is the work of the draw, which leaves the
    // risk values alone.
    row("a draw keeps the risk values", {"按钮5", "按钮2", "select:0", "按钮19"},
        "plates=hh risk=ss question=ss answer=hh");
    row("custom screens touch no overlay", {"按钮8", "按钮2", "show:图片框答案背景", "按钮10", "按钮7"},
        "plates=ss risk=ss question=ss answer=sh");
}

void TestRound::overlays()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString failed = run(rig, steps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The whole line is compared at once, so an overlay changed by mistake fails the row even when
    // the button's own overlay is right.
    QCOMPARE(overlayState(rig), expected);
    // The question backgrounds are never hidden.
    QVERIFY(!rig.hidden(QStringLiteral("图片框问题背景")));
    QVERIFY(!rig.hidden(QStringLiteral("右图片框问题背景")));
}

void TestRound::screensRaised_data()
{
    // Each row names the monitor's screen; the audience twin is derived from it in the test.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    auto row = [](const char *button, const char *screen) {
        QTest::newRow(button) << QString::fromUtf8(button) << QString::fromUtf8(screen);
    };
    row("按钮比赛封面", "图片框比赛封面");
    row("按钮3", "图片框比赛规则");
    row("按钮4", "图片框选手一览");
    // 按钮8 raises the same screen as 按钮4; the two differ in the score plates, which overlays()
    // checks.
    row("按钮8", "图片框选手一览");
    row("按钮5", "图片框答题界面");
    row("按钮10", "图片框自定义界面1");
    row("按钮7", "图片框自定义界面2");
    row("按钮9", "图片框排名界面");
    row("按钮2", "图片框排名界面"); // raises no screen: the one raised before stays in front
    row("按钮6", "图片框排名界面"); // the lock raises no screen either
}

void TestRound::screensRaised()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮9")); // start from another screen than the cover
    rig.click(button);
    QVERIFY(rig.isTopOf(screen));
    // The halves are raised by separate calls, so the audience side needs its own check.
    QVERIFY(rig.isTopOf(audience(screen)));
}

void TestRound::overviewRaisesAudienceFirstAndCopiesName()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    RaiseLog log;
    const QString overview = QStringLiteral("图片框选手一览");
    // The filter sits on the two overview boxes alone, so raises of other controls stay out of the
    // log.
    rig.window->control(overview)->installEventFilter(&log);
    rig.window->control(audience(overview))->installEventFilter(&log);
    // The header takes what the monitor's cover shows, not the settings file
    // nor the audience cover.
    rig.window->label(QStringLiteral("透明标签比赛名称"))->setText(QStringLiteral("封面上的名称"));
    // The audience cover gets a different text, so a copy taken from the wrong half would show up
    // in the headers.
    rig.window->label(QStringLiteral("右透明标签比赛名称"))->setText(QStringLiteral("别的名称"));
    folder.writeText("data/选手.txt", "1#X#一车间#1.jpg#150"); // read afresh

    rig.click(QStringLiteral("按钮4"));
    // Only the order in the log can show that the audience half came first; the end state is the
    // same either way.
    QCOMPARE(log.raised, QStringList({audience(overview), overview}));
    QVERIFY(rig.isTopOf(overview));
    QVERIFY(rig.isTopOf(audience(overview)));
    QCOMPARE(rig.text("透明标签题头标题"), QStringLiteral("封面上的名称"));
    QCOMPARE(rig.text("右透明标签题头标题"), QStringLiteral("封面上的名称"));
    QCOMPARE(rig.text("透明标签题头标题1"), QString()); // the answer screen's header waits
    QCOMPARE(rig.text("右透明标签选手得分"), QStringLiteral("150"));

    // Qt sends no ZOrderChange to a child already on top of its siblings, so without another
    // screen in between the next click would log nothing.
    rig.click(QStringLiteral("按钮3")); // another screen in front again
    log.raised.clear();
    rig.click(QStringLiteral("按钮8"));
    QCOMPARE(log.raised, QStringList({audience(overview), overview}));

    rig.window->label(QStringLiteral("透明标签比赛名称"))->setText(QStringLiteral("新名称"));
    // The answer screen's header is filled by 按钮5 and the overview's by 按钮4. The cover's new text
    // therefore reaches the first, while the overview keeps the name it copied earlier.
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.text("透明标签题头标题1"), QStringLiteral("新名称"));
    QCOMPARE(rig.text("右透明标签题头标题1"), QStringLiteral("新名称"));
    QCOMPARE(rig.text("透明标签题头标题"), QStringLiteral("封面上的名称"));
}

void TestRound::riskValuesRaisedInsideAnswerScreens()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString risk = QStringLiteral("图片框选择分值");
    // Put both boxes behind the question so that the raise shows.
    rig.window->control(risk)->lower();
    rig.window->control(audience(risk))->lower();
    // The boxes are raised among their own siblings only. The cover must still be in front
    // afterwards, as this button brings up the risk values without switching the screen.
    rig.click(QStringLiteral("按钮2"));
    QVERIFY(rig.isTopOf(risk));
    QVERIFY(rig.isTopOf(audience(risk)));
    QVERIFY(rig.isTopOf(QStringLiteral("图片框比赛封面"))); // the answer screens stay behind
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛封面")));
}

void TestRound::customScreensReadPictureAtEachClick()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    const QString one = QStringLiteral("图片框自定义界面1");
    const QString two = QStringLiteral("图片框自定义界面2");
    // Before the first click: the design's pictures.
    QVERIFY(rig.window->pictureBox(one)->hasPicture());
    QVERIFY(rig.window->pictureBox(audience(two))->hasPicture());

    // Reduces a box to a colour word by sampling the pixel in the middle of its picture. The
    // ranges allow for JPEG being lossy: a written pure red may be read back as slightly different
    // values, which an exact comparison would reject.
    auto colourOf = [&](const QString &box) {
        PictureBox *b = rig.window->pictureBox(box);
        if (!b->hasPicture())
            return QStringLiteral("none");
        const QColor c = b->picture().pixelColor(b->picture().width() / 2, b->picture().height() / 2);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            return QStringLiteral("red");
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
            return QStringLiteral("blue");
        if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
            return QStringLiteral("green");
        // A colour outside the ranges, such as one from the design's own picture, is returned by
        // its name so that the failure message shows it.
        return c.name();
    };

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
    // Replacing the file alone changes nothing on screen; the picture is read again in the click
    // handler.
    QCOMPARE(colourOf(one), QStringLiteral("red"));
    rig.click(QStringLiteral("按钮10"));
    QCOMPARE(colourOf(one), QStringLiteral("green"));
    QCOMPARE(colourOf(audience(one)), QStringLiteral("green"));

    // A missing file: the screen is raised all the same, without a picture.
    folder.remove("自定义界面/自定义界面2.jpg");
    rig.click(QStringLiteral("按钮7"));
    QVERIFY(rig.isTopOf(two) && rig.isTopOf(audience(two)));
    QCOMPARE(colourOf(two), QStringLiteral("none"));
    QCOMPARE(colourOf(audience(two)), QStringLiteral("none"));
    // A missing picture must not stop the operator with a message box in the middle of a contest
    // screen.
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestRound::screenButtonsLeaveCountdownAndQuestion()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // The tick moves the remaining time away from the question's limit, so a button that reset the
    // time to the limit would be noticed.
    QString failed = run(rig, {"按钮5", "select:0", "按钮19", "按钮11", "tick"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // This has to be a copy: state() is bound to a reference in the loop below, and comparing the
    // live state with itself would pass whatever the buttons did.
    const ContestState before = rig.console->state();
    QTimer *timer = rig.window->countdownTimer();
    // 按钮6 appears twice, so both the locking and the unlocking click are covered and the lock is
    // off again at the end.
    for (const char *button : {"按钮比赛封面", "按钮3", "按钮4", "按钮8", "按钮2", "按钮10", "按钮7",
                               "按钮9", "按钮6", "按钮6", "按钮5"}) {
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
    timer->stop();
}

// ------------------------------------------------------------ question groups and pool

void TestRound::groupsInFirstOccurrenceOrder()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, {"1#主观题#简答题#第二组#10#30#Q1#A1", "2#主观题#简答题#第一组#10#30#Q2#A2",
                       "3#主观题#简答题#第二组#10#30#Q3#A3", "4#主观题#简答题#第三组#10#30#Q4#A4",
                       "5#主观题#简答题#第一组#10#30#Q5#A5"});
    ConsoleRig rig(folder.path());
    QVERIFY(rig.listItems(kGroups).isEmpty()); // no items until the first refill
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({"第二组", "第一组", "第三组"}));
    QCOMPARE(rig.selection(kGroups), -1); // nothing highlighted stays so
    // A refill replaces the items: three remain after the second click, where appending would
    // leave doubles.
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({"第二组", "第一组", "第三组"}));
    QCOMPARE(rig.selection(kGroups), -1);
}

void TestRound::removeDuplicateItemsComparesItemTexts()
{
    // The routine on any list box: X, Y, X, Z, Y become X, Y, Z.
    ListBox list;
    for (const char *t : {"X", "Y", "X", "Z", "Y"})
        list.addItem(QString::fromUtf8(t));
    // A static routine that needs no console. The X at index 2 and the Y at index 4 go, while the
    // first occurrence of each text keeps its place.
    Console::removeDuplicateItems(list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    QCOMPARE(items, QStringList({"X", "Y", "Z"}));
}

void TestRound::refillKeepsHighlightByPosition()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, {"1#主观题#简答题#甲#10#30#Q1#A1", "2#主观题#简答题#乙#10#30#Q2#A2",
                       "3#主观题#简答题#丙#10#30#Q3#A3", "4#主观题#简答题#乙#10#30#Q4#A4"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    // Position 1 is 乙, whose questions 2 and 4 make up the pool that the next refill has to leave
    // unchanged.
    rig.selectItem(kGroups, 1);
    QCOMPARE(rig.console->state().chosenGroup, bytes("乙"));
    // A copy, because the click below may rebuild the pool that state() gives access to.
    const TextList pool = rig.console->state().questionPool;
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.selection(kGroups), 1);
    QCOMPARE(rig.console->state().chosenGroup, bytes("乙"));
    QCOMPARE(rig.console->state().questionPool, pool);

    // The highlight follows the position, not the name: once 甲 is drawn out,
    // the first item is 乙 and is highlighted, while 甲 stays chosen.
    rig.selectItem(kGroups, 0);
    rig.click(kDraw);
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({"乙", "丙"}));
    QCOMPARE(rig.selection(kGroups), 0);
    QCOMPARE(rig.console->state().chosenGroup, bytes("甲"));
    // The highlighted item has two questions left, yet the button stays off because drawing
    // follows the chosen group and not the highlight.
    QVERIFY(!rig.enabled(kDraw));
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    // The drawn question stays current through the refill.
    QCOMPARE(rig.console->state().questionText, bytes("Q1"));
    QCOMPARE(rig.console->state().remainingSeconds, 30);
}

void TestRound::poolOfChosenGroup()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, {"1#客观题#选择题#A#10#30#问题一#答案一#多余",
                       "2#主观题#简答题#A #20#40#问题二#答案二",
                       "3#主观题#简答题#B#30#50#问题三#答案三",
                       "4#主观题#简答题#A#40#60#问题四#答案四",
                       "5#主观题#简答题#A"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({"A", "A ", "B"}));

    rig.selectItem(kGroups, 0);
    QCOMPARE(rig.console->state().chosenGroup, bytes("A"));
    // The third entry ends in four separators: fields 1 to 4 are present and the four missing ones
    // become empty texts, so later code can read all eight by position.
    const TextList expectedA = {bytes("1#客观题#选择题#A#10#30#问题一#答案一"),
                                bytes("4#主观题#简答题#A#40#60#问题四#答案四"),
                                bytes("5#主观题#简答题#A####")};
    QCOMPARE(rig.console->state().questionPool, expectedA);
    for (const std::string &entry : rig.console->state().questionPool)
        QCOMPARE(splitFields(entry).size(), std::size_t(8));
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机抽题"));
    QVERIFY(rig.enabled(kDraw));

    rig.selectItem(kGroups, 1);
    // The trailing blank survives in the chosen name; trimming it would merge this group with A
    // and bring three more questions into the pool.
    QCOMPARE(rig.console->state().chosenGroup, bytes("A "));
    QCOMPARE(rig.console->state().questionPool, TextList({bytes("2#主观题#简答题#A #20#40#问题二#答案二")}));

    // Choosing a group draws nothing and leaves the current question alone.
    QCOMPARE(rig.console->state().questionText, std::string());
    QVERIFY(rig.console->state().bankLines.size() == 5);
}

void TestRound::emptyGroupNameCountsAsNoGroup()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, {"1#主观题#简答题##10#30#Q1#A1", "2#主观题#简答题#甲#10#30#Q2#A2"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(kGroups), QStringList({"", "甲"}));
    rig.selectItem(kGroups, 0);
    // The pool does get its one matching question and the button is enabled. The refusal comes
    // from the draw itself, which takes an empty chosen name to mean that nothing was chosen, so
    // pool and bank keep their sizes.
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    QVERIFY(rig.enabled(kDraw));
    rig.click(kDraw);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("请先选择分组再抽题！"));
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
}

void TestRound::operatorClickChoosesGroupAfresh()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // The mouse clicks below are aimed at item rectangles, which needs a shown window with a
    // finished layout.
    showWindow(rig);
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.click(QStringLiteral("按钮5"));
    ListBox *list = rig.window->listBox(kGroups);
    auto clickItem = [&](int row) {
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list box itself.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickItem(1); // the operator's mouse click
    QCOMPARE(rig.console->state().chosenGroup, bytes("第二组"));
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机抽题"));
    clickItem(0);
    QCOMPARE(rig.console->state().chosenGroup, bytes("第一组"));
    // One of the two questions of 第一组 is drawn, which brings the pool down to 1 before the reload.
    rig.platform.scriptedRandom = {1};
    rig.click(kDraw);
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    // A load brings the drawn question back into the bank lines; the pool
    // built before goes on until the group is chosen again, the same one too.
    rig.console->loadContestData();
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(1));
    clickItem(0);
    // The click lands on the item already chosen. It must rebuild the pool all the same, so a
    // handler that reacts only to a changed selection would leave the size at 1.
    QCOMPARE(rig.console->state().questionPool.size(), std::size_t(2));
    QCOMPARE(rig.console->state().chosenGroup, bytes("第一组"));
}

// ------------------------------------------------------------ random draw

void TestRound::drawEachQuestionOnce_data()
{
    // Positions count from 1 within the pool as it stands at each draw, not within the original
    // list.
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("first each time") << QList<int>{1, 1, 1} << QStringList{"Q1", "Q2", "Q3"};
    // From Q1, Q2, Q3 position 2 gives Q2; from the remaining Q1, Q3 position 2 gives Q3; position
    // 1 then gives Q1.
    QTest::newRow("middle, last, first") << QList<int>{2, 2, 1} << QStringList{"Q2", "Q3", "Q1"};
    // Above the pool's size the fake hands out the upper bound: the last entry.
    QTest::newRow("upper bound each time") << QList<int>{99, 99, 99} << QStringList{"Q3", "Q2", "Q1"};
}

void TestRound::drawEachQuestionOnce()
{
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, drawn);
    ContestFolder folder;
    folder.writeStandardContest();
    // The line of 第二组 stands between the others so that pool and bank positions differ: Q2 is the
    // second pool entry but the third bank line. Removing by pool position would take out the
    // wrong line.
    writeBank(folder, {"1#主观题#简答题#第一组#10#30#Q1#A1", "7#主观题#简答题#第二组#10#30#R#B",
                       "2#主观题#简答题#第一组#10#30#Q2#A2", "3#主观题#简答题#第一组#10#30#Q3#A3"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    // The fake hands out one position per draw, in this order.
    rig.platform.scriptedRandom = positions;
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(rig.enabled(kDraw), "the draw button went disabled early");
        rig.click(kDraw);
        shown << rig.text(QStringLiteral("透明标签问题"));
        QCOMPARE(rig.text(QStringLiteral("右透明标签问题")), shown.last());
        // The caption must change with the draw that empties the pool, the third one, and not with
        // a further click.
        QCOMPARE(rig.text(kDraw), i < 2 ? QStringLiteral("随机抽题") : QStringLiteral("题已抽完"));
    }
    QCOMPARE(shown, drawn);
    QVERIFY(!rig.enabled(kDraw));
    // The random source is reseeded once for each of the three draws.
    QCOMPARE(rig.platform.reseeds, 3);
    QVERIFY(rig.console->state().questionPool.empty());
    QCOMPARE(rig.console->state().bankLines, TextList({bytes("7#主观题#简答题#第二组#10#30#R#B")}));
    // Choosing the group again gives an empty pool.
    rig.selectItem(kGroups, 0);
    QVERIFY(!rig.enabled(kDraw));
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestRound::perGroupNumbering()
{
    // Two groups numbered 1..3 each: all six questions can be drawn, none twice.
    ContestFolder folder;
    folder.writeStandardContest();
    // Numbers repeat across the two groups, so a question is identified by its number together
    // with its group. Matching by number alone would take lines away from the other group.
    writeBank(folder, {"1#主观题#简答题#甲#10#30#甲1#a", "1#主观题#简答题#乙#10#30#乙1#a",
                       "2#主观题#简答题#甲#10#30#甲2#a", "2#主观题#简答题#乙#10#30#乙2#a",
                       "3#主观题#简答题#甲#10#30#甲3#a", "3#主观题#简答题#乙#10#30#乙3#a"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QStringList shown;
    for (int group : {0, 1}) {
        rig.selectItem(kGroups, group);
        QCOMPARE(rig.console->state().questionPool.size(), std::size_t(3));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(rig.enabled(kDraw));
            rig.click(kDraw);
            shown << rig.text(QStringLiteral("透明标签问题"));
        }
        QVERIFY(!rig.enabled(kDraw));
    }
    // No positions are scripted here; the expected order rests on the first pool entry being drawn
    // each time.
    QCOMPARE(shown, QStringList({"甲1", "甲2", "甲3", "乙1", "乙2", "乙3"}));
    QVERIFY(rig.console->state().bankLines.empty());
    // The list was not refilled after the last draws, so item 0 can still be selected although no
    // line of 甲 is left.
    rig.selectItem(kGroups, 0);
    QVERIFY(rig.console->state().questionPool.empty());
    QVERIFY(!rig.enabled(kDraw));

    // Interleaved: drawing 乙's question 2 first takes 乙's line 2 out, not 甲's.
    ContestFolder again;
    again.writeStandardContest();
    // The same number stands in three groups, with the chosen one in the middle. Removing the
    // first or the last line numbered 2 would take out 甲 or 丙, so only a match on the group as
    // well leaves the expected two.
    writeBank(again, {"2#主观题#简答题#甲#10#30#甲2#a", "2#主观题#简答题#乙#10#30#乙2#a",
                      "2#主观题#简答题#丙#10#30#丙2#a"});
    ConsoleRig rig2(again.path());
    rig2.click(QStringLiteral("按钮5"));
    rig2.selectItem(kGroups, 1);
    rig2.click(kDraw);
    QCOMPARE(rig2.text(QStringLiteral("透明标签问题")), QStringLiteral("乙2"));
    QCOMPARE(rig2.console->state().bankLines,
             TextList({bytes("2#主观题#简答题#甲#10#30#甲2#a"), bytes("2#主观题#简答题#丙#10#30#丙2#a")}));
}

void TestRound::removedLineIsLastOfSameNumberAndGroup()
{
    // Number 5 stands in 第一组 early and in 第二组 later.
    // Mended: drawing 第一组's 5 takes 第一组's line out and leaves 第二组's.
    ContestFolder folder;
    folder.writeStandardContest();
    // The pool of 第一组 holds 5, 6 and the second 6, in that order. The bank line to remove is
    // looked up by number and group and not by question text, which is what the two lines numbered
    // 6 bring out.
    writeBank(folder, {"5#主观题#简答题#第一组#10#30#一组五#a", "6#主观题#简答题#第一组#10#30#一组六#a",
                       "5#主观题#简答题#第二组#10#30#二组五#a", "6#主观题#简答题#第一组#10#30#一组六重#a"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    rig.platform.scriptedRandom = {1};
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("一组五"));
    QCOMPARE(rig.console->state().bankLines,
             TextList({bytes("6#主观题#简答题#第一组#10#30#一组六#a"),
                       bytes("5#主观题#简答题#第二组#10#30#二组五#a"),
                       bytes("6#主观题#简答题#第一组#10#30#一组六重#a")}));
    // Two lines of the same number and group: the LAST one leaves.
    rig.platform.scriptedRandom = {1};
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("一组六"));
    QCOMPARE(rig.console->state().bankLines,
             TextList({bytes("6#主观题#简答题#第一组#10#30#一组六#a"),
                       bytes("5#主观题#简答题#第二组#10#30#二组五#a")}));
    // 第二组 keeps its question 5.
    rig.selectItem(kGroups, 1);
    // Both draws in 第一组 left this line alone, though it shares the number 5 with the first
    // question drawn.
    QCOMPARE(rig.console->state().questionPool, TextList({bytes("5#主观题#简答题#第二组#10#30#二组五#a")}));
}

void TestRound::drawWithNoMatchingLineRemovesNone()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0); // 第一组: questions 1 and 2
    // The bank changes on disk and is loaded again; the pool built before goes on.
    writeBank(folder, {"1#主观题#简答题#第二组#10#30#X#a", "9#主观题#简答题#第一组#10#30#Y#a"});
    rig.console->loadContestData();
    // Position 2 is question 2 of the pool built earlier. The reloaded bank has no line numbered
    // 2, so nothing is removed and both of its lines stay.
    rig.platform.scriptedRandom = {2};
    rig.click(kDraw);
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("问题二"));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
    rig.platform.scriptedRandom = {1};
    rig.click(kDraw); // question 1 of 第一组: the 1 of 第二组 is another question
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QStringLiteral("问题一"));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(2));
    // The end is reached when the pool runs out, even though the bank still holds two lines.
    QCOMPARE(rig.text(kDraw), QStringLiteral("题已抽完"));
}

void TestRound::noGroupChosen()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5")); // hides the question and its details
    // Both answers are put up first so that the draw, refused or not, can be seen to hide them.
    rig.window->control(QStringLiteral("图片框答案背景"))->show();
    rig.window->control(QStringLiteral("右图片框答案背景"))->show();
    ListBox *list = rig.window->listBox(kGroups);
    QStringList seen;
    // The colour and the number of pauses are taken while the message is being shown, which proves
    // that the flash has not begun by then.
    rig.platform.onMessage = [&](const FakePlatform::Message &) {
        seen << QStringLiteral("message at %1, %2 pauses")
                    .arg(colourLetter(list->backgroundColour()))
                    .arg(rig.platform.pauses.size());
    };
    // At the start of each pause the list has the colour the operator will look at for its length.
    rig.platform.onPause = [&](int ms) {
        seen << QStringLiteral("pause %1 at %2").arg(ms).arg(colourLetter(list->backgroundColour()));
    };
    const std::size_t bankBefore = rig.console->state().bankLines.size();
    rig.click(kDraw);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("请先选择分组再抽题！"));
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
    // The message comes first, with the list still white. Then follow three pauses of 400 ms in
    // red, white and red, and the list is set back to white after the last one.
    QCOMPARE(seen, QStringList({"message at w, 0 pauses", "pause 400 at r", "pause 400 at w",
                                "pause 400 at r"}));
    QCOMPARE(rig.platform.pauses, QList<int>({400, 400, 400}));
    QCOMPARE(rig.platform.reseeds, 1); // the position is drawn all the same
    QCOMPARE(colourLetter(list->backgroundColour()), QStringLiteral("w"));
    // Nothing drawn, the button as it was.
    QVERIFY(rig.enabled(kDraw));
    QCOMPARE(rig.text(kDraw), QStringLiteral("随机出题"));
    QCOMPARE(rig.console->state().bankLines.size(), bankBefore);
    QCOMPARE(rig.console->state().questionText, std::string());
    // No question has been loaded, so the time is still its starting value of 0.
    QCOMPARE(rig.console->state().remainingSeconds, 0);
    QVERIFY(rig.platform.sounds.isEmpty());
    // The question label and its details shown, the answers hidden.
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
    QCOMPARE(rig.text(QStringLiteral("透明标签问题")), QString());
}

void TestRound::flashIsPaintedBeforeEachPause()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    showWindow(rig);
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.click(QStringLiteral("按钮5"));
    QApplication::processEvents();
    ListBox *list = rig.window->listBox(kGroups);
    PaintProbe probe;
    // A list box paints its items and background in the viewport, so the paint events arrive
    // there. The colour is read from the viewport's palette, which is what the flash must have
    // reached.
    probe.watch(list->viewport(), QStringLiteral("list"),
                [list] { return list->viewport()->palette().color(QPalette::Base); });
    // Drops the paints caused by showing the window; from here on "-" would mean that a pause
    // began without a repaint.
    probe.forget();
    QStringList painted;
    rig.platform.onPause = [&](int) {
        // Setting a colour merely schedules a repaint. If the console paused without forcing it,
        // the entry would be "-" and the operator would not see the flash.
        painted << probe.painted(QStringLiteral("list"));
        probe.forget();
    };
    rig.click(kDraw);
    // The closing white does not appear because it is set after the last pause; it is checked
    // separately once the pending events are handled.
    QCOMPARE(painted, QStringList({"r", "w", "r"}));
    QApplication::processEvents();
    QCOMPARE(colourLetter(list->backgroundColour()), QStringLiteral("w"));
}

void TestRound::drawWritesBothHalves()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // The second line carries points and a limit that are not plain numbers, to show how the texts
    // become integers: 15分 gives 15 and x gives 0.
    writeBank(folder, {"3#主观题#简答题#第一组#20#60#Q#A", "4#客观题#判断题#第一组#15分#x#Q2#A2"});
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    rig.selectItem(kGroups, 0);
    // The countdown is started before the draw so that the draw has something to stop.
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(rig.window->countdownTimer()->isActive());
    rig.window->control(QStringLiteral("图片框答案背景"))->show();
    rig.window->control(QStringLiteral("右图片框答案背景"))->show();
    rig.platform.scriptedRandom = {1};
    rig.click(kDraw);

    QVERIFY(!rig.window->countdownTimer()->isActive());
    for (const QString &p : {QString(), QStringLiteral("右")}) {
        QCOMPARE(rig.text(p + "透明标签问题"), QStringLiteral("Q"));
        QCOMPARE(rig.text(p + "透明标签答案"), QStringLiteral("A"));
        QCOMPARE(rig.text(p + "透明标签当前题目题型"), QStringLiteral("简答题"));
        QCOMPARE(rig.text(p + "透明标签当前题目题组"), QStringLiteral("第一组"));
        QCOMPARE(rig.text(p + "透明标签当前题目限时"), QStringLiteral("60"));
        QCOMPARE(rig.text(p + "透明标签当前题目分值"), QStringLiteral("20"));
    }
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
    // A reference and not a copy, so the checks after the second draw below read the new question
    // through the same name.
    const ContestState &s = rig.console->state();
    QCOMPARE(s.questionFields.size(), std::size_t(8));
    QCOMPARE(s.questionNumber, std::string("3"));
    QCOMPARE(s.questionKind, bytes("主观题"));
    QCOMPARE(s.questionType, bytes("简答题"));
    QCOMPARE(s.questionGroup, bytes("第一组"));
    QCOMPARE(s.questionPoints, 20);
    QCOMPARE(s.remainingSeconds, 60);
    QCOMPARE(s.questionText, std::string("Q"));
    QCOMPARE(s.answerText, std::string("A"));

    // Fields 5 and 6 that are not decimal texts: the labels show their integers.
    rig.click(QStringLiteral("按钮11"));
    // One entry is left in the pool, so this draw can only give question 4.
    rig.click(kDraw);
    QVERIFY(!rig.window->countdownTimer()->isActive());
    QCOMPARE(rig.text("右透明标签当前题目分值"), QStringLiteral("15"));
    QCOMPARE(rig.text("右透明标签当前题目限时"), QStringLiteral("0"));
    QCOMPARE(s.questionPoints, 15);
    QCOMPARE(s.remainingSeconds, 0);
    QCOMPARE(s.questionKind, bytes("客观题"));
}

// ------------------------------------------------------------ answer display and countdown

namespace {

// One tick of the countdown, written as "value sound pauses end timer":
// value: the monitor's time label ("m|a" when the audience one differs);
// sound: "notice", "stop", "-", several joined by "+", "?" for another path;
// pauses: "ms:MA" per pause with the colours of the monitor and audience time
// labels at that moment ("!" when no sound came before the first pause), or "-";
// end: the colours after the tick; timer: "run" or "stop".
QString tickOnce(ConsoleRig &rig)
{
    // The platform's list of sounds keeps growing, so the index where this tick starts tells its
    // own sounds from earlier ones.
    const int soundsBefore = int(rig.platform.sounds.size());
    QStringList pauses;
    // The hook captures locals of this function by reference and is taken off again before the
    // function returns; left in place, a later pause would write to a dead list.
    rig.platform.onPause = [&](int ms) {
        QString entry = QString::number(ms) + u':' + colourLetter(textColour(rig, kTime))
                        + colourLetter(textColour(rig, audience(kTime)));
        // The sound has to start before the first pause, otherwise the warning would be heard
        // late. The mark makes the wrong order fail the text comparison.
        if (pauses.isEmpty() && rig.platform.sounds.size() == soundsBefore)
            entry += u'!';
        pauses << entry;
    };
    rig.console->timerTicked();
    rig.platform.onPause = nullptr;
    QStringList sounds;
    for (int i = soundsBefore; i < rig.platform.sounds.size(); ++i) {
        // Separators are unified so that the two known endings match whichever way the path was
        // put together.
        const QString path = QString(rig.platform.sounds[i]).replace(u'\\', u'/');
        if (path.endsWith(QLatin1String("sounds/notice.wav")))
            sounds << QStringLiteral("notice");
        else if (path.endsWith(QLatin1String("sounds/stop.wav")))
            sounds << QStringLiteral("stop");
        else
            sounds << QStringLiteral("?") + path;
    }
    QString value = rig.text(kTime);
    if (rig.text(audience(kTime)) != value)
        value += u'|' + rig.text(audience(kTime));
    // A warning tick that arrives at 5 reads "5 notice 200:kk,200:rr rr run": the sound, a pause
    // in black, a pause in red, red kept afterwards and the timer still going.
    return value + u' ' + (sounds.isEmpty() ? QStringLiteral("-") : sounds.join(u'+')) + u' '
           + (pauses.isEmpty() ? QStringLiteral("-") : pauses.join(u',')) + u' '
           + colourLetter(textColour(rig, kTime)) + colourLetter(textColour(rig, audience(kTime)))
           + u' ' + (rig.window->countdownTimer()->isActive() ? QStringLiteral("run") : QStringLiteral("stop"));
}

} // namespace

void TestRound::countdown_data()
{
    QTest::addColumn<QString>("limit"); // empty: no question drawn
    QTest::addColumn<QStringList>("ticks");
    // The part after the value for a warning tick. The labels turn black for 200 ms and then red
    // for another 200 ms, which makes one blink on both halves.
    const QString warn = QStringLiteral(" notice 200:kk,200:rr rr run");
    QStringList ten;
    // Values 9 to 6 pass without sound or pause; the warning begins at 5 and lasts until 1.
    for (int v = 9; v >= 6; --v)
        ten << QString::number(v) + QStringLiteral(" - - rr run");
    for (int v = 5; v >= 1; --v)
        ten << QString::number(v) + warn;
    // Reaching 0 plays the stop sound and stops the timer. The extra tick is called by hand on the
    // stopped timer and shows that the value goes on to -1 without a second sound.
    ten << QStringLiteral("0 stop - rr stop") << QStringLiteral("-1 - - rr stop");
    QTest::newRow("from 10") << "10" << ten;
    QTest::newRow("from 3") << "3"
                            << QStringList{"2" + warn, "1" + warn, "0 stop - rr stop",
                                           "-1 - - rr stop"};
    // The value is lowered before it is judged, so the first tick from 6 already gives the warning
    // at 5.
    QTest::newRow("from 6") << "6" << QStringList{"5" + warn};
    QTest::newRow("from 1") << "1" << QStringList{"0 stop - rr stop"};
    // The first tick goes from 0 to -1 and so does not arrive at 0. The end is tied to the value
    // being exactly 0 after a tick, hence no sound and a timer that keeps running.
    QTest::newRow("from 0") << "0"
                            << QStringList{"-1 - - rr run", "-2 - - rr run", "-3 - - rr run"};
    QTest::newRow("from -4") << "-4" << QStringList{"-5 - - rr run", "-6 - - rr run"};
    // With no question drawn the time starts at 0, so the sequence begins like the one before.
    QTest::newRow("before any draw") << "" << QStringList{"-1 - - rr run", "-2 - - rr run"};
}

void TestRound::countdown()
{
    QFETCH(QString, limit);
    QFETCH(QStringList, ticks);
    ContestFolder folder;
    folder.writeStandardContest();
    if (!limit.isEmpty())
        writeBank(folder, {"1#主观题#简答题#第一组#10#" + limit + "#Q#A"});
    ConsoleRig rig(folder.path());
    QString failed =
        run(rig, limit.isEmpty() ? QStringList{"按钮5"} : QStringList{"按钮5", "select:0", "按钮19"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Starting the timer matters for the last word of each line, "run" or "stop"; the ticks
    // themselves are called directly.
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(rig.window->countdownTimer()->isActive());
    QCOMPARE(rig.window->countdownTimer()->interval(), 1000);
    QStringList seen;
    for (int i = 0; i < ticks.size(); ++i)
        seen << tickOnce(rig);
    QCOMPARE(seen, ticks);
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestRound::warningColoursArePaintedBeforeEachPause()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // A limit of 5 makes the very first tick a warning one, at 4.
    writeBank(folder, {"1#主观题#简答题#第一组#10#5#Q#A"});
    ConsoleRig rig(folder.path());
    showWindow(rig);
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    const QString failed = run(rig, {"按钮5", "select:0", "按钮19", "按钮11"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QApplication::processEvents();
    PaintProbe probe;
    for (const QString &name : {kTime, audience(kTime)}) {
        TransparentLabel *label = rig.window->label(name);
        // The label pointer is captured by value because the callback is used after this pass of
        // the loop is over.
        probe.watch(label, name, [label] { return label->textColour(); });
    }
    probe.forget();
    QStringList painted;
    rig.platform.onPause = [&](int) {
        // Collects what was really painted on both halves before each pause; "-" for either would
        // mean that the colour was set but not yet visible.
        painted << probe.painted(kTime) + probe.painted(audience(kTime));
        probe.forget();
    };
    rig.console->timerTicked(); // 4: a warning tick
    QCOMPARE(rig.text(kTime), QStringLiteral("4"));
    QCOMPARE(painted, QStringList({"kk", "rr"}));
    rig.platform.onPause = nullptr;
    rig.window->countdownTimer()->stop();
}

void TestRound::pauseAndResumeAtFour()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // A limit of 6 puts the pause between two warning ticks, at 4, where a repeated or skipped
    // value would be easy to see.
    writeBank(folder, {"1#主观题#简答题#第一组#10#6#Q#A"});
    ConsoleRig rig(folder.path());
    QString failed = run(rig, {"按钮5", "select:0", "按钮19"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTimer *timer = rig.window->countdownTimer();
    rig.click(QStringLiteral("按钮12")); // pausing a stopped countdown changes nothing
    QVERIFY(!timer->isActive());
    QCOMPARE(rig.console->state().remainingSeconds, 6);
    rig.click(QStringLiteral("按钮11"));
    QCOMPARE(tickOnce(rig), QStringLiteral("5 notice 200:kk,200:rr rr run"));
    QCOMPARE(tickOnce(rig), QStringLiteral("4 notice 200:kk,200:rr rr run"));
    // Kept to show that pausing itself makes no sound.
    const int sounds = int(rig.platform.sounds.size());
    rig.click(QStringLiteral("按钮12"));
    QVERIFY(!timer->isActive());
    QCOMPARE(rig.console->state().remainingSeconds, 4);
    QCOMPARE(rig.text(kTime), QStringLiteral("4"));
    QCOMPARE(rig.text(audience(kTime)), QStringLiteral("4"));
    QCOMPARE(rig.platform.sounds.size(), sounds);
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    QCOMPARE(rig.console->state().remainingSeconds, 4);
    // The count goes on from 4 to 3. Starting again neither reloads the limit of 6 nor repeats the
    // value 4.
    QCOMPARE(tickOnce(rig), QStringLiteral("3 notice 200:kk,200:rr rr run"));
    timer->stop();
}

void TestRound::startWhileRunningKeepsSchedule()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5"));
    QTimer *timer = rig.window->countdownTimer();
    QVERIFY(!timer->isActive());
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QElapsedTimer elapsed;
    elapsed.start();
    // Lets at least 200 ms of the running second go by. qSleep() handles no events, so the timer's
    // schedule advances without a tick being delivered.
    while (elapsed.elapsed() < 200)
        QTest::qSleep(20); // no events handled: no tick can come
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // About 800 ms are left if the second click kept the schedule, while a restart would leave
    // about 1000. The bound of 850 lies between the two, with some room for coarse timing.
    QVERIFY2(timer->remainingTime() <= 850,
             qPrintable(QStringLiteral("restarted: %1 ms left").arg(timer->remainingTime())));
    // Stopped by "暂停计时", it starts again.
    rig.click(QStringLiteral("按钮12"));
    QVERIFY(!timer->isActive());
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    timer->stop();
}

void TestRound::timerTicksDriveTheCountdown()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, {"1#主观题#简答题#第一组#10#30#Q#A"});
    ConsoleRig rig(folder.path());
    QString failed = run(rig, {"按钮5", "select:0", "按钮19", "按钮11"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The one place where the tick comes from the timer itself: the macro runs the event loop
    // until the label reads 29 or 3 seconds have passed. It shows that the timeout is connected to
    // the handler.
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(kTime), QStringLiteral("29"), 3000);
    rig.click(QStringLiteral("按钮12"));
    QVERIFY(!rig.window->countdownTimer()->isActive());
    // A new draw stops the countdown and shows the new limit.
    rig.click(QStringLiteral("按钮11"));
    // The group's only question was drawn above, so this choice gives an empty pool, and even that
    // must not stop the time.
    rig.selectItem(kGroups, 0); // the pool of 第一组 is empty now
    QVERIFY(rig.window->countdownTimer()->isActive()); // choosing a group leaves it running
    rig.click(QStringLiteral("按钮12"));
}

void TestRound::answerLayout_data()
{
    // A null text and an empty one mean different things here: null skips the draw, while empty
    // writes a bank line whose kind field is empty.
    QTest::addColumn<QString>("kind"); // null: no question drawn
    QTest::addColumn<bool>("objective");
    QTest::newRow("客观题") << QStringLiteral("客观题") << true;
    // The kind is compared exactly, so a blank before or after the word already gives the other
    // layout.
    QTest::newRow("客观题 with a blank") << QStringLiteral("客观题 ") << false;
    QTest::newRow("blank before 客观题") << QStringLiteral(" 客观题") << false;
    QTest::newRow("主观题") << QStringLiteral("主观题") << false;
    QTest::newRow("empty kind") << QStringLiteral("") << false;
    QTest::newRow("no question drawn") << QString() << false;
}

void TestRound::answerLayout()
{
    QFETCH(QString, kind);
    QFETCH(bool, objective);
    ContestFolder folder;
    folder.writeStandardContest();
    if (!kind.isNull())
        writeBank(folder, {"1#" + kind + "#选择题#第一组#10#30#Q#A"});
    ConsoleRig rig(folder.path());
    QString failed = run(rig, kind.isNull() ? QStringList{"按钮5"}
                                            : QStringList{"按钮5", "select:0", "按钮19"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QString names[] = {QStringLiteral("透明标签答案"), QStringLiteral("右透明标签答案")};
    // Condenses the three switches into one text: "h1 v0 w1" is centred across, not centred down,
    // with word wrap on.
    auto layout = [&](const QString &name) {
        TransparentLabel *l = rig.window->label(name);
        return QStringLiteral("h%1 v%2 w%3")
            .arg(int(l->centeredHorizontally()))
            .arg(int(l->centeredVertically()))
            .arg(int(l->wordWrap()));
    };
    // 客观题 is centred horizontally, every other kind vertically, and both wrap.
    const QString expected = objective ? QStringLiteral("h1 v0 w1") : QStringLiteral("h0 v1 w1");
    // Start from the opposite layout so that every write shows.
    for (const QString &name : names) {
        TransparentLabel *l = rig.window->label(name);
        l->setCenteredHorizontally(!objective);
        l->setCenteredVertically(objective);
        // Word wrap is cleared beforehand only for the objective kind, so only there does w1 prove
        // that the click wrote it; in the other rows it may be the label's earlier setting.
        if (objective)
            l->setWordWrap(false);
    }
    rig.click(QStringLiteral("按钮18"));
    for (const QString &name : names)
        QCOMPARE(layout(name), expected);
    QVERIFY(!rig.hidden(QStringLiteral("图片框答案背景")));
    QVERIFY(!rig.hidden(QStringLiteral("右图片框答案背景")));
    QCOMPARE(rig.text(names[1]), kind.isNull() ? QString() : QStringLiteral("A"));

    // The second click hides the answer again; the switches are written again.
    for (const QString &name : names)
        rig.window->label(name)->setCenteredHorizontally(!objective);
    // One horizontal switch was turned the wrong way before this click, so the expected layout
    // shows that it is written on hiding as well as on showing.
    rig.click(QStringLiteral("按钮18"));
    for (const QString &name : names)
        QCOMPARE(layout(name), expected);
    QVERIFY(rig.hidden(QStringLiteral("图片框答案背景")));
    QVERIFY(rig.hidden(QStringLiteral("右图片框答案背景")));
}

void TestRound::answerHalvesToggleFromOwnState()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // Puts the halves out of step: the draw hid both answers, then the audience one alone is
    // shown.
    QString failed = run(rig, {"按钮5", "select:0", "按钮19", "show:右图片框答案背景"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hs"));
    rig.click(QStringLiteral("按钮18"));
    // Each half is inverted from its own state, so hs becomes sh and then hs again. A shared flag
    // would bring both halves to the same state at the first click.
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=sh"));
    rig.click(QStringLiteral("按钮18"));
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hs"));
    // A draw hides both again.
    rig.click(kDraw);
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
}

// Supplies the main function with a QApplication, which the widgets need. The moc output is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestRound)
#include "tst_round.moc"
