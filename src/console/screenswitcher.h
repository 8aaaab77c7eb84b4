#pragma once

namespace orlenza {

class ContestantDesk;
class QuestionRound;
struct ContestState;
class MainWindow;
struct ConsoleContext;

// The screen selection: which contest screen stands in front on both halves,
// the overlays a screen opens with (score plate, risk values, the answer
// screen's hidden question and details), the rule of which controls a screen
// enables (question controls, contestant list), and the cover lock that holds
// the audience half on the cover while the operator works.
class ScreenSwitcher
{
public:
    ScreenSwitcher(ConsoleContext &context, ContestantDesk &desk, QuestionRound &round);

    void coverClicked();
    void rulesClicked();
    void overviewClicked();
    void scoresClicked();
    void answerScreenClicked();
    void riskValuesClicked();
    void customScreenClicked(int n);
    void coverLockClicked();
    // Raises the ranking screen; the chart is painted by RankingPainter.
    void rankingClicked();

private:
    // The control states a screen leaves: the question controls and the
    // contestant list both disabled, the list alone enabled, or both enabled.
    enum class Controls { None, ContestantList, Both };
    void enableControls(Controls which);

    ConsoleContext &m_context;
    ContestState &m_state;
    MainWindow &m_window;
    ContestantDesk &m_desk;
    QuestionRound &m_round;
};

} // namespace orlenza
