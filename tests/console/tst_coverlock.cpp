/*
 * Clicks the cover lock button of a console built on a contest folder and checks the overlay that
 * covers the audience half. Texts and font sizes follow the settings file at the moment of the
 * click, while the skin folder stays the one of the last load. Tests that change files after the
 * rig is built therefore depend on the order of writing, loading and clicking.
 */
#include "support/contestrig.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QTest>

using namespace orlenza;
using namespace orlenza::test;

namespace {

// The controls that the lock click disables and 按钮5 enables again; groupsEnabled looks them up by
// name.
const char *const kGroups[]
    = { "按钮11", "按钮12", "按钮18", "按钮19", "列表框题组", "列表框选手" };

// The settings file with the keys the cover lock reads; a null value leaves
// its key out.
QString settingsText(const QString &name, const QString &organiser, const QString &style,
                     const QString &mainSize, const QString &subSize)
{
    // A null value drops the whole line, while an empty one would keep the key with nothing behind
    // it. For example, 36 under 主标题字号 gives the line 主标题字号=36.
    auto key = [](const char *k, const QString &value) {
        return value.isNull() ? QString() : QString::fromUtf8(k) + '=' + value + "\r\n";
    };
    return "[比赛信息]\r\n" + key("比赛名称", name) + key("主办单位", organiser)
        + key("界面风格", style) + "[字号]\r\n" + key("主标题字号", mainSize)
        + key("副标题字号", subSize)
        + "比赛规则字号=20\r\n问题字号=24\r\n答案字号=22\r\n柱下字号=16\r\n[柱宽]\r\n柱宽=60\r\n";
}

// True only when all six agree, so a mixed state fails the check for enabled as well as the one
// for disabled.
bool groupsEnabled(const ConsoleRig &rig, bool enabled)
{
    for (const char *name : kGroups)
        if (rig.enabled(QString::fromUtf8(name)) != enabled)
            return false;
    return true;
}

QWidget *overlay(const ConsoleRig &rig)
{
    return rig.window->control("外形框锁定右屏");
}

PictureBox *lockCover(const ConsoleRig &rig)
{
    return rig.window->pictureBox("右图片框比赛封面1");
}

TransparentLabel *label(const ConsoleRig &rig, const char *name)
{
    return rig.window->label(QString::fromUtf8(name));
}

QImage pictureOf(const ContestFolder &folder, const QString &relative)
{
    // Decodes the file itself instead of comparing with the colour it was written in, which JPEG
    // compression may shift slightly.
    return PictureBox::decodePicture(folder.readBytes(relative));
}

} // namespace

// "封面锁定": the overlay that holds the audience half on the contest cover.
class TestCoverLock : public QObject
{
    Q_OBJECT

private slots:
    void lockOnAndOff();
    void settingsReadAtClick_data();
    void settingsReadAtClick();
    void missingCoverPicture();
    void skinOfTheLastLoad();
    void cleanup();
};

void TestCoverLock::cleanup()
{
    // Qt Test calls this after each test function, when its local rig is gone, so a window left
    // open is reported at the test that left it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestCoverLock::lockOnAndOff()
{
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writePicture("skin/测试风格/比赛封面.jpg", QColor(0, 0, 255), 128, 96);
    ConsoleRig rig(folder.path());
    QVERIFY(overlay(rig)->isHidden());
    rig.click("按钮5");
    QVERIFY(rig.isTopOf("图片框答题界面"));
    QVERIFY(groupsEnabled(rig, true));

    // The overlay stands in front of the audience half among the window's
    // children, so showing it is enough to cover that half.
    const QObjectList &children = rig.window->children();
    QVERIFY(children.indexOf(overlay(rig)) > children.indexOf(rig.window->control("右屏框")));

    rig.click("按钮6");
    QVERIFY(!overlay(rig)->isHidden());
    QCOMPARE(overlay(rig)->geometry(), QRect(1024, 0, 1024, 768));
    QCOMPARE(rig.window->control("右屏框")->geometry(), QRect(1024, 0, 1024, 768));
    QCOMPARE(lockCover(rig)->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY(lockCover(rig)->hasPicture());
    QCOMPARE(lockCover(rig)->picture(), pictureOf(folder, "skin/测试风格/比赛封面.jpg"));
    QCOMPARE(rig.text("右透明标签比赛名称1"), QStringLiteral("测试知识竞赛"));
    QCOMPARE(rig.text("右透明标签主办单位1"), QStringLiteral("测试主办单位"));
    QCOMPARE(label(rig, "右透明标签比赛名称1")->requestedFontSize(), 46);
    QCOMPARE(label(rig, "右透明标签主办单位1")->requestedFontSize(), 25);
    QVERIFY(groupsEnabled(rig, false));
    // Nothing is raised: the monitor keeps its screen, and the audience
    // screen behind the overlay stays the one raised last.
    QVERIFY(rig.isTopOf("图片框答题界面"));
    QVERIFY(rig.isTopOf("右图片框答题界面"));
    QCOMPARE(rig.text("按钮6"), QStringLiteral("封面锁定"));

    // Under the lock the screen buttons go on working on both halves.
    rig.click("按钮4");
    QVERIFY(rig.isTopOf("图片框选手一览"));
    QVERIFY(rig.isTopOf("右图片框选手一览"));
    rig.click("按钮5");
    // Opening this screen enables the controls again even though the overlay is still shown: the
    // two states are independent.
    QVERIFY(groupsEnabled(rig, true));
    QVERIFY(!overlay(rig)->isHidden());

    rig.click("按钮6");
    QVERIFY(overlay(rig)->isHidden());
    QCOMPARE(overlay(rig)->pos(), QPoint(1024, 0));
    // Switching the lock off disables the controls just as switching it on does.
    QVERIFY(groupsEnabled(rig, false));
    QVERIFY(rig.isTopOf("图片框答题界面"));
    QVERIFY(rig.isTopOf("右图片框答题界面"));
    QCOMPARE(rig.text("按钮6"), QStringLiteral("封面锁定"));

    // And on again from the off state.
    rig.click("按钮5");
    rig.click("按钮6");
    QVERIFY(!overlay(rig)->isHidden());
    QVERIFY(groupsEnabled(rig, false));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestCoverLock::settingsReadAtClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("organiser");
    QTest::addColumn<QString>("mainSize");
    QTest::addColumn<QString>("subSize");
    QTest::addColumn<int>("mainPx");
    QTest::addColumn<int>("subPx");
    // The expected pixels agree with the size times 1.28, cut to a whole number: 39 gives 49.92
    // and so 49, 25 gives 32.
    QTest::newRow("36 and 39") << "新的比赛名称"
                               << "新的主办单位"
                               << "36"
                               << "39" << 46 << 49;
    QTest::newRow("39 and 25") << "第二届"
                               << "工会"
                               << "39"
                               << "25" << 49 << 32;
    QTest::newRow("25 and 36") << "名"
                               << "办"
                               << "25"
                               << "36" << 32 << 46;
    // Null strings make settingsText leave the keys out; the texts must then come out empty and
    // the requested sizes as 0, even though the label hands its font at least 1.
    QTest::newRow("keys absent") << QString() << QString() << QString() << QString() << 0 << 0;
}

void TestCoverLock::settingsReadAtClick()
{
    QFETCH(QString, name);
    QFETCH(QString, organiser);
    QFETCH(QString, mainSize);
    QFETCH(QString, subSize);
    QFETCH(int, mainPx);
    QFETCH(int, subPx);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());

    // Changed by another program after the load; both clicks read it anew.
    folder.writeText(kSettings, settingsText(name, organiser, "测试风格", mainSize, subSize));
    // The first click shows the overlay and the second hides it; the hiding click has to refresh
    // the texts too.
    for (const bool on : { true, false }) {
        // A stale text goes in before each click, so the later comparisons pass only if that click
        // wrote the labels.
        label(rig, "右透明标签比赛名称1")->setText("旧");
        label(rig, "右透明标签主办单位1")->setText("旧");
        rig.click("按钮6");
        QCOMPARE(overlay(rig)->isHidden(), !on);
        QCOMPARE(rig.text("右透明标签比赛名称1"), name);
        QCOMPARE(rig.text("右透明标签主办单位1"), organiser);
        QCOMPARE(label(rig, "右透明标签比赛名称1")->requestedFontSize(), mainPx);
        QCOMPARE(label(rig, "右透明标签主办单位1")->requestedFontSize(), subPx);
    }
    // The main covers keep what the last load put there.
    QCOMPARE(rig.text("右透明标签比赛名称"), QStringLiteral("测试知识竞赛"));
    QCOMPARE(rig.text("透明标签比赛名称"), QStringLiteral("测试知识竞赛"));
    QCOMPARE(label(rig, "右透明标签比赛名称")->requestedFontSize(), 46);
}

void TestCoverLock::missingCoverPicture()
{
    ContestFolder folder;
    folder.writeStandardContest(); // no skin pictures at all
    ConsoleRig rig(folder.path());
    rig.click("按钮6");
    QVERIFY(!overlay(rig)->isHidden());
    QVERIFY(!lockCover(rig)->hasPicture());
    QCOMPARE(rig.text("右透明标签比赛名称1"), QStringLiteral("测试知识竞赛"));

    // A picture that is there at the next click is taken then.
    folder.writePicture("skin/测试风格/比赛封面.jpg", QColor(0, 255, 0));
    // This click hides the overlay, yet it must load the picture as well.
    rig.click("按钮6");
    QVERIFY(overlay(rig)->isHidden());
    QCOMPARE(lockCover(rig)->picture(), pictureOf(folder, "skin/测试风格/比赛封面.jpg"));
    QVERIFY(rig.platform.messages.isEmpty());
}

void TestCoverLock::skinOfTheLastLoad()
{
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writePicture("skin/测试风格/比赛封面.jpg", QColor(0, 0, 255));
    folder.writePicture("skin/另一风格/比赛封面.jpg", QColor(255, 0, 0));
    ConsoleRig rig(folder.path());
    // The file now names the other style, but nothing has been loaded since the rig was built, so
    // the click must still take the picture of the first style.
    folder.writeText(kSettings,
                     settingsText("测试知识竞赛", "测试主办单位", "另一风格", "36", "20"));
    rig.click("按钮6");
    QCOMPARE(lockCover(rig)->picture(), pictureOf(folder, "skin/测试风格/比赛封面.jpg"));

    // After a reload the new skin counts.
    rig.console->loadContestData();
    // The overlay is still shown from before, so the first click hides it and the second shows it
    // with the new skin.
    rig.click("按钮6");
    rig.click("按钮6");
    QVERIFY(!overlay(rig)->isHidden());
    QCOMPARE(lockCover(rig)->picture(), pictureOf(folder, "skin/另一风格/比赛封面.jpg"));
}

QTEST_MAIN(TestCoverLock)
#include "tst_coverlock.moc"
