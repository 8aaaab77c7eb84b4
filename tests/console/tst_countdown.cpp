// The answer display and the countdown of the current question.

#include "support/roundsteps.h"

#include "ui/listbox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

// Each test builds a contest folder on disk and then a console on it, since the console reads its
// data when it is constructed. Ticks are delivered by direct calls except in
// timerTicksDriveTheCountdown, so the seconds run without waiting.
class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data();
    void countdown();
    void warningColoursArePaintedBeforeEachPause();
    void pauseAndResumeAtFour();
    void startWhileRunningKeepsSchedule();
    void timerTicksDriveTheCountdown();
    void answerLayout_data();
    void answerLayout();
    void answerHalvesToggleFromOwnState();
    void soundsArePreloadedWithTheData();
};

namespace {

// One tick of the countdown, written as "value sound pauses end timer":
// value: the monitor's time label ("m|a" when the audience one differs);
// sound: "notice", "stop", "-", several joined by "+", "?" for another path;
// pauses: "ms:MA" per pause with the colours of the monitor and audience time
// labels at that moment ("!" when no sound came before the first pause), or "-";
// end: the colours after the tick; timer: "run" or "stop".
QString tickOnce(ConsoleRig &rig)
{
    // The list of played sounds grows over the whole test, so the sounds of this tick are those
    // from this index on.
    const int soundsBefore = int(rig.platform.sounds.size());
    QStringList pauses;
    // Runs at each pause inside the tick, so it catches colours that the finished tick no longer
    // shows. In a warning tick the first pause gives 200:kk and the second 200:rr.
    rig.platform.onPause = [&](int ms) {
        QString entry = QString::number(ms) + u':' + colourLetter(textColour(rig, kTime))
            + colourLetter(textColour(rig, audience(kTime)));
        if (pauses.isEmpty() && rig.platform.sounds.size() == soundsBefore)
            entry += u'!';
        pauses << entry;
    };
    rig.console->timerTicked();
    // The callback holds references to pauses and soundsBefore, which die with this call, so it
    // must be removed before the return.
    rig.platform.onPause = nullptr;
    QStringList sounds;
    for (int i = soundsBefore; i < rig.platform.sounds.size(); ++i) {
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
    return value + u' ' + (sounds.isEmpty() ? QStringLiteral("-") : sounds.join(u'+')) + u' '
        + (pauses.isEmpty() ? QStringLiteral("-") : pauses.join(u',')) + u' '
        + colourLetter(textColour(rig, kTime)) + colourLetter(textColour(rig, audience(kTime)))
        + u' '
        + (rig.window->countdownTimer()->isActive() ? QStringLiteral("run")
                                                    : QStringLiteral("stop"));
}

} // namespace

void TestCountdown::countdown_data()
{
    QTest::addColumn<QString>("limit"); // empty: no question drawn
    QTest::addColumn<QStringList>("ticks");
    // What follows the number in a warning tick: one notice, a 200 ms pause with both labels in
    // colour k, another with both in r, and r kept afterwards with the timer running.
    const QString warn = QStringLiteral(" notice 200:kk,200:rr rr run");
    QStringList ten;
    // The first tick already lowers the value, so a limit of 10 starts at 9. Values 9 to 6 pass
    // silently and the warnings begin at 5.
    for (int v = 9; v >= 6; --v)
        ten << QString::number(v) + QStringLiteral(" - - rr run");
    for (int v = 5; v >= 1; --v)
        ten << QString::number(v) + warn;
    // Reaching 0 plays the stop sound and stops the timer. The extra tick, which a stopped timer
    // would not send, checks that a direct call still counts on to -1 but without sound or
    // restart.
    ten << QStringLiteral("0 stop - rr stop") << QStringLiteral("-1 - - rr stop");
    QTest::newRow("from 10") << "10" << ten;
    QTest::newRow("from 3") << "3"
                            << QStringList { "2" + warn, "1" + warn, "0 stop - rr stop",
                                             "-1 - - rr stop" };
    QTest::newRow("from 6") << "6" << QStringList { "5" + warn };
    QTest::newRow("from 1") << "1" << QStringList { "0 stop - rr stop" };
    // Counting down from 0 goes straight to -1, so the value 0 is never reached by a tick: no stop
    // sound comes and the timer keeps running.
    QTest::newRow("from 0") << "0"
                            << QStringList { "-1 - - rr run", "-2 - - rr run", "-3 - - rr run" };
    QTest::newRow("from -4") << "-4" << QStringList { "-5 - - rr run", "-6 - - rr run" };
    QTest::newRow("before any draw") << "" << QStringList { "-1 - - rr run", "-2 - - rr run" };
}

void TestCountdown::countdown()
{
    QFETCH(QString, limit);
    QFETCH(QStringList, ticks);
    ContestFolder folder;
    folder.writeStandardContest();
    // The limit is the sixth field of a bank line. The bank has to be written before the rig is
    // built, as the rig loads it then.
    if (!limit.isEmpty())
        writeBank(folder, { "1#主观题#简答题#第一组#10#" + limit + "#Q#A" });
    ConsoleRig rig(folder.path());
    QString failed = run(rig,
                         limit.isEmpty() ? QStringList { "按钮5" }
                                         : QStringList { "按钮5", "select:0", "按钮19" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(rig.window->countdownTimer()->isActive());
    QCOMPARE(rig.window->countdownTimer()->interval(), 1000);
    QStringList seen;
    for (int i = 0; i < ticks.size(); ++i)
        seen << tickOnce(rig);
    QCOMPARE(seen, ticks);
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestCountdown::warningColoursArePaintedBeforeEachPause()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, { "1#主观题#简答题#第一组#10#5#Q#A" });
    ConsoleRig rig(folder.path());
    // The window must be on screen, since a hidden widget gets no paint events and the probe would
    // see nothing.
    QVERIFY(showWindow(rig));
    const QString failed = run(rig, { "按钮5", "select:0", "按钮19", "按钮11" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QApplication::processEvents();
    PaintProbe probe;
    for (const QString &name : { kTime, audience(kTime) }) {
        TransparentLabel *label = rig.window->label(name);
        probe.watch(label, name, [label] { return label->textColour(); });
    }
    probe.forget();
    QStringList painted;
    // Each entry holds what was painted since the pause before it, because the probe is emptied
    // after every reading.
    rig.platform.onPause = [&](int) {
        painted << probe.painted(kTime) + probe.painted(audience(kTime));
        probe.forget();
    };
    rig.console->timerTicked(); // 4: a warning tick
    QCOMPARE(rig.text(kTime), QStringLiteral("4"));
    // Setting a colour only schedules a repaint in Qt. The paints must therefore be forced before
    // each pause, or the k flash would never be seen: the two entries show k painted by the first
    // pause and r by the second.
    QCOMPARE(painted, QStringList({ "kk", "rr" }));
    rig.platform.onPause = nullptr;
    rig.window->countdownTimer()->stop();
}

void TestCountdown::pauseAndResumeAtFour()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, { "1#主观题#简答题#第一组#10#6#Q#A" });
    ConsoleRig rig(folder.path());
    QString failed = run(rig, { "按钮5", "select:0", "按钮19" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTimer *timer = rig.window->countdownTimer();
    rig.click(QStringLiteral("按钮12")); // pausing a stopped countdown changes nothing
    QVERIFY(!timer->isActive());
    // The limit of 6 is still whole, so the pause neither took a second off nor cleared the count.
    QCOMPARE(rig.console->state().remainingSeconds, 6);
    rig.click(QStringLiteral("按钮11"));
    QCOMPARE(tickOnce(rig), QStringLiteral("5 notice 200:kk,200:rr rr run"));
    QCOMPARE(tickOnce(rig), QStringLiteral("4 notice 200:kk,200:rr rr run"));
    const int sounds = int(rig.platform.sounds.size());
    rig.click(QStringLiteral("按钮12"));
    QVERIFY(!timer->isActive());
    QCOMPARE(rig.console->state().remainingSeconds, 4);
    QCOMPARE(rig.text(kTime), QStringLiteral("4"));
    QCOMPARE(rig.text(audience(kTime)), QStringLiteral("4"));
    QCOMPARE(rig.platform.sounds.size(), sounds);
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    // The start button resumes from the stored seconds: 4 stays 4 and does not go back to the
    // limit of 6, so the next tick gives 3.
    QCOMPARE(rig.console->state().remainingSeconds, 4);
    QCOMPARE(tickOnce(rig), QStringLiteral("3 notice 200:kk,200:rr rr run"));
    timer->stop();
}

void TestCountdown::startWhileRunningKeepsSchedule()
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
    while (elapsed.elapsed() < 200)
        QTest::qSleep(20); // no events handled: no tick can come
    rig.click(QStringLiteral("按钮11"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // About 200 of the 1000 ms are gone, so an untouched timer has roughly 800 left while a
    // restarted one would have nearly 1000. The bound of 850 tells the two apart with some room
    // for timer inaccuracy.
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

void TestCountdown::timerTicksDriveTheCountdown()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeBank(folder, { "1#主观题#简答题#第一组#10#30#Q#A" });
    ConsoleRig rig(folder.path());
    QString failed = run(rig, { "按钮5", "select:0", "按钮19", "按钮11" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Here the event loop runs and the real timer must deliver the tick: 30 becomes 29 after about
    // one second, with 3 seconds allowed for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(rig.text(kTime), QStringLiteral("29"), 3000);
    rig.click(QStringLiteral("按钮12"));
    QVERIFY(!rig.window->countdownTimer()->isActive());
    // A new draw stops the countdown and shows the new limit.
    rig.click(QStringLiteral("按钮11"));
    rig.selectItem(kGroups, 0); // the pool of 第一组 is empty now
    QVERIFY(rig.window->countdownTimer()->isActive()); // choosing a group leaves it running
    rig.click(QStringLiteral("按钮12"));
}

void TestCountdown::answerLayout_data()
{
    QTest::addColumn<QString>("kind"); // null: no question drawn
    QTest::addColumn<bool>("objective");
    QTest::newRow("客观题") << QStringLiteral("客观题") << true;
    // Only the exact word counts as objective; a blank before or after it gives the other layout.
    QTest::newRow("客观题 with a blank") << QStringLiteral("客观题 ") << false;
    QTest::newRow("blank before 客观题") << QStringLiteral(" 客观题") << false;
    QTest::newRow("主观题") << QStringLiteral("主观题") << false;
    QTest::newRow("empty kind") << QStringLiteral("") << false;
    // QString() is null, unlike the empty but non-null text in the row above, and answerLayout
    // uses isNull to tell no question from an empty kind.
    QTest::newRow("no question drawn") << QString() << false;
}

void TestCountdown::answerLayout()
{
    QFETCH(QString, kind);
    QFETCH(bool, objective);
    ContestFolder folder;
    folder.writeStandardContest();
    if (!kind.isNull())
        writeBank(folder, { "1#" + kind + "#选择题#第一组#10#30#Q#A" });
    ConsoleRig rig(folder.path());
    QString failed = run(rig,
                         kind.isNull() ? QStringList { "按钮5" }
                                       : QStringList { "按钮5", "select:0", "按钮19" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QString names[] = { QStringLiteral("透明标签答案"), QStringLiteral("右透明标签答案") };
    auto layout = [&](const QString &name) {
        TransparentLabel *l = rig.window->label(name);
        return QStringLiteral("h%1 v%2 w%3")
            .arg(int(l->centeredHorizontally()))
            .arg(int(l->centeredVertically()))
            .arg(int(l->wordWrap()));
    };
    const QString expected = objective ? QStringLiteral("h1 v0 w1") : QStringLiteral("h0 v1 w1");
    // Start from the opposite layout so that every write shows.
    for (const QString &name : names) {
        TransparentLabel *l = rig.window->label(name);
        l->setCenteredHorizontally(!objective);
        l->setCenteredVertically(objective);
        // Word wrap is expected in both layouts but is switched off beforehand only for objective
        // rows; the other rows just check that it is on.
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
    rig.click(QStringLiteral("按钮18"));
    for (const QString &name : names)
        QCOMPARE(layout(name), expected);
    QVERIFY(rig.hidden(QStringLiteral("图片框答案背景")));
    QVERIFY(rig.hidden(QStringLiteral("右图片框答案背景")));
}

void TestCountdown::answerHalvesToggleFromOwnState()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // Showing just the right half by hand makes the two halves differ, which ordinary clicks from
    // a common state would not do.
    QString failed = run(rig, { "按钮5", "select:0", "按钮19", "show:右图片框答案背景" });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hs"));
    rig.click(QStringLiteral("按钮18"));
    // Each half flips its own visibility, so hs becomes sh. One shared flag would have brought
    // both halves to the same state.
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=sh"));
    rig.click(QStringLiteral("按钮18"));
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hs"));
    // A draw hides both again.
    rig.click(kDraw);
    QCOMPARE(overlayState(rig), QStringLiteral("plates=hh risk=hh question=ss answer=hh"));
}

// Both countdown sounds are handed over for decoding whenever the contest
// data is loaded, before any tick plays them.
void TestCountdown::soundsArePreloadedWithTheData()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    // Reads the list afresh at each call and makes the paths relative to the contest folder, so
    // the expected names do not depend on where that folder lies.
    const auto names = [&] {
        QStringList shown;
        for (const QString &path : rig.platform.preloadedSounds)
            shown << QDir(folder.path()).relativeFilePath(QString(path).replace(u'\\', u'/'));
        return shown;
    };
    const QStringList both { QStringLiteral("sounds/notice.wav"),
                             QStringLiteral("sounds/stop.wav") };
    QCOMPARE(names(), both);
    QVERIFY(rig.platform.sounds.isEmpty());
    rig.console->loadContestData();
    // A reload hands both over again and the list keeps the earlier entries, so four names are
    // expected.
    QCOMPARE(names(), both + both);
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
