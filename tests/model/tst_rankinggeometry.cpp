/*
 * Checks the numbers behind a bar chart that is laid out twice from the same contestant lines,
 * once for a monitor and once for an audience canvas about 1.28 times as large. Text lines go
 * through computeRankingChart, and the tests compare edges, font sizes and texts with fixed
 * figures. correctlyRoundedSum and truncateToInt are also tested alone, because one wrong last bit
 * in a sum can move a bar's edge by a pixel. uncoveredParts and visibleBarParts are compared pixel
 * by pixel with a brute-force model. Random inputs come from fixed seeds, and the tests share only
 * read-only constants.
 */
#include "model/rankinggeometry.h"

#include "support/modeltest.h"

#include <QtTest>

using orlenza::test::gbk;

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using orlenza::ChartRect;
using orlenza::RankingChart;
using orlenza::TextList;

// Lets a ChartRect be stored in a QVariant, which is how addColumn and QFETCH carry it from a
// _data table into a test.
Q_DECLARE_METATYPE(orlenza::ChartRect)

namespace QTest {
// QCOMPARE calls this to print a rectangle as (left, top, right, bottom) when two differ. The
// specialisation has to be visible before the first QCOMPARE on a ChartRect.
template<>
char *toString(const ChartRect &r)
{
    // Qt Test releases the returned text with delete[], so it must be a heap copy from qstrdup;
    // the temporary QByteArray is gone after this statement.
    return qstrdup(QByteArray("(" + QByteArray::number(r.left) + ", " + QByteArray::number(r.top)
                              + ", " + QByteArray::number(r.right) + ", "
                              + QByteArray::number(r.bottom) + ")")
                       .constData());
}
} // namespace QTest

namespace {

// n contestant lines numbered 1..n, every one with the given score.
TextList sameScoreLines(int n, int score)
{
    // Equal positive scores put every bar at full height, so these lines suit checks of horizontal
    // edges, where only n and the bar width matter.
    TextList lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(std::to_string(i) + "#N" + std::to_string(i) + "#U#p.jpg#"
                        + std::to_string(score));
    return lines;
}

// Builds one line per score, numbered from 1 in the given order: { 70, 35 } gives 1#N1#U#p.jpg#70
// and 2#N2#U#p.jpg#35. Expected tops can therefore be listed in the order of the scores.
TextList linesWithScores(const std::vector<int> &scores)
{
    TextList lines;
    int i = 0;
    for (int s : scores) {
        ++i;
        lines.push_back(std::to_string(i) + "#N" + std::to_string(i) + "#U#p.jpg#"
                        + std::to_string(s));
    }
    return lines;
}

// The scores are 100, 80, 60 and 40 percent of the highest, so the tops are plain fractions of the
// zero line: 82, 164 and 246 are 0.2, 0.4 and 0.6 of 410.
const TextList workedExampleLines = {
    "1#A#U1#1.jpg#100",
    "2#B#U2#2.jpg#80",
    "3#C#U3#3.jpg#60",
    "4#D#U4#4.jpg#40",
};

// QCOMPARE compares doubles fuzzily; these checks need the very double.
#define COMPARE_EXACT(actual, expected)                                                            \
    do {                                                                                           \
        const double a_ = (actual);                                                                \
        const double e_ = (expected);                                                              \
        QVERIFY2(a_ == e_,                                                                         \
                 qPrintable(QString::number(a_, 'g', 17) + QLatin1String(" != ")                   \
                            + QString::number(e_, 'g', 17)));                                      \
    } while (false)

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

} // namespace

// Qt Test runs the private slots by name: a slot with the suffix _data fills a table first, and
// the slot without the suffix then runs once per row. Renaming one of a pair without the other
// breaks that link.
class TestRankingGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fontSizes_data();
    void fontSizes();
    void workedExampleBars_data();
    void workedExampleBars();
    void workedExamplePitchAndTexts();
    void barEdges_data();
    void barEdges();
    void outerBarsStayInSpan_data();
    void outerBarsStayInSpan();
    void barTops_data();
    void barTops();
    void singleContestant_data();
    void singleContestant();
    void noContestants();
    void textsAsWritten();
    void hugeValuesClampNotWrap();
    void correctlyRoundedSum_data();
    void correctlyRoundedSum();
    void correctlyRoundedSumMatchesExactSum();
    void naiveSumWouldDiffer();
    void truncateToInt_data();
    void truncateToInt();
    void uncoveredPartsTileTheRest();
    void visibleBarPartsAreWhatTheLastBarPaints_data();
    void visibleBarPartsAreWhatTheLastBarPaints();
};

// The expected sizes are W / 2.4 and W * 1.28 / 2.4 for the scores, L and L * 1.28 for the labels,
// with the fraction cut off. W 60 and L 20 give 25, 32, 20 and 25 (from 25.6).
void TestRankingGeometry::fontSizes_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("labelSize");
    QTest::addColumn<int>("monitorScore");
    QTest::addColumn<int>("audienceScore");
    QTest::addColumn<int>("monitorLabel");
    QTest::addColumn<int>("audienceLabel");

    QTest::newRow("W60 L20") << 60 << 20 << 25 << 32 << 20 << 25;
    // 50 * 1.28 / 2.4 is 26.67: computed from W, not from the monitor's 20.
    QTest::newRow("W50 from W not monitor size") << 50 << 20 << 20 << 26 << 20 << 25;
    // 47.36 / 2.4 is 19.73 and 13 * 1.28 is 16.64; rounding to nearest instead of truncating would
    // give 20 and 17.
    QTest::newRow("W37 L13") << 37 << 13 << 15 << 19 << 13 << 16;
    QTest::newRow("zero") << 0 << 0 << 0 << 0 << 0 << 0;
    // 1 / 2.4 is 0.42, so a bar one pixel wide gets a score font of 0; there is no lower limit of
    // 1.
    QTest::newRow("one") << 1 << 1 << 0 << 0 << 1 << 1;
    // -20 * 1.28 is -25.6 and must become -25, where rounding down would give -26.
    QTest::newRow("negative truncates toward zero") << -60 << -20 << -25 << -32 << -20 << -25;
}

void TestRankingGeometry::fontSizes()
{
    QFETCH(int, barWidth);
    QFETCH(int, labelSize);
    QFETCH(int, monitorScore);
    QFETCH(int, audienceScore);
    QFETCH(int, monitorLabel);
    QFETCH(int, audienceLabel);

    // The sizes do not depend on the lines, none included.
    for (const TextList &lines : { TextList {}, workedExampleLines }) {
        const RankingChart chart = orlenza::computeRankingChart(lines, barWidth, labelSize);
        QCOMPARE(chart.monitorScoreFontPx, monitorScore);
        QCOMPARE(chart.audienceScoreFontPx, audienceScore);
        QCOMPARE(chart.monitorLabelFontPx, monitorLabel);
        QCOMPARE(chart.audienceLabelFontPx, audienceLabel);
    }
}

// With i counted from 0, left edges are 50 + i * 213.33 on the monitor and 64 + i * 273.07 on the
// audience side. Right edges add 60 or 76.8 before truncation, and tops are 410 or 525 times (1 -
// score / highest).
void TestRankingGeometry::workedExampleBars_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<ChartRect>("monitor");
    QTest::addColumn<ChartRect>("audience");

    QTest::newRow("1: 100") << 0 << ChartRect { 50, 0, 110, 413 } << ChartRect { 64, 0, 140, 529 };
    QTest::newRow("2: 80") << 1 << ChartRect { 263, 82, 323, 413 }
                           << ChartRect { 337, 105, 413, 529 };
    QTest::newRow("3: 60") << 2 << ChartRect { 476, 164, 536, 413 }
                           << ChartRect { 610, 210, 686, 529 };
    // The audience bar runs from 883.2 to 960 and is 77 pixels wide, while the other three are 76.
    // The right edge is truncated on its own, not derived from the truncated left edge.
    QTest::newRow("4: 40") << 3 << ChartRect { 690, 246, 750, 413 }
                           << ChartRect { 883, 315, 960, 529 };
}

void TestRankingGeometry::workedExampleBars()
{
    QFETCH(int, index);
    QFETCH(ChartRect, monitor);
    QFETCH(ChartRect, audience);

    const RankingChart chart = orlenza::computeRankingChart(workedExampleLines, 60, 20);
    // A failed QCOMPARE returns from the test, so a wrong bar count stops here before the vector
    // is indexed.
    QCOMPARE(chart.bars.size(), std::size_t(4));
    QCOMPARE(chart.bars[index].monitor, monitor);
    QCOMPARE(chart.bars[index].audience, audience);
}

void TestRankingGeometry::workedExamplePitchAndTexts()
{
    const RankingChart chart = orlenza::computeRankingChart(workedExampleLines, 60, 20);
    // The first bar starts at 50 and the last ends at 750, which leaves 640 pixels for three
    // steps, or 640 / 3. On the audience side it is (896 - 76.8) / 3. The pitch has to stay
    // unrounded: with 213 the fourth bar would start at 689 instead of 690.
    COMPARE_EXACT(chart.monitorPitch, 213.33333333333334);
    COMPARE_EXACT(chart.audiencePitch, 273.06666666666666);
    QCOMPARE(chart.monitorScoreFontPx, 25);
    QCOMPARE(chart.audienceScoreFontPx, 32);
    QCOMPARE(chart.monitorLabelFontPx, 20);
    QCOMPARE(chart.audienceLabelFontPx, 25);

    // The texts stand at the bar's left edge: 2号 at x 263 on the monitor,
    // 337 on the audience side.
    const auto &second = chart.bars[1];
    QCOMPARE(second.numberText, gbk("2号"));
    QCOMPARE(second.nameText, std::string("B"));
    QCOMPARE(second.scoreText, std::string("80"));
    QCOMPARE(second.monitor.left, 263);
    QCOMPARE(second.audience.left, 337);
    QCOMPARE(orlenza::monitorNumberLabelY, 20);
    QCOMPARE(orlenza::monitorNameLabelY, 50);
    // 20 * 1.28 is 25.6 and stands as 26 for this position, whereas the label font truncates the
    // same 25.6 to 25.
    QCOMPARE(orlenza::audienceNumberLabelY, 26);
    QCOMPARE(orlenza::audienceNameLabelY, 64);
}

// The pitch is (700 - W * N) / (N - 1) + W, and on the audience side 896 and W * 1.28 take the
// places of 700 and W. Many of these edges are whole numbers on paper, so the last bit of a double
// decides the pixel: the tenth bar for W 37 would start at 713 on paper but starts at 712.
void TestRankingGeometry::barEdges_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position"); // 1-based
    QTest::addColumn<int>("monitorLeft");
    QTest::addColumn<int>("monitorRight");
    QTest::addColumn<int>("audienceLeft");
    QTest::addColumn<int>("audienceRight");

    // u + 50 evaluates to 712.9999999999999; the audience bar ends at 959.
    QTest::newRow("W37 N10 tenth") << 37 << 10 << 10 << 712 << 749 << 912 << 959;
    // u + 50 is 497.99999999999994, while the exact u + W + 50 is a tie that
    // goes to 526: a bar of 29 pixels.
    QTest::newRow("W28 N10 seventh") << 28 << 10 << 7 << 497 << 526 << 637 << 673;
    // The exact u' + w + 64 lies just below 576.
    QTest::newRow("W60 N33 eighteenth") << 60 << 33 << 18 << 390 << 450 << 499 << 575;
    // The audience pitch is 27.8, so on paper this bar ends at 64 + 7 * 27.8 + 6.4 = 265. The sum
    // in doubles comes out just below that, hence 264.
    QTest::newRow("W5 N33 eighth") << 5 << 33 << 8 << 202 << 207 << 258 << 264;
    // The audience gap rounds W * N * 1.28 before subtracting it from 896;
    // one rounding for both (a fused multiply-add) ends these bars at 960
    // and 959 instead.
    QTest::newRow("W2 N28 last") << 2 << 28 << 28 << 748 << 750 << 957 << 959;
    QTest::newRow("W3 N34 last") << 3 << 34 << 34 << 747 << 750 << 956 << 960;
    // The audience gap multiplies W by N first, then by 1.28: taking N x 1.28
    // first ends this bar at 403.
    QTest::newRow("W5 N41 sixteenth") << 5 << 41 << 16 << 310 << 315 << 397 << 404;
    // W * N above 700: the pitch is narrower than the bar, bars overlap.
    QTest::newRow("W100 N10 second overlaps") << 100 << 10 << 2 << 116 << 216 << 149 << 277;
}

void TestRankingGeometry::barEdges()
{
    QFETCH(int, barWidth);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(int, monitorLeft);
    QFETCH(int, monitorRight);
    QFETCH(int, audienceLeft);
    QFETCH(int, audienceRight);

    const RankingChart chart
        = orlenza::computeRankingChart(sameScoreLines(count, 10), barWidth, 20);
    QCOMPARE(chart.bars.size(), std::size_t(count));
    // The position counts from 1 as in the row names, the vector from 0.
    const auto &bar = chart.bars[position - 1];
    QCOMPARE(bar.monitor.left, monitorLeft);
    QCOMPARE(bar.monitor.right, monitorRight);
    QCOMPARE(bar.audience.left, audienceLeft);
    QCOMPARE(bar.audience.right, audienceRight);
    QCOMPARE(bar.monitor.bottom, 413);
    QCOMPARE(bar.audience.bottom, 529);
}

// Some of these combinations have W * N far above 700, and the span holds even then, since (N - 1)
// * pitch + W is 700 for whatever width. For W 99 and N 33 the pitch is 18.78125, and 32 *
// 18.78125 + 99 is 700. The counts start at 2 because a single bar has no separate last bar.
void TestRankingGeometry::outerBarsStayInSpan_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("count");
    for (int w : { 1, 28, 37, 50, 60, 99 }) {
        for (int n : { 2, 3, 7, 10, 33 }) {
            QTest::addRow("W%d N%d", w, n) << w << n;
        }
    }
}

void TestRankingGeometry::outerBarsStayInSpan()
{
    QFETCH(int, barWidth);
    QFETCH(int, count);

    // The first bar starts at 50 (64) and is W (trunc(w)) wide; the last one
    // ends at 750 (960) or one pixel short of it.
    const RankingChart chart
        = orlenza::computeRankingChart(sameScoreLines(count, 10), barWidth, 20);
    const auto &first = chart.bars.front();
    QCOMPARE(first.monitor.left, 50);
    QCOMPARE(first.monitor.right, 50 + barWidth);
    QCOMPARE(first.audience.left, 64);
    // The first bar has no pitch term, so a plain sum of two doubles serves as the reference: 64 +
    // 76.8 gives 140 for W 60.
    QCOMPARE(first.audience.right, static_cast<int>(64 + barWidth * 1.28));
    const auto &last = chart.bars.back();
    // The pitch is a rounded quotient, so N - 1 times it can fall a hair short, and truncation
    // then turns 749.99... into 749. A larger deviation would mean a wrong pitch or an error that
    // grows along the bars.
    QVERIFY2(last.monitor.right == 750 || last.monitor.right == 749,
             QByteArray::number(last.monitor.right));
    QVERIFY2(last.audience.right == 960 || last.audience.right == 959,
             QByteArray::number(last.audience.right));
}

// Tops are 410 or 525 times (1 - score / highest), truncated: 35 out of 70 gives 205 and, from
// 262.5, 262.
void TestRankingGeometry::barTops_data()
{
    QTest::addColumn<TextList>("lines");
    QTest::addColumn<QList<int>>("monitorTops");
    QTest::addColumn<QList<int>>("audienceTops");

    QTest::newRow("score 0 sits on the zero line")
        << linesWithScores({ 100, 0 }) << QList<int> { 0, 410 } << QList<int> { 0, 525 };
    QTest::newRow("shared highest score")
        << linesWithScores({ 70, 35, 70 }) << QList<int> { 0, 205, 0 } << QList<int> { 0, 262, 0 };
    // 410 + 4.1 and 525 + 5.25: below the canvas's lower edge.
    QTest::newRow("negative score below the zero line")
        << linesWithScores({ 100, -1 }) << QList<int> { 0, 414 } << QList<int> { 0, 530 };
    // With 0 as the highest score the ratio would be 0 / 0, so the bars have to stay on the zero
    // line.
    QTest::newRow("highest score 0") << linesWithScores({ 0, 0, 0 }) << QList<int> { 410, 410, 410 }
                                     << QList<int> { 525, 525, 525 };
    // Dividing by a negative highest score would turn the order upside down: -10 / -5 is 2, which
    // would put the lower score at -410, above the canvas.
    QTest::newRow("highest score negative")
        << linesWithScores({ -5, -10 }) << QList<int> { 410, 410 } << QList<int> { 525, 525 };
    QTest::newRow("leading zeros count by value") << TextList { "1#A#U#p#0100", "2#B#U#p#050" }
                                                  << QList<int> { 0, 205 } << QList<int> { 0, 262 };
    // A line with only two fields still gets a bar, so lines and bars keep the same index.
    QTest::newRow("short line scores 0")
        << TextList { "1#A#U#p#20", "2#B" } << QList<int> { 0, 410 } << QList<int> { 0, 525 };
}

void TestRankingGeometry::barTops()
{
    QFETCH(TextList, lines);
    QFETCH(QList<int>, monitorTops);
    QFETCH(QList<int>, audienceTops);

    const RankingChart chart = orlenza::computeRankingChart(lines, 60, 20);
    QCOMPARE(chart.bars.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(chart.bars[i].monitor.top, monitorTops.at(qsizetype(i)));
        QCOMPARE(chart.bars[i].audience.top, audienceTops.at(qsizetype(i)));
        // The bottom is fixed even for a score of -1, whose top of 414 or 530 lies below it. Such
        // a rectangle has its edges in reverse order, and code that paints or cuts bars must
        // accept that.
        QCOMPARE(chart.bars[i].monitor.bottom, 413);
        QCOMPARE(chart.bars[i].audience.bottom, 529);
    }
}

// A lone positive score is its own highest and fills the full height, be it 50 or 1. A score of 0
// or less leaves only the strip between the zero line and the bottom, 410 to 413 on the monitor.
void TestRankingGeometry::singleContestant_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("score");
    QTest::addColumn<ChartRect>("monitor");
    QTest::addColumn<ChartRect>("audience");

    QTest::newRow("W60") << 60 << 50 << ChartRect { 50, 0, 110, 413 }
                         << ChartRect { 64, 0, 140, 529 };
    // 64 + 47.36
    QTest::newRow("W37") << 37 << 1 << ChartRect { 50, 0, 87, 413 }
                         << ChartRect { 64, 0, 111, 529 };
    QTest::newRow("W60 score 0") << 60 << 0 << ChartRect { 50, 410, 110, 413 }
                                 << ChartRect { 64, 525, 140, 529 };
    QTest::newRow("W60 score negative")
        << 60 << -3 << ChartRect { 50, 410, 110, 413 } << ChartRect { 64, 525, 140, 529 };
}

void TestRankingGeometry::singleContestant()
{
    QFETCH(int, barWidth);
    QFETCH(int, score);
    QFETCH(ChartRect, monitor);
    QFETCH(ChartRect, audience);

    const RankingChart chart
        = orlenza::computeRankingChart({ "7#A#U#p.jpg#" + std::to_string(score) }, barWidth, 20);
    QCOMPARE(chart.bars.size(), std::size_t(1));
    QCOMPARE(chart.bars[0].monitor, monitor);
    QCOMPARE(chart.bars[0].audience, audience);
    // With one bar N - 1 is 0, so the pitch must be set to 0 rather than divided; the exact
    // comparison would also reject a NaN.
    COMPARE_EXACT(chart.monitorPitch, 0.0);
    COMPARE_EXACT(chart.audiencePitch, 0.0);
}

void TestRankingGeometry::noContestants()
{
    // An empty list has no highest score to look up, so the result has to be an empty chart,
    // though its font sizes are still filled in.
    const RankingChart chart = orlenza::computeRankingChart({}, 60, 20);
    QVERIFY(chart.bars.empty());
    QCOMPARE(chart.monitorScoreFontPx, 25);
}

void TestRankingGeometry::textsAsWritten()
{
    // Texts are copied without trimming or number formatting: 007 keeps its zeros and the blanks
    // around 3, B and 9 survive. The last line has one field only, so its name and score are
    // empty.
    const RankingChart chart = orlenza::computeRankingChart(
        { gbk("12#张三#一车间#1.jpg#007"), " 3 # B #U#p# 9 ", "5" }, 60, 20);
    QCOMPARE(chart.bars.size(), std::size_t(3));
    QCOMPARE(chart.bars[0].numberText, gbk("12号"));
    QCOMPARE(chart.bars[0].nameText, gbk("张三"));
    QCOMPARE(chart.bars[0].scoreText, std::string("007"));
    // The two bytes are 号 in GBK, spelled out so that this check does not go through gbk().
    QCOMPARE(chart.bars[1].numberText, std::string(" 3 \xBA\xC5"));
    QCOMPARE(chart.bars[1].nameText, std::string(" B "));
    QCOMPARE(chart.bars[1].scoreText, std::string(" 9 "));
    QCOMPARE(chart.bars[2].numberText, gbk("5号"));
    QCOMPARE(chart.bars[2].nameText, std::string());
    QCOMPARE(chart.bars[2].scoreText, std::string());
}

void TestRankingGeometry::hugeValuesClampNotWrap()
{
    // 2147483647 * 1.28 and 2147483647 + 50 both exceed the int range. The results must stop at
    // the limit, as converting such a double to int directly is undefined behaviour.
    const RankingChart chart = orlenza::computeRankingChart(sameScoreLines(3, 10), intMax, intMax);
    QCOMPARE(chart.audienceLabelFontPx, intMax);
    QCOMPARE(chart.monitorLabelFontPx, intMax);
    QCOMPARE(chart.bars.size(), std::size_t(3));
    QCOMPARE(chart.bars[0].audience.right, intMax);
    QCOMPARE(chart.bars[0].monitor.right, intMax);

    const RankingChart negative
        = orlenza::computeRankingChart(sameScoreLines(1, 10), intMin, intMin);
    QCOMPARE(negative.audienceLabelFontPx, intMin);
    QCOMPARE(negative.bars[0].audience.right, intMin);

    // The distance between these scores does not fit into an int, so the ratio must be formed in
    // floating point. The lower score is about -1 times the highest, which puts its tops at twice
    // 410 and twice 525.
    const RankingChart extremeScores
        = orlenza::computeRankingChart({ "1#A#U#p#2147483647", "2#B#U#p#-2147483648" }, 60, 20);
    QCOMPARE(extremeScores.bars[0].monitor.top, 0);
    QCOMPARE(extremeScores.bars[1].monitor.top, 820);
    QCOMPARE(extremeScores.bars[1].audience.top, 1050);
}

void TestRankingGeometry::correctlyRoundedSum_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("sum");

    const double half = std::ldexp(1.0, -53); // half an ulp of 1
    QTest::newRow("exact") << 1.0 << 2.0 << 3.0 << 6.0;
    // Adding from left to right loses both halves: 1 + 2^-53 is a tie that rounds back to 1, and
    // so does the second addition.
    QTest::newRow("two halves make an ulp") << 1.0 << half << half << 1.0 + 2 * half;
    // Just above the tie: a TwoSum with a plain second rounding lands on the
    // tie and rounds to even; rounding the error terms to odd keeps it above.
    QTest::newRow("just above a tie") << 1.0 << half << std::ldexp(1.0, -106) << 1.0 + 2 * half;
    QTest::newRow("just below a tie") << 1.0 << half << -std::ldexp(1.0, -106) << 1.0;
    // The spacing of doubles at 1e16 is 2, so 1e16 + 1 rounds back to 1e16 and two plain additions
    // would end at 0.
    QTest::newRow("cancellation") << 1e16 << 1.0 << -1e16 << 1.0;
    QTest::newRow("beyond 2^53") << std::ldexp(1.0, 53) << 1.0 << 1.0 << std::ldexp(1.0, 53) + 2.0;
    QTest::newRow("0.1 + 0.2 + 0.3") << 0.1 << 0.2 << 0.3 << 0.6;
    QTest::newRow("audience edge W60 N33")
        << 435.19999999999993 << 60 * 1.28 << 64.0 << 575.9999999999999;
    // The comparison uses ==, which treats 0.0 and -0.0 as equal, so the sign of a zero result is
    // not checked.
    QTest::newRow("zeros") << 0.0 << -0.0 << 0.0 << 0.0;
}

void TestRankingGeometry::correctlyRoundedSum()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, sum);

    // The exact sum does not depend on the order of the terms.
    COMPARE_EXACT(orlenza::correctlyRoundedSum(a, b, c), sum);
    COMPARE_EXACT(orlenza::correctlyRoundedSum(a, c, b), sum);
    COMPARE_EXACT(orlenza::correctlyRoundedSum(b, a, c), sum);
    COMPARE_EXACT(orlenza::correctlyRoundedSum(b, c, a), sum);
    COMPARE_EXACT(orlenza::correctlyRoundedSum(c, a, b), sum);
    COMPARE_EXACT(orlenza::correctlyRoundedSum(c, b, a), sum);
}

void TestRankingGeometry::correctlyRoundedSumMatchesExactSum()
{
    // Terms that are whole multiples of 2^-60 below 2^53 in magnitude have an
    // exact sum in 128-bit integers, whose conversion to double rounds to
    // nearest, ties to even: an exact reference. Half of the cases put the
    // terms right at or next to half an ulp of the largest one, where double
    // rounding goes wrong.
    std::mt19937_64 random(20240521);
    // Draws a signed value from 53 random bits scaled by 2^-60 to 2^0, which stays within the
    // limits that the exact reference needs.
    const auto term = [&random]() {
        const auto mantissa = static_cast<std::int64_t>(random() >> 11); // below 2^53
        const int exponent = static_cast<int>(random() % 61) - 60;
        const double value = std::ldexp(static_cast<double>(mantissa), exponent);
        return (random() & 1) ? -value : value;
    };
    // __extension__ keeps the compiler from warning about the non-standard 128-bit type in
    // pedantic mode.
    __extension__ typedef __int128 Wide;
    // One term is below 2^113 in these units, so the sum of three stays below 2^115 and cannot
    // overflow 128 bits.
    const auto units = [](double v) {
        return static_cast<Wide>(std::ldexp(v, 60)); // exact: v * 2^60 is whole
    };
    for (int i = 0; i < 200000; ++i) {
        double a = term();
        double b = term();
        double c = term();
        int e = 0;
        std::frexp(a, &e); // |a| in [2^(e-1), 2^e): half an ulp is 2^(e-54)
        // A value of a below 2^-7 would need a half ulp finer than 2^-60, which the integer
        // reference cannot hold; such rounds keep their random terms.
        if (i % 2 == 1 && a != 0.0 && e - 54 >= -60) {
            const double halfUlp = std::ldexp(1.0, e - 54);
            const int tiny = static_cast<int>(random() % 8);
            b = (random() & 1) ? halfUlp : -halfUlp;
            // tiny 0 leaves the sum exactly on the tie. Values 1 to 7 push it off by a power of
            // two 8 to 56 bits below the half ulp; at 56 bits even b + c no longer fits into one
            // double.
            c = tiny == 0 ? 0.0 : std::ldexp((random() & 1) ? 1.0 : -1.0, e - 54 - tiny * 8);
            // A nudge finer than 2^-60 would be cut to 0 in the reference but not in the tested
            // sum, so it is dropped from both.
            if (e - 54 - tiny * 8 < -60)
                c = 0.0;
        }
        const Wide exact = units(a) + units(b) + units(c);
        const double expected = std::ldexp(static_cast<double>(exact), -60);
        const double actual = orlenza::correctlyRoundedSum(a, b, c);
        if (actual != expected) {
            // The %a format prints doubles in hexadecimal without loss, so a failing triple can be
            // copied into a test row as it stands.
            char message[200];
            std::snprintf(message, sizeof message, "%a + %a + %a: got %a, want %a", a, b, c, actual,
                          expected);
            QFAIL(message);
        }
    }
}

void TestRankingGeometry::naiveSumWouldDiffer()
{
    // The 18th audience bar of 33 at W = 60: two rounded additions give
    // exactly 576, the right edge is 575.
    const double ua = 435.19999999999993;
    const double w = 60 * 1.28;
    // volatile forces the first sum to be stored as a double, so that it is rounded on its own and
    // not kept in a wider register.
    const volatile double step = ua + w;
    QCOMPARE(static_cast<int>(step + 64.0), 576);
    const RankingChart chart = orlenza::computeRankingChart(sameScoreLines(33, 1), 60, 20);
    // Ties the literal to the chart: if the pitch formula changed, the example above would no
    // longer describe the 18th bar.
    COMPARE_EXACT(chart.audiencePitch * 17, ua);
    QCOMPARE(chart.bars[17].audience.right, 575);
}

void TestRankingGeometry::truncateToInt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("2.9") << 2.9 << 2;
    QTest::newRow("-2.9") << -2.9 << -2;
    QTest::newRow("just below 713") << 712.9999999999999 << 712;
    QTest::newRow("-0.5") << -0.5 << 0;
    // The fraction is cut off before the range counts, so this value still fits; 2^31 is the first
    // one that has to clamp. The same holds for -2147483648.9 at the lower end.
    QTest::newRow("largest in range") << 2147483647.9 << intMax;
    QTest::newRow("smallest in range") << -2147483648.9 << intMin;
    QTest::newRow("2^31") << 2147483648.0 << intMax;
    QTest::newRow("below int range") << -2147483649.0 << intMin;
    QTest::newRow("huge") << 1e300 << intMax;
    QTest::newRow("huge negative") << -1e300 << intMin;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << intMax;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << intMin;
    // NaN compares false with both limits, so range checks alone do not catch it; it needs its own
    // result, 0.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestRankingGeometry::truncateToInt()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(orlenza::truncateToInt(value), expected);
}

// Pixel by pixel over many random pairs (edges in either order, apart,
// touching, nested): the parts cover exactly the pixels of the rectangle that
// the cover does not, each once.
void TestRankingGeometry::uncoveredPartsTileTheRest()
{
    std::mt19937 random(7);
    // Edges lie between -3 and 12 and the scan below runs from -4 to 13, so a part that sticks out
    // by a pixel is noticed.
    std::uniform_int_distribution<int> edge(-3, 12);
    for (int round = 0; round < 3000; ++round) {
        const orlenza::ChartRect rect { edge(random), edge(random), edge(random), edge(random) };
        const orlenza::ChartRect cover { edge(random), edge(random), edge(random), edge(random) };
        const auto parts = orlenza::uncoveredParts(rect, cover);
        QVERIFY(parts.size() <= 4);
        // Takes a rectangle as half-open and sorts its edges first, so reversed edges cover the
        // same pixels and equal edges cover none.
        auto inside = [](const orlenza::ChartRect &r, int x, int y) {
            return x >= std::min(r.left, r.right) && x < std::max(r.left, r.right)
                && y >= std::min(r.top, r.bottom) && y < std::max(r.top, r.bottom);
        };
        for (int y = -4; y < 14; ++y) {
            for (int x = -4; x < 14; ++x) {
                int count = 0;
                for (const auto &p : parts) {
                    // Parts must come back with ordered edges and a real area, even if the input
                    // was reversed or empty.
                    QVERIFY(p.left < p.right && p.top < p.bottom);
                    count += inside(p, x, y) ? 1 : 0;
                }
                const int expected = inside(rect, x, y) && !inside(cover, x, y) ? 1 : 0;
                QCOMPARE(count, expected);
            }
        }
    }
}

void TestRankingGeometry::visibleBarPartsAreWhatTheLastBarPaints_data()
{
    QTest::addColumn<bool>("toLowerEdge");
    QTest::newRow("bars to the lower edge, as the chart's") << true;
    QTest::newRow("any rectangles") << false;
}

// Pixel by pixel: every pixel of the canvas that some bar covers belongs to
// one visible part, of the last bar covering it; no part reaches outside.
// Drawing the parts in bar order then leaves each pixel as drawing the whole
// bars would, texts drawn in between included.
void TestRankingGeometry::visibleBarPartsAreWhatTheLastBarPaints()
{
    QFETCH(bool, toLowerEdge);
    std::mt19937 random(11);
    const int width = 20;
    const int height = 12;
    std::uniform_int_distribution<int> x(-4, width + 4);
    std::uniform_int_distribution<int> y(-4, height + 4);
    std::uniform_int_distribution<int> count(0, 9);
    for (int round = 0; round < 2000; ++round) {
        std::vector<orlenza::ChartRect> bars(std::size_t(count(random)));
        for (auto &b : bars) {
            // The chart's bars share one bottom edge, imitated here by a line just below the
            // canvas. A top can still be drawn below it, which gives the reversed edges of a
            // negative score.
            b = { x(random), y(random), x(random), toLowerEdge ? height + 1 : y(random) };
        }
        const auto parts = orlenza::visibleBarParts(bars, width, height);
        // There is one list of parts per bar, at the bar's index; a fully hidden bar keeps an
        // empty list.
        QCOMPARE(parts.size(), bars.size());
        auto inside = [](const orlenza::ChartRect &r, int px, int py) {
            return px >= std::min(r.left, r.right) && px < std::max(r.left, r.right)
                && py >= std::min(r.top, r.bottom) && py < std::max(r.top, r.bottom);
        };
        for (int py = -5; py < height + 5; ++py) {
            for (int px = -5; px < width + 5; ++px) {
                const bool onCanvas = px >= 0 && px < width && py >= 0 && py < height;
                int owner = -1;
                // Later bars overwrite the owner, as later painting covers earlier painting.
                for (std::size_t j = 0; j < bars.size(); ++j)
                    if (inside(bars[j], px, py))
                        owner = int(j);
                int hits = 0;
                int hitOwner = -1;
                for (std::size_t j = 0; j < parts.size(); ++j) {
                    for (const auto &part : parts[j]) {
                        if (inside(part, px, py)) {
                            ++hits;
                            // The parts are visited in bar order too, so this ends as the last bar
                            // that would paint the pixel.
                            hitOwner = int(j);
                        }
                    }
                }
                if (!onCanvas) {
                    QCOMPARE(hits, 0);
                } else if (toLowerEdge) {
                    // Each pixel painted once, by its owner.
                    QCOMPARE(hits, owner < 0 ? 0 : 1);
                    QCOMPARE(hitOwner, owner);
                } else {
                    // At least the owner paints it, and the owner paints last.
                    QVERIFY(owner < 0 ? hits == 0 : hitOwner == owner);
                }
            }
        }
    }
}

// The tests need no application object, only the numbers. The class with Q_OBJECT is defined in a
// source file, so moc's output has to be included after it.
QTEST_APPLESS_MAIN(TestRankingGeometry)
#include "tst_rankinggeometry.moc"
