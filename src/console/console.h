#pragma once

#include "contestfiles.h"
#include "conteststate.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace orlenza {

class ListBox;
class MainWindow;
class Platform;

// The contest console: owns the contest state and runs every routine and
// event handler of the console on the main window's controls.
class Console : public QObject
{
    Q_OBJECT

public:
    Console(MainWindow &window, Platform &platform, QObject *parent = nullptr);
    ~Console() override;

    ContestState &state() { return m_state; }
    const ContestState &state() const { return m_state; }
    MainWindow &window() { return m_window; }
    Platform &platform() { return m_platform; }
    ContestFiles files() const;

    // The window-created event: layout, cover, data, first contestant.
    void startUp();

    void loadContestData();
    void refreshContestantList();
    void showCurrentContestant();
    void refreshQuestionGroups();
    static void removeDuplicateItems(ListBox &list);

    // One value of the settings file (GBK bytes), the empty text when absent.
    std::string setting(const char *section, const char *key) const;

    // Event handlers.
    void contestantSelected(int position);
    void addClicked();
    void deductClicked();
    void confirmClicked();
    void manualScoreClicked();
    void writeBackScore();

    void coverClicked();
    void rulesClicked();
    void overviewClicked();
    void scoresClicked();
    void answerScreenClicked();
    void riskValuesClicked();
    void customScreenClicked(int n);
    void applyDrawButtonRule();
    // After a group is chosen or a question drawn: "随机抽题" while the pool
    // holds questions, else "题已抽完" and disabled.
    void setDrawButtonFromPool();

    void coverLockClicked();

    void groupSelected(int position);
    void drawClicked();

    void toggleAnswerClicked();
    void startTimerClicked();
    void pauseTimerClicked();
    void timerTicked();

    void rankingClicked();

private:
    void connectHandlers();
    void showScore(std::int32_t score, bool includeScoreBox);
    // The score box is sized for a few digits: a longer text (a huge score,
    // the sum to be made of one) is shown in a smaller face, whole.
    void fitScoreBox();
    // The current contestant's line as the file holds it, with a given score.
    std::string currentContestantLine(std::int32_t score) const;
    // "加分" and "扣分": note the line, show the sum to be made, set the mode.
    void prepareScoreChange(std::int32_t mode, QChar sign);
    // Drops a prepared change once the current position is no longer the one
    // it was prepared for.
    void dropMovedScoreChange();
    QString scoreFileFailure(const QString &why) const;
    void paintNow(const QString &name);

    MainWindow &m_window;
    Platform &m_platform;
    ContestState m_state;
    std::optional<std::string> m_settingsText; // the settings file during a load
};

} // namespace orlenza
