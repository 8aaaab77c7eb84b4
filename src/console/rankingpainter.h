#pragma once

namespace orlenza {

struct ContestState;
class MainWindow;
struct ConsoleContext;

// The ranking chart: one bar per contestant line, with its score above it
// and the number and name under it, painted on the monitor's and the
// audience's canvases from the geometry the model works out.
class RankingPainter
{
public:
    explicit RankingPainter(ConsoleContext &context);

    // Paints the chart of the contestant lines on both halves as a whole new
    // picture; nothing when the canvases already show that chart.
    void paintRanking();

private:
    ContestState &m_state;
    MainWindow &m_window;
};

} // namespace orlenza
