#pragma once

#include "console/consolecontext.h"
#include "console/contestantdesk.h"
#include "console/questionround.h"
#include "console/rankingpainter.h"
#include "console/screenswitcher.h"
#include "model/conteststate.h"

#include <QObject>

#include <string>

namespace orlenza {

class ListBox;
class MainWindow;
class Platform;

// The contest console's front door. It owns the contest state, starts the
// console up, loads the contest data and connects the window's controls to
// its routines, each under the name the design gives it. The work is done by
// four parts that share the state: ContestantDesk (contestants and scoring),
// ScreenSwitcher (screens, control states, cover lock), QuestionRound
// (groups, draw, answer, countdown) and RankingPainter (the ranking chart).
// A routine that only a part calls (the score write-back, the draw button's
// two rules) is that part's alone and has no door here.
class Console : public QObject
{
    Q_OBJECT

public:
    Console(MainWindow &window, Platform &platform, QObject *parent = nullptr);
    ~Console() override;

    ContestState &state() { return m_state; }
    const ContestState &state() const { return m_state; }
    MainWindow &window() { return m_context.window; }
    Platform &platform() { return m_context.platform; }
    ContestFiles files() const { return m_context.files(); }
    // The settings file as it is now, read once for every value taken from it.
    SettingsSnapshot readSettings() const { return m_context.readSettings(); }

    // The window-created event: layout, cover, data, first contestant.
    void startUp();
    void loadContestData();

    // Contestants and scoring.
    void refreshContestantList() { m_desk.refreshContestantList(); }
    void showCurrentContestant() { m_desk.showCurrentContestant(); }
    void contestantSelected(int position) { m_desk.contestantSelected(position); }
    void addClicked() { m_desk.addClicked(); }
    void deductClicked() { m_desk.deductClicked(); }
    void confirmClicked() { m_desk.confirmClicked(); }
    void manualScoreClicked() { m_desk.manualScoreClicked(); }

    // Screens and the cover lock.
    void coverClicked() { m_screens.coverClicked(); }
    void rulesClicked() { m_screens.rulesClicked(); }
    void overviewClicked() { m_screens.overviewClicked(); }
    void scoresClicked() { m_screens.scoresClicked(); }
    void answerScreenClicked() { m_screens.answerScreenClicked(); }
    void riskValuesClicked() { m_screens.riskValuesClicked(); }
    void customScreenClicked(int n) { m_screens.customScreenClicked(n); }
    void coverLockClicked() { m_screens.coverLockClicked(); }

    // Groups, draw, answer and countdown.
    void refreshQuestionGroups() { m_round.refreshQuestionGroups(); }
    static void removeDuplicateItems(ListBox &list) { QuestionRound::removeDuplicateItems(list); }
    void groupSelected(int position) { m_round.groupSelected(position); }
    void drawClicked() { m_round.drawClicked(); }
    void toggleAnswerClicked() { m_round.toggleAnswerClicked(); }
    void startTimerClicked() { m_round.startTimerClicked(); }
    void pauseTimerClicked() { m_round.pauseTimerClicked(); }
    void timerTicked() { m_round.timerTicked(); }

    // The ranking screen and its chart.
    void rankingClicked();

private:
    void connectHandlers();

    ContestState m_state;
    ConsoleContext m_context;
    ContestantDesk m_desk;
    QuestionRound m_round;
    ScreenSwitcher m_screens;
    RankingPainter m_ranking;
};

} // namespace orlenza
