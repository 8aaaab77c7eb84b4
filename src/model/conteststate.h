#pragma once

#include "model/textutil.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orlenza {

// The one program-wide record that every routine and handler of the console
// shares. Texts hold GBK bytes as read from the data files (skinPath, a
// file-system sub-path, is UTF-8). The lists own their texts, so releasing the
// state is the destruction of its members.
struct ContestState
{
    // From the settings file.
    std::string skinPath;
    std::int32_t barWidth = 0;
    std::int32_t barLabelFontSize = 0;

    // The contestants.
    std::int32_t currentContestantIndex = 0; // 1-based line of contestantLines
    TextList bankLines; // the question bank in memory, less the drawn questions
    TextList contestantLines;
    TextList contestantFields; // of the current contestant
    std::string contestantNumber;
    std::string contestantName;
    std::string contestantUnit;
    std::string contestantPhoto;
    std::int32_t contestantScore = 0;

    // The round: the chosen group, its pool and the drawn question.
    TextList questionPool;
    std::string chosenGroup; // empty: no group chosen
    TextList questionFields;
    std::string questionNumber;
    std::string questionKind;
    std::string questionType;
    std::string questionGroup;
    std::int32_t questionPoints = 0;
    std::int32_t remainingSeconds = 0;
    std::string questionText;
    std::string answerText;
    TextList poolLineFields;

    // A score change on its way into the contestants file.
    std::string oldContestantLine;
    std::string newContestantLine;
    std::string contestantsFileText;
    std::int32_t scoreMode = 0; // 1 adds, anything else deducts

    // While a "加分"/"扣分" change waits for the confirmation that puts it in
    // the file: the currentContestantIndex it was prepared for, the only list
    // position it belongs to.
    std::optional<std::int32_t> pendingScoreChangeFor;
};

// Creates the state with its six lists empty and every other field at its
// start value.
ContestState createContestState();

// Frees every text and list of the state.
void releaseContestState(ContestState &state);

} // namespace orlenza
