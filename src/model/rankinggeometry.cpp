#include "model/rankinggeometry.h"

#include "model/records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// Every product and sum here must be rounded on its own: a product fused with
// the next addition (an FMA) rounds once where the chart's arithmetic rounds
// twice, and moves bar edges by a pixel.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace orlenza {

namespace {

// The constants of one half of the chart.
struct ChartFrame
{
    double left; // left edge of the first bar
    double span; // from the first bar's left edge to the last bar's right edge
    double zeroLine; // bar top for a score of 0
    int bottom; // bottom edge of every bar
};

constexpr ChartFrame monitorFrame { 50.0, 700.0, 410.0, 413 };
constexpr ChartFrame audienceFrame { 64.0, 896.0, 525.0, 529 };

constexpr double audienceScale = 1.28;
constexpr double scoreFontDivisor = 2.4;
constexpr const char *numberSuffix = "\xBA\xC5"; // "号" in GBK

// Knuth's TwoSum: s = RN(a + b) and e with a + b = s + e exactly.
void twoSum(double a, double b, double &s, double &e)
{
    s = a + b;
    const double bv = s - a;
    const double av = s - bv;
    e = (a - av) + (b - bv);
}

// a + b rounded to odd: the exact sum when it is a double, otherwise the one
// of its two neighbouring doubles whose last significand bit is 1.
double addRoundToOdd(double a, double b)
{
    double s = 0.0;
    double e = 0.0;
    twoSum(a, b, s, e);
    if (e == 0.0 || !std::isfinite(s))
        return s;
    if ((std::bit_cast<std::uint64_t>(s) & 1u) != 0)
        return s;
    return std::nextafter(s,
                          e > 0.0 ? std::numeric_limits<double>::infinity()
                                  : -std::numeric_limits<double>::infinity());
}

} // namespace

double correctlyRoundedSum(double a, double b, double c)
{
    // Boldo and Melquiond's correctly rounded sum of three: the two error
    // terms are added with rounding to odd, which keeps the sticky
    // information that a second rounding to nearest needs.
    double uh = 0.0;
    double ul = 0.0;
    twoSum(b, c, uh, ul);
    double th = 0.0;
    double tl = 0.0;
    twoSum(a, uh, th, tl);
    if (!std::isfinite(th))
        return (a + b) + c;
    return th + addRoundToOdd(tl, ul);
}

int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value); // in range: truncates toward zero
}

RankingChart computeRankingChart(const TextList &contestantLines, std::int32_t barWidth,
                                 std::int32_t barLabelFontSize)
{
    const double W = barWidth;
    const double L = barLabelFontSize;

    RankingChart chart;
    chart.monitorScoreFontPx = truncateToInt(W / scoreFontDivisor);
    chart.audienceScoreFontPx = truncateToInt((W * audienceScale) / scoreFontDivisor);
    chart.monitorLabelFontPx = barLabelFontSize;
    chart.audienceLabelFontPx = truncateToInt(L * audienceScale);

    const std::size_t count = contestantLines.size();
    if (count == 0)
        return chart;

    std::vector<TextList> fields;
    fields.reserve(count);
    std::vector<std::int32_t> scores;
    scores.reserve(count);
    for (const auto &line : contestantLines) {
        fields.push_back(splitFields(line));
        scores.push_back(textToInt(fieldAt(fields.back(), ContestantField::Score)));
    }
    const double T = *std::max_element(scores.begin(), scores.end());

    // The gap between two bars. With one bar there is no gap to share out:
    // the bar simply stands at the first bar's place.
    const double N = static_cast<double>(count);
    const double w = W * audienceScale;
    double g = 0.0;
    double ga = 0.0;
    if (count > 1) {
        g = (monitorFrame.span - W * N) / (N - 1.0);
        ga = (audienceFrame.span - (W * N) * audienceScale) / (N - 1.0);
    }
    const double p = W + g;
    const double pa = w + ga;
    if (count > 1) {
        chart.monitorPitch = p;
        chart.audiencePitch = pa;
    }

    // The bar top for score s: the highest score reaches y 0, a score of 0
    // the zero line. Without a positive highest score nothing can be scaled,
    // and every bar stays on the zero line.
    const auto barTop = [T](double s, double zeroLine) {
        if (!(T > 0.0))
            return truncateToInt(zeroLine);
        return truncateToInt(zeroLine - (s * zeroLine) / T);
    };

    chart.bars.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double j1 = static_cast<double>(i); // j - 1
        const double s = scores[i];

        const double u = p * j1;
        const double ua = pa * j1;

        ChartBar bar;
        bar.monitor.left = truncateToInt(u + monitorFrame.left);
        bar.monitor.top = barTop(s, monitorFrame.zeroLine);
        bar.monitor.right = truncateToInt(correctlyRoundedSum(u, W, monitorFrame.left));
        bar.monitor.bottom = monitorFrame.bottom;

        bar.audience.left = truncateToInt(ua + audienceFrame.left);
        bar.audience.top = barTop(s, audienceFrame.zeroLine);
        bar.audience.right = truncateToInt(correctlyRoundedSum(ua, w, audienceFrame.left));
        bar.audience.bottom = audienceFrame.bottom;

        bar.scoreText = fieldAt(fields[i], ContestantField::Score);
        bar.numberText = fieldAt(fields[i], ContestantField::Number) + numberSuffix;
        bar.nameText = fieldAt(fields[i], ContestantField::Name);
        chart.bars.push_back(std::move(bar));
    }
    return chart;
}

std::vector<ChartRect> uncoveredParts(const ChartRect &rect, const ChartRect &cover)
{
    auto normalised = [](const ChartRect &r) {
        return ChartRect { std::min(r.left, r.right), std::min(r.top, r.bottom),
                           std::max(r.left, r.right), std::max(r.top, r.bottom) };
    };
    const ChartRect a = normalised(rect);
    const ChartRect b = normalised(cover);
    std::vector<ChartRect> parts;
    if (a.left >= a.right || a.top >= a.bottom)
        return parts;
    const bool apart = b.left >= b.right || b.top >= b.bottom || b.right <= a.left
        || b.left >= a.right || b.bottom <= a.top || b.top >= a.bottom;
    if (apart) {
        parts.push_back(a);
        return parts;
    }
    const int top = std::max(a.top, b.top);
    const int bottom = std::min(a.bottom, b.bottom);
    if (b.top > a.top)
        parts.push_back({ a.left, a.top, a.right, b.top });
    if (b.bottom < a.bottom)
        parts.push_back({ a.left, b.bottom, a.right, a.bottom });
    if (b.left > a.left)
        parts.push_back({ a.left, top, b.left, bottom });
    if (b.right < a.right)
        parts.push_back({ b.right, top, a.right, bottom });
    return parts;
}

std::vector<std::vector<ChartRect>> visibleBarParts(const std::vector<ChartRect> &bars, int width,
                                                    int height)
{
    std::vector<std::vector<ChartRect>> parts(bars.size());
    if (width <= 0 || height <= 0)
        return parts;
    // Each bar clipped to the canvas, edges in order; empty when nothing of
    // it is on the canvas.
    std::vector<ChartRect> clipped(bars.size());
    bool skyline = true;
    for (std::size_t j = 0; j < bars.size(); ++j) {
        const ChartRect &b = bars[j];
        ChartRect c { std::clamp(std::min(b.left, b.right), 0, width),
                      std::clamp(std::min(b.top, b.bottom), 0, height),
                      std::clamp(std::max(b.left, b.right), 0, width),
                      std::clamp(std::max(b.top, b.bottom), 0, height) };
        if (c.left >= c.right || c.top >= c.bottom)
            c = ChartRect {};
        else if (c.bottom != height)
            skyline = false;
        clipped[j] = c;
    }
    if (!skyline) {
        for (std::size_t j = 0; j < bars.size(); ++j) {
            if (clipped[j].left >= clipped[j].right)
                continue;
            if (j + 1 == bars.size())
                parts[j].push_back(clipped[j]);
            else
                parts[j] = uncoveredParts(clipped[j], clipped[j + 1]);
        }
        return parts;
    }
    // From the last bar back: coveredFrom[x] is the highest row of column x
    // that a later bar paints (every bar reaches the lower edge).
    std::vector<int> coveredFrom(std::size_t(width), height);
    for (std::size_t j = bars.size(); j-- > 0;) {
        const ChartRect &c = clipped[j];
        if (c.left >= c.right)
            continue;
        int runStart = c.left;
        int runEnd = coveredFrom[std::size_t(c.left)];
        auto flush = [&](int x) {
            if (runEnd > c.top)
                parts[j].push_back({ runStart, c.top, x, runEnd });
        };
        for (int x = c.left; x < c.right; ++x) {
            int &covered = coveredFrom[std::size_t(x)];
            if (covered != runEnd) {
                flush(x);
                runStart = x;
                runEnd = covered;
            }
            covered = std::min(covered, c.top);
        }
        flush(c.right);
    }
    return parts;
}

} // namespace orlenza
