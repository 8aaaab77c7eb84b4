#pragma once

#include <QString>

namespace orlenza {

class ListBox;
struct ContestState;
class MainWindow;
class Platform;
struct ConsoleContext;

// One round of questioning: the group list and the pool of the chosen group,
// the random draw without repetition (the drawn question leaves the pool and
// the bank lines in memory), the draw button's caption and state, showing and
// hiding the answer, and the countdown with its warning and stop sounds.
class QuestionRound
{
public:
    explicit QuestionRound(ConsoleContext &context);

    void refreshQuestionGroups();
    // Drops every item whose text stands in an earlier item.
    static void removeDuplicateItems(ListBox &list);
    void groupSelected(int position);
    void drawClicked();
    // On the answer screen: "题已抽完" and disabled when there is nothing to
    // draw; otherwise the button is left as it is.
    void applyDrawButtonRule();
    // After a group is chosen or a question drawn: "随机抽题" while the pool
    // holds questions, else "题已抽完" and disabled.
    void setDrawButtonFromPool();

    void toggleAnswerClicked();
    void startTimerClicked();
    void pauseTimerClicked();
    void timerTicked();

private:
    void paintNow(const QString &name);

    ConsoleContext &m_context;
    ContestState &m_state;
    MainWindow &m_window;
    Platform &m_platform;
};

} // namespace orlenza
