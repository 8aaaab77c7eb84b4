/*
 * Holds the built window against expected tables, one control at a time. Each data function fills
 * rows with an object name and a design struct, and the matching test fetches a row, builds the
 * window afresh, finds the control by that name and compares it property by property. The console
 * test starts a whole rig on a written contest folder, so it sees texts from loaded data. The
 * screen test builds a bare window and runs the layout itself, then checks the monitor copy and
 * the audience copy of the control from the same row.
 */
#include "support/contestrig.h"
#include "ui/canvas.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <climits>
#include <optional>

using namespace orlenza;
using namespace orlenza::test;

// The window as the operator and the room get it, read control by control
// from the built window and compared with the window design written out
// here. The design is copied into this file on purpose: a fault in the
// program's own design table must not pass for the design.

namespace {

// Text and background colours of a console control, as the toolkit paints them.
struct Colours
{
    QColor text;
    QColor background;
};

// Expected state of one console control. Fields left at their defaults mostly switch a check off,
// so a row states just what applies to its kind of control. Alignment and word wrap are the
// exceptions: an edit or a label is compared with them even when the row leaves them at the
// default.
struct ConsoleControl
{
    QString parent;
    QRect place;
    // Without a value the text is not looked at; an empty string is a value and demands an empty
    // text.
    std::optional<QString> caption; // button caption or edit text after start-up
    // With 0 the font is still compared with the application's default if the row has a caption;
    // with neither, the font goes unchecked apart from the face.
    int fontPx = 0; // 0: the toolkit's default font
    QString face; // empty: any face
    std::optional<Colours> colours;
    Qt::Alignment alignment;
    bool wordWrap = false;
    bool hidden = false;
};

// A screen control's design: both copies' places (the place after the
// layout), font heights, and what is the same on both copies.
struct ScreenControl
{
    QString parent; // the monitor copy's parent
    QRect monitor;
    QRect audience;
    bool hidden = false;
    int monitorPx = 0; // labels
    int audiencePx = 0;
    bool bold = false;
    bool italic = false;
    // Stays invalid on picture box rows, which lets the test notice a label whose row was written
    // as a picture box.
    QColor colour; // labels: text; canvases: background
    bool hCenter = false, vCenter = false, wordWrap = false;
    QString text;
    QString picture; // picture boxes: the built-in picture, empty for none
    bool audienceOnly = false; // the cover-lock overlay: `audience` only
};

} // namespace

// The macro specialises a Qt template and needs global scope and a complete type, so the unnamed
// namespace is closed before it and opened again after it. The declared types can then travel
// through the test table's columns.
Q_DECLARE_METATYPE(ConsoleControl)
Q_DECLARE_METATYPE(ScreenControl)

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);
// Half-strength green, 0x80; Qt::green is 0xFF and would not match.
const QColor kGreen(0x00, 0x80, 0x00);

// Gives the parent expected for an audience copy. The two outermost frames are not a copy pair
// with matching names, so that one step is mapped by hand; deeper parents are themselves copied
// controls and follow the naming helper.
QString audienceParent(const QString &parent)
{
    return parent == QStringLiteral("监视外形框") ? QStringLiteral("右屏框") : audience(parent);
}

// A built-in picture as the program carries it, decoded for a box of this size.
QImage builtin(const QString &name, const QSize &box)
{
    // A missing resource gives a null image, which the caller has to test for before it compares.
    QFile f(QStringLiteral(":/builtin/%1.jpg").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Goes through the picture box's own decoder with the box's size, so that the result can be
    // compared with the held picture pixel for pixel.
    return PictureBox::decodePicture(f.readAll(), box);
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so a failure in one control leaves the other rows to be tried.
class TestWindowDesign : public QObject
{
    Q_OBJECT

private slots:
    void consoleControls_data();
    void consoleControls();
    void screenControls_data();
    void screenControls();
};

void TestWindowDesign::consoleControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ConsoleControl>("design");

    // Frames get no caption, font or colours, so parent, place and hidden state are what is
    // checked. The name goes in twice: as the row's label in the report and as the object name to
    // look up.
    auto frame = [](const char *name, const char *parent, QRect place, bool hidden = false) {
        ConsoleControl c;
        c.parent = QString::fromUtf8(parent);
        c.place = place;
        c.hidden = hidden;
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    // Places are relative to the parent. The two halves lie side by side in the main window, the
    // right one starting at x 1024 where the left one ends.
    frame("左屏框", "主窗口", { 0, 0, 1024, 768 });
    frame("右屏框", "主窗口", { 1024, 0, 1024, 768 });
    // These four frames tile the left half: 800 + 224 = 1024 across and 600 + 168 = 768 down.
    frame("监视外形框", "左屏框", { 0, 0, 800, 600 });
    frame("界面选择外形框", "左屏框", { 0, 600, 800, 168 });
    frame("出题外形框", "左屏框", { 800, 600, 224, 168 });
    frame("打分外形框", "左屏框", { 800, 0, 224, 600 });
    frame("图片框后台设置", "左屏框", { 0, 0, 1024, 768 }, true);
    frame("外形框锁定右屏", "主窗口", { 1080, 32, 1024, 768 }, true);
    frame("外形框1", "打分外形框", { 32, 256, 31, 88 });
    frame("外形框2", "打分外形框", { 32, 450, 31, 88 });

    // A pixel size above 0 also makes the test demand normal weight and no italics.
    auto button
        = [](const char *name, const char *parent, QRect place, const char *caption, int px) {
              ConsoleControl c;
              c.parent = QString::fromUtf8(parent);
              c.place = place;
              c.caption = QString::fromUtf8(caption);
              c.fontPx = px;
              QTest::newRow(name) << QString::fromUtf8(name) << c;
          };
    const char *screens = "界面选择外形框";
    // Five columns 153 apart (38, 191, 344, 497, 650) and two rows at y 32 and 93.
    button("按钮比赛封面", screens, { 38, 32, 112, 48 }, "比赛封面", 20);
    button("按钮3", screens, { 191, 32, 112, 48 }, "比赛规则", 20);
    button("按钮4", screens, { 344, 32, 112, 48 }, "选手一览", 20);
    button("按钮5", screens, { 497, 32, 112, 48 }, "答题界面", 20);
    button("按钮2", screens, { 650, 32, 112, 48 }, "选分界面", 20);
    button("按钮6", screens, { 38, 93, 112, 48 }, "封面锁定", 20);
    // The two custom captions come from the settings file at load:
    // 自定义按钮1=求助, 自定义按钮2 empty.
    button("按钮10", screens, { 191, 93, 112, 48 }, "求助", 20);
    // The empty caption is still compared, so a leftover text on this button fails the row.
    button("按钮7", screens, { 344, 93, 112, 48 }, "", 20);
    button("按钮8", screens, { 497, 93, 112, 48 }, "轮览得分", 20);
    button("按钮9", screens, { 650, 93, 112, 48 }, "双击排名", 20);
    const char *questioning = "出题外形框";
    button("按钮19", questioning, { 21, 29, 80, 48 }, "随机出题", 14);
    button("按钮18", questioning, { 123, 29, 80, 48 }, "显隐答案", 14);
    button("按钮11", questioning, { 21, 90, 80, 48 }, "开始计时", 14);
    button("按钮12", questioning, { 123, 90, 80, 48 }, "暂停计时", 14);
    const char *scoring = "打分外形框";
    button("按钮13", scoring, { 36, 13, 152, 48 }, "手动改分", 20);
    button("按钮14", scoring, { 36, 140, 70, 48 }, "加分", 20);
    button("按钮17", scoring, { 118, 140, 70, 48 }, "扣分", 20);
    button("按钮15", scoring, { 36, 194, 152, 48 }, "确认分数", 20);

    {
        // Written out by hand because it needs colours and an alignment, which the button helper
        // does not take.
        ConsoleControl c;
        c.parent = QString::fromUtf8(scoring);
        c.place = { 36, 68, 152, 64 };
        c.caption = QStringLiteral("100"); // the first contestant's score, shown at start-up
        c.fontPx = 35;
        c.colours = Colours { kRed, kWhite };
        c.alignment = Qt::AlignCenter;
        QTest::newRow("编辑框分数") << QStringLiteral("编辑框分数") << c;
    }
    // No caption here: the test reads one from buttons, edits and labels and fails the row for
    // another kind of control.
    auto list = [](const char *name, QRect place) {
        ConsoleControl c;
        c.parent = QStringLiteral("打分外形框");
        c.place = place;
        c.fontPx = 12;
        c.face = QStringLiteral("微软雅黑");
        c.colours = Colours { kBlack, kWhite };
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    list("列表框选手", { 54, 256, 138, 184 });
    list("列表框题组", { 54, 450, 138, 136 });
    // The pixel size stays 0 while a caption is set, which selects the comparison with the
    // toolkit's default font.
    auto caption = [](const char *name, const char *parent, const char *text) {
        ConsoleControl c;
        c.parent = QString::fromUtf8(parent);
        c.place = { 6, 14, 16, 56 };
        c.caption = QString::fromUtf8(text);
        c.wordWrap = true;
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    caption("标签1", "外形框1", "选手列表");
    caption("标签2", "外形框2", "题目分组");
}

// Every console control after the start-up, the layout included.
void TestWindowDesign::consoleControls()
{
    QFETCH(QString, name);
    QFETCH(ConsoleControl, design);
    // The contest must be on disk before the rig starts on its path. Declared first, the folder
    // also outlives the rig, since locals are destroyed in reverse order. Each row gets its own
    // pair, so no state passes between rows.
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QWidget *w = rig.widget(name);

    // Checked before the geometry, because the same rectangle under another parent would be
    // another place on the screen.
    QCOMPARE(w->parentWidget()->objectName(), design.parent);
    QCOMPARE(w->geometry(), design.place);
    // isHidden tells whether the control itself was hidden; a child of a hidden frame does not
    // count as hidden by that alone.
    QCOMPARE(w->isHidden(), design.hidden);

    if (design.caption) {
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), *design.caption);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            QCOMPARE(e->text(), *design.caption);
        else if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), *design.caption);
        else
            QFAIL("a caption on a control that shows none");
    }

    const QFont font = w->font();
    if (design.fontPx > 0) {
        QCOMPARE(font.pixelSize(), design.fontPx);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    } else if (design.caption) {
        // The toolkit's default font.
        QCOMPARE(font, QApplication::font(w));
    }
    if (!design.face.isEmpty())
        QCOMPARE(font.family(), design.face);

    if (design.colours) {
        // Edits and lists paint their text with the Text role on the Base role, so these two are
        // read and not WindowText and Window.
        QCOMPARE(w->palette().color(QPalette::Text), design.colours->text);
        QCOMPARE(w->palette().color(QPalette::Base), design.colours->background);
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(e->alignment(), design.alignment);
        // QLineEdit starts with a limit of 32767 characters, so this holds only if the program
        // raises it.
        QCOMPARE(e->maxLength(), INT_MAX); // no length limit
    }
    if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->wordWrap(), design.wordWrap);
}

void TestWindowDesign::screenControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScreenControl>("design");

    // Screen boxes: the layout puts every one at 0,0 of its frame.
    auto screen = [](const char *name, const char *picture) {
        // Both frames are filled: 800 by 600 on the monitor, 1024 by 768 for the audience.
        ScreenControl c;
        c.parent = QStringLiteral("监视外形框");
        c.monitor = { 0, 0, 800, 600 };
        c.audience = { 0, 0, 1024, 768 };
        c.picture = QString::fromUtf8(picture);
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    screen("图片框比赛封面", "cover");
    screen("图片框比赛规则", "rules");
    screen("图片框选手一览", "overview");
    screen("图片框答题界面", "answerscreen");
    screen("图片框排名界面", "ranking");
    screen("图片框自定义界面1", "custom1");
    screen("图片框自定义界面2", "custom2");

    auto box = [](const char *name, const char *parent, QRect monitor, QRect audience,
                  const char *picture, bool hidden) {
        // An empty picture name is a demand too: the box must then hold no picture.
        ScreenControl c;
        c.parent = QString::fromUtf8(parent);
        c.monitor = monitor;
        c.audience = audience;
        c.picture = QString::fromUtf8(picture);
        c.hidden = hidden;
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    box("图片框选手照片", "图片框选手一览", { 68, 181, 234, 312 }, { 87, 231, 300, 400 }, "",
        false);
    box("图片框分数底图", "图片框选手一览", { 477, 128, 280, 150 }, { 611, 164, 358, 192 },
        "scoreplate", true);
    box("图片框选择分值", "图片框答题界面", { 209, 104, 592, 496 }, { 268, 133, 758, 635 },
        "riskvalue", true);
    // The monitor's question and answer backgrounds after the layout.
    box("图片框答案背景", "图片框答题界面", { 203, 96, 596, 505 }, { 266, 123, 763, 646 },
        "answerbg", true);
    // Shares its place with the answer background above. One is hidden and the other is not, so
    // the question is the one on view at the start.
    box("图片框问题背景", "图片框答题界面", { 203, 96, 596, 505 }, { 266, 123, 763, 646 },
        "questionbg", false);

    enum Style { Normal, Bold, Italic, BoldItalic };
    struct Sw
    {
        bool h, v, wrap;
    };
    // The flags are horizontal centring, vertical centring and word wrap. Headers and questions
    // are centred vertically only; the rules text is not centred at all but wraps.
    const Sw oneLine { true, true, false }, header { false, true, false },
        question { false, true, true }, rules { false, false, true };
    // Turns the style into two separate flags, so BoldItalic sets both bold and italic.
    auto label
        = [](const char *name, const char *parent, QRect monitor, QRect audience, int monitorPx,
             int audiencePx, Style style, QColor colour, Sw sw, const char *text) {
              ScreenControl c;
              c.parent = QString::fromUtf8(parent);
              c.monitor = monitor;
              c.audience = audience;
              c.monitorPx = monitorPx;
              c.audiencePx = audiencePx;
              c.bold = style == Bold || style == BoldItalic;
              c.italic = style == Italic || style == BoldItalic;
              c.colour = colour;
              c.hCenter = sw.h;
              c.vCenter = sw.v;
              c.wordWrap = sw.wrap;
              c.text = QString::fromUtf8(text);
              QTest::newRow(name) << QString::fromUtf8(name) << c;
          };
    const QColor white = kWhite, red = kRed, green = kGreen, black = kBlack;
    const char *cover = "图片框比赛封面";
    // Audience places are written out and not scaled from the monitor's. Height 72 becomes 92 here
    // but 93 on the next label, and the rules label starts at x 51 on both copies, so a factor of
    // 1.28 would not reproduce the table.
    label("透明标签主办单位", cover, { 74, 322, 650, 72 }, { 95, 412, 832, 92 }, 12, 12, Normal,
          green, oneLine, "透明标签");
    label("透明标签比赛名称", cover, { 74, 192, 650, 72 }, { 95, 246, 832, 93 }, 12, 12, Bold,
          green, oneLine, "透明标签");
    label("透明标签比赛规则", "图片框比赛规则", { 51, 95, 696, 456 }, { 51, 122, 891, 584 }, 12, 12,
          Normal, black, rules, "透明标签");
    const char *overview = "图片框选手一览";
    label("透明标签选手得分", "图片框分数底图", { 7, 10, 266, 127 }, { 9, 13, 340, 163 }, 80, 103,
          Bold, red, oneLine, "1200");
    label("透明标签选手单位", overview, { 359, 412, 391, 88 }, { 460, 527, 500, 113 }, 35, 44,
          Normal, green, oneLine, "第一车间代表队");
    label("透明标签选手姓名", overview, { 360, 295, 391, 88 }, { 461, 378, 500, 113 }, 48, 48, Bold,
          green, oneLine, "第一车间代表队");
    label("透明标签选手序号", overview, { 360, 170, 88, 88 }, { 461, 218, 113, 113 }, 56, 72, Bold,
          green, oneLine, "1");
    label("透明标签题头标题", overview, { 142, 19, 632, 56 }, { 182, 24, 809, 72 }, 32, 41, Italic,
          white, header, "");
    const char *risk = "图片框选择分值";
    // The audience font is 56 pixels here but 72 on the other two risk labels, while the monitor
    // has 56 on all three. Sizes are compared per copy, so the difference must stay in the table.
    label("风险题分值3", risk, { 416, 216, 105, 80 }, { 532, 276, 134, 102 }, 56, 56, BoldItalic,
          white, oneLine, "");
    label("风险题分值2", risk, { 234, 216, 105, 80 }, { 300, 276, 134, 102 }, 56, 72, BoldItalic,
          white, oneLine, "");
    label("风险题分值1", risk, { 53, 216, 105, 80 }, { 68, 276, 134, 102 }, 56, 72, BoldItalic,
          white, oneLine, "");
    const char *answer = "图片框答题界面";
    label("透明标签选手得分1", answer, { 55, 196, 125, 55 }, { 70, 251, 160, 70 }, 40, 51, Bold,
          red, oneLine, "");
    label("透明标签答案", "图片框答案背景", { 46, 80, 504, 375 }, { 59, 102, 645, 480 }, 12, 12,
          Normal, black, question, "");
    label("透明标签问题", "图片框问题背景", { 48, 87, 504, 352 }, { 59, 102, 645, 480 }, 12, 12,
          Normal, black, question, "");
    label("透明标签当前题目题型", answer, { 62, 518, 112, 47 }, { 79, 663, 143, 60 }, 29, 37, Bold,
          green, oneLine, "");
    label("透明标签当前题目题组", answer, { 62, 438, 112, 47 }, { 79, 563, 143, 60 }, 29, 37, Bold,
          green, oneLine, "");
    label("透明标签当前题目限时", answer, { 67, 359, 81, 47 }, { 86, 460, 104, 60 }, 35, 44, Bold,
          red, oneLine, "");
    label("透明标签当前题目分值", answer, { 65, 280, 82, 47 }, { 83, 358, 105, 60 }, 35, 44, Bold,
          green, oneLine, "");
    label("透明标签选手姓名1", answer, { 63, 148, 112, 24 }, { 81, 189, 143, 31 }, 19, 24, Bold,
          green, oneLine, "");
    label("透明标签选手序号1", answer, { 63, 116, 112, 24 }, { 81, 149, 143, 31 }, 19, 24, Bold,
          green, oneLine, "");
    label("透明标签题头标题1", answer, { 142, 19, 632, 56 }, { 182, 24, 809, 72 }, 32, 41, Italic,
          white, header, "");

    // For a canvas the colour field carries the background; no font or text is checked.
    auto canvas = [](const char *name, QRect monitor, QRect audience, QColor background) {
        ScreenControl c;
        c.parent = QStringLiteral("图片框排名界面");
        c.monitor = monitor;
        c.audience = audience;
        c.colour = background;
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    canvas("画板2", { -1, 457, 800, 175 }, { 0, 585, 1024, 175 }, QColor(0x33, 0xB3, 0x02));
    canvas("画板1", { -1, 38, 800, 413 }, { 0, 49, 1024, 529 }, QColor(0xF3, 0xF2, 0xD6));

    // The cover-lock overlay: the audience half only.
    auto overlay = [](ScreenControl c, const char *name) {
        // Takes the design by value, so that setting the flag leaves the caller's object free for
        // use in another row.
        c.audienceOnly = true;
        QTest::newRow(name) << QString::fromUtf8(name) << c;
    };
    ScreenControl lockBox;
    lockBox.parent = QStringLiteral("外形框锁定右屏");
    lockBox.audience = { 16, 40, 1024, 768 };
    lockBox.picture = QStringLiteral("cover");
    overlay(lockBox, "右图片框比赛封面1");
    ScreenControl lockLabel;
    lockLabel.parent = QStringLiteral("右图片框比赛封面1");
    lockLabel.audiencePx = 12;
    lockLabel.colour = green;
    lockLabel.hCenter = lockLabel.vCenter = true;
    lockLabel.text = QStringLiteral("透明标签");
    lockLabel.audience = { 95, 412, 832, 92 };
    overlay(lockLabel, "右透明标签主办单位1");
    // The same object is reused: only place and weight change, while parent, font size, colour,
    // centring and text carry over from the row before.
    lockLabel.audience = { 95, 246, 832, 93 };
    lockLabel.bold = true;
    overlay(lockLabel, "右透明标签比赛名称1");
}

// Both copies of every screen control in the window as built and laid out,
// before any contest data replace its texts, sizes and pictures.
void TestWindowDesign::screenControls()
{
    QFETCH(QString, name);
    QFETCH(ScreenControl, design);
    MainWindow window;
    // The table holds places after the layout, so it has to run before anything is read.
    window.layoutScreens();

    // What differs between the two copies of a control; everything else is read from the shared
    // design.
    struct Copy
    {
        QString name;
        QString parent;
        QRect place;
        int fontPx;
    };
    QList<Copy> copies;
    if (design.audienceOnly) {
        // Overlay controls exist once, so name and parent are used as written and not passed
        // through the naming helper.
        copies << Copy { name, design.parent, design.audience, design.audiencePx };
    } else {
        copies << Copy { name, design.parent, design.monitor, design.monitorPx }
               << Copy { audience(name), audienceParent(design.parent), design.audience,
                         design.audiencePx };
    }
    for (const Copy &copy : copies) {
        QWidget *w = window.control(copy.name);
        // Stops the row here on an unknown name, before the pointer is used.
        QVERIFY2(w, qPrintable(copy.name));
        const QByteArray where = copy.name.toUtf8();
        QVERIFY2(w->parentWidget()->objectName() == copy.parent, where);
        QCOMPARE(w->geometry(), copy.place);
        QCOMPARE(w->isHidden(), design.hidden);

        if (auto *label = qobject_cast<TransparentLabel *>(w)) {
            QVERIFY2(design.colour.isValid(), "a label where the design has none");
            QCOMPARE(label->font().pixelSize(), copy.fontPx);
            QCOMPARE(label->font().bold(), design.bold);
            QCOMPARE(label->font().italic(), design.italic);
            QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
            // Labels paint with WindowText, unlike the edits and lists of the console.
            QCOMPARE(label->palette().color(QPalette::WindowText), design.colour);
            // Alignment packs horizontal and vertical bits in one value. Masking out the centre
            // bits leaves open which side an uncentred text is on.
            QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), design.hCenter);
            QCOMPARE(bool(label->alignment() & Qt::AlignVCenter), design.vCenter);
            QCOMPARE(label->wordWrap(), design.wordWrap);
            QCOMPARE(label->text(), design.text);
        } else if (auto *box = qobject_cast<PictureBox *>(w)) {
            if (design.picture.isEmpty()) {
                QVERIFY(!box->hasPicture());
            } else {
                // Decoded anew for each copy: the cover, for instance, once for 800 by 600 and
                // once for 1024 by 768.
                const QImage expected = builtin(design.picture, copy.place.size());
                // Two null images compare equal, so without this a missing resource would match an
                // empty box.
                QVERIFY2(!expected.isNull(), qPrintable(design.picture));
                QVERIFY2(
                    box->picture() == expected,
                    qPrintable(copy.name + QStringLiteral(" does not hold ") + design.picture));
            }
        } else if (auto *canvas = qobject_cast<Canvas *>(w)) {
            QCOMPARE(canvas->background(), design.colour);
        } else {
            QFAIL("a control of a kind the screens do not use");
        }
    }
}

// The generated main creates the application object before the tests build widgets. The moc file
// is included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestWindowDesign)
#include "tst_windowdesign.moc"
