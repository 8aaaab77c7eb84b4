/*
 * Checks the ranking chart that the console paints on four canvases: bars with scores, and numbers
 * with names, once for the monitor half and once for the audience half. A test writes a contestant
 * file, starts a rig on that folder, clicks through to the ranking screen, recomputes the expected
 * geometry from the console's state and compares it with the canvas pixels. Two kinds of
 * comparison are used: sampled colours plus permitted zones for charts whose bars stand apart, and
 * a pixel-for-pixel match with a simple repainting for crowded ones. Most tests draw twice,
 * because the second drawing must leave no trace of the first.
 */
#include "model/rankinggeometry.h"
#include "platform/gbk.h"
#include "support/contestrig.h"
#include "ui/canvas.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

// Lets a ChartRect travel through QVariant, which the test data columns and QFETCH in
// unusualCharts need.
Q_DECLARE_METATYPE(orlenza::ChartRect)

namespace orlenza {
// For readable comparisons.
char *toString(const ChartRect &r)
{
    // QCOMPARE finds this overload by argument-dependent lookup, so it has to stay in the
    // namespace of ChartRect. Qt Test frees the returned text with delete[], which is why it is
    // allocated by qstrdup.
    return qstrdup(QByteArray::number(r.left) + ',' + QByteArray::number(r.top) + ','
                   + QByteArray::number(r.right) + ',' + QByteArray::number(r.bottom));
}
} // namespace orlenza

using namespace orlenza;
using namespace orlenza::test;

namespace {

// The expected colours are written out here rather than read from the canvases, so that a changed
// background or bar colour makes a test fail.
const QColor kBar(0xFF, 0x33, 0x00);
const QColor kBarsBackground(0xF3, 0xF2, 0xD6);
const QColor kLabelsBackground(0x33, 0xB3, 0x02);

// Four contestants with the scores 100, 80, 60 and 40.
const QString kFour = QStringLiteral("1#A#甲#1.jpg#100\r\n2#B#乙#2.jpg#80\r\n3#C#丙#3.jpg#60\r\n"
                                     "4#D#丁#4.jpg#40");

// Right and bottom of a ChartRect lie just outside the bar, while QRect built from two points
// includes both corners, hence the -1. The bar 263,82,323,413 becomes a QRect 60 wide and 331
// high, ending at column 322 and row 412.
QRect toRect(const ChartRect &r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QString colourAt(const Canvas &canvas, int x, int y)
{
    // QColor::name() gives "#rrggbb" without alpha, a form that can be compared directly and that
    // reads well in a failure message.
    return QColor(canvas.image().pixel(x, y)).name();
}

// Where the chart may have drawn on a bar canvas: the bars, and beside each
// bar's top-left corner room for its score text.
QList<QRect> barZones(const RankingChart &chart, bool audience, int fontPx)
{
    // The zones only permit pixels, they do not demand any. That a bar is really there is checked
    // by verifyBars, so the two checks are needed together.
    QList<QRect> zones;
    for (const ChartBar &bar : chart.bars) {
        const ChartRect &r = audience ? bar.audience : bar.monitor;
        // A glyph's smoothed edge may reach a pixel or two left of its place.
        zones << toRect(r) << QRect(r.left - 3, r.top, 6 * fontPx, 2 * fontPx);
    }
    return zones;
}

// Where the chart may have drawn on a label canvas: right of each bar's left
// edge, from the number's top (its text stands below its top-left corner).
QList<QRect> labelZones(const RankingChart &chart, bool audience, int fontPx, int height)
{
    // The zone runs down to the canvas's lower edge, so number and name share one zone per bar.
    // Anything drawn above the number's top is still reported as stray.
    QList<QRect> zones;
    const int top = audience ? audienceNumberLabelY : monitorNumberLabelY;
    for (const ChartBar &bar : chart.bars) {
        const int left = audience ? bar.audience.left : bar.monitor.left;
        zones << QRect(left - 3, top, 6 * fontPx, height - top);
    }
    return zones;
}

// The first pixel of the canvas outside every zone that is not the canvas's
// background, as text; empty when there is none.
QString strayPixel(const Canvas &canvas, const QList<QRect> &zones)
{
    // Scans row by row, so the reported pixel is the topmost one, and the leftmost in its row.
    // With an empty list of zones any pixel that differs from the background counts, which is how
    // noContestantsDrawsNothing tests for a blank canvas.
    const QImage &image = canvas.image();
    // A wrong image size is returned as text too, so the callers' comparison with an empty string
    // fails with a useful message.
    if (image.size() != canvas.size())
        return QStringLiteral("image %1x%2 for a canvas of %3x%4")
            .arg(image.width())
            .arg(image.height())
            .arg(canvas.width())
            .arg(canvas.height());
    const QRgb background = canvas.background().rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                continue;
            // The zones are searched only for pixels that differ from the background. This keeps
            // the scan of a mostly empty canvas short.
            bool inZone = false;
            for (const QRect &zone : zones)
                inZone = inZone || zone.contains(x, y);
            if (!inZone)
                return QStringLiteral("%1 at %2,%3").arg(colourAt(canvas, x, y)).arg(x).arg(y);
        }
    }
    return {};
}

// Each bar in the bar colour where the geometry puts it (sampled away from
// its score text), and nothing but the background above its top.
void verifyBars(const Canvas &canvas, const RankingChart &chart, bool audience)
{
    // Suited only to charts with a gap between neighbouring bars, since the column just right of a
    // bar must show the background. The QVERIFY2 and QCOMPARE macros return from this function
    // alone, so a caller has to ask QTest::currentTestFailed() before going on.
    const QImage &image = canvas.image();
    QCOMPARE(image.size(), canvas.size());
    for (const ChartBar &bar : chart.bars) {
        const ChartRect &r = audience ? bar.audience : bar.monitor;
        const QString where
            = QStringLiteral("bar %1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
        if (r.top < r.bottom) {
            // Two rows above the exclusive bottom edge is still inside the shortest bars expected
            // here: for a bar from 410 to 413 the sampled row is 411.
            const int low = r.bottom - 2;
            for (const int x : { r.left + 1, (r.left + r.right) / 2, r.right - 2 })
                QVERIFY2(colourAt(canvas, x, low) == kBar.name(), qPrintable(where));
            // Tall bars get one more sample halfway up, near the right edge because the score text
            // starts at the left. For the bar 263,82,323,413 that is the pixel 321,247.
            if (r.bottom - r.top > 80) {
                const int mid = (r.top + r.bottom) / 2;
                QVERIFY2(colourAt(canvas, r.right - 2, mid) == kBar.name(), qPrintable(where));
            }
            // Just outside the bar's sides: the background.
            QVERIFY2(colourAt(canvas, r.right, low) == canvas.background().name(),
                     qPrintable(where));
            // A bar at column 0 has no pixel to its left, and asking the image for column -1 would
            // be out of range.
            if (r.left > 0)
                QVERIFY2(colourAt(canvas, r.left - 1, low) == canvas.background().name(),
                         qPrintable(where));
        }
        // The limit keeps the scan inside the image when a bar's top lies below the canvas. A bar
        // with top 0 has nothing above it, and the loop does not run.
        for (int y = 0; y < qMin(r.top, image.height()); ++y)
            for (int x = r.left; x < r.right; ++x)
                QVERIFY2(image.pixel(x, y) == canvas.background().rgb(),
                         qPrintable(where
                                    + QStringLiteral(": %1 at %2,%3")
                                          .arg(colourAt(canvas, x, y))
                                          .arg(x)
                                          .arg(y)));
    }
}

// Ends the whole run through qFatal when the name is unknown, so callers can use the reference
// without a null check.
Canvas &canvas(ConsoleRig &rig, const char *name)
{
    Canvas *c = rig.window->canvas(QString::fromUtf8(name));
    if (!c)
        qFatal("no such canvas");
    return *c;
}

// Every drawing on the four canvases lies where the chart puts it: bars and
// their texts, numbers and names under them, nothing else.
void verifyChart(ConsoleRig &rig, const RankingChart &chart)
{
    // Bars are verified before the stray pixels are searched, so a misplaced bar is reported with
    // its own rectangle. After each helper the failure state is checked, because a failed macro
    // inside verifyBars does not stop this function.
    Canvas &bars = canvas(rig, "画板1");
    Canvas &audienceBars = canvas(rig, "右画板1");
    Canvas &labels = canvas(rig, "画板2");
    Canvas &audienceLabels = canvas(rig, "右画板2");
    verifyBars(bars, chart, false);
    if (QTest::currentTestFailed())
        return;
    verifyBars(audienceBars, chart, true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(strayPixel(bars, barZones(chart, false, chart.monitorScoreFontPx)), QString());
    QCOMPARE(strayPixel(audienceBars, barZones(chart, true, chart.audienceScoreFontPx)), QString());
    QCOMPARE(
        strayPixel(labels, labelZones(chart, false, chart.monitorLabelFontPx, labels.height())),
        QString());
    QCOMPARE(
        strayPixel(audienceLabels,
                   labelZones(chart, true, chart.audienceLabelFontPx, audienceLabels.height())),
        QString());
}

RankingChart chartNow(ConsoleRig &rig)
{
    // Computes the chart afresh from the console's current state, not from what is on the screen.
    // The result describes the picture only if the state has not changed between the drawing and
    // this call.
    const ContestState &s = rig.console->state();
    return computeRankingChart(s.contestantLines, s.barWidth, s.barLabelFontSize);
}

// The chart's font for a pixel size, as the chart asks for it.
QFont chartFont(int px)
{
    // Must agree with the console's own font in family, weight and size, or the pixel comparison
    // fails on the texts. The size is held between 1 and kMaxFontPixels, so a size of 0 becomes 1.
    QFont f(QStringLiteral("微软雅黑"));
    f.setBold(true);
    f.setPixelSize(qBound(1, px, TransparentLabel::kMaxFontPixels));
    return f;
}

// The chart painted the plain way, one shape after the other in the order of
// the lines: each bar filled whole, each text shaped and written on its own.
// The console's picture must be this one, pixel for pixel.
struct PlainChart
{
    // In both arrays index 0 is the monitor half and index 1 the audience half.
    QImage bars[2];
    QImage labels[2];
};

// Starts from freshly filled images, so nothing of an earlier chart can be in the result. Bars are
// painted in list order, which decides what is visible where they overlap: a later bar covers an
// earlier one together with its score text.
PlainChart plainChart(const RankingChart &chart, const QSize (&barSize)[2],
                      const QSize (&labelSize)[2])
{
    PlainChart plain;
    const int scorePx[2] = { chart.monitorScoreFontPx, chart.audienceScoreFontPx };
    const int labelPx[2] = { chart.monitorLabelFontPx, chart.audienceLabelFontPx };
    const int numberY[2] = { monitorNumberLabelY, audienceNumberLabelY };
    const int nameY[2] = { monitorNameLabelY, audienceNameLabelY };
    for (int side = 0; side < 2; ++side) {
        plain.bars[side] = QImage(barSize[side], QImage::Format_RGB32);
        plain.bars[side].fill(kBarsBackground);
        plain.labels[side] = QImage(labelSize[side], QImage::Format_RGB32);
        plain.labels[side].fill(kLabelsBackground);
        // Both painters live inside the loop body, so they have finished with their images before
        // the next half begins and before the result is returned.
        QPainter bars(&plain.bars[side]);
        QPainter labels(&plain.labels[side]);
        const QFont scoreFont = chartFont(scorePx[side]);
        const QFont labelFont = chartFont(labelPx[side]);
        // drawText with a point places the baseline there, while the chart gives the top of the
        // text. Adding the ascent turns the one into the other.
        const int scoreAscent = QFontMetrics(scoreFont).ascent();
        const int labelAscent = QFontMetrics(labelFont).ascent();
        labels.setFont(labelFont);
        labels.setPen(Qt::white);
        // Limits a coordinate to two pixels beyond either edge, which leaves the visible part of a
        // bar unchanged. On a canvas 800 wide, 5000 becomes 802 and -500 becomes -2.
        const auto clip = [](int v, int limit) { return qBound(-2, v, limit + 2); };
        for (const ChartBar &bar : chart.bars) {
            const ChartRect &r = side == 0 ? bar.monitor : bar.audience;
            const int w = barSize[side].width(), h = barSize[side].height();
            const int left = clip(qMin(r.left, r.right), w), right = clip(qMax(r.left, r.right), w);
            const int top = clip(qMin(r.top, r.bottom), h), bottom = clip(qMax(r.top, r.bottom), h);
            // A bar wholly outside the canvas ends up with equal edges and is skipped: 900 to 960
            // on a width of 800 gives 802 to 802. Its texts are still written, since they may
            // reach further than the bar.
            if (left < right && top < bottom)
                bars.fillRect(QRect(left, top, right - left, bottom - top), kBar);
            bars.setFont(scoreFont);
            bars.setPen(Qt::white);
            bars.drawText(QPoint(r.left, r.top + scoreAscent), gbk::decode(bar.scoreText));
            labels.drawText(QPoint(r.left, numberY[side] + labelAscent),
                            gbk::decode(bar.numberText));
            labels.drawText(QPoint(r.left, nameY[side] + labelAscent), gbk::decode(bar.nameText));
        }
    }
    return plain;
}

// Contestant lines: n contestants with long names and scores spread over
// 0..max, some negative, some with leading zeros.
QString crowd(int n, int salt)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i) {
        // The result depends only on i and salt, so a failing row can be repeated. With salt 0,
        // contestant 17 gets 629 % 500 - 60 = 69 and contestant 68 gets 16 - 60 = -44.
        const int score = (i * 37 + salt * 11) % 500 - (i % 17 == 0 ? 60 : 0);
        lines << QStringLiteral("%1#选手%1号王小明%2#第%3车间#%1.jpg#%4")
                     .arg(i)
                     .arg(i % 3 ? QString() : QStringLiteral("Wg"))
                     .arg(i % 40 + 1)
                     .arg(i % 13 == 0 ? QStringLiteral("0%1").arg(score) : QString::number(score));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The ranking chart drawn on the ranking screens of both halves.
class TestRanking : public QObject
{
    Q_OBJECT

private slots:
    void chartOnBothHalves();
    void redrawLeavesNothingOfTheOldChart_data();
    void redrawLeavesNothingOfTheOldChart();
    void unusualCharts_data();
    void unusualCharts();
    void noContestantsDrawsNothing();
    void confirmedScoreShowsInChart();
    void pictureAsDrawnPlainly_data();
    void pictureAsDrawnPlainly();
    void cleanup();
};

void TestRanking::cleanup()
{
    // Qt Test runs this after each test function and each data row. The rig is a local of the test
    // and is gone by then, so a window still open here has outlived its console.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestRanking::chartOnBothHalves()
{
    ContestFolder folder;
    folder.writeStandardContest();
    // Written after the standard contest so that these four lines are the contestants in the file,
    // and before the rig is started on the folder.
    folder.writeText(kContestants, kFour);
    ConsoleRig rig(folder.path());
    rig.click("按钮5"); // the answer screen enables both groups
    rig.click("按钮9");

    QVERIFY(rig.isTopOf("图片框排名界面"));
    QVERIFY(rig.isTopOf("右图片框排名界面"));
    for (const char *name : { "按钮11", "按钮12", "按钮18", "按钮19", "列表框题组", "列表框选手" })
        QVERIFY2(!rig.enabled(QString::fromUtf8(name)), name);

    // The bars stand on the lower edges of their canvases.
    QCOMPARE(canvas(rig, "画板1").size(), QSize(800, 413));
    QCOMPARE(canvas(rig, "右画板1").size(), QSize(1024, 529));
    QCOMPARE(canvas(rig, "画板2").size(), QSize(800, 175));
    QCOMPARE(canvas(rig, "右画板2").size(), QSize(1024, 175));
    QCOMPARE(canvas(rig, "画板1").background(), kBarsBackground);
    QCOMPARE(canvas(rig, "右画板1").background(), kBarsBackground);
    QCOMPARE(canvas(rig, "画板2").background(), kLabelsBackground);
    QCOMPARE(canvas(rig, "右画板2").background(), kLabelsBackground);

    const RankingChart chart = chartNow(rig);
    QCOMPARE(chart.bars.size(), std::size_t(4));
    // The worked chart of four bars at 60 pixels.
    QCOMPARE(chart.bars[1].monitor, (ChartRect { 263, 82, 323, 413 }));
    // The tops follow from the scores: 80 of 100 lies a fifth of the way down 410 rows, at 82, and
    // 40 of 100 lies three fifths down 525 rows, at 315. The 410 and 525 are the tops that a score
    // of 0 gets in unusualCharts_data. The parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    QCOMPARE(chart.bars[3].audience, (ChartRect { 883, 315, 960, 529 }));
    verifyChart(rig, chart);

    // Numbers and names are written under each bar, in white.
    for (const bool audience : { false, true }) {
        const char *name = audience ? "右画板2" : "画板2";
        const Canvas &labels = canvas(rig, name);
        for (const ChartBar &bar : chart.bars) {
            const int left = audience ? bar.audience.left : bar.monitor.left;
            // verifyChart accepts a label canvas without any text, so this search proves that
            // something was written under each bar. One pixel of pure white is enough; a smoothed
            // edge does not count.
            const QRect zone(left, 0, 60, labels.height());
            bool white = false;
            for (int y = zone.top(); y <= zone.bottom() && !white; ++y)
                for (int x = zone.left(); x <= zone.right() && !white; ++x)
                    white = QColor(labels.image().pixel(x, y)) == QColor(Qt::white);
            QVERIFY2(white, name);
        }
    }

    // The same data again give the same chart.
    const QImage before = canvas(rig, "右画板1").image();
    // The earlier picture is kept as a QImage value, not as a reference, because this click may
    // paint on the canvas again.
    rig.click("按钮9");
    QCOMPARE(canvas(rig, "右画板1").image(), before);
}

void TestRanking::redrawLeavesNothingOfTheOldChart_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<bool>("throughList"); // refill by the list, else by 选手一览
    QTest::newRow("a score dropped")
        << "1#A#甲#1.jpg#100\r\n2#B#乙#2.jpg#20\r\n3#C#丙#3.jpg#60\r\n4#D#丁#4.jpg#40" << false;
    QTest::newRow("a score dropped, list refilled")
        << "1#A#甲#1.jpg#100\r\n2#B#乙#2.jpg#20\r\n3#C#丙#3.jpg#60\r\n4#D#丁#4.jpg#40" << true;
    QTest::newRow("the highest score dropped, all rescaled")
        << "1#A#甲#1.jpg#10\r\n2#B#乙#2.jpg#80\r\n3#C#丙#3.jpg#60\r\n4#D#丁#4.jpg#40" << false;
    QTest::newRow("fewer contestants") << "1#A#甲#1.jpg#100\r\n4#D#丁#4.jpg#40" << false;
    QTest::newRow("one contestant left") << "3#C#丙#3.jpg#60" << true;
}

void TestRanking::redrawLeavesNothingOfTheOldChart()
{
    QFETCH(QString, changed);
    QFETCH(bool, throughList);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, kFour);
    ConsoleRig rig(folder.path());
    rig.click("按钮9");
    const RankingChart old = chartNow(rig);
    verifyChart(rig, old);

    // Writing the file does not by itself change the console's state. One of the two refreshes
    // below has to run before chartNow is called.
    folder.writeText(kContestants, changed);
    if (throughList)
        rig.console->refreshContestantList();
    else
        rig.click("按钮4"); // 选手一览 shows the contestant again from the file
    const RankingChart chart = chartNow(rig);
    // Makes sure the row really changes the chart, otherwise the redraw would prove nothing. The
    // size is compared first for a reason: with one contestant left there is no bars[1], and the
    // unequal sizes end the evaluation before it is read.
    QVERIFY(chart.bars.size() != old.bars.size() || chart.bars[0].monitor != old.bars[0].monitor
            || chart.bars[1].monitor != old.bars[1].monitor);
    rig.click("按钮9");
    verifyChart(rig, chart);
}

void TestRanking::unusualCharts_data()
{
    QTest::addColumn<QString>("contestants");
    QTest::addColumn<ChartRect>("monitor"); // the first bar
    QTest::addColumn<ChartRect>("audience");
    QTest::newRow("one contestant")
        << "1#A#甲#1.jpg#50" << ChartRect { 50, 0, 110, 413 } << ChartRect { 64, 0, 140, 529 };
    // A score of 0 still gives a visible bar, 3 pixels high on the monitor and 4 on the audience
    // side. The rows below expect the same height when no score is above 0.
    QTest::newRow("one contestant with score 0")
        << "1#A#甲#1.jpg#0" << ChartRect { 50, 410, 110, 413 } << ChartRect { 64, 525, 140, 529 };
    QTest::newRow("highest score 0")
        << "1#A#甲#1.jpg#0\r\n2#B#乙#2.jpg#0" << ChartRect { 50, 410, 110, 413 }
        << ChartRect { 64, 525, 140, 529 };
    QTest::newRow("every score negative")
        << "1#A#甲#1.jpg#-10\r\n2#B#乙#2.jpg#-50\r\n3#C#丙#3.jpg#-5"
        << ChartRect { 50, 410, 110, 413 } << ChartRect { 64, 525, 140, 529 };
}

void TestRanking::unusualCharts()
{
    QFETCH(QString, contestants);
    QFETCH(ChartRect, monitor);
    QFETCH(ChartRect, audience);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, contestants);
    ConsoleRig rig(folder.path());
    rig.click("按钮9");
    const RankingChart chart = chartNow(rig);
    QVERIFY(!chart.bars.empty());
    QCOMPARE(chart.bars[0].monitor, monitor);
    QCOMPARE(chart.bars[0].audience, audience);
    for (const ChartBar &bar : chart.bars) {
        QCOMPARE(bar.monitor.right - bar.monitor.left, 60);
        // 60 pixels scaled by 1024/800 are 76.8, so whole-pixel edges give a width of 76 or 77.
        // Both occur: 64 to 140 here, and 883 to 960 in the chart of four.
        QVERIFY(bar.audience.right - bar.audience.left >= 76);
        QCOMPARE(bar.monitor.top, monitor.top);
        QCOMPARE(bar.audience.top, audience.top);
    }
    verifyChart(rig, chart);
}

void TestRanking::noContestantsDrawsNothing()
{
    ContestFolder folder;
    folder.writeStandardContest();
    ConsoleRig rig(folder.path());
    rig.click("按钮5");
    rig.click("按钮9"); // a chart of the three contestants first
    // Confirms that there is a drawing to be removed. Without it the blank canvases at the end
    // would also pass if nothing had ever been drawn.
    QVERIFY(strayPixel(canvas(rig, "画板1"), {}) != QString());

    folder.writeText(kContestants, QString());
    rig.console->refreshContestantList();
    QVERIFY(rig.console->state().contestantLines.empty());
    rig.click("按钮4");
    rig.click("按钮9");
    QVERIFY(rig.isTopOf("图片框排名界面"));
    QVERIFY(rig.isTopOf("右图片框排名界面"));
    for (const char *name : { "按钮19", "列表框题组", "列表框选手" })
        QVERIFY2(!rig.enabled(QString::fromUtf8(name)), name);
    // No zones are permitted, so a single leftover pixel of the earlier chart fails the test.
    for (const char *name : { "画板1", "右画板1", "画板2", "右画板2" })
        QCOMPARE(strayPixel(canvas(rig, name), {}), QString());
}

void TestRanking::confirmedScoreShowsInChart()
{
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, kFour);
    ConsoleRig rig(folder.path());
    rig.click("按钮9");
    const RankingChart old = chartNow(rig);

    // 20 points for contestant 2: 80 becomes 100, level with the first.
    rig.click("按钮5");
    // List rows count from 0, so row 1 is contestant 2, the same index as bars[1] below.
    rig.selectItem("列表框选手", 1);
    rig.selectItem("列表框题组", 0);
    rig.platform.scriptedRandom = { 2 };
    rig.click("按钮19");
    rig.click("按钮14");
    rig.click("按钮15");
    rig.click("按钮9");
    const RankingChart chart = chartNow(rig);
    QCOMPARE(chart.bars.size(), std::size_t(4));
    QCOMPARE(chart.bars[1].scoreText, std::string("100"));
    QCOMPARE(chart.bars[1].monitor.top, 0);
    QCOMPARE(chart.bars[1].audience.top, 0);
    // Guards against a chart that never changed: the bar has to stand higher than in the chart
    // taken before the round, where its top was 82.
    QVERIFY(chart.bars[1].monitor.top < old.bars[1].monitor.top);
    verifyChart(rig, chart);
}

void TestRanking::pictureAsDrawnPlainly_data()
{
    QTest::addColumn<QString>("before"); // the chart first drawn
    QTest::addColumn<QString>("after"); // the chart then drawn over it
    QTest::addColumn<int>("barWidth"); // for the second chart
    QTest::addColumn<int>("labelFontSize"); // 柱下字号 for the second chart
    const QString crowd300 = crowd(300, 0);
    QStringList lines = crowd300.split(QStringLiteral("\r\n"));
    // Index 149 holds contestant 150, and only the score differs from the line crowd() made, 9999
    // instead of 50. As the other scores stay below 500, the highest score changes and with it the
    // scale.
    lines[149] = QStringLiteral("150#选手150号王小明Wg#第31车间#150.jpg#9999");
    const QString oneChanged = lines.join(QStringLiteral("\r\n"));
    QTest::newRow("the worked chart, twice") << kFour << kFour << 60 << 16;
    // Thirty bars of 60 pixels need 1800 and the monitor canvas has 800, so they overlap.
    // verifyBars cannot judge such a chart, but the plain repainting can.
    QTest::newRow("wide bars over each other") << crowd(30, 1) << crowd(30, 1) << 60 << 16;
    QTest::newRow("1000 contestants") << crowd(1000, 0) << crowd(1000, 0) << 60 << 16;
    QTest::newRow("one score rises to the top") << crowd300 << oneChanged << 60 << 16;
    // Raising the salt by one moves each score before the modulo by 11, so a score rises by 11 or
    // wraps round and falls by 489. Numbers and names stay the same.
    QTest::newRow("every score moves") << crowd300 << crowd(300, 1) << 60 << 16;
    QTest::newRow("fewer contestants") << crowd300 << crowd(120, 0) << 60 << 16;
    QTest::newRow("more contestants") << crowd(120, 0) << crowd300 << 60 << 16;
    // One bar more: the first bar stays, the others move over, the last one
    // is new; from one contestant to two, the new bar stands where nothing was.
    QTest::newRow("one bar more") << kFour << kFour + QStringLiteral("\r\n5#E#戊#5.jpg#90") << 60
                                  << 16;
    QTest::newRow("one bar more, from one")
        << QStringLiteral("1#A#甲#1.jpg#100")
        << QStringLiteral("1#A#甲#1.jpg#100\r\n2#B#乙#2.jpg#80") << 60 << 16;
    QTest::newRow("one bar more, of many") << crowd(120, 0) << crowd(121, 0) << 60 << 16;
    QTest::newRow("other bar width and fonts") << crowd300 << crowd300 << 13 << 16;
    // Only the numbers and names under the bars change.
    QTest::newRow("only the label size") << kFour << kFour << 60 << 30;
    QTest::newRow("only the label size, smaller, of many") << crowd300 << crowd300 << 60 << 9;
    // The odd characters stand in the names and, as a tab, inside the score of contestant 3, so
    // number, name and score texts are all compared while such input is in the chart.
    QTest::newRow("tabs, control characters, a lone CR, the euro sign")
        << kFour
        << QStringLiteral("1#甲\t乙#A#1.jpg#100\r\n2#A\u0001B#B#2.jpg#80\r\n3#C\rD#C#3.jpg#6\t0\r\n"
                          "4#€ 5#D#4.jpg#40")
        << 60 << 16;
    QTest::newRow("down to none") << crowd(20, 0) << QString() << 60 << 16;
}

void TestRanking::pictureAsDrawnPlainly()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, barWidth);
    QFETCH(int, labelFontSize);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeText(kContestants, before);
    ConsoleRig rig(folder.path());
    rig.click("按钮9");
    folder.writeText(kContestants, after);
    rig.console->refreshContestantList();
    // Set after the first chart has been drawn and before the second click, so only the second
    // chart uses these values. chartNow later reads the same state, which gives the plain picture
    // the same width and font size.
    rig.console->state().barWidth = barWidth;
    rig.console->state().barLabelFontSize = labelFontSize;
    rig.click("按钮9");

    // The first index chooses bars or labels, the second the half, in the same order as the arrays
    // of PlainChart.
    const char *names[2][2] = { { "画板1", "右画板1" }, { "画板2", "右画板2" } };
    const QSize barSize[2] = { canvas(rig, names[0][0]).size(), canvas(rig, names[0][1]).size() };
    const QSize labelSize[2] = { canvas(rig, names[1][0]).size(), canvas(rig, names[1][1]).size() };
    // The repainting never saw the first chart, so whatever the console left standing from it
    // shows up as a difference.
    const PlainChart plain = plainChart(chartNow(rig), barSize, labelSize);
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(firstDifference(canvas(rig, names[0][side]).image(), plain.bars[side]), QString());
        QCOMPARE(firstDifference(canvas(rig, names[1][side]).image(), plain.labels[side]),
                 QString());
    }
}

// The generated main creates a QApplication, which the console's widgets need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRanking)
#include "tst_ranking.moc"
