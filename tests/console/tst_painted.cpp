#include "support/contestrig.h"
#include "ui/canvas.h"
#include "ui/listbox.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace orlenza;
using namespace orlenza::test;

// What the window paints where it matters to the room: the skin pictures in
// their boxes, the texts of the ranking chart, labels over their pictures and
// the score box. Everything is read from a grab of the whole window, as a
// screenshot of the two displays would show it.

namespace {

const QString kStyle = QStringLiteral("skin/测试风格/");

// Eight skin pictures of eight colours far apart.
struct SkinPicture
{
    const char *file;
    const char *box;
    QRgb colour;
};
const SkinPicture kSkin[] = {
    { "比赛封面.jpg", "图片框比赛封面", qRgb(0xC0, 0x30, 0x30) },
    { "比赛规则.jpg", "图片框比赛规则", qRgb(0x30, 0xC0, 0x30) },
    { "选手一览.jpg", "图片框选手一览", qRgb(0x30, 0x30, 0xC0) },
    { "分数底图.jpg", "图片框分数底图", qRgb(0xC0, 0xC0, 0x30) },
    { "答题背景.jpg", "图片框答题界面", qRgb(0x30, 0xC0, 0xC0) },
    { "问题背景.jpg", "图片框问题背景", qRgb(0xC0, 0x30, 0xC0) },
    { "答案背景.jpg", "图片框答案背景", qRgb(0x80, 0x60, 0x20) },
    { "排名背景.jpg", "图片框排名界面", qRgb(0x40, 0x40, 0x40) },
};

QRgb skinColour(const char *box)
{
    for (const SkinPicture &p : kSkin)
        if (qstrcmp(p.box, box) == 0)
            return p.colour;
    qFatal("no skin picture for %s", box);
    return 0;
}

void writeSkin(ContestFolder &folder)
{
    for (const SkinPicture &p : kSkin)
        folder.writePicture(kStyle + QString::fromUtf8(p.file), QColor(p.colour));
}

QString rgb(QRgb c)
{
    return QColor(c).name();
}

// Whether two colours agree within what JPEG and scaling change of a plain picture.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage grabWindow(ConsoleRig &rig)
{
    QCoreApplication::processEvents();
    return rig.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A control's place in the window.
QPoint inWindow(ConsoleRig &rig, const QString &name, QPoint local = {})
{
    return rig.widget(name)->mapTo(rig.window, local);
}

// The white strokes of a text: their bounding box and how many pixels they
// cover. Near-white only: the canvases' beige, the bars' red and the strip's
// green all stay below it in at least one channel.
struct Strokes
{
    QRect box;
    int pixels = 0;
};

bool white(QRgb c)
{
    return qRed(c) >= 235 && qGreen(c) >= 235 && qBlue(c) >= 235;
}

Strokes whiteStrokes(const QImage &image, const QRect &region)
{
    Strokes s;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (white(image.pixel(x, y))) {
                ++s.pixels;
                s.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return s;
}

// The same text as the chart should write it: white, 微软雅黑, the given
// size and weight, its top-left corner at (0, 0) of the box returned.
Strokes expectedStrokes(const QString &text, int px, bool bold, QRgb background)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setBold(bold);
    font.setPixelSize(px);
    const QFontMetrics metrics(font);
    const int pad = 8;
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad,
                 QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPoint(pad, pad + metrics.ascent()), text);
    }
    Strokes s = whiteStrokes(image, image.rect());
    s.box.translate(-pad, -pad);
    return s;
}

} // namespace

class TestPainted : public QObject
{
    Q_OBJECT

private slots:
    void skinPictureInItsBox_data();
    void skinPictureInItsBox();
    void labelShowsItsParentsPicture_data();
    void labelShowsItsParentsPicture();
    void chartTexts_data();
    void chartTexts();
    void scoreBoxRedOnWhite();
    void shapeBoxOutlines_data();
    void shapeBoxOutlines();
    void listTextsClearOfCaptionBoxes_data();
    void listTextsClearOfCaptionBoxes();
};

void TestPainted::skinPictureInItsBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("raise"); // the button that shows the box's screen
    QTest::addColumn<QRgb>("colour");
    for (const SkinPicture &p : kSkin) {
        const QString box = QString::fromUtf8(p.box);
        QString button;
        if (box == QStringLiteral("图片框比赛封面"))
            button = QStringLiteral("按钮比赛封面");
        else if (box == QStringLiteral("图片框比赛规则"))
            button = QStringLiteral("按钮3");
        else if (box == QStringLiteral("图片框选手一览"))
            button = QStringLiteral("按钮4");
        else if (box == QStringLiteral("图片框分数底图"))
            button = QStringLiteral("按钮8"); // 轮览得分 shows the score plate
        else if (box == QStringLiteral("图片框排名界面"))
            button = QStringLiteral("按钮9");
        else
            button = QStringLiteral("按钮5");
        QTest::newRow(p.file) << box << button << p.colour;
    }
}

// Each of the eight skin pictures, loaded at start-up, is what its own box
// shows on both halves.
void TestPainted::skinPictureInItsBox()
{
    QFETCH(QString, box);
    QFETCH(QString, raise);
    QFETCH(QRgb, colour);
    ContestFolder folder;
    folder.writeStandardContest();
    writeSkin(folder);
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(raise);
    if (box == QStringLiteral("图片框答案背景"))
        rig.window->setPairVisible(box, true); // shown by "显隐答案" in a round
    const QImage shot = grabWindow(rig);

    for (const QString &name : { box, QStringLiteral("右") + box }) {
        QWidget *w = rig.widget(name);
        // The box's corners, clear of every control it holds.
        for (const QPoint local : { QPoint(5, 5), QPoint(w->width() - 6, 5) }) {
            const QPoint at = inWindow(rig, name, local);
            const QRgb seen = shot.pixel(at);
            QVERIFY2(near(seen, colour),
                     qPrintable(QStringLiteral("%1 at %2,%3 shows %4, its picture is %5")
                                    .arg(name)
                                    .arg(local.x())
                                    .arg(local.y())
                                    .arg(rgb(seen), rgb(colour))));
        }
    }
}

void TestPainted::labelShowsItsParentsPicture_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("raise");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRgb>("ink");
    QTest::newRow("contest name on the cover")
        << QStringLiteral("透明标签比赛名称") << QStringLiteral("按钮比赛封面")
        << QStringLiteral("图片框比赛封面") << qRgb(0x00, 0x80, 0x00);
    QTest::newRow("unit on the overview")
        << QStringLiteral("透明标签选手单位") << QStringLiteral("按钮4")
        << QStringLiteral("图片框选手一览") << qRgb(0x00, 0x80, 0x00);
    QTest::newRow("score on the score plate")
        << QStringLiteral("透明标签选手得分") << QStringLiteral("按钮8")
        << QStringLiteral("图片框分数底图") << qRgb(0xFF, 0x00, 0x00);
}

// A transparent label paints its text and nothing else: around the text its
// parent's picture shows through, on both halves.
void TestPainted::labelShowsItsParentsPicture()
{
    QFETCH(QString, label);
    QFETCH(QString, raise);
    QFETCH(QString, parent);
    QFETCH(QRgb, ink);
    ContestFolder folder;
    folder.writeStandardContest();
    writeSkin(folder);
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(raise);
    const QImage shot = grabWindow(rig);
    const QRgb picture = skinColour(parent.toUtf8().constData());

    for (const QString &name : { label, QStringLiteral("右") + label }) {
        QWidget *w = rig.widget(name);
        QVERIFY2(!rig.text(name).isEmpty(), qPrintable(name));
        const QRect inside = QRect(inWindow(rig, name), w->size());
        // The corners of the label: no text there, so the picture.
        for (const QPoint corner :
             { inside.topLeft() + QPoint(2, 2), inside.topRight() + QPoint(-2, 2),
               inside.bottomLeft() + QPoint(2, -2), inside.bottomRight() + QPoint(-2, -2) }) {
            const QRgb seen = shot.pixel(corner);
            QVERIFY2(near(seen, picture),
                     qPrintable(QStringLiteral("%1: %2 at its corner, the picture is %3")
                                    .arg(name, rgb(seen), rgb(picture))));
        }
        // And the text itself is painted, in the label's colour.
        int inked = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                inked += near(shot.pixel(x, y), ink, 40) ? 1 : 0;
        QVERIFY2(inked > 20, qPrintable(name + QStringLiteral(": no text painted")));
    }
}

void TestPainted::chartTexts_data()
{
    QTest::addColumn<bool>("audience");
    QTest::newRow("monitor") << false;
    QTest::newRow("audience") << true;
}

// The chart's texts in white where they belong: each score at its bar's top
// left, each number in the upper row and each name in the lower row of the
// strip, at the half's font sizes, bold.
void TestPainted::chartTexts()
{
    QFETCH(bool, audience);
    ContestFolder folder;
    folder.writeStandardContest(); // 柱宽=60, 柱下字号=16
    // Names much wider than the numbers, so that the two rows cannot pass
    // for each other.
    folder.writeText(QStringLiteral("data/选手.txt"),
                     QStringLiteral("1#一二三四五#甲#1.jpg#100\r\n2#六七八九十#乙#2.jpg#50"));
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮9"));
    const QImage shot = grabWindow(rig);

    const QString prefix = audience ? QStringLiteral("右") : QString();
    const QString barsName = prefix + QStringLiteral("画板1");
    const QString stripName = prefix + QStringLiteral("画板2");
    // The design's numbers: score texts trunc(W / 2.4) or trunc(W x 1.28 / 2.4),
    // labels L or trunc(L x 1.28); the number row at y 20 or 26, the names at
    // 50 or 64; bars from x 50 or 64, tops at 0 and half way to the zero line.
    const int scorePx = audience ? 32 : 25;
    const int labelPx = audience ? 20 : 16;
    const int numberY = audience ? 26 : 20;
    const int nameY = audience ? 64 : 50;
    struct Bar
    {
        int left, top;
        QString score, number, name;
    };
    const QList<Bar> bars = audience ? QList<Bar> { { 64, 0, "100", "1号", "一二三四五" },
                                                    { 883, 262, "50", "2号", "六七八九十" } }
                                     : QList<Bar> { { 50, 0, "100", "1号", "一二三四五" },
                                                    { 690, 205, "50", "2号", "六七八九十" } };
    const QRgb barRed = qRgb(0xFF, 0x33, 0x00);
    const QRgb stripGreen = qRgb(0x33, 0xB3, 0x02);

    // Compares the strokes in a part of a canvas with the text written as
    // the chart should write it at (x, y) of that canvas.
    auto check = [&](const QString &canvas, QRect region, int x, int y, const QString &text, int px,
                     QRgb background) {
        const QPoint origin = inWindow(rig, canvas);
        // Only what the canvas shows: its box cuts it off.
        const QRect shown = rig.widget(canvas)->visibleRegion().boundingRect();
        const Strokes seen = whiteStrokes(shot, region.intersected(shown).translated(origin));
        const Strokes bold = expectedStrokes(text, px, true, background);
        const Strokes normal = expectedStrokes(text, px, false, background);
        const QString what = QStringLiteral("%1 \"%2\" at %3,%4: strokes %5,%6 %7x%8 (%9 px), "
                                            "expected %10,%11 %12x%13 (%14 px)")
                                 .arg(canvas, text)
                                 .arg(x)
                                 .arg(y)
                                 .arg(seen.box.x() - origin.x())
                                 .arg(seen.box.y() - origin.y())
                                 .arg(seen.box.width())
                                 .arg(seen.box.height())
                                 .arg(seen.pixels)
                                 .arg(x + bold.box.x())
                                 .arg(y + bold.box.y())
                                 .arg(bold.box.width())
                                 .arg(bold.box.height())
                                 .arg(bold.pixels);
        QVERIFY2(seen.pixels > 0, qPrintable(what));
        QVERIFY2(std::abs(seen.box.x() - origin.x() - (x + bold.box.x())) <= 1, qPrintable(what));
        QVERIFY2(std::abs(seen.box.y() - origin.y() - (y + bold.box.y())) <= 1, qPrintable(what));
        QVERIFY2(std::abs(seen.box.width() - bold.box.width()) <= 2, qPrintable(what));
        QVERIFY2(std::abs(seen.box.height() - bold.box.height()) <= 1, qPrintable(what));
        // Bold: the stroke area is the bold text's, well apart from the
        // normal weight's.
        QVERIFY2(normal.pixels * 100 < bold.pixels * 85, "bold and normal look alike here");
        QVERIFY2(std::abs(seen.pixels - bold.pixels) * 100 <= bold.pixels * 8, qPrintable(what));
    };

    for (int j = 0; j < bars.size(); ++j) {
        const Bar &bar = bars[j];
        const int right = j + 1 < bars.size() ? bars[j + 1].left - 1 : 2048;
        check(barsName,
              QRect(QPoint(bar.left - 3, bar.top - 3), QPoint(right, bar.top + 2 * scorePx)),
              bar.left, bar.top, bar.score, scorePx, barRed);
        if (QTest::currentTestFailed())
            return;
        check(stripName, QRect(QPoint(bar.left - 3, numberY - 3), QPoint(right, nameY - 2)),
              bar.left, numberY, bar.number, labelPx, stripGreen);
        if (QTest::currentTestFailed())
            return;
        check(stripName, QRect(QPoint(bar.left - 3, nameY - 2), QPoint(right, nameY + 2 * labelPx)),
              bar.left, nameY, bar.name, labelPx, stripGreen);
        if (QTest::currentTestFailed())
            return;
    }
}

// The score box: red digits on white.
void TestPainted::scoreBoxRedOnWhite()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    const QImage shot = grabWindow(rig);
    const QString name = QStringLiteral("编辑框分数");
    QCOMPARE(rig.text(name), QStringLiteral("100"));
    const QRect box(inWindow(rig, name), rig.widget(name)->size());
    // Inside the frame: the white field with the digits.
    const QRect field = box.adjusted(4, 4, -4, -4);
    int red = 0, dark = 0, whiteField = 0;
    for (int y = field.top(); y <= field.bottom(); ++y) {
        for (int x = field.left(); x <= field.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            red += near(c, qRgb(0xFF, 0, 0), 40) ? 1 : 0;
            dark += qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 100 ? 1 : 0;
            whiteField += c == qRgb(0xFF, 0xFF, 0xFF) ? 1 : 0;
        }
    }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
    QCOMPARE(dark, 0);
    QVERIFY(whiteField > field.width() * field.height() / 2);
}

void TestPainted::shapeBoxOutlines_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QRgb>("outline");
    QTest::addColumn<bool>("rounded");
    QTest::newRow("界面选择外形框: black rectangle")
        << QStringLiteral("界面选择外形框") << qRgb(0, 0, 0) << false;
    QTest::newRow("外形框1: rounded #80A080")
        << QStringLiteral("外形框1") << qRgb(0x80, 0xA0, 0x80) << true;
    QTest::newRow("外形框2: rounded #80A080")
        << QStringLiteral("外形框2") << qRgb(0x80, 0xA0, 0x80) << true;
}

// The shape boxes as the window paints them: a one-pixel outline of their
// colour along the middle of every edge, nothing of it just inside, and, for
// the rounded ones, corners cut off.
void TestPainted::shapeBoxOutlines()
{
    QFETCH(QString, box);
    QFETCH(QRgb, outline);
    QFETCH(bool, rounded);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    const QImage shot = grabWindow(rig);
    const QRect r(inWindow(rig, box), rig.widget(box)->size());
    const QPoint middle = r.center();
    const struct
    {
        QPoint edge;
        QPoint inside;
    } edges[] = {
        { QPoint(middle.x(), r.top()), QPoint(middle.x(), r.top() + 1) },
        { QPoint(middle.x(), r.bottom()), QPoint(middle.x(), r.bottom() - 1) },
        { QPoint(r.left(), middle.y()), QPoint(r.left() + 1, middle.y()) },
        { QPoint(r.right(), middle.y()), QPoint(r.right() - 1, middle.y()) },
    };
    for (const auto &e : edges) {
        QVERIFY2(shot.pixel(e.edge) == outline,
                 qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                .arg(box)
                                .arg(e.edge.x())
                                .arg(e.edge.y())
                                .arg(rgb(shot.pixel(e.edge)))));
        QVERIFY2(
            !near(shot.pixel(e.inside), outline, 8),
            qPrintable(
                QStringLiteral("%1 filled at %2,%3").arg(box).arg(e.inside.x()).arg(e.inside.y())));
    }
    for (const QPoint corner : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() }) {
        QVERIFY2(near(shot.pixel(corner), outline, 8) != rounded,
                 qPrintable(QStringLiteral("%1's corner at %2,%3: %4")
                                .arg(box)
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(rgb(shot.pixel(corner)))));
    }
}

void TestPainted::listTextsClearOfCaptionBoxes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("caption");
    QTest::newRow("contestants") << QStringLiteral("列表框选手") << QStringLiteral("外形框1");
    QTest::newRow("groups") << QStringLiteral("列表框题组") << QStringLiteral("外形框2");
}

// The caption box stands in front of the left edge of its list: the first
// character of every item starts clear of its outline.
void TestPainted::listTextsClearOfCaptionBoxes()
{
    QFETCH(QString, list);
    QFETCH(QString, caption);
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮5")); // fills the group list
    rig.window->setContestantListDisabled(MainWindow::kEnable);
    ListBox *box = rig.window->listBox(list);
    box->setSelection(-1); // every item black on white
    QVERIFY(box->count() >= 2);
    const QImage shot = grabWindow(rig);
    const QRect captionBox(inWindow(rig, caption), rig.widget(caption)->size());
    const int listLeft = inWindow(rig, list).x();
    const auto dark = [](QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 120; };
    int rowsUnderCaption = 0;
    for (int i = 0; i < box->count(); ++i) {
        const QRect item = box->visualItemRect(box->item(i))
                               .translated(box->viewport()->mapTo(rig.window, QPoint(0, 0)));
        if (item.top() > captionBox.bottom())
            break;
        ++rowsUnderCaption;
        // The leftmost stroke of the item's text, right of the list's frame.
        int first = -1;
        for (int x = listLeft + 2; x <= item.right() && first < 0; ++x)
            for (int y = item.top(); y <= item.bottom() && first < 0; ++y)
                if (dark(shot.pixel(x, y)))
                    first = x;
        QVERIFY2(first >= 0, qPrintable(QStringLiteral("item %1 shows no text").arg(i)));
        QVERIFY2(first > captionBox.right() + 1,
                 qPrintable(QStringLiteral("item %1 (%2) starts at x %3, the outline of %4 at %5")
                                .arg(i)
                                .arg(box->item(i)->text())
                                .arg(first)
                                .arg(caption)
                                .arg(captionBox.right())));
    }
    QVERIFY(rowsUnderCaption >= 2);
}

QTEST_MAIN(TestPainted)
#include "tst_painted.moc"
