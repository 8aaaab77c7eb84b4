#pragma once

#include "model/textutil.h"

#include <cstdint>
#include <string>
#include <vector>

// The geometry of the ranking chart: one bar per contestant line, left to
// right, as high as the score in proportion to the highest score, on the
// monitor canvas (800x413) and on the audience canvas (1024x529). The audience
// copy is worked out from the same inputs with its own constants, not scaled
// from the monitor's pixels. Everything is computed in doubles and made an
// integer only where a value is handed out, by truncation toward zero.
namespace orlenza {

// A rectangle given by its four edges, as the canvas draws it.
struct ChartRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const ChartRect &, const ChartRect &) = default;
};

// One contestant's bar on both halves and the texts that go with it: the
// score text at the bar's top-left corner, the number and the name under it
// at the bar's left edge (y: the label constants below).
struct ChartBar
{
    ChartRect monitor;
    ChartRect audience;
    std::string scoreText; // field 5 exactly as the line holds it
    std::string numberText; // field 1 followed by "号"
    std::string nameText; // field 2
};

// The whole chart: the four font sizes, the distance from one bar's left
// edge to the next one's on each half (0 with fewer than two bars) and the
// bars in line order.
struct RankingChart
{
    int monitorScoreFontPx = 0;
    int audienceScoreFontPx = 0;
    int monitorLabelFontPx = 0;
    int audienceLabelFontPx = 0;
    double monitorPitch = 0.0;
    double audiencePitch = 0.0;
    std::vector<ChartBar> bars;
};

// Where the number and the name stand under the bars, on each half's label
// canvas.
inline constexpr int monitorNumberLabelY = 20;
inline constexpr int monitorNameLabelY = 50;
inline constexpr int audienceNumberLabelY = 26;
inline constexpr int audienceNameLabelY = 64;

// Lays out the chart for the contestant lines, the monitor bar width and the
// monitor label font size. One contestant gets one bar at the first bar's
// place; a highest score of 0 or below leaves every bar top on the zero line;
// no lines give no bars.
RankingChart computeRankingChart(const TextList &contestantLines, std::int32_t barWidth,
                                 std::int32_t barLabelFontSize);

// The double nearest to the exact sum a + b + c (ties to even), where adding
// in two steps may round twice. The right edges of the bars need it.
double correctlyRoundedSum(double a, double b, double c);

// The parts of a rectangle (edges in either order; right and bottom are the
// first pixels outside) that another one does not cover, as at most four
// rectangles with left < right and top < bottom. Bars of one colour drawn in
// turn, each followed by its text, give the same picture when each bar leaves
// out what the next bar will cover anyway: a chart of many contestants then
// paints each pixel about once.
std::vector<ChartRect> uncoveredParts(const ChartRect &rect, const ChartRect &cover);

// For bars of one colour drawn in turn on a canvas of the given size, each
// followed by its text: the parts of each bar that no later bar covers,
// clipped to the canvas. Drawing only these, in the same order, gives the same
// picture, with every bar pixel painted once. Bars that all reach the
// canvas's lower edge (as the chart's do) are worked out column by column;
// any other set leaves out what the next bar covers.
std::vector<std::vector<ChartRect>> visibleBarParts(const std::vector<ChartRect> &bars, int width,
                                                    int height);

// A double handed out as a pixel value: truncated toward zero, a value beyond
// the int range gives the nearest limit, NaN gives 0.
int truncateToInt(double value);

} // namespace orlenza
