/*
 * Tests the back-office settings page through its real widgets: layout and look, filling on
 * opening, the three saves, the two document openers, and the split of input between page and
 * console. A test typically fills a temporary contest folder, starts a ConsoleRig on it, opens the
 * page by a double-click on the cover or through rig.settings, edits boxes by object name and
 * clicks a button. It then compares the bytes on disk, the console's labels and lists, and the
 * messages recorded by the rig's platform. The folder has to be filled before the rig is built,
 * and anything a test plants or breaks has to come before the step that reads it.
 */
#include "model/inifile.h"
#include "platform/qtplatform.h"
#include "support/contestrig.h"
#include "support/unprivileged.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/shapebox.h"
#include "ui/transparentlabel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <map>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace orlenza;
using namespace orlenza::test;

namespace {

// The page's Tab stops, in order, as the window design gives them.
const QStringList kPageTabOrder = { QStringLiteral("编辑框比赛名称"),
                                    QStringLiteral("编辑框主标题字号"),
                                    QStringLiteral("编辑框主办单位"),
                                    QStringLiteral("编辑框副标题字号"),
                                    QStringLiteral("编辑框比赛规则"),
                                    QStringLiteral("编辑框规则字号"),
                                    QStringLiteral("编辑框问题字号"),
                                    QStringLiteral("编辑框答案字号"),
                                    QStringLiteral("编辑框风险题分值1"),
                                    QStringLiteral("编辑框风险题分值2"),
                                    QStringLiteral("编辑框风险题分值3"),
                                    QStringLiteral("编辑框立柱宽度"),
                                    QStringLiteral("编辑框柱下字号"),
                                    QStringLiteral("编辑框自定义按钮1名称"),
                                    QStringLiteral("编辑框自定义按钮2名称"),
                                    QStringLiteral("按钮保存基本设置"),
                                    QStringLiteral("编辑框选手"),
                                    QStringLiteral("按钮保存选手"),
                                    QStringLiteral("按钮打开选手文档"),
                                    QStringLiteral("编辑框题库"),
                                    QStringLiteral("按钮保存题库"),
                                    QStringLiteral("按钮打开题库文档"),
                                    QStringLiteral("按钮21") };

// A settings file with every key, a comment and a section the page does not
// know, so that a save can be checked byte for byte.
QString settingsText(const QStringList &v)
{
    // The nine-argument call fills %1 to %9 and the second call fills %10 to %14 from v[9] to
    // v[13], so v needs fourteen entries. The markers follow the page's value order, not the
    // file's: 柱下字号 is v[11], marker %12, though it stands in [字号] ahead of %8. None of the first
    // nine values may itself contain a marker such as %10, because the second call would fill that
    // too.
    return QStringLiteral(
               "; 竞赛设置\r\n[比赛信息]\r\n比赛名称=%1\r\n主办单位=%2\r\n界面风格=测试风格\r\n"
               "[字号]\r\n主标题字号=%3\r\n副标题字号=%4\r\n比赛规则字号=%5\r\n问题字号=%6\r\n"
               "答案字号=%7\r\n柱下字号=%12\r\n[风险题分值]\r\n分值1=%8\r\n分值2=%9\r\n"
               "分值3=%10\r\n[柱宽]\r\n柱宽=%11\r\n[自定义按钮名称]\r\n自定义按钮1=%13\r\n"
               "自定义按钮2=%14\r\n[其他]\r\n保留=原样\r\n")
        .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8])
        .arg(v[9], v[10], v[11], v[12], v[13]);
}

// The fourteen boxes, in the order of the values above.
const char *const kBoxes[] = {
    "编辑框比赛名称",        "编辑框主办单位",        "编辑框主标题字号", "编辑框副标题字号",
    "编辑框规则字号",        "编辑框问题字号",        "编辑框答案字号",   "编辑框风险题分值1",
    "编辑框风险题分值2",     "编辑框风险题分值3",     "编辑框立柱宽度",   "编辑框柱下字号",
    "编辑框自定义按钮1名称", "编辑框自定义按钮2名称",
};

// Indexed like kBoxes: entry 10, "60", belongs to 编辑框立柱宽度. The last entry is empty, so the fixture
// also holds a key that is present without a value.
const QStringList kOldValues = { "旧的竞赛", "旧单位", "36", "20", "20", "24",   "22",
                                 "10",       "20",     "30", "60", "16", "求助", "" };
// Differs from kOldValues at every index, so a key that a save leaves out shows up in a byte
// comparison of the settings file.
const QStringList kNewValues = { "新的竞赛", "新单位", "40", "22", "18", "26",       "24",
                                 "5",        "15",     "25", "50", "14", "场外求助", "抢答" };

// Finds a one-line box by object name and type. A wrong name, or a control of another type, gives
// null from findChild, and qFatal then ends the whole test program instead of letting a later line
// use the null pointer. The window keeps ownership of the result.
QLineEdit *edit(const ConsoleRig &rig, const char *name)
{
    auto *e = rig.window->findChild<QLineEdit *>(QString::fromUtf8(name));
    if (!e)
        qFatal("no such line edit");
    return e;
}

// The same lookup for the multi-line boxes: 编辑框比赛规则, 编辑框选手 and 编辑框题库. Asking for one of these
// through edit() would abort, as the widget type is part of the search.
QPlainTextEdit *box(const ConsoleRig &rig, const char *name)
{
    auto *b = rig.window->findChild<QPlainTextEdit *>(QString::fromUtf8(name));
    if (!b)
        qFatal("no such text box");
    return b;
}

// The same lookup for push buttons. It works while the page is hidden or the button is covered,
// since it searches the object tree and not the screen.
QPushButton *button(const ConsoleRig &rig, const char *name)
{
    auto *b = rig.window->findChild<QPushButton *>(QString::fromUtf8(name));
    if (!b)
        qFatal("no such button");
    return b;
}

// The page widget itself. Tests read its isHidden() flag to tell open from closed, and search its
// children so that the console's own controls stay out of the result.
QWidget *page(const ConsoleRig &rig)
{
    return rig.window->control(QStringLiteral("图片框后台设置"));
}

// The operator's double-click on the monitor's cover itself.
void doubleClickCover(ConsoleRig &rig)
{
    // The event goes straight to the cover widget, so it arrives even if another screen lies over
    // the cover and even if the window was never shown. doubleClickOnlyOnTopCover sends its clicks
    // through the window handle instead, because there the stacking order matters.
    QTest::mouseDClick(rig.window->control(QStringLiteral("图片框比赛封面")), Qt::LeftButton);
}

// What the four data files hold (nullopt: absent).
using Snapshot = std::map<QString, std::optional<QByteArray>>;

// Reads the four files into a map that compares with ==, so one QCOMPARE shows that a step left
// all of them alone. Tests that expect one file to change overwrite that entry and compare the
// rest as it was.
Snapshot snapshot(const ContestFolder &folder)
{
    Snapshot s;
    // An absent file becomes nullopt and a zero-byte file an empty array, so a save that creates
    // or deletes a file does not pass for "unchanged".
    for (const QString &f : { kSettings, kRules, kContestants, kBank })
        s[f] = QFile::exists(folder.file(f)) ? std::optional(folder.readBytes(f)) : std::nullopt;
    return s;
}

// Converts through UTF-16, so a folder name outside ASCII does not depend on the narrow encoding
// of the current locale.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Lays down the standard contest, then replaces its settings file. The order matters: the tests
// expect the settings to hold exactly settingsText(kOldValues), which the second write guarantees.
void writeFixture(ContestFolder &folder)
{
    folder.writeStandardContest();
    folder.writeText(kSettings, settingsText(kOldValues));
}

} // namespace

// The back-office settings page: its controls, opening and closing, the
// three saves and the two document openers.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after each test function, and after each row of a
    // function that has data.
    void cleanup();

    // A slot named like a test with _data added fills the table for it; Qt Test then runs the test
    // once per row. Renaming one of the pair without the other breaks the link.
    void controls_data();
    void controls();
    void look();
    void tabOrder();
    void groupBoxesInPageColour();

    void openFillsBoxes_data();
    void openFillsBoxes();
    void openWithoutFiles();
    void openSteps();
    void longValueShowsFromItsStart_data();
    void longValueShowsFromItsStart();
    void closeAndReopenShowsFiles();
    void closedPageHoldsNoFileText();
    void doubleClickOnlyOnTopCover();

    void basicSaveWritesKeys();
    void basicSaveAddsMissingKeysInOrder_data();
    void basicSaveAddsMissingKeysInOrder();
    void basicSaveWritesEditedRules();
    void basicSaveKeepsUntouchedRules();
    void basicSaveTrimsBlanks();
    void basicSaveKeepsUntouchedValues_data();
    void basicSaveKeepsUntouchedValues();
    void noBreakSpaceSavedAsBlank_data();
    void noBreakSpaceSavedAsBlank();
    void basicSaveIsOneWrite();
    void busyCaptionWhileCatchingUp_data();
    void busyCaptionWhileCatchingUp();
    void fileSaveWritesBoxAsTyped_data();
    void fileSaveWritesBoxAsTyped();
    void fileBoxKeepsBytes_data();
    void fileBoxKeepsBytes();
    void contestantsSaveRefillsList();
    void bankSaveRefillsGroupsFromMemory();

    void saveFailure_data();
    void saveFailure();
    void rulesWriteFailureStopsReload();
    void unreadFileIsNeverOverwritten_data();
    void unreadFileIsNeverOverwritten();
    void saveNamesTheCause_data();
    void saveNamesTheCause();

    void openDocument_data();
    void openDocument();

    void keyboardStaysOnPage();
    void consoleTakesNoInputUnderPage();
    void realMessageBoxClosesOverPage_data();
    void realMessageBoxClosesOverPage();
};

// The rig is a local of the test and is gone by the time this runs. A top-level widget still alive
// here is a window or message box that outlived its test, and it could take focus or clicks in the
// next one.
void TestSettingsPage::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// ------------------------------------------------------------- controls

void TestSettingsPage::controls_data()
{
    // Column names must match the QFETCH names in controls(), and the order must match the <<
    // chain at the end of this function.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");

    struct Row
    {
        const char *name, *kind, *parent;
        QRect place;
        const char *text;
    };
    // Shadows the helper page() inside this function; here the name is just the parent's object
    // name for the table.
    const char *page = "图片框后台设置";
    // Places are relative to the parent. 编辑框比赛名称 at (84, 40) in 分组框1, which stands at (27, 151),
    // is therefore at (111, 191) on the page. Moving a group box changes one row, not those of its
    // children.
    const Row rows[] = {
        { "图片框后台设置", "orlenza::PictureBox", "左屏框", { 0, 0, 1024, 768 }, "" },
        { "按钮21", "QPushButton", page, { 978, 5, 40, 40 }, "关闭" },
        { "分组框1", "QGroupBox", page, { 27, 151, 440, 592 }, " 基本设置" },
        { "标签3", "QLabel", "分组框1", { 21, 40, 56, 24 }, "比赛名称" },
        { "编辑框比赛名称", "QLineEdit", "分组框1", { 84, 40, 216, 24 }, "" },
        { "标签5", "QLabel", "分组框1", { 324, 40, 36, 24 }, "字号" },
        { "编辑框主标题字号", "QLineEdit", "分组框1", { 364, 40, 49, 24 }, "" },
        { "标签4", "QLabel", "分组框1", { 21, 82, 56, 24 }, "主办单位" },
        { "编辑框主办单位", "QLineEdit", "分组框1", { 84, 82, 216, 24 }, "" },
        { "标签6", "QLabel", "分组框1", { 324, 82, 36, 24 }, "字号" },
        { "编辑框副标题字号", "QLineEdit", "分组框1", { 364, 82, 49, 24 }, "" },
        { "标签7", "QLabel", "分组框1", { 21, 121, 56, 24 }, "比赛规则" },
        { "编辑框比赛规则", "QPlainTextEdit", "分组框1", { 84, 122, 330, 144 }, "" },
        { "外形框3", "orlenza::ShapeBox", "分组框1", { 22, 280, 395, 8 }, "" },
        { "标签8", "QLabel", "分组框1", { 21, 293, 56, 24 }, "规则字号" },
        { "编辑框规则字号", "QLineEdit", "分组框1", { 84, 293, 49, 24 }, "" },
        { "标签9", "QLabel", "分组框1", { 162, 294, 56, 24 }, "问题字号" },
        { "编辑框问题字号", "QLineEdit", "分组框1", { 225, 294, 49, 24 }, "" },
        { "标签10", "QLabel", "分组框1", { 302, 294, 56, 24 }, "答案字号" },
        { "编辑框答案字号", "QLineEdit", "分组框1", { 365, 294, 49, 24 }, "" },
        { "外形框4", "orlenza::ShapeBox", "分组框1", { 22, 331, 395, 8 }, "" },
        { "标签11",
          "QLabel",
          "分组框1",
          { 21, 338, 387, 24 },
          "风险题分值（3种，从低到高填写，须与题库分值设置保持一致）" },
        { "标签12", "QLabel", "分组框1", { 21, 365, 56, 24 }, "分值1" },
        { "编辑框风险题分值1", "QLineEdit", "分组框1", { 84, 365, 49, 24 }, "" },
        { "标签13", "QLabel", "分组框1", { 162, 366, 56, 24 }, "分值2" },
        { "编辑框风险题分值2", "QLineEdit", "分组框1", { 225, 366, 49, 24 }, "" },
        { "标签14", "QLabel", "分组框1", { 302, 366, 56, 24 }, "分值3" },
        { "编辑框风险题分值3", "QLineEdit", "分组框1", { 365, 366, 49, 24 }, "" },
        { "外形框5", "orlenza::ShapeBox", "分组框1", { 22, 405, 395, 8 }, "" },
        { "标签15", "QLabel", "分组框1", { 24, 424, 112, 24 }, "排名柱状图立柱宽度" },
        { "编辑框立柱宽度", "QLineEdit", "分组框1", { 150, 424, 49, 24 }, "" },
        { "标签16", "QLabel", "分组框1", { 245, 425, 115, 24 }, "柱下选手信息字号" },
        { "编辑框柱下字号", "QLineEdit", "分组框1", { 364, 425, 49, 24 }, "" },
        { "外形框6", "orlenza::ShapeBox", "分组框1", { 22, 464, 395, 8 }, "" },
        { "标签17", "QLabel", "分组框1", { 24, 481, 96, 24 }, "自定义按钮1名称" },
        { "编辑框自定义按钮1名称", "QLineEdit", "分组框1", { 127, 481, 70, 24 }, "" },
        { "标签18", "QLabel", "分组框1", { 245, 482, 91, 24 }, "自定义按钮2名称" },
        { "编辑框自定义按钮2名称", "QLineEdit", "分组框1", { 343, 482, 70, 24 }, "" },
        { "按钮保存基本设置", "QPushButton", "分组框1", { 22, 536, 395, 40 }, "保存以上设置" },
        { "分组框2", "QGroupBox", page, { 492, 151, 503, 272 }, " 选手设置 " },
        { "标签19",
          "QLabel",
          "分组框2",
          { 25, 39, 399, 24 },
          "每个选手一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
        { "标签20",
          "QLabel",
          "分组框2",
          { 25, 64, 399, 24 },
          "序号 # 姓名 # 选手单位或部职别 # 选手照片名称 # 起始分数" },
        { "编辑框选手", "QPlainTextEdit", "分组框2", { 25, 100, 453, 100 }, "" },
        { "按钮保存选手", "QPushButton", "分组框2", { 25, 214, 220, 40 }, "保存以上设置" },
        { "按钮打开选手文档", "QPushButton", "分组框2", { 258, 214, 220, 40 }, "在TXT文档中编辑" },
        { "分组框3", "QGroupBox", page, { 492, 440, 503, 303 }, " 题库维护 " },
        { "标签22",
          "QLabel",
          "分组框3",
          { 24, 41, 399, 24 },
          "每道题目一行，最后不要有空行，各要素之间用#隔开，格式如下：" },
        { "标签21",
          "QLabel",
          "分组框3",
          { 24, 66, 427, 24 },
          "题号 # 主观题/客观题 # 题型 # 分组 # 分值 # 限时（秒） # 问题 # 答案" },
        { "编辑框题库", "QPlainTextEdit", "分组框3", { 25, 100, 453, 123 }, "" },
        { "按钮保存题库", "QPushButton", "分组框3", { 25, 245, 220, 40 }, "保存以上设置" },
        { "按钮打开题库文档", "QPushButton", "分组框3", { 258, 245, 220, 40 }, "在TXT文档中编辑" },
    };
    // The row's tag is the control's object name, and controls() reads it back through
    // currentDataTag(), so a tag cannot be reworded freely.
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.kind) << QString::fromUtf8(r.parent) << r.place
                              << QString::fromUtf8(r.text);
}

// Looks one control up by the row's tag and checks class, parent, place, caption and hidden flag.
// The page is never opened here. isHidden() reads a widget's own flag, so the children of the
// hidden page still report false.
void TestSettingsPage::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QWidget *w = rig.window->control(name);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    // className() gives the exact class with its namespace, hence "orlenza::PictureBox" in the
    // table. A subclass of the expected type would fail here, where qobject_cast would let it
    // through.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget(), rig.window->control(parent));
    QCOMPARE(w->geometry(), place);
    // The text column is compared for buttons, group boxes and labels. A line edit has to be empty
    // whatever the column says: the settings file already holds values, but boxes are filled on
    // opening and not when the window is built.
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), text);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        QCOMPARE(g->title(), text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        QVERIFY(e->text().isEmpty());
    // Only the page starts hidden.
    QCOMPARE(w->isHidden(), name == QStringLiteral("图片框后台设置"));
    // Every control lies within its parent.
    QVERIFY(w->parentWidget()->rect().contains(w->geometry()));
}

// Checks fonts, colours, alignment and limits by going through the page's children type by type,
// so a control added later falls under the same rules without a new row.
void TestSettingsPage::look()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    // Also the background colour that the group boxes, labels and separator lines must carry, so
    // that they merge with the page.
    const QColor pageColour(0xF3, 0xF2, 0xD6);

    // The page stands in front of the monitor and the three panels.
    QVERIFY(rig.isTopOf(QStringLiteral("图片框后台设置")));
    // The picture is checked if the program was built with this resource; without it the rest of
    // the test still runs.
    if (QFile::exists(QStringLiteral(":/builtin/settings.jpg")))
        QVERIFY(rig.window->pictureBox(QStringLiteral("图片框后台设置"))->hasPicture());

    // A child widget inherits its parent's font unless it sets one. Comparing the labels, buttons
    // and boxes with the application font therefore shows that the bold 16-pixel font of the group
    // boxes does not spread to what stands inside them.
    const QFont toolkit = QApplication::font();
    for (auto *g : page(rig)->findChildren<QGroupBox *>()) {
        QCOMPARE(g->font().pixelSize(), 16);
        QVERIFY(g->font().bold());
        QCOMPARE(g->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(g->palette().color(QPalette::Window), pageColour);
        QCOMPARE(g->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        QVERIFY(g->autoFillBackground());
    }
    // Covers labels at any depth below the page. The width check leaves 8 pixels of slack for
    // differences between fonts: a label 56 pixels wide passes with text up to 64 pixels.
    for (auto *l : page(rig)->findChildren<QLabel *>()) {
        QCOMPARE(l->font(), toolkit);
        QCOMPARE(l->palette().color(QPalette::Window), pageColour);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(l->autoFillBackground());
        QVERIFY(!l->wordWrap());
        // Every label's text fits on one line of its box.
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width() + 8,
                 qPrintable(l->objectName()));
    }
    for (auto *b : page(rig)->findChildren<QPushButton *>())
        QCOMPARE(b->font(), toolkit);
    // The separators between the rows of 分组框1. Their palette has to match the page as well, or
    // each line would sit on a visible strip.
    for (auto *s : page(rig)->findChildren<ShapeBox *>()) {
        QCOMPARE(s->look(), ShapeBox::Look::HorizontalLine);
        QCOMPARE(s->palette().color(QPalette::Window), pageColour);
    }

    // Twelve of the fourteen one-line boxes. The contest name and the organiser are missing from
    // the list on purpose of the check below, which expects those two to be left-aligned.
    const QStringList centred
        = { "编辑框主标题字号",  "编辑框副标题字号",      "编辑框规则字号",
            "编辑框问题字号",    "编辑框答案字号",        "编辑框风险题分值1",
            "编辑框风险题分值2", "编辑框风险题分值3",     "编辑框立柱宽度",
            "编辑框柱下字号",    "编辑框自定义按钮1名称", "编辑框自定义按钮2名称" };
    const auto edits = page(rig)->findChildren<QLineEdit *>();
    // Pins the number found, as the loop below would pass without checking anything if the search
    // came back empty.
    QCOMPARE(edits.size(), 14);
    for (QLineEdit *e : edits) {
        QCOMPARE(e->font(), toolkit);
        QCOMPARE(e->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
        // alignment() also carries the vertical part; the mask removes it so that the comparison
        // looks at left or centre alone.
        const Qt::Alignment horizontal = e->alignment() & Qt::AlignHorizontal_Mask;
        QCOMPARE(horizontal,
                 centred.contains(e->objectName()) ? Qt::Alignment(Qt::AlignHCenter)
                                                   : Qt::Alignment(Qt::AlignLeft));
        // No limit on the length of the text.
        e->setText(QString(40000, QLatin1Char('9')));
        // QLineEdit cuts its text at 32767 characters by default, so 40000 characters survive only
        // where the page has raised maxLength. With the default this would read 32767.
        QCOMPARE(e->text().size(), 40000);
    }
    const auto boxes = page(rig)->findChildren<QPlainTextEdit *>();
    // Rules, contestants and question bank. As with the line edits, the count keeps an empty
    // search from passing.
    QCOMPARE(boxes.size(), 3);
    for (QPlainTextEdit *b : boxes) {
        QCOMPARE(b->font(), toolkit);
        QCOMPARE(b->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(b->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(b->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(b->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

// Walks the focus chain without showing the window or sending keys; keyboardStaysOnPage presses
// the real keys against the same list.
void TestSettingsPage::tabOrder()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    const QStringList expected = kPageTabOrder;
    // The page's Tab stops in the order of the window's focus chain.
    QWidget *first = rig.window->control(expected.first());
    QStringList chain;
    QWidget *w = first;
    do {
        // The chain runs through every widget of the window, so labels, group boxes and the
        // console's own buttons come by as well. Only page controls that accept Tab are recorded.
        if ((w->focusPolicy() & Qt::TabFocus) && page(rig)->isAncestorOf(w))
            chain << w->objectName();
        // The focus chain is a ring, so the walk comes back to its first widget and ends. The
        // do-while form is needed because w equals first at the start.
        w = w->nextInFocusChain();
    } while (w != first);
    QCOMPARE(chain, expected);
    // Tab leaves the multi-line boxes instead of typing into them.
    for (QPlainTextEdit *b : page(rig)->findChildren<QPlainTextEdit *>())
        QVERIFY(b->tabChangesFocus());
}

// The group boxes are the page colour all over: no style shading inside
// their frames, no label standing out as a lighter patch.
void TestSettingsPage::groupBoxesInPageColour()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    // The page starts hidden. It is opened first so that the picture is taken with its boxes
    // filled, as the operator sees it.
    rig.settings->open();
    // grab() renders the page into an image without a window on the screen. Format_RGB32 gives
    // opaque pixels, which compare directly with the qRgb value below. The scan uses page
    // coordinates as image coordinates, so it counts on one image pixel per widget pixel.
    const QImage shot = page(rig)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb pageColour = qRgb(0xF3, 0xF2, 0xD6);
    for (auto *g : page(rig)->findChildren<QGroupBox *>()) {
        // Inside the frame: below the caption row, clear of its lines.
        const int captionBottom = g->fontMetrics().height() + 6;
        // For 分组框1, 440 by 592, and a font 21 pixels high, captionBottom is 27 and the scanned
        // area is 434 by 562 pixels: 3 pixels off the left, right and bottom, 27 off the top.
        QRect inside = g->rect().adjusted(3, captionBottom, -3, -3);
        int checked = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QPoint at(x, y);
                // Points on a child other than a label are skipped, with 2 pixels around it for
                // its frame. The box at (84, 40) sized 216 by 24 thus hides the area from (82, 38)
                // sized 220 by 28. Labels stay in the scan, since their background is part of what
                // is being checked.
                bool onControl = false;
                for (QWidget *c : g->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (!qobject_cast<QLabel *>(c)
                        && c->geometry().adjusted(-2, -2, 2, 2).contains(at))
                        onControl = true;
                if (onControl)
                    continue;
                // Loop coordinates belong to the group box while the image shows the whole page,
                // so each point is moved by the position of the box.
                const QPoint onPage = g->mapTo(page(rig), at);
                const QRgb pixel = shot.pixel(onPage);
                // Labels: their text is black on the page colour.
                QLabel *label = nullptr;
                for (QLabel *l : g->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                    if (l->geometry().contains(at))
                        label = l;
                // qGray weighs the page colour to (243*11 + 242*16 + 214*5) / 32 = 237. Inside a
                // label, a pixel darker than that is taken as text, first by this fixed bound of
                // 208 and then by the comparison below. A lighter pixel, such as white at 255, is
                // not excused and fails the check.
                if (label && qGray(pixel) < 0xD0)
                    continue;
                if (label && pixel != pageColour && qGray(pixel) < qGray(pageColour))
                    continue; // the edge of a glyph
                QVERIFY2(pixel == pageColour,
                         qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                        .arg(g->objectName())
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(pixel).name())));
                // Counts only pixels that were really compared with the page colour, not those
                // skipped as controls or text.
                ++checked;
            }
        }
        // Guards against a scan that skipped nearly everything. In the example of 434 by 562
        // pixels, more than 81302 of the 243908 have to be compared.
        QVERIFY(checked > inside.width() * inside.height() / 3);
    }
}

// ------------------------------------------------------------- opening

void TestSettingsPage::openFillsBoxes_data()
{
    // The expected texts belong to the files that openFillsBoxes writes; a change there has to be
    // repeated here.
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << "编辑框比赛名称"
                          << "测试 竞赛";
    // '#' separates fields in the contestants and bank files but is plain text in a settings
    // value, so the box shows it.
    QTest::newRow("organiser") << "编辑框主办单位"
                               << "主办#单位";
    QTest::newRow("title size") << "编辑框主标题字号"
                                << "36";
    QTest::newRow("subtitle size") << "编辑框副标题字号"
                                   << "20";
    // The file holds a size that is not a number. The page shows the stored text as it is, leaving
    // it to the operator to correct.
    QTest::newRow("rules size") << "编辑框规则字号"
                                << "abc";
    QTest::newRow("question size") << "编辑框问题字号"
                                   << "24";
    QTest::newRow("answer size") << "编辑框答案字号"
                                 << "22";
    QTest::newRow("value 1") << "编辑框风险题分值1"
                             << "10";
    QTest::newRow("value 2") << "编辑框风险题分值2"
                             << "20";
    QTest::newRow("value 3") << "编辑框风险题分值3"
                             << "30";
    QTest::newRow("bar width") << "编辑框立柱宽度"
                               << "60";
    // The file written by openFillsBoxes has no 柱下字号 key at all, unlike 自定义按钮2, which is there
    // with an empty value. Both give an empty box.
    QTest::newRow("absent key") << "编辑框柱下字号"
                                << "";
    QTest::newRow("custom 1") << "编辑框自定义按钮1名称"
                              << "求助";
    QTest::newRow("empty value") << "编辑框自定义按钮2名称"
                                 << "";
    // The text box gives line ends back as a single \n, so the CR LF of the file is not visible
    // here. The break at the very end must survive, as a save would otherwise shorten the file.
    QTest::newRow("rules, final line end kept") << "编辑框比赛规则"
                                                << "第一条\n\n第二条\n";
    QTest::newRow("contestants") << "编辑框选手"
                                 << "1#X#一车间#1.jpg#100\n2#Y#二车间#2.jpg#90";
    QTest::newRow("zero-byte bank") << "编辑框题库"
                                    << "";
}

// Writes the same four files for every row and looks at one box, so a failure names the box by its
// row tag.
void TestSettingsPage::openFillsBoxes()
{
    QFETCH(QString, boxName);
    QFETCH(QString, expected);
    ContestFolder folder;
    folder.writeText(
        kSettings,
        QStringLiteral("[比赛信息]\r\n比赛名称=测试 竞赛\r\n主办单位=主办#单位\r\n"
                       "[字号]\r\n主标题字号=36\r\n副标题字号=20\r\n比赛规则字号=abc\r\n"
                       "问题字号=24\r\n答案字号=22\r\n[风险题分值]\r\n分值1=10\r\n"
                       "分值2=20\r\n分值3=30\r\n[柱宽]\r\n柱宽=60\r\n"
                       "[自定义按钮名称]\r\n自定义按钮1=求助\r\n自定义按钮2=\r\n"));
    folder.writeText(kRules, QStringLiteral("第一条\r\n\r\n第二条\r\n"));
    folder.writeText(kContestants, QStringLiteral("1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90"));
    // A file that exists with no bytes in it; openWithoutFiles covers files that are absent.
    folder.writeBytes(kBank, QByteArray());
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    QVERIFY(!page(rig)->isHidden());
    QWidget *w = rig.window->control(boxName);
    // The row may name a one-line or a multi-line box; the cast decides which of the two text
    // getters applies.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        QCOMPARE(e->text(), expected);
    else
        QCOMPARE(qobject_cast<QPlainTextEdit *>(w)->toPlainText(), expected);
}

// All boxes are first filled with old text. Empty boxes afterwards therefore come from the opening
// itself, not from boxes that nobody had filled yet.
void TestSettingsPage::openWithoutFiles()
{
    ContestFolder folder; // an empty data folder
    ConsoleRig rig(folder.path());
    for (const char *name : kBoxes)
        edit(rig, name)->setText(QStringLiteral("旧"));
    for (const char *name : { "编辑框比赛规则", "编辑框选手", "编辑框题库" })
        box(rig, name)->setPlainText(QStringLiteral("旧"));
    doubleClickCover(rig);
    for (const char *name : kBoxes)
        QVERIFY2(edit(rig, name)->text().isEmpty(), name);
    for (const char *name : { "编辑框比赛规则", "编辑框选手", "编辑框题库" })
        QVERIFY2(box(rig, name)->toPlainText().isEmpty(), name);
    // Missing files are a normal state for a new contest, so opening has to stay silent about
    // them.
    QVERIFY(rig.platform.messages.isEmpty());
}

// Sets up a state that opening has to tidy up, with a stale caption on the save button and the
// rules on the audience half, and then checks what changed and what did not.
void TestSettingsPage::openSteps()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    // The room watches the rules while the monitor shows the cover.
    rig.click(QStringLiteral("按钮3"));
    rig.window->control(QStringLiteral("图片框比赛封面"))->raise();
    // Plants the caption that a save shows while it works, as if it had been left behind; opening
    // has to put the normal one back.
    button(rig, "按钮保存基本设置")->setText(QStringLiteral("正在更新数据，请稍候……"));

    // Calls the same opening directly instead of by a double-click, so the checks below do not
    // depend on the cover taking the event.
    rig.settings->open();
    QCOMPARE(button(rig, "按钮保存基本设置")->text(), QStringLiteral("保存以上设置"));
    QVERIFY(!page(rig)->isHidden());
    QVERIFY(rig.isTopOf(QStringLiteral("图片框后台设置")));
    // Asks the window for its focus widget. The window is not shown here, so the application-wide
    // focus would not name the box.
    QCOMPARE(rig.window->focusWidget(), edit(rig, "编辑框比赛名称"));
    // Nothing changes on the audience half.
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛规则")));
    QCOMPARE(rig.text(QStringLiteral("右透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    QVERIFY(rig.platform.messages.isEmpty());
}

// Typed text that was not saved must neither reach the disk on closing nor come back on reopening.
void TestSettingsPage::closeAndReopenShowsFiles()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    const Snapshot before = snapshot(folder);
    doubleClickCover(rig);
    edit(rig, "编辑框比赛名称")->setText(QStringLiteral("未保存的名称"));
    box(rig, "编辑框选手")->setPlainText(QStringLiteral("未保存"));
    box(rig, "编辑框比赛规则")->setPlainText(QStringLiteral("未保存"));

    QTest::mouseClick(button(rig, "按钮21"), Qt::LeftButton);
    QVERIFY(page(rig)->isHidden());
    QCOMPARE(snapshot(folder), before); // nothing saved
    // The boxes keep their texts while the page is hidden.
    QCOMPARE(edit(rig, "编辑框比赛名称")->text(), QStringLiteral("未保存的名称"));

    doubleClickCover(rig);
    // Opening reads the files again, which replaces the unsaved name still standing in the box.
    QCOMPARE(edit(rig, "编辑框比赛名称")->text(), QStringLiteral("旧的竞赛"));
    QCOMPARE(box(rig, "编辑框选手")->toPlainText(),
             QStringLiteral("1#X#一车间#1.jpg#100\n2#Y#二车间#2.jpg#90\n3#Z#三车间#3.jpg#-20"));
    QCOMPARE(box(rig, "编辑框比赛规则")->toPlainText(), QStringLiteral("第一条规则\n第二条规则"));
    QVERIFY(rig.platform.messages.isEmpty());
}

// A closed page keeps none of the three files it showed; opened again, it
// shows them and saves an untouched box with the file's own bytes, as at
// its first opening.
void TestSettingsPage::closedPageHoldsNoFileText()
{
    ContestFolder folder;
    writeFixture(folder);
    // Not GBK: an untouched box can only save these bytes from the file read.
    const QByteArray bank = QByteArray("1#\xFF#a\xB0#g#10#30#q#a\r\n2#b#c#g#5#9#q#a\xD6");
    // Replaces the fixture's bank. Decoding loses bytes such as the lone lead byte 0xD6 at the
    // end, so writing the box's text back could not give the same file.
    folder.writeBytes(kBank, bank);
    ConsoleRig rig(folder.path());
    const char *const boxes[] = { "编辑框比赛规则", "编辑框选手", "编辑框题库" };
    // Two rounds, so that the emptying is also seen after a reopening and not just after the first
    // one.
    for (int round = 0; round < 2; ++round) {
        doubleClickCover(rig);
        for (const char *name : boxes)
            QVERIFY2(!box(rig, name)->toPlainText().isEmpty(), name);
        QTest::mouseClick(button(rig, "按钮21"), Qt::LeftButton);
        QVERIFY(page(rig)->isHidden());
        for (const char *name : boxes) {
            QVERIFY2(box(rig, name)->toPlainText().isEmpty(), name);
            // Emptying a box by an ordinary edit would keep the file's text in the undo stack,
            // from where it could be brought back. The stack has to be empty too.
            QVERIFY2(!box(rig, name)->document()->isUndoAvailable(), name);
        }
    }

    doubleClickCover(rig);
    QCOMPARE(box(rig, "编辑框选手")->toPlainText(),
             QStringLiteral("1#X#一车间#1.jpg#100\n2#Y#二车间#2.jpg#90\n3#Z#三车间#3.jpg#-20"));
    // Saves without touching the box after the third opening, so the bytes written have to come
    // from that opening's own read of the file.
    rig.click(QStringLiteral("按钮保存题库"));
    QCOMPARE(folder.readBytes(kBank), bank);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages.first().text, QStringLiteral("保存成功！"));
}

// Sends real window events instead of addressing a widget, so Qt picks the receiver by stacking
// order, as it does for the operator's mouse.
void TestSettingsPage::doubleClickOnlyOnTopCover()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    // The later clicks go to the window's handle, which has to exist and be on the screen first.
    QVERIFY(showWindow(rig));
    QWindow *handle = rig.window->windowHandle();
    const QPoint onCover(60, 560); // inside the monitor area, window coordinates
    // Checks the premise of the test: the chosen point hits the cover or a child of it. If the
    // layout moved, the steps below would pass or fail for the wrong reason.
    QVERIFY(rig.window->control(QStringLiteral("图片框比赛封面"))
                ->isAncestorOf(rig.window->childAt(onCover))
            || rig.window->childAt(onCover)
                == rig.window->control(QStringLiteral("图片框比赛封面")));

    // Another screen raised over the cover takes the double-click.
    rig.click(QStringLiteral("按钮3"));
    // Same point, same event as further down. The only difference is that 按钮3 has put another
    // screen on top.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, onCover);
    QVERIFY(page(rig)->isHidden());

    // With the cover on top again, the same double-click opens the page.
    rig.click(QStringLiteral("按钮比赛封面"));
    QTest::mouseDClick(handle, Qt::LeftButton, {}, onCover);
    // Polls, because the event travels through the window and the page need not be open at the
    // moment the call returns.
    QTRY_VERIFY(!page(rig)->isHidden());
    QCOMPARE(edit(rig, "编辑框比赛名称")->text(), QStringLiteral("旧的竞赛"));

    // While shown, the page lies over the console and takes its clicks.
    QVERIFY(page(rig)->isAncestorOf(rig.window->childAt(QPoint(900, 100)))
            || rig.window->childAt(QPoint(900, 100)) == page(rig));
    QVERIFY(page(rig)->isAncestorOf(rig.window->childAt(onCover))
            || rig.window->childAt(onCover) == page(rig));
    // The window was shown for this test, so it is hidden again before the rig goes.
    rig.window->hide();
}

// The rows pick boxes with different behaviour: row 0 gets the focus on opening, row 1 is
// left-aligned without focus, rows 2 and 12 are centred.
void TestSettingsPage::longValueShowsFromItsStart_data()
{
    QTest::addColumn<int>("row"); // of kBoxes
    QTest::addColumn<QString>("value");
    const QString longName = QStringLiteral("第十二届全市职工安全生产知识竞赛决赛暨颁奖典礼");
    QTest::newRow("contest name, focused") << 0 << longName;
    QTest::newRow("organiser") << 1
                               << QStringLiteral("市总工会、市应急管理局、市广播电视台联合主办");
    // Far too long for a box 49 pixels wide. In a centred box both ends could fall out of view, so
    // the alignment deserves its own row.
    QTest::newRow("a size, centred") << 2 << QStringLiteral("3600000000000000");
    QTest::newRow("a caption, centred") << 12 << QStringLiteral("场外求助一次机会");
}

// A value longer than its box shows its beginning when the page opens, as
// the operator reads it: the first character stands at the box's left edge.
void TestSettingsPage::longValueShowsFromItsStart()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    ContestFolder folder;
    writeFixture(folder);
    // Puts the long value into a copy of the fixture's values and rewrites the settings before the
    // rig starts.
    QStringList values = kOldValues;
    values[row] = value;
    folder.writeText(kSettings, settingsText(values));
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    doubleClickCover(rig);
    QLineEdit *e = edit(rig, kBoxes[row]);
    QCOMPARE(e->text(), value);
    // Painted as on the screen: the box scrolls its text while it paints.
    e->grab();
    const int middle = e->height() / 2;
    // Asks which character stands 3 pixels from the left edge. Position 0 means the text is not
    // scrolled; a cursor left at the end of the text would scroll the box and give a larger
    // number.
    QCOMPARE(e->cursorPositionAt(QPoint(3, middle)), 0);
    // The value is longer than the box: its end is out of view.
    QVERIFY(e->cursorPositionAt(QPoint(e->width() - 3, middle)) < value.size());
    rig.window->hide();
}

// ---------------------------------------------------------------- saves

void TestSettingsPage::basicSaveWritesKeys()
{
    // The full path of a successful basic save: fourteen edited boxes, one click, then the file,
    // the other three files, the reloaded console, the message and the button's caption.
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    const Snapshot before = snapshot(folder);
    doubleClickCover(rig);
    for (int i = 0; i < 14; ++i)
        edit(rig, kBoxes[i])->setText(kNewValues[i]);
    // A question drawn before the save is back after the reload.
    rig.console->state().bankLines.pop_back();

    QTest::mouseClick(button(rig, "按钮保存基本设置"), Qt::LeftButton);

    // The fourteen keys, and every other byte as it was (界面风格 included).
    QCOMPARE(folder.readBytes(kSettings), gbkByteArray(settingsText(kNewValues)));
    // Reads a key the page has no box for, addressed by its GBK bytes, through the program's own
    // ini reader. It shows that the file still parses after the save, not just that its bytes
    // match.
    QCOMPARE(readIniKey(fsPath(folder.file(kSettings)), gbkBytes("比赛信息"), gbkBytes("界面风格")),
             gbkBytes("测试风格"));
    QCOMPARE(folder.readBytes(kRules), *before.at(kRules));
    QCOMPARE(folder.readBytes(kContestants), *before.at(kContestants));
    QCOMPARE(folder.readBytes(kBank), *before.at(kBank));
    // Reloaded.
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("新的竞赛"));
    QCOMPARE(rig.text(QStringLiteral("右透明标签比赛名称")), QStringLiteral("新的竞赛"));
    QCOMPARE(rig.text(QStringLiteral("右透明标签主办单位")), QStringLiteral("新单位"));
    // The two custom names, entries 12 and 13 of kNewValues, serve as the captions of 按钮10 and 按钮7
    // on the console.
    QCOMPARE(rig.text(QStringLiteral("按钮10")), QStringLiteral("场外求助"));
    QCOMPARE(rig.text(QStringLiteral("按钮7")), QStringLiteral("抢答"));
    QCOMPARE(rig.console->state().barWidth, 50);
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(3));

    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(button(rig, "按钮保存基本设置")->text(), QStringLiteral("保存以上设置"));
    // Saving does not close the page; the operator goes on from there.
    QVERIFY(!page(rig)->isHidden());
}

void TestSettingsPage::basicSaveAddsMissingKeysInOrder_data()
{
    // An optional, so that "no settings file" can be told apart from a file with some text.
    QTest::addColumn<std::optional<QString>>("before");
    QTest::addColumn<QString>("after");

    // Keys that are missing are added in the order of the page's rows: the
    // sections in the order of their first key, 柱下字号 at the end of the
    // font sizes although it is written after 柱宽.
    const QString written = QStringLiteral(
        "比赛名称=新的竞赛\r\n主办单位=新单位\r\n[字号]\r\n主标题字号=40\r\n副标题字号=22\r\n"
        "比赛规则字号=18\r\n问题字号=26\r\n答案字号=24\r\n柱下字号=14\r\n[风险题分值]\r\n"
        "分值1=5\r\n分值2=15\r\n分值3=25\r\n[柱宽]\r\n柱宽=50\r\n[自定义按钮名称]\r\n"
        "自定义按钮1=场外求助\r\n自定义按钮2=抢答\r\n");
    // With no file the save has to create it, starting with the section header; the text in
    // `written` begins below that header.
    QTest::newRow("no settings file")
        << std::optional<QString>() << QStringLiteral("[比赛信息]\r\n") + written;
    // A key the page does not know comes first in its section. It stays there, and the missing
    // keys of that section go after it and before the next header.
    QTest::newRow("only the skin style")
        << std::optional(QStringLiteral("[比赛信息]\r\n界面风格=测试风格\r\n"))
        << QStringLiteral("[比赛信息]\r\n界面风格=测试风格\r\n") + written;
}

// Starts the rig with the row's settings file or without one, saves fourteen new values and
// compares the complete file, which also fixes the order of sections and keys.
void TestSettingsPage::basicSaveAddsMissingKeysInOrder()
{
    QFETCH(std::optional<QString>, before);
    QFETCH(QString, after);
    ContestFolder folder;
    writeFixture(folder);
    if (before)
        folder.writeText(kSettings, *before);
    else
        folder.remove(kSettings);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    for (int i = 0; i < 14; ++i)
        edit(rig, kBoxes[i])->setText(kNewValues[i]);
    QTest::mouseClick(button(rig, "按钮保存基本设置"), Qt::LeftButton);

    QCOMPARE(folder.readBytes(kSettings), gbkByteArray(after));
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("新的竞赛"));
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
}

// setPlainText changes the rules box, so the save writes the box's text and not the bytes read
// before. Each \n becomes CR LF, the final one included.
void TestSettingsPage::basicSaveWritesEditedRules()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    box(rig, "编辑框比赛规则")->setPlainText(QStringLiteral("新规则一\n新规则二\n"));
    QTest::mouseClick(button(rig, "按钮保存基本设置"), Qt::LeftButton);
    // "新规则一\n新规则二\n" holds two breaks, and both come out as CR LF. Dropping the last would change
    // the rules at each save.
    QCOMPARE(folder.readBytes(kRules), gbkByteArray(QStringLiteral("新规则一\r\n新规则二\r\n")));
    // The rules screens show the edited rules after the reload.
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛规则")), QStringLiteral("新规则一\n新规则二\n"));
    QCOMPARE(rig.text(QStringLiteral("右透明标签比赛规则")),
             QStringLiteral("新规则一\n新规则二\n"));
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
}

void TestSettingsPage::basicSaveKeepsUntouchedRules()
{
    // A rules file with a lone LF and a byte that is not GBK: the page cannot
    // show it exactly, and a save that did not touch the rules keeps it.
    ContestFolder folder;
    writeFixture(folder);
    const QByteArray rules
        = gbkByteArray(QStringLiteral("第一条\n第二条\r\n")) + QByteArray("\xFF", 1);
    folder.writeBytes(kRules, rules);
    ConsoleRig rig(folder.path());
    const Snapshot before = snapshot(folder);
    doubleClickCover(rig);
    QTest::mouseClick(button(rig, "按钮保存基本设置"), Qt::LeftButton);
    // The snapshot covers the settings file too: saving fourteen unedited values writes back the
    // same bytes.
    QCOMPARE(snapshot(folder), before);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
}

// The settings file drops blanks and tabs around a value when it is read, so
// they are not saved: the page shows after reopening what was saved.
void TestSettingsPage::basicSaveTrimsBlanks()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // The inner blank of "新的 竞赛" must stay while the blanks at its ends go; tabs are dropped like
    // blanks; a value of blanks alone becomes empty.
    QStringList typed = kNewValues;
    typed[0] = QStringLiteral("  新的 竞赛 ");
    typed[2] = QStringLiteral("\t40\t");
    typed[12] = QStringLiteral("\u3000场外求助 "); // an ideographic space is text, kept
    typed[13] = QStringLiteral("   ");
    for (int i = 0; i < 14; ++i)
        edit(rig, kBoxes[i])->setText(typed[i]);
    rig.click(QStringLiteral("按钮保存基本设置"));

    QStringList saved = kNewValues;
    saved[0] = QStringLiteral("新的 竞赛");
    saved[2] = QStringLiteral("40");
    saved[12] = QStringLiteral("\u3000场外求助");
    saved[13] = QString();
    QCOMPARE(folder.readBytes(kSettings), gbkByteArray(settingsText(saved)));
    // Closing and reopening reads the file again, so this compares what the operator sees next
    // with what was written.
    rig.click(QStringLiteral("按钮21"));
    doubleClickCover(rig);
    for (int i = 0; i < 14; ++i)
        QCOMPARE(edit(rig, kBoxes[i])->text(), saved[i]);
}

// Each row puts raw bytes into one value. An edited row, where there is one, is always a different
// value, so the save has to mix kept bytes with newly encoded text.
void TestSettingsPage::basicSaveKeepsUntouchedValues_data()
{
    QTest::addColumn<int>("row"); // of the value holding bytes that GBK cannot decode
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("edited"); // another row typed over, -1 for none
    const QByteArray bad = QByteArray("\xFF\xFE\xFF") + gbkByteArray(QStringLiteral("竞赛€"));
    QTest::newRow("contest name, nothing edited") << 0 << bad << -1;
    QTest::newRow("contest name, the organiser edited") << 0 << bad << 1;
    // 0xB0 opens a two-byte character, but the line end follows it. The value has to come back as
    // these three bytes, with the CR LF behind it intact.
    QTest::newRow("a lead byte at the end of a size") << 2 << QByteArray("36\xB0") << 5;
    // In GBK the second byte of a pair starts at 0x40, so 0x81 0x30 is not a character there,
    // although the four bytes form one code in GB18030.
    QTest::newRow("a four-byte GB18030 code in a caption")
        << 12 << QByteArray("\x81\x30\x81\x30") << 13;
}

// A value the page cannot show exactly, left as it is, is saved as it was
// read: it does not stop the other values from being saved.
void TestSettingsPage::basicSaveKeepsUntouchedValues()
{
    QFETCH(int, row);
    QFETCH(QByteArray, bytes);
    QFETCH(int, edited);
    ContestFolder folder;
    writeFixture(folder);
    // The settings file as settingsText writes it, with the bytes in `row`.
    QStringList marked = kOldValues;
    // '@' is a placeholder for the raw bytes. It is one byte in GBK and occurs nowhere else in the
    // settings text, so the replacement on the encoded array touches this value alone.
    marked[row] = QStringLiteral("@");
    const QByteArray before = gbkByteArray(settingsText(marked)).replace('@', bytes);
    folder.writeBytes(kSettings, before);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // Checks the premise: the box shows a replacement character, so its text could not be encoded
    // back to the original bytes.
    QVERIFY(edit(rig, kBoxes[row])->text().contains(QChar(0xFFFD)));
    QStringList saved = kOldValues;
    if (edited >= 0) {
        saved[edited] = kNewValues[edited];
        edit(rig, kBoxes[edited])->setText(saved[edited]);
    }
    rig.click(QStringLiteral("按钮保存基本设置"));

    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    // The expected file is built the same way as the first one, with the placeholder in the
    // untouched row and the new text in the edited row.
    saved[row] = QStringLiteral("@");
    QCOMPARE(folder.readBytes(kSettings), gbkByteArray(settingsText(saved)).replace('@', bytes));
}

void TestSettingsPage::noBreakSpaceSavedAsBlank_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // the file, or the key's line in the settings file
    // A no-break space also ends the name. It has to turn into a blank before the ends are
    // trimmed; the line break in the expected text shows that nothing is left behind the name.
    QTest::newRow("contest name") << "编辑框比赛名称"
                                  << "按钮保存基本设置" << kSettings << "新的\u00A0竞赛\u00A0"
                                  << "比赛名称=新的 竞赛\r\n";
    QTest::newRow("custom button caption") << "编辑框自定义按钮1名称"
                                           << "按钮保存基本设置" << kSettings << "场外\u00A0求助"
                                           << "自定义按钮1=场外 求助\r\n";
    // The rules go to their own file through the basic save, so this row compares that file and
    // not a key.
    QTest::newRow("rules") << "编辑框比赛规则"
                           << "按钮保存基本设置" << kRules << "第一条\u00A0规则\n第二条"
                           << "第一条 规则\r\n第二条";
    QTest::newRow("contestants") << "编辑框选手"
                                 << "按钮保存选手" << kContestants
                                 << "1#王\u00A0小明#一车间#1.jpg#0"
                                 << "1#王 小明#一车间#1.jpg#0";
    QTest::newRow("bank") << "编辑框题库"
                          << "按钮保存题库" << kBank
                          << "1#客观题#选择题#第一组#10#30#问\u00A0题#答\u00A0案"
                          << "1#客观题#选择题#第一组#10#30#问 题#答 案";
}

// A no-break space, as text pasted from a web page brings it, is saved as a
// plain blank from every box, never refused as a character GBK lacks.
void TestSettingsPage::noBreakSpaceSavedAsBlank()
{
    QFETCH(QString, boxName);
    QFETCH(QString, buttonName);
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // One test serves both kinds of box, and the way the text gets in depends on the kind.
    QWidget *w = rig.window->control(boxName);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setText(typed);
    } else {
        // Pasted: the text goes in as the clipboard gives it.
        auto *text = qobject_cast<QPlainTextEdit *>(w);
        // Replaces the whole text through the cursor, which is how a paste arrives, instead of
        // setting the document anew.
        text->selectAll();
        text->insertPlainText(typed);
    }
    rig.click(buttonName);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    // Settings rows look for the one line they changed; the other rows compare their whole file.
    if (file == kSettings)
        QVERIFY2(folder.readText(file).contains(written), qPrintable(folder.readText(file)));
    else
        QCOMPARE(folder.readText(file), written);
}

// The fourteen keys go to the settings file in one write: a write that
// fails part of the way changes nothing, and the message says so. The file
// may grow by 13 bytes and no more, so that one write per key would have
// failed at the ninth key, after eight had changed.
void TestSettingsPage::basicSaveIsOneWrite()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit (setrlimit)");
#else
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // Each value gets one ASCII digit, so the finished file is 14 bytes longer than before, one
    // more than the limit below allows.
    QStringList longer = kOldValues;
    for (QString &v : longer)
        v += QLatin1Char('1');
    for (int i = 0; i < 14; ++i)
        edit(rig, kBoxes[i])->setText(longer[i]);
    // Read before the limit is set; its size is the base from which the limit is counted.
    const QByteArray before = folder.readBytes(kSettings);

    struct rlimit old
    {
    };
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    struct rlimit limited = old;
    limited.rlim_cur = rlim_t(before.size() + 13);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    rig.click(QStringLiteral("按钮保存基本设置"));
    // The limit holds for the whole process, including whatever the test itself writes to a file,
    // so it is lifted right after the click and before any check.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(folder.readBytes(kSettings), before);
    QCOMPARE(rig.platform.messages.size(), 1);
    const QString told = rig.platform.messages[0].text;
    QVERIFY2(told.contains(QStringLiteral("比赛信息.ini")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("设置文件未作任何改动")), qPrintable(told));
    QVERIFY(!told.contains(QStringLiteral("保存成功")));
    // The console still shows the old name: a failed save is not followed by a reload.
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    // No file ending in .saving may stay behind in the data folder after the failure; hidden files
    // are searched as well.
    QCOMPARE(QDir(folder.file(QStringLiteral("data")))
                 .entryList({ QStringLiteral("*.saving") }, QDir::Files | QDir::Hidden),
             QStringList());

    // Without the limit the same save writes what one write per key writes.
    rig.click(QStringLiteral("按钮保存基本设置"));
    QCOMPARE(folder.readBytes(kSettings), gbkByteArray(settingsText(longer)));
    QCOMPARE(rig.platform.messages.size(), 2);
    QCOMPARE(rig.platform.messages[1].text, QStringLiteral("保存成功！"));
#endif
}

// Names the list whose refill is watched for each button: a bank save refills the groups, the
// other two the contestants.
void TestSettingsPage::busyCaptionWhileCatchingUp_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("refilledList");
    QTest::newRow("basic settings") << "按钮保存基本设置"
                                    << "列表框选手";
    QTest::newRow("contestants") << "按钮保存选手"
                                 << "列表框选手";
    QTest::newRow("question bank") << "按钮保存题库"
                                   << "列表框题组";
}

// The busy caption exists just while the click is being handled, so the test cannot look at it
// afterwards. It listens to the list's model and notes the captions at the moment rows go in.
void TestSettingsPage::busyCaptionWhileCatchingUp()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, refilledList);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // One more contestant, on disk and in the box, so that every refill of
    // the contestant list adds an item (a refill keeps the items it can).
    const QString more
        = folder.readText(kContestants) + QStringLiteral("\r\n9#新人#九车间#9.jpg#0");
    // On disk for the basic save, which reloads the files, and in the box for the contestants
    // save, which writes the box. Both end with the same contestant added.
    folder.writeText(kContestants, more);
    box(rig, "编辑框选手")
        ->setPlainText(QString(more).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QPushButton *save = rig.window->button(buttonName);
    QStringList captionsDuringRefill;
    QStringList otherCaptions;
    // Runs directly inside the refill, as sender and receiver live in one thread, so text() gives
    // the caption the operator would see at that point.
    connect(rig.window->listBox(refilledList)->model(), &QAbstractItemModel::rowsInserted, save,
            [&] {
                captionsDuringRefill << save->text();
                for (const char *b : { "按钮保存基本设置", "按钮保存选手", "按钮保存题库" })
                    if (button(rig, b) != save)
                        otherCaptions << button(rig, b)->text();
            });
    QString captionAtMessage;
    // Called as the message is given. By then the caption must be back to normal, since a real
    // message box would leave the button in view until it is closed.
    rig.platform.onMessage
        = [&](const FakePlatform::Message &) { captionAtMessage = save->text(); };

    QTest::mouseClick(save, Qt::LeftButton);
    // Without this the loop below would pass on an empty list if the refill never inserted a row.
    QVERIFY(!captionsDuringRefill.isEmpty());
    for (const QString &c : captionsDuringRefill)
        QCOMPARE(c, QStringLiteral("正在更新数据，请稍候……"));
    for (const QString &c : otherCaptions)
        QCOMPARE(c, QStringLiteral("保存以上设置"));
    QCOMPARE(captionAtMessage, QStringLiteral("保存以上设置"));
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
}

// Crosses two boxes with five texts into ten rows, as both files are saved by the same rules.
void TestSettingsPage::fileSaveWritesBoxAsTyped_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    struct Group
    {
        const char *tag, *button, *box;
        QString file;
    };
    const Group groups[] = { { "contestants", "按钮保存选手", "编辑框选手", kContestants },
                             { "bank", "按钮保存题库", "编辑框题库", kBank } };
    // Texts as they go into the box, with the bytes expected in the file after encoding. A break
    // typed as CR LF is one break to the box, so it is written once and not as two line ends.
    const struct
    {
        const char *tag;
        QString typed, written;
    } cases[] = {
        { "line breaks as CR LF", "1#甲#一车间#1.jpg#100\n2#乙#二车间#2.jpg#80",
          "1#甲#一车间#1.jpg#100\r\n2#乙#二车间#2.jpg#80" },
        { "final line break kept", "1#甲#一车间#1.jpg#100\n", "1#甲#一车间#1.jpg#100\r\n" },
        { "CR LF not doubled", "1#甲#a#b#5\r\n2#乙#a#b#6", "1#甲#a#b#5\r\n2#乙#a#b#6" },
        { "nothing trimmed", "  1 # 甲 #a#b#5  \n\n", "  1 # 甲 #a#b#5  \r\n\r\n" },
        { "empty box", "", "" },
    };
    for (const Group &g : groups)
        for (const auto &c : cases)
            QTest::addRow("%s: %s", g.tag, c.tag)
                << QString::fromUtf8(g.button) << QString::fromUtf8(g.box) << g.file << c.typed
                << c.written;
}

// Nothing is validated or tidied in these files: blanks, empty lines and an empty box are written
// as they stand.
void TestSettingsPage::fileSaveWritesBoxAsTyped()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, boxName);
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    // The state before the save. One entry is replaced further down, so a single comparison covers
    // the saved file and the three others.
    Snapshot expected = snapshot(folder);
    doubleClickCover(rig);
    rig.window->find<QPlainTextEdit>(boxName)->setPlainText(typed);
    rig.click(buttonName);
    QVERIFY(QFile::exists(folder.file(file)));
    QCOMPARE(folder.readBytes(file), gbkByteArray(written));
    QCOMPARE(QFileInfo(folder.file(file)).size(), qint64(gbkByteArray(written).size()));
    // The other files are untouched.
    expected[file] = gbkByteArray(written);
    QCOMPARE(snapshot(folder), expected);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
}

// Rows come in two kinds: with `appended` empty the file must come back byte for byte; with text
// in it the box is rewritten, and `written` gives the new bytes.
void TestSettingsPage::fileBoxKeepsBytes_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("appended"); // typed at the end of the box; "" leaves it untouched
    QTest::addColumn<QByteArray>("written");

    // 䥇 (FE85), the first user-defined code (AAA1) and the euro sign (0x80).
    const QByteArray rare = QByteArray("1#\xFE\x85#\xAA\xA1#1.jpg#100\r\n2#\x80#b#2.jpg#90");
    QTest::newRow("contestants: rare codes, untouched")
        << "按钮保存选手"
        << "编辑框选手" << kContestants << rare << "" << rare;
    QTest::newRow("contestants: rare codes, edited")
        << "按钮保存选手"
        << "编辑框选手" << kContestants << rare << "\n3#䥇\uE000€#c#3.jpg#5"
        << rare + "\r\n3#\xFE\x85\xAA\xA1\x80#c#3.jpg#5";
    QTest::newRow("bank: rare codes, untouched") << "按钮保存题库"
                                                 << "编辑框题库" << kBank << rare << "" << rare;
    // E2 82 AC is the euro sign in UTF-8. Typed into the box, it has to be stored as the single
    // byte 0x80, like the one already in the file.
    QTest::newRow("rules: rare codes, edited")
        << "按钮保存基本设置"
        << "编辑框比赛规则" << kRules << rare << "\n\xE2\x82\xAC" << rare + "\r\n\x80";

    // A lone LF or CR is a byte of its line; the box shows it as a break.
    const QByteArray breaks = QByteArray("1#X#a\nb#1.jpg#100\r\n2#Y\r#b#2.jpg#90\r\n\n");
    QTest::newRow("contestants: lone LF and CR, untouched")
        << "按钮保存选手"
        << "编辑框选手" << kContestants << breaks << "" << breaks;
    QTest::newRow("bank: lone LF and CR, untouched")
        << "按钮保存题库"
        << "编辑框题库" << kBank << breaks << "" << breaks;
    // After an edit the file is written from the box, where a lone LF looks like any other break.
    // It therefore becomes CR LF, unlike in the untouched rows above.
    QTest::newRow("contestants: lone LF, edited")
        << "按钮保存选手"
        << "编辑框选手" << kContestants << QByteArray("1#X#a\nb#1.jpg#100") << "\n2#Y#b#2.jpg#9"
        << QByteArray("1#X#a\r\nb#1.jpg#100\r\n2#Y#b#2.jpg#9");

    // Bytes that are not GBK: kept while nobody touches the box.
    const QByteArray bad = QByteArray("1#\xFF#a\xB0#1.jpg#1\r\n2#\x81\x30\x81\x30#b#2.jpg#2\xD6");
    QTest::newRow("contestants: not GBK, untouched")
        << "按钮保存选手"
        << "编辑框选手" << kContestants << bad << "" << bad;
    QTest::newRow("bank: not GBK, untouched") << "按钮保存题库"
                                              << "编辑框题库" << kBank << bad << "" << bad;
}

// A file box saves the file's exact bytes until the operator edits it; an
// edited box writes its lines joined by CR LF, every GBK character intact.
void TestSettingsPage::fileBoxKeepsBytes()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, boxName);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, appended);
    QFETCH(QByteArray, written);
    ContestFolder folder;
    writeFixture(folder);
    // Overwrites the fixture's file before the rig starts, so the page reads these bytes when it
    // opens.
    folder.writeBytes(file, bytes);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    if (!appended.isEmpty()) {
        QPlainTextEdit *b = rig.window->find<QPlainTextEdit>(boxName);
        // Adds at the end like typing does. The text already in the box is not replaced, so its
        // rare characters have to survive being shown and encoded again.
        b->moveCursor(QTextCursor::End);
        b->insertPlainText(appended);
    }
    QTest::mouseClick(rig.window->button(buttonName), Qt::LeftButton);
    QCOMPARE(rig.platform.messages.size(), 1);
    QCOMPARE(rig.platform.messages[0].text, QStringLiteral("保存成功！"));
    QCOMPARE(folder.readBytes(file), written);
}

// Saving contestants updates the list at once and has to deal with a selected contestant who is no
// longer in it.
void TestSettingsPage::contestantsSaveRefillsList()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮4"));
    // Item 1 is the second contestant, Y, whose name the labels then show.
    rig.selectItem(QStringLiteral("列表框选手"), 1);
    doubleClickCover(rig);
    box(rig, "编辑框选手")->setPlainText(QStringLiteral("7#甲#a#7.jpg#70\n8#乙#b#8.jpg#80"));
    rig.click(QStringLiteral("按钮保存选手"));
    // Items are built from the saved lines: of "7#甲#a#7.jpg#70" the number, the name and the final
    // score appear.
    QCOMPARE(rig.listItems(QStringLiteral("列表框选手")),
             QStringList({ "7号 甲 70分", "8号 乙 80分" }));
    // Y is not among the saved contestants: no item is highlighted, and the
    // labels keep showing Y.
    QCOMPARE(rig.selection(QStringLiteral("列表框选手")), -1);
    QCOMPARE(rig.text(QStringLiteral("透明标签选手姓名")), QStringLiteral("Y"));
}

// Saving the bank writes the file but leaves the questions in memory alone, so a running contest
// keeps its bank until the next full load.
void TestSettingsPage::bankSaveRefillsGroupsFromMemory()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // Uses a group, 第三组, that the loaded bank does not have, so the two sources can be told apart
    // in the group list.
    box(rig, "编辑框题库")->setPlainText(QStringLiteral("1#客观题#选择题#第三组#10#30#问题#答案"));
    rig.click(QStringLiteral("按钮保存题库"));
    QCOMPARE(folder.readBytes(kBank),
             gbkByteArray(QStringLiteral("1#客观题#选择题#第三组#10#30#问题#答案")));
    // Refilled from the bank lines loaded before.
    QCOMPARE(rig.listItems(QStringLiteral("列表框题组")), QStringList({ "第一组", "第二组" }));
    QCOMPARE(rig.console->state().bankLines.size(), std::size_t(3));

    // The saved bank takes effect at the next full load.
    rig.click(QStringLiteral("按钮保存基本设置"));
    rig.click(QStringLiteral("按钮21"));
    rig.click(QStringLiteral("按钮5"));
    QCOMPARE(rig.listItems(QStringLiteral("列表框题组")), QStringList({ "第三组" }));
}

// ------------------------------------------------------------- failures

namespace {

// The order matters: saveFailure compares with <= MissingDataFolder to tell faults of the file
// system from texts that cannot be saved. A new file fault belongs before that entry, a new text
// fault after it.
enum class Fault {
    ReadOnlySettings,
    ReadOnlyContestants,
    ReadOnlyBank,
    MissingDataFolder,
    EmojiInName,
    EmojiInRules,
    EmojiInContestants,
    EmojiInBank,
    LineBreakInOrganiser,
    LineBreakInLastBox,
};

} // namespace

// `told` lists pieces the message must contain: for file faults the file and its folder, for text
// faults the caption of the box or group to correct.
void TestSettingsPage::saveFailure_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QStringList>("told");

    const QString ini = QStringLiteral("比赛信息.ini");
    const QString contestants = QStringLiteral("选手.txt");
    const QString bank = QStringLiteral("题库.txt");
    QTest::newRow("read-only settings file")
        << int(Fault::ReadOnlySettings) << "按钮保存基本设置" << QStringList { ini, "data" };
    QTest::newRow("read-only contestants file")
        << int(Fault::ReadOnlyContestants) << "按钮保存选手" << QStringList { contestants, "data" };
    QTest::newRow("read-only bank")
        << int(Fault::ReadOnlyBank) << "按钮保存题库" << QStringList { bank, "data" };
    QTest::newRow("no data folder: basic")
        << int(Fault::MissingDataFolder) << "按钮保存基本设置" << QStringList { ini, "data" };
    QTest::newRow("no data folder: contestants")
        << int(Fault::MissingDataFolder) << "按钮保存选手" << QStringList { contestants, "data" };
    // The same fault is tried with each of the three save buttons, as each writes its own file.
    QTest::newRow("no data folder: bank")
        << int(Fault::MissingDataFolder) << "按钮保存题库" << QStringList { bank, "data" };
    QTest::newRow("emoji in the contest name")
        << int(Fault::EmojiInName) << "按钮保存基本设置" << QStringList { "比赛名称" };
    QTest::newRow("emoji in the rules")
        << int(Fault::EmojiInRules) << "按钮保存基本设置" << QStringList { "比赛规则" };
    QTest::newRow("emoji in the contestants")
        << int(Fault::EmojiInContestants) << "按钮保存选手" << QStringList { "选手设置" };
    QTest::newRow("emoji in the bank")
        << int(Fault::EmojiInBank) << "按钮保存题库" << QStringList { "题库维护" };
    QTest::newRow("line break in the organiser")
        << int(Fault::LineBreakInOrganiser) << "按钮保存基本设置"
        << QStringList { "主办单位", ini };
    // The last of the fourteen keys is the bad one. A save that checked and wrote key by key would
    // already have changed thirteen.
    QTest::newRow("line break in the last box")
        << int(Fault::LineBreakInLastBox) << "按钮保存基本设置"
        << QStringList { "自定义按钮2名称", ini };
}

// Brings about one fault after the page was opened and edited, clicks save, and checks that there
// is one message naming the culprit and that files, console and boxes are as before.
void TestSettingsPage::saveFailure()
{
    QFETCH(int, fault);
    QFETCH(QString, buttonName);
    QFETCH(QStringList, told);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    rig.click(QStringLiteral("按钮5")); // fills the group list
    // Opened before the fault is set, so the page has read all its files normally and it is the
    // save that meets the trouble.
    rig.settings->open();
    // Edits that a successful save would show everywhere.
    for (int i = 0; i < 14; ++i)
        edit(rig, kBoxes[i])->setText(kNewValues[i]);
    box(rig, "编辑框比赛规则")->setPlainText(QStringLiteral("新规则"));
    box(rig, "编辑框选手")->setPlainText(QStringLiteral("9#新#新#9.jpg#9"));
    box(rig, "编辑框题库")->setPlainText(QStringLiteral("9#客观题#新#新组#1#1#问#答"));
    const QString emoji = QStringLiteral("加油\U0001F600");
    // QVERIFY returns from the lambda alone; a failure is recorded, but the test goes on with the
    // click.
    auto readOnly = [&](const QString &f) {
        QVERIFY(QFile::setPermissions(folder.file(f),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    };
    switch (Fault(fault)) {
    case Fault::ReadOnlySettings:
        readOnly(kSettings);
        break;
    case Fault::ReadOnlyContestants:
        readOnly(kContestants);
        break;
    case Fault::ReadOnlyBank:
        readOnly(kBank);
        break;
    case Fault::MissingDataFolder:
        QVERIFY(QDir(folder.file(QStringLiteral("data"))).removeRecursively());
        break;
    case Fault::EmojiInName:
        edit(rig, "编辑框比赛名称")->setText(emoji);
        break;
    // The settings are valid in this case and still must not be written: the snapshot below asks
    // that the rules text be refused before anything goes to disk.
    case Fault::EmojiInRules:
        box(rig, "编辑框比赛规则")->setPlainText(emoji);
        break;
    case Fault::EmojiInContestants:
        box(rig, "编辑框选手")
            ->setPlainText(QStringLiteral("9#") + emoji + QStringLiteral("#a#b#1"));
        break;
    case Fault::EmojiInBank:
        box(rig, "编辑框题库")->setPlainText(emoji);
        break;
    case Fault::LineBreakInOrganiser:
        // setText puts the break into the one-line box. Written as it is, the second half would
        // become a line of its own in the settings file.
        edit(rig, "编辑框主办单位")->setText(QStringLiteral("第一行\r\n第二行"));
        break;
    case Fault::LineBreakInLastBox:
        edit(rig, "编辑框自定义按钮2名称")->setText(QStringLiteral("抢\n答"));
        break;
    }
    // Taken after the fault was set, so with the data folder gone all four entries are nullopt and
    // a save that created one would show.
    const Snapshot before = snapshot(folder);
    const QStringList contestantsBefore = rig.listItems(QStringLiteral("列表框选手"));
    const QStringList groupsBefore = rig.listItems(QStringLiteral("列表框题组"));

    rig.click(buttonName);

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message &m = rig.platform.messages[0];
    QCOMPARE(m.title, QStringLiteral("提示"));
    QVERIFY(!m.text.contains(QStringLiteral("保存成功")));
    for (const QString &t : told)
        QVERIFY2(m.text.contains(t), qPrintable(m.text));
    // Faults of the file system also have to give the full path in the system's notation; a text
    // that cannot be saved has no place on disk to point to.
    if (Fault(fault) <= Fault::MissingDataFolder)
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(folder.path())), qPrintable(m.text));
    // Nothing else changed: no file, no reload, no refill, no busy caption.
    QCOMPARE(snapshot(folder), before);
    // The save must not quietly create the missing data folder again.
    QCOMPARE(QDir(folder.file(QStringLiteral("data"))).exists(),
             Fault(fault) != Fault::MissingDataFolder);
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    QCOMPARE(rig.text(QStringLiteral("右透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    QCOMPARE(rig.listItems(QStringLiteral("列表框选手")), contestantsBefore);
    QCOMPARE(rig.listItems(QStringLiteral("列表框题组")), groupsBefore);
    QCOMPARE(rig.window->button(buttonName)->text(), QStringLiteral("保存以上设置"));
    QVERIFY(!page(rig)->isHidden());
    // The boxes keep what the operator typed, to be mended and saved again.
    QCOMPARE(edit(rig, "编辑框立柱宽度")->text(), QStringLiteral("50"));
}

// The settings can be written but the rules cannot. The settings file is not compared here, as it
// is written first and may already hold the new name; what counts is that no reload and no success
// message follow.
void TestSettingsPage::rulesWriteFailureStopsReload()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    edit(rig, "编辑框比赛名称")->setText(QStringLiteral("新的竞赛"));
    box(rig, "编辑框比赛规则")->setPlainText(QStringLiteral("新规则"));
    const QByteArray rulesBefore = folder.readBytes(kRules);
    // Set after the page was opened, so the rules were read normally and just the write is
    // refused.
    QVERIFY(QFile::setPermissions(folder.file(kRules), QFile::ReadOwner));
    rig.click(QStringLiteral("按钮保存基本设置"));

    QCOMPARE(folder.readBytes(kRules), rulesBefore);
    QCOMPARE(rig.platform.messages.size(), 1);
    QVERIFY(rig.platform.messages[0].text.contains(QStringLiteral("比赛规则.txt")));
    QVERIFY(!rig.platform.messages[0].text.contains(QStringLiteral("保存成功")));
    // The console is not reloaded from a half-saved state.
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛规则")),
             QStringLiteral("第一条规则\n第二条规则"));
    QCOMPARE(button(rig, "按钮保存基本设置")->text(), QStringLiteral("保存以上设置"));
}

// A file box whose file is there but could not be read as the page opened
// shows nothing, and its save writes nothing, touched or not: the file keeps
// what the box never showed, and the message says which file and why. A file
// that is not there is created as before.
void TestSettingsPage::unreadFileIsNeverOverwritten_data()
{
    // Rows whose tag starts with "nobody" rely on a file that may not be read. Rights do not bind
    // the superuser, so the test hands those rows to rerunAsNobody.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed"); // "": the box is left as it opened
    QTest::addColumn<bool>("present"); // there but unreadable; else absent

    const QString contestant = QStringLiteral("9#新#新#9.jpg#9");
    QTest::newRow("nobody: unreadable contestants, untouched") << kContestants << "按钮保存选手"
                                                               << "编辑框选手" << QString() << true;
    QTest::newRow("nobody: unreadable bank, untouched") << kBank << "按钮保存题库"
                                                        << "编辑框题库" << QString() << true;
    QTest::newRow("nobody: unreadable contestants, typed into")
        << kContestants << "按钮保存选手"
        << "编辑框选手" << contestant << true;
    // The rules share a button with the settings, so this row also shows that an unreadable rules
    // file stops the settings from being written.
    QTest::newRow("nobody: unreadable rules, typed into")
        << kRules << "按钮保存基本设置"
        << "编辑框比赛规则" << QStringLiteral("新规则") << true;
    // An absent file holds nothing that could be lost, so typing into the empty box and saving
    // creates it.
    QTest::newRow("absent contestants file is created") << kContestants << "按钮保存选手"
                                                        << "编辑框选手" << contestant << false;
    QTest::newRow("absent bank is created")
        << kBank << "按钮保存题库"
        << "编辑框题库" << QStringLiteral("9#客观题#新#新组#1#1#问#答") << false;
}

void TestSettingsPage::unreadFileIsNeverOverwritten()
{
    QFETCH(QString, file);
    QFETCH(QString, buttonName);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(bool, present);
#ifndef Q_OS_UNIX
    if (present)
        QSKIP("an unreadable file is made with POSIX rights");
#endif
    // On true there is nothing more to do for this row in this process. The call comes before the
    // folder and the rig are made.
    if (present && rerunAsNobody())
        return;
    ContestFolder folder;
    writeFixture(folder);
    const QString path = folder.file(file);
    const QByteArray before = folder.readBytes(file);
    // Write-only: the file could be replaced, but not read.
    const QFile::Permissions readable = QFile::permissions(path);
    // Gives the rights back on every way out, including the early return of a failed QVERIFY.
    // Declared after the folder, it runs before the folder is destroyed.
    const auto readableAgain = qScopeGuard([&] { QFile::setPermissions(path, readable); });
    if (present)
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    else
        folder.remove(file);
    // Built after the rights were taken away, so neither the start nor the opening of the page can
    // read the file.
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    QPlainTextEdit *fileBox = rig.window->find<QPlainTextEdit>(boxName);
    // An empty box here could mean an empty file or an unread one. The page has to remember which,
    // since the box's text does not tell.
    QCOMPARE(fileBox->toPlainText(), QString());
    if (!typed.isEmpty())
        fileBox->setPlainText(typed);
    const QByteArray settingsBefore = folder.readBytes(kSettings);

    rig.click(buttonName);

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message told = rig.platform.messages[0];
    QCOMPARE(told.title, QStringLiteral("提示"));
    // The absent file ends here: created with the typed text, with the usual success message.
    if (!present) {
        QCOMPARE(told.text, QStringLiteral("保存成功！"));
        QCOMPARE(folder.readBytes(file), gbkByteArray(typed));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // The message starts with the file's name and the reason, and puts the failure at the opening
    // of the page, not at the write.
    QVERIFY2(told.text.startsWith(QStringLiteral("保存失败！设置页打开时无法读取文件“%1”"
                                                 "（没有读取这个文件的权限）")
                                      .arg(name)),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("该文件保持原样，未作任何改动")),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QDir::toNativeSeparators(path)), qPrintable(told.text));
    // The test itself cannot read the file until its rights are back, so this has to come before
    // the comparison.
    QVERIFY(QFile::setPermissions(path, readable));
    QCOMPARE(folder.readBytes(file), before);
    QCOMPARE(folder.readBytes(kSettings), settingsBefore);
    QCOMPARE(rig.window->button(buttonName)->text(), QStringLiteral("保存以上设置"));
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("旧的竞赛"));
}

namespace {

// Ways a save can fail at the file system, each of which has its own wording in
// saveNamesTheCause_data.
enum class Cause {
    ReadOnly,
    DiskFull,
    FolderClosed,
    FolderGone,
    FolderAtFile,
    ClosedToReading,
};

} // namespace

void TestSettingsPage::saveNamesTheCause_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<QString>("told"); // how the message begins

    // Takes the file name and the cause and ends with a line break; saveNamesTheCause expects the
    // full path right behind it.
    const QString writing = QStringLiteral("保存失败！无法写入文件“%1”（%2）：\n");
    const QString readOnly = QStringLiteral("文件为只读，或当前用户没有写入它的权限");
    const QString full = QStringLiteral("磁盘空间不足：磁盘已满，或文件超过了允许的大小");
    const QString closed = QStringLiteral(
        "不能在它所在的文件夹中写入：当前用户没有这个文件夹的写入权限，或磁盘为只读");
    const QString gone = QStringLiteral("它所在的文件夹不存在");
    const QString folderThere
        = QStringLiteral("这个位置是一个文件夹（或其他不是普通文件的东西），不是文件");
    struct Group
    {
        const char *tag;
        QString file;
        const char *button;
        QString name;
    };
    const Group groups[] = {
        { "contestants", kContestants, "按钮保存选手", QStringLiteral("选手.txt") },
        { "bank", kBank, "按钮保存题库", QStringLiteral("题库.txt") },
        { "settings", kSettings, "按钮保存基本设置", QStringLiteral("比赛信息.ini") },
        { "rules", kRules, "按钮保存基本设置", QStringLiteral("比赛规则.txt") },
    };
    for (const Group &g : groups) {
        // Starts a row with the columns common to all causes and returns it, so that each call
        // below adds the remaining three: cause, asNobody and told.
        auto row = [&](const char *cause) -> QTestData & {
            return QTest::addRow("%s: %s", g.tag, cause) << g.file << QString::fromUtf8(g.button);
        };
        row("read-only file") << int(Cause::ReadOnly) << false << writing.arg(g.name, readOnly);
        row("disk full") << int(Cause::DiskFull) << false << writing.arg(g.name, full);
        row("nobody: folder closed to writing")
            << int(Cause::FolderClosed) << true << writing.arg(g.name, closed);
        // Without its folder the rules are never reached: the settings file,
        // written first, fails.
        if (g.file != kRules)
            row("folder gone") << int(Cause::FolderGone) << false << writing.arg(g.name, gone);
        // The settings file is read before it is rewritten, so a folder in its place fails at the
        // reading and gets the reading message. The other files are just written and report a
        // write failure.
        row("a folder in the file's place")
            << int(Cause::FolderAtFile) << false
            << (g.file == kSettings
                    ? QStringLiteral("保存失败！无法读取文件“比赛信息.ini”（%1），为免丢失其中的"
                                     "内容，没有改写它：\n")
                          .arg(folderThere)
                    : writing.arg(g.name, folderThere));
    }
    // The settings file is read again as it is saved.
    QTest::newRow("settings: nobody: closed to reading")
        << kSettings << "按钮保存基本设置" << int(Cause::ClosedToReading) << true
        << QStringLiteral("保存失败！无法读取文件“比赛信息.ini”（没有读取这个文件的权限），"
                          "为免丢失其中的内容，没有改写它：\n");
}

// Every save that fails says why, in the system's own terms, for the file it
// names, and changes nothing.
void TestSettingsPage::saveNamesTheCause()
{
    QFETCH(QString, file);
    QFETCH(QString, buttonName);
    QFETCH(int, cause);
    QFETCH(bool, asNobody);
    QFETCH(QString, told);
#ifndef Q_OS_UNIX
    // Skips before anything is created. The remaining rows use rights and folders that Qt can set
    // on other systems as well.
    if (asNobody || Cause(cause) == Cause::DiskFull)
        QSKIP("tried with POSIX rights and a file size limit");
#endif
    if (asNobody && rerunAsNobody())
        return;
    ContestFolder folder;
    writeFixture(folder);
    const QString path = folder.file(file);
    const QString data = folder.file(QStringLiteral("data"));
    const QFile::Permissions fileMode = QFile::permissions(path);
    const QFile::Permissions dataMode = QFile::permissions(data);
    // The data folder comes first, then the file inside it. It is called once before the final
    // comparison and again by the guard; setting the same rights twice does no harm, and for a
    // path that is gone the call merely fails.
    const auto mend = [&] {
        QFile::setPermissions(data, dataMode);
        QFile::setPermissions(path, fileMode);
    };
    const auto mendedAtEnd = qScopeGuard(mend);
    ConsoleRig rig(folder.path());
    doubleClickCover(rig);
    // An edit for the save to write.
    if (file == kSettings)
        edit(rig, "编辑框比赛名称")->setText(QStringLiteral("新的竞赛"));
    else if (file == kRules)
        box(rig, "编辑框比赛规则")->setPlainText(QStringLiteral("新规则"));
    else
        rig.window
            ->find<QPlainTextEdit>(file == kBank ? QStringLiteral("编辑框题库")
                                                 : QStringLiteral("编辑框选手"))
            ->setPlainText(QStringLiteral("9#新#新#9.jpg#9"));
    // Taken after the edit and before the fault. In the rules rows the settings are not edited, so
    // writing them first gives the same bytes and the comparison at the end still holds.
    const Snapshot before = snapshot(folder);

    switch (Cause(cause)) {
    case Cause::ReadOnly:
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    // Nothing to prepare: the limit is put in place around the click alone.
    case Cause::DiskFull:
        break;
    case Cause::FolderClosed:
        // Without the right to write in the folder no entry can be created, renamed or replaced
        // there, even though the file itself remains writable.
        QVERIFY(QFile::setPermissions(
            data, dataMode & ~QFile::Permissions(QFile::WriteOwner | QFile::WriteUser)));
        break;
    case Cause::FolderGone:
        QVERIFY(QDir(data).removeRecursively());
        break;
    // Makes a directory with the file's own name. mkpath would fail on the existing file, so that
    // is removed first.
    case Cause::FolderAtFile:
        folder.remove(file);
        QVERIFY(QDir().mkpath(path));
        break;
    case Cause::ClosedToReading:
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        break;
    }
    {
        // The limit object lives in this block and goes right after the click, before the checks
        // and their output. Without the disk-full cause the optional stays empty.
        std::optional<FileSizeLimit> limit;
        if (Cause(cause) == Cause::DiskFull)
            limit.emplace(4);
        rig.click(buttonName);
    }

    QCOMPARE(rig.platform.messages.size(), 1);
    const FakePlatform::Message &m = rig.platform.messages[0];
    QCOMPARE(m.title, QStringLiteral("提示"));
    // `told` ends with a line break, so this fixes the whole beginning of the message: wording,
    // cause, and then the path in the system's notation.
    QVERIFY2(m.text.startsWith(told + QDir::toNativeSeparators(path)), qPrintable(m.text));
    QVERIFY2(!m.text.contains(QStringLiteral("文件可能为只读")), qPrintable(m.text));
    QCOMPARE(rig.text(QStringLiteral("透明标签比赛名称")), QStringLiteral("旧的竞赛"));
    QCOMPARE(rig.window->button(buttonName)->text(), QStringLiteral("保存以上设置"));
    // Needed before the files are read below: in the closed-to-reading row the snapshot could not
    // be taken otherwise.
    mend();
    // The test itself removed the file here, so there is no earlier state to compare with. It is
    // enough that the directory was not replaced.
    if (Cause(cause) == Cause::FolderAtFile) {
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    // Likewise for the missing folder: the save must not have created it.
    if (Cause(cause) == Cause::FolderGone) {
        QVERIFY(!QFileInfo::exists(data));
        return;
    }
    QCOMPARE(snapshot(folder), before);
    QCOMPARE(QDir(data).entryList({ QStringLiteral("*.saving") }, QDir::Files | QDir::Hidden),
             QStringList());
}

// ---------------------------------------------------------------- opens

void TestSettingsPage::openDocument_data()
{
    // The two openers differ in one point: the bank's document is asked for maximised, the
    // contestants' is not. Each is tried with an opener that works and one that fails.
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("opens");
    QTest::newRow("contestants") << "按钮打开选手文档" << kContestants << false << true;
    QTest::newRow("bank") << "按钮打开题库文档" << kBank << true << true;
    QTest::newRow("contestants, no opener") << "按钮打开选手文档" << kContestants << false << false;
    QTest::newRow("bank, no opener") << "按钮打开题库文档" << kBank << true << false;
}

// The platform records the request instead of starting an editor, so the test checks the path and
// the window state that were asked for.
void TestSettingsPage::openDocument()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, file);
    QFETCH(bool, maximised);
    QFETCH(bool, opens);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    const Snapshot before = snapshot(folder);
    // Set before the click, because the recorded opener answers with this value.
    rig.platform.openSucceeds = opens;
    doubleClickCover(rig);
    QTest::mouseClick(rig.window->button(buttonName), Qt::LeftButton);

    QCOMPARE(rig.platform.documents.size(), 1);
    // Both paths are normalised, so a redundant "." or a doubled separator does not count as a
    // difference.
    QCOMPARE(QDir::cleanPath(rig.platform.documents[0].path), QDir::cleanPath(folder.file(file)));
    QCOMPARE(rig.platform.documents[0].maximised, maximised);
    if (opens) {
        QVERIFY(rig.platform.messages.isEmpty());
    } else {
        QCOMPARE(rig.platform.messages.size(), 1);
        QCOMPARE(rig.platform.messages[0].title, QStringLiteral("提示"));
        QVERIFY(rig.platform.messages[0].text.contains(QStringLiteral("无法打开")));
        QVERIFY(rig.platform.messages[0].text.contains(
            QDir::toNativeSeparators(QDir::cleanPath(folder.file(file)))));
    }
    // Opening a document must not save what stands in the boxes, nor change the files in any other
    // way.
    QCOMPARE(snapshot(folder), before);
    QVERIFY(!page(rig)->isHidden());
}

// ------------------------------------------------------- page and console

namespace {

// The window shown and active, the page open, as the operator has it.
void showPage(ConsoleRig &rig)
{
    // Keys and focus need an active window, so this helper shows it and waits, unlike the tests
    // that address widgets directly. A failed check in here returns from the helper alone, which
    // is why its callers ask currentTestFailed() afterwards.
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowActive(rig.window));
    rig.settings->open();
    // The focus moves once the window system has activated the window, so it is polled for.
    QTRY_COMPARE(QApplication::focusWidget(),
                 rig.window->control(QStringLiteral("编辑框比赛名称")));
}

} // namespace

// Tab goes round the page's own order, from 按钮21 back to the first box,
// and no key reaches the console under the page.
void TestSettingsPage::keyboardStaysOnPage()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    showPage(rig);
    if (QTest::currentTestFailed())
        return;
    // The starting state of the audience half. Space on a console button under the page would
    // change it, which is what the later check looks for.
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛封面")));
    const QStringList order = kPageTabOrder;
    auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    QStringList forward;
    // One Tab per stop, 23 in all. From the first box the first key leads to the second stop and
    // the last one back to the start, so the expected list is the order rotated by one. The focus
    // widget is asked for anew each time, as a real key goes to whoever has it.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    QCOMPARE(forward, order.mid(1) + order.mid(0, 1));
    QStringList backward;
    // Shift+Tab first goes from the first box to 按钮21. Putting each name at the front turns the
    // backward walk around, so the result equals the order itself.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(focused());
    }
    QCOMPARE(backward, order);

    // Tab from 按钮21, then Space: a blank in the first box, nothing else.
    rig.window->control(QStringLiteral("按钮21"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // If Tab had left the page, Space would press the console control that got the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(focused(), QStringLiteral("编辑框比赛名称"));
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛封面")));
    QVERIFY(!page(rig)->isHidden());
    QVERIFY(rig.platform.messages.isEmpty());
    rig.window->hide();
}

// A click or a key sent to a console control under the page does nothing;
// once the page is closed the same click works again.
void TestSettingsPage::consoleTakesNoInputUnderPage()
{
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    showPage(rig);
    if (QTest::currentTestFailed())
        return;
    // A console button that lies under the page; pressed normally it puts the rules on the
    // audience half.
    QPushButton *rules = button(rig, "按钮3");
    // Sent to the button itself, past the stacking order, so the page has to block the input and
    // not merely cover the button.
    QTest::mouseClick(rules, Qt::LeftButton);
    QTest::keyClick(rules, Qt::Key_Space);
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛封面")));
    QVERIFY(!page(rig)->isHidden());
    // The key sent to the console puts the focus back on the page.
    QVERIFY(page(rig)->isAncestorOf(QApplication::focusWidget()));

    QTest::mouseClick(button(rig, "按钮21"), Qt::LeftButton);
    QVERIFY(page(rig)->isHidden());
    // The same click as before, now with the page closed. It shows that the block ends with the
    // page and that the earlier click failed for no other reason.
    QTest::mouseClick(rules, Qt::LeftButton);
    QVERIFY(rig.isTopOf(QStringLiteral("右图片框比赛规则")));
    rig.window->hide();
}

enum class CloseBy { Return, Escape, Space, Mouse };

// Four ways in which an operator closes a message box, each of which passes through the page's
// input block by another event or another receiver.
void TestSettingsPage::realMessageBoxClosesOverPage_data()
{
    QTest::addColumn<CloseBy>("closeBy");
    QTest::newRow("Return") << CloseBy::Return;
    QTest::newRow("Escape") << CloseBy::Escape;
    QTest::newRow("Space on its button") << CloseBy::Space;
    QTest::newRow("a click on its button") << CloseBy::Mouse;
}

// The program's real message box, opened over the page (the "保存成功！" of a
// save), takes the operator's key and click: the page keeps the input of the
// console under it, not that of its own message boxes. A box that took no
// input would hold the program; here it is closed by force after a while,
// and the test fails.
void TestSettingsPage::realMessageBoxClosesOverPage()
{
    QFETCH(CloseBy, closeBy);
    ContestFolder folder;
    writeFixture(folder);
    ConsoleRig rig(folder.path());
    showPage(rig);
    if (QTest::currentTestFailed())
        return;
    // The real platform is used for the message box alone; documents and the record of messages
    // stay with the rig's own platform.
    QtPlatform real;
    // The message is recorded first and then shown for real. messageBox() does not return until
    // the box is closed, so the click on the save button further down waits inside it.
    rig.platform.onMessage
        = [&](const FakePlatform::Message &m) { real.messageBox(m.text, m.title); };

    QString shownText;
    bool sent = false; // the key or the click went to the box
    bool forced = false; // the box stayed open and was closed by force
    int ticks = 0;
    QTimer closer;
    // The box runs an event loop of its own while the test's code is held up in the click. A timer
    // still fires in that loop, which makes it the one place from which the box can be closed.
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, &closer, [&] {
        ++ticks;
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Input sent before the window is exposed could be lost, so the callback waits for later
        // ticks. After the input went out it also comes through here, to see whether the box is
        // still open.
        if (sent || !box || !box->isVisible() || !box->windowHandle()
            || !box->windowHandle()->isExposed()) {
            // 5 s without a box to close, or 2 s since the input went to it.
            if (modal && (sent ? ticks > 100 : ticks > 250)) {
                // With ticks of 20 ms, more than 100 after the input is 2 seconds and more than
                // 250 without it is 5 seconds. Closing the box by force lets the test end with a
                // failure instead of hanging.
                forced = true;
                if (box)
                    box->done(QMessageBox::Ok);
                else
                    modal->close();
            }
            return;
        }
        shownText = box->text();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        // Keys go to the focused child as from a real keyboard, or to the box itself if no child
        // has the focus.
        QWidget *focused = box->focusWidget() ? box->focusWidget() : box;
        switch (closeBy) {
        case CloseBy::Return:
            QTest::keyClick(focused, Qt::Key_Return);
            break;
        case CloseBy::Escape:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        case CloseBy::Space:
            // Space presses the button that has the focus, so OK gets it first; Return and Escape
            // are left to the box's own handling.
            ok->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ok, Qt::Key_Space);
            break;
        case CloseBy::Mouse:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        }
        sent = true;
        // Starts the count again, so the 2 seconds run from the input and not from the start of
        // the timer.
        ticks = 0;
    });
    // Has to run before the click, because the click does not return while the box is open.
    closer.start();
    QTest::mouseClick(button(rig, "按钮保存基本设置"), Qt::LeftButton);
    closer.stop();

    // Checked first: if no box appeared, the text and the forced flag below would say nothing.
    QVERIFY2(sent, "no message box was shown");
    QCOMPARE(shownText, QStringLiteral("保存成功！"));
    QVERIFY2(!forced, "the message box did not close by the operator's input");
    QCOMPARE(rig.platform.messages.size(), 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!page(rig)->isHidden());
    // The page goes on taking input after the box.
    QTest::mouseClick(button(rig, "按钮21"), Qt::LeftButton);
    QVERIFY(page(rig)->isHidden());
    rig.window->hide();
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The .moc include below it is required because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
