/*
 * Builds a fresh MainWindow for each test function or data row and compares it with fixed
 * expectations, so no state passes from one check to the next. The window is never shown:
 * positions, stacking, enabled state and focus links are read straight from the widget tree.
 * Controls are found by object name, which ties the strings here to the names the window gives its
 * children. The _data functions supply the rows that their namesakes fetch.
 */
#include "support/contestrig.h"
#include "ui/listbox.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace orlenza;
using namespace orlenza::test;

// The window as designed: every frame, panel and console control at its
// place and size, the stacking, and the two control-group routines.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void placesAndSizes_data();
    void placesAndSizes();
    void stacking();
    void controlGroups_data();
    void controlGroups();
    void timerStopped();
    void focusOrder();
};

void TestMainWindow::window()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Orlenza知识竞赛系统"));
    QCOMPARE(w.geometry(), QRect(0, 0, 2048, 768));
}

void TestMainWindow::placesAndSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // The name serves both as row tag and as lookup key, so a failure report names the control
    // concerned.
    auto row = [](const char *name, const char *parent, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(parent)
                            << QRect(x, y, w, h);
    };
    row("左屏框", "主窗口", 0, 0, 1024, 768);
    row("右屏框", "主窗口", 1024, 0, 1024, 768);
    row("监视外形框", "左屏框", 0, 0, 800, 600);
    row("界面选择外形框", "左屏框", 0, 600, 800, 168);
    row("出题外形框", "左屏框", 800, 600, 224, 168);
    row("打分外形框", "左屏框", 800, 0, 224, 600);
    row("外形框锁定右屏", "主窗口", 1080, 32, 1024, 768);
    row("按钮比赛封面", "界面选择外形框", 38, 32, 112, 48);
    row("按钮3", "界面选择外形框", 191, 32, 112, 48);
    row("按钮4", "界面选择外形框", 344, 32, 112, 48);
    row("按钮5", "界面选择外形框", 497, 32, 112, 48);
    row("按钮2", "界面选择外形框", 650, 32, 112, 48);
    row("按钮6", "界面选择外形框", 38, 93, 112, 48);
    row("按钮10", "界面选择外形框", 191, 93, 112, 48);
    row("按钮7", "界面选择外形框", 344, 93, 112, 48);
    row("按钮8", "界面选择外形框", 497, 93, 112, 48);
    row("按钮9", "界面选择外形框", 650, 93, 112, 48);
    row("按钮19", "出题外形框", 21, 29, 80, 48);
    row("按钮18", "出题外形框", 123, 29, 80, 48);
    row("按钮11", "出题外形框", 21, 90, 80, 48);
    row("按钮12", "出题外形框", 123, 90, 80, 48);
    row("按钮13", "打分外形框", 36, 13, 152, 48);
    row("编辑框分数", "打分外形框", 36, 68, 152, 64);
    row("按钮14", "打分外形框", 36, 140, 70, 48);
    row("按钮17", "打分外形框", 118, 140, 70, 48);
    row("按钮15", "打分外形框", 36, 194, 152, 48);
    row("外形框1", "打分外形框", 32, 256, 31, 88);
    // Places count from the parent's corner, not the window's: this label at 6,14 sits in a box at
    // 32,256 of a frame at 800,0, so at 838,270 in the window.
    row("标签1", "外形框1", 6, 14, 16, 56);
    // The list starts at x 54 while the box beside it covers 32 to 62, so they overlap by 9 pixels
    // and their stacking order matters.
    row("列表框选手", "打分外形框", 54, 256, 138, 184);
    row("外形框2", "打分外形框", 32, 450, 31, 88);
    row("标签2", "外形框2", 6, 14, 16, 56);
    row("列表框题组", "打分外形框", 54, 450, 138, 136);
}

void TestMainWindow::placesAndSizes()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    MainWindow w;
    QWidget *c = w.control(name);
    // Must come before the parent is read: a failed check leaves the function, so a missing
    // control is reported instead of dereferenced.
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->parentWidget()->objectName(), parent);
    QCOMPARE(c->geometry(), geometry);
}

// Front to back, as the children of each parent stand.
static QStringList frontToBack(QWidget *parent, const QStringList &names)
{
    QStringList order;
    const QObjectList &children = parent->children();
    // Qt keeps child widgets in stacking order with the topmost last, hence the backward walk.
    // Names not asked for are skipped, and a missing one shortens the result, which fails the
    // comparison.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (names.contains((*it)->objectName()) && qobject_cast<QWidget *>(*it))
            order << (*it)->objectName();
    return order;
}

void TestMainWindow::stacking()
{
    MainWindow w;
    QCOMPARE(frontToBack(&w, { "外形框锁定右屏", "右屏框", "左屏框" }),
             QStringList({ "外形框锁定右屏", "右屏框", "左屏框" }));
    const QStringList left = { "打分外形框", "出题外形框", "界面选择外形框", "监视外形框" };
    QCOMPARE(frontToBack(w.control("左屏框"), left), left);
    const QStringList scoring = { "外形框2", "外形框1", "列表框题组", "列表框选手", "按钮17",
                                  "按钮15",  "按钮14",  "按钮13",     "编辑框分数" };
    QCOMPARE(frontToBack(w.control("打分外形框"), scoring), scoring);
    // isVisible() would prove nothing here, being false for every child of a window not yet shown.
    QVERIFY(w.control("外形框锁定右屏")->isHidden());
}

void TestMainWindow::controlGroups_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("disabled");
    QTest::newRow("1 disables") << 1 << true;
    QTest::newRow("0 enables") << 0 << false;
    // Only exactly 1 disables; 2 and -1 catch a routine that merely tests for nonzero.
    QTest::newRow("2 enables") << 2 << false;
    QTest::newRow("-1 enables") << -1 << false;
}

void TestMainWindow::controlGroups()
{
    QFETCH(int, flag);
    QFETCH(bool, disabled);
    MainWindow w;
    // From the opposite state, so that each flag has something to change.
    w.setQuestionControlsDisabled(disabled ? 0 : 1);
    w.setContestantListDisabled(disabled ? 0 : 1);
    w.button("按钮19")->setText("题已抽完");
    w.setQuestionControlsDisabled(flag);
    for (const char *name : { "按钮11", "按钮12", "按钮18", "按钮19", "列表框题组" })
        QCOMPARE(!w.control(QString::fromUtf8(name))->isEnabled(), disabled);
    QCOMPARE(w.button("按钮19")->text(), QStringLiteral("题已抽完")); // caption untouched
    // The list still holds its opposite starting state: for flag 1 it began enabled and must
    // remain so (true == true), for flag 0 it remains disabled (false == false).
    QVERIFY(w.control("列表框选手")->isEnabled() == disabled); // the other group stays
    w.setContestantListDisabled(flag);
    QCOMPARE(!w.control("列表框选手")->isEnabled(), disabled);
    // The scoring controls belong to no group.
    for (const char *name : { "按钮13", "按钮14", "按钮17", "按钮15", "编辑框分数" })
        QVERIFY(w.control(QString::fromUtf8(name))->isEnabled());
}

void TestMainWindow::timerStopped()
{
    MainWindow w;
    QTimer *t = w.findChild<QTimer *>("时钟1");
    QVERIFY(t);
    QVERIFY(!t->isActive());
}

void TestMainWindow::focusOrder()
{
    MainWindow w;
    const QStringList chain
        = { "按钮比赛封面", "按钮3", "按钮4",  "按钮5",  "按钮2",  "按钮6",  "按钮10",    "按钮7",
            "按钮8",        "按钮9", "按钮19", "按钮18", "按钮11", "按钮12", "编辑框分数" };
    // Compares neighbours, 14 pairs for 15 names. The focus chain also holds widgets that take no
    // focus, so one created or ordered between two of these breaks the test.
    for (int i = 1; i < chain.size(); ++i)
        QCOMPARE(w.control(chain[i - 1])->nextInFocusChain()->objectName(), chain[i]);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
