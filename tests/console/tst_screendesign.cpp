/*
 * Checks the two tables of screen controls as plain data, without building a window. The tests
 * walk the rows of screenDesign() for parent order, names, stacking, visibility and pictures, and
 * compare each monitor place and font with its audience copy through one scale factor. Two lists
 * of departures, for places and for fonts, name the rows that break the scale, and the scale tests
 * consult them before they judge a row. The data functions hand over row numbers, which the test
 * bodies look up in the table again. The overlay table from coverLockDesign() has its own frame
 * and is compared with the cover labels of the main table.
 */
#include "ui/screendesign.h"

#include <QSet>
#include <QString>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <string_view>

using namespace orlenza;

namespace {

// The heights give the same factor, 768 / 600, so one number serves both axes.
constexpr double kScale = 1.28; // 1024 / 800

// Which fields of a place and size leave the 1.28 scale.
enum Field : unsigned { X = 1, Y = 2, W = 4, H = 8 };

// The controls whose audience copy is not the monitor copy times 1.28, with their exact
// places and sizes. `offScale` names the fields that leave the scale; a row with none is
// listed only to pin its design place.
struct RectDeparture
{
    const char *name;
    Rect monitor;
    Rect audience;
    // An or of Field bits. rectScale fails on a bit too many just as on a bit too few.
    unsigned offScale;
};

constexpr RectDeparture kRectDepartures[] = {
    { "图片框问题背景", { 203, 96, 596, 505 }, { 266, 123, 763, 646 }, X },
    // The design place; the layout moves it onto the question background at 203,96.
    { "图片框答案背景", { 208, 96, 596, 505 }, { 266, 123, 763, 646 }, 0 },
    { "透明标签问题", { 48, 87, 504, 352 }, { 59, 102, 645, 480 }, X | Y | H },
    { "透明标签比赛规则", { 51, 95, 696, 456 }, { 51, 122, 891, 584 }, X },
    { "透明标签当前题目题组", { 62, 438, 112, 47 }, { 79, 563, 143, 60 }, Y },
    { "画板1", { -1, 38, 800, 413 }, { 0, 49, 1024, 529 }, X },
    { "画板2", { -1, 457, 800, 175 }, { 0, 585, 1024, 175 }, X | H },
    // The screen boxes stand at scattered places in the design; the layout puts them all
    // at 0,0.
    { "图片框答题界面", { 0, 232, 800, 600 }, { 128, 8, 1024, 768 }, X | Y },
    { "图片框排名界面", { 0, 16, 800, 600 }, { 0, 144, 1024, 768 }, Y },
    { "图片框比赛封面", { 8, 32, 800, 600 }, { 40, 120, 1024, 768 }, X | Y },
    { "图片框比赛规则", { 0, 0, 800, 600 }, { 32, 72, 1024, 768 }, X | Y },
    { "图片框选手一览", { 72, 136, 800, 600 }, { 24, 160, 1024, 768 }, X | Y },
    { "图片框自定义界面1", { 32, 104, 800, 600 }, { 32, 128, 1024, 768 }, X | Y },
    { "图片框自定义界面2", { 40, 112, 800, 600 }, { 24, 176, 1024, 768 }, X | Y },
};

// Labels whose audience font is not trunc(monitor x 1.28) within a pixel.
struct FontDeparture
{
    const char *name;
    int monitorPx;
    int audiencePx;
};

// These sizes are compared exactly, without the one-pixel tolerance. 56 x 1.28 = 71.68, so an
// audience size of 56 is far off the scale while the siblings' 72 is within a pixel of 71.
constexpr FontDeparture kFontDepartures[] = {
    { "风险题分值3", 56, 56 }, // its two siblings are 56/72
    { "透明标签选手姓名", 48, 48 },
    // Sizes set at load from the settings.
    { "透明标签比赛名称", 12, 12 },
    { "透明标签主办单位", 12, 12 },
    { "透明标签比赛规则", 12, 12 },
    { "透明标签问题", 12, 12 },
    { "透明标签答案", 12, 12 },
};

// Returns a pointer to the row in the table itself, or null when no row has the name. The
// string_view on one side makes == compare characters rather than addresses.
const ScreenControlDesign *findRow(std::span<const ScreenControlDesign> table,
                                   std::string_view name)
{
    for (const ScreenControlDesign &row : table)
        if (name == row.name)
            return &row;
    return nullptr;
}

// The position is signed so that -1 can stand for a name that is not in the table.
int indexOf(std::string_view name)
{
    const auto table = screenDesign();
    for (size_t i = 0; i < table.size(); ++i)
        if (name == table[i].name)
            return int(i);
    return -1;
}

// The tolerance of one pixel accepts rounding either way: 96 gives 122.88, and both 122 and 123
// pass. A monitor value of -1 gives -1.28, so an audience value of 0 is just outside.
bool onScale(int monitor, int audience)
{
    return std::abs(audience - monitor * kScale) <= 1.0;
}

} // namespace

// The one table from which both halves' screens are built.
class TestScreenDesign : public QObject
{
    Q_OBJECT

private slots:
    void parentsComeFirst();
    void namesAreUnique();
    void screenBoxesInMonitorStackingOrder();
    void overlaysStackInFrontOfWhatTheyCover();
    void hiddenAtStart();
    void picturesOfPictureBoxes();
    // Qt Test calls the _data slot first and then runs the test of the same name once for each row
    // added there.
    void rectScale_data();
    void rectScale();
    void rectDeparturesAreExact();
    void fontScale_data();
    void fontScale();
    void coverLockCopiesAudienceCoverLabels();
};

void TestScreenDesign::parentsComeFirst()
{
    // The frame counts as present before the first row. After that a parent must have appeared in
    // an earlier row, so a pass over the table from front to back meets parents before their
    // children.
    QSet<QString> seen { QStringLiteral("监视外形框") };
    for (const ScreenControlDesign &row : screenDesign()) {
        QVERIFY2(seen.contains(QString::fromUtf8(row.parent)), row.name);
        // Inserted only after the check, so a row that names itself as its parent fails.
        seen.insert(QString::fromUtf8(row.name));
    }
    // The overlay hangs in a different frame, so its rows may not lean on names from the main
    // table.
    QSet<QString> lockSeen { QStringLiteral("外形框锁定右屏") };
    for (const ScreenControlDesign &row : coverLockDesign()) {
        QVERIFY2(lockSeen.contains(QString::fromUtf8(row.parent)), row.name);
        lockSeen.insert(QString::fromUtf8(row.name));
    }
}

void TestScreenDesign::namesAreUnique()
{
    // Monitor names, the derived audience names and the overlay's names share one window.
    QSet<QString> names;
    // QVERIFY2 returns from the lambda alone, so the loops go on after a duplicate and can report
    // further ones.
    auto add = [&names](const QString &name) {
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    };
    for (const ScreenControlDesign &row : screenDesign()) {
        add(QString::fromUtf8(row.name));
        // One row stands for two controls, the monitor's under the plain name and the audience's
        // with 右 in front, and neither name may be taken.
        add(QStringLiteral("右") + QString::fromUtf8(row.name));
    }
    for (const ScreenControlDesign &row : coverLockDesign())
        add(QString::fromUtf8(row.name));
}

void TestScreenDesign::screenBoxesInMonitorStackingOrder()
{
    const QStringList expected { "图片框答题界面",   "图片框排名界面", "图片框比赛封面",
                                 "图片框比赛规则",   "图片框选手一览", "图片框自定义界面1",
                                 "图片框自定义界面2" };
    QStringList boxes;
    // Only direct children of the frame are screens. Controls inside a screen have another parent
    // and are skipped.
    for (const ScreenControlDesign &row : screenDesign()) {
        if (std::string_view(row.parent) != "监视外形框")
            continue;
        boxes << QString::fromUtf8(row.name);
        QCOMPARE(row.kind, ControlKind::PictureBox);
        QVERIFY(row.visibleAtStart);
        QCOMPARE(row.monitor.w, 800);
        QCOMPARE(row.monitor.h, 600);
        QCOMPARE(row.audience.w, 1024);
        QCOMPARE(row.audience.h, 768);
    }
    // Comparing the whole list catches a missing, added or swapped screen alike.
    QCOMPARE(boxes, expected);
}

void TestScreenDesign::overlaysStackInFrontOfWhatTheyCover()
{
    // Later rows stand in front of earlier siblings.
    const int question = indexOf("图片框问题背景");
    const int answer = indexOf("图片框答案背景");
    const int risk = indexOf("图片框选择分值");
    // A missing name gives -1, which is below every real position, so the first index is checked
    // by itself. The two comparisons after it then prove that the other names exist as well.
    QVERIFY(question >= 0);
    QVERIFY(question < answer);
    QVERIFY(answer < risk);
    QVERIFY(indexOf("画板1") < indexOf("画板2"));
    QVERIFY(indexOf("图片框分数底图") < indexOf("图片框选手照片"));
}

void TestScreenDesign::hiddenAtStart()
{
    QSet<QString> hidden;
    for (const ScreenControlDesign &row : screenDesign())
        if (!row.visibleAtStart)
            hidden.insert(QString::fromUtf8(row.name));
    // The sets must be equal, so the test fails both when one of these three starts visible and
    // when another row starts hidden.
    QCOMPARE(hidden, (QSet<QString> { "图片框分数底图", "图片框选择分值", "图片框答案背景" }));
    for (const ScreenControlDesign &row : coverLockDesign())
        QVERIFY(row.visibleAtStart);
}

void TestScreenDesign::picturesOfPictureBoxes()
{
    for (const ScreenControlDesign &row : screenDesign()) {
        if (row.kind != ControlKind::PictureBox) {
            QVERIFY2(!row.picture, row.name);
            continue;
        }
        // The contestant's photo box is the one picture box that must have no picture in the
        // design.
        if (std::string_view(row.name) == "图片框选手照片") {
            QVERIFY(!row.picture);
            continue;
        }
        QVERIFY2(row.picture && std::string_view(row.picture).starts_with(":/builtin/"), row.name);
    }
    QCOMPARE(findRow(coverLockDesign(), "右图片框比赛封面1")->picture,
             findRow(screenDesign(), "图片框比赛封面")->picture);
}

void TestScreenDesign::rectScale_data()
{
    QTest::addColumn<int>("row");
    const auto table = screenDesign();
    // The table index travels as the test datum and the control's name becomes the row name, so a
    // failure report names the control.
    for (size_t i = 0; i < table.size(); ++i)
        QTest::newRow(table[i].name) << int(i);
}

void TestScreenDesign::rectScale()
{
    QFETCH(int, row);
    const ScreenControlDesign &c = screenDesign()[size_t(row)];
    // A control that is not in the list keeps 0 and must have all four fields on the scale.
    unsigned offScale = 0;
    for (const RectDeparture &d : kRectDepartures)
        if (std::string_view(d.name) == c.name)
            offScale = d.offScale;

    const Field fields[] = { X, Y, W, H };
    const int monitor[] = { c.monitor.x, c.monitor.y, c.monitor.w, c.monitor.h };
    const int audience[] = { c.audience.x, c.audience.y, c.audience.w, c.audience.h };
    // The three arrays share the order x, y, width, height, so f picks the bit and both values of
    // the same field.
    for (int f = 0; f < 4; ++f) {
        // A listed departure must really leave the scale, so the list hides nothing.
        const bool expectOnScale = !(offScale & fields[f]);
        QVERIFY2(onScale(monitor[f], audience[f]) == expectOnScale,
                 qPrintable(QStringLiteral("field %1: monitor %2, audience %3")
                                .arg(f)
                                .arg(monitor[f])
                                .arg(audience[f])));
    }
}

// rectScale only tells on the scale from off it, so a departing field could take another wrong
// value unnoticed. Here the numbers themselves are fixed.
void TestScreenDesign::rectDeparturesAreExact()
{
    for (const RectDeparture &d : kRectDepartures) {
        const ScreenControlDesign *c = findRow(screenDesign(), d.name);
        QVERIFY2(c, d.name);
        QCOMPARE(c->monitor.x, d.monitor.x);
        QCOMPARE(c->monitor.y, d.monitor.y);
        QCOMPARE(c->monitor.w, d.monitor.w);
        QCOMPARE(c->monitor.h, d.monitor.h);
        QCOMPARE(c->audience.x, d.audience.x);
        QCOMPARE(c->audience.y, d.audience.y);
        QCOMPARE(c->audience.w, d.audience.w);
        QCOMPARE(c->audience.h, d.audience.h);
    }
}

void TestScreenDesign::fontScale_data()
{
    QTest::addColumn<int>("row");
    const auto table = screenDesign();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == ControlKind::TransparentLabel)
            QTest::newRow(table[i].name) << int(i);
}

void TestScreenDesign::fontScale()
{
    QFETCH(int, row);
    const ScreenControlDesign &c = screenDesign()[size_t(row)];
    // A size of 0 would scale to 0 and pass the comparison below, so it is ruled out first.
    QVERIFY(c.monitorFontPx > 0);
    for (const FontDeparture &d : kFontDepartures) {
        if (std::string_view(d.name) == c.name) {
            QCOMPARE(c.monitorFontPx, d.monitorPx);
            QCOMPARE(c.audienceFontPx, d.audiencePx);
            return;
        }
    }
    // A monitor size of 45 gives 57.6 and is cut to 57, so audience sizes from 56 to 58 pass.
    const int scaled = int(std::trunc(c.monitorFontPx * kScale));
    QVERIFY2(std::abs(c.audienceFontPx - scaled) <= 1,
             qPrintable(QStringLiteral("%1 -> %2").arg(c.monitorFontPx).arg(c.audienceFontPx)));
}

void TestScreenDesign::coverLockCopiesAudienceCoverLabels()
{
    // The overlay's labels have the audience cover labels' design; only the audience
    // fields are used, and the monitor fields repeat them.
    for (const char *name : { "透明标签比赛名称", "透明标签主办单位" }) {
        const ScreenControlDesign *cover = findRow(screenDesign(), name);
        // The overlay's name is the derived audience name with a 1 at the end, as in 右透明标签比赛名称1.
        // Without the 1 it would collide with the audience cover label in namesAreUnique.
        const QByteArray lockName = QByteArray("右") + name + "1";
        const ScreenControlDesign *lock = findRow(coverLockDesign(), lockName.constData());
        QVERIFY2(cover && lock, name);
        QCOMPARE(std::string_view(lock->parent), std::string_view("右图片框比赛封面1"));
        QCOMPARE(lock->kind, cover->kind);
        QCOMPARE(lock->audience.x, cover->audience.x);
        QCOMPARE(lock->audience.y, cover->audience.y);
        QCOMPARE(lock->audience.w, cover->audience.w);
        QCOMPARE(lock->audience.h, cover->audience.h);
        QCOMPARE(lock->audienceFontPx, cover->audienceFontPx);
        QCOMPARE(lock->bold, cover->bold);
        QCOMPARE(lock->italic, cover->italic);
        QCOMPARE(lock->colour, cover->colour);
        QCOMPARE(lock->hCenter, cover->hCenter);
        QCOMPARE(lock->vCenter, cover->vCenter);
        QCOMPARE(lock->wordWrap, cover->wordWrap);
        QCOMPARE(std::string_view(lock->designText), std::string_view(cover->designText));
    }
    for (const ScreenControlDesign &row : coverLockDesign()) {
        QCOMPARE(row.monitor.x, row.audience.x);
        QCOMPARE(row.monitor.y, row.audience.y);
        QCOMPARE(row.monitor.w, row.audience.w);
        QCOMPARE(row.monitor.h, row.audience.h);
        QCOMPARE(row.monitorFontPx, row.audienceFontPx);
    }
    // The box is the parent of the overlay's labels, so it has to be the first row.
    const ScreenControlDesign &box = coverLockDesign().front();
    QCOMPARE(std::string_view(box.parent), std::string_view("外形框锁定右屏"));
    QCOMPARE(box.audience.x, 16);
    QCOMPARE(box.audience.y, 40);
    QCOMPARE(box.audience.w, 1024);
    QCOMPARE(box.audience.h, 768);
}

// The tests read only tables, so no application object is created.
QTEST_APPLESS_MAIN(TestScreenDesign)
#include "tst_screendesign.moc"
