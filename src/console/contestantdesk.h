#pragma once

#include "model/fileio.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <string>

namespace orlenza {

struct ContestState;
class MainWindow;
class Platform;
struct ConsoleContext;

// The contestants and their scores: the contestant list and the current
// contestant on both halves, the score box and the four scoring buttons, and
// the write-back of every score change into the contestants file, with a
// plain message when the file cannot take it. A change prepared with "加分" or
// "扣分" belongs to the list position it was prepared for and is confirmed
// once it is in the file.
class ContestantDesk
{
public:
    explicit ContestantDesk(ConsoleContext &context);

    void refreshContestantList();
    void showCurrentContestant();
    // Whether a contestant has been shown: before the first one is, the
    // labels show their design texts and nobody is current.
    bool hasCurrentContestant() const;
    void contestantSelected(int position);

    void addClicked();
    void deductClicked();
    void confirmClicked();
    void manualScoreClicked();
    // Returns whether the file now holds the score; when not, the operator
    // has been told why.
    bool writeBackScore();

    // Drops a prepared change once the current position is no longer the one
    // it was prepared for.
    void dropMovedScoreChange();
    // The score box is sized for a few digits: a longer text (a huge score,
    // the sum to be made of one) is shown in a smaller face, whole.
    void fitScoreBox();

private:
    // The two values of the add-or-deduct mode the contest state keeps.
    enum ScoreMode : std::int32_t { Deduct = 0, Add = 1 };

    // The score in the score box and on both halves' score labels.
    void showScore(std::int32_t score);
    // The current contestant's line as the file holds it, with a given score.
    std::string currentContestantLine(std::int32_t score) const;
    // "加分" and "扣分": note the line, show the sum to be made, set the mode.
    void prepareScoreChange(ScoreMode mode, QChar sign);
    // The message for a score that did not reach the file: whose, which
    // score, why, and, for a file fault, how it is saved once mended.
    QString scoreFileFailure(std::int32_t score, const QString &why, FileFault fault) const;

    ConsoleContext &m_context;
    ContestState &m_state;
    MainWindow &m_window;
    Platform &m_platform;
};

} // namespace orlenza
