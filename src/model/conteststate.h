#pragma once

#include "textutil.h"

#include <cstdint>
#include <string>

namespace orlenza {

// The one program-wide record that every routine and handler of the console
// shares. Texts hold GBK bytes as read from the data files (skinPath, a
// file-system sub-path, is UTF-8). The lists own their texts, so releasing the
// state is the destruction of its members.
struct ContestState
{
    std::string skinPath; // 1
    std::int32_t barWidth = 0; // 2
    std::int32_t barLabelFontSize = 0; // 3
    std::int32_t currentContestantIndex = 0; // 4, 1-based line of contestantLines
    TextList bankLines; // 5
    TextList contestantLines; // 6
    TextList contestantFields; // 7
    std::string contestantNumber; // 8
    std::string contestantName; // 9
    std::string contestantUnit; // 10
    std::string contestantPhoto; // 11
    std::int32_t contestantScore = 0; // 12
    TextList questionPool; // 13
    std::string chosenGroup; // 14, empty: no group chosen
    TextList questionFields; // 15
    std::string questionNumber; // 16
    std::string questionKind; // 17
    std::string questionType; // 18
    std::string questionGroup; // 19
    std::int32_t questionPoints = 0; // 20
    std::int32_t remainingSeconds = 0; // 21
    std::string questionText; // 22
    std::string answerText; // 23
    TextList poolLineFields; // 24
    std::string oldContestantLine; // 25
    std::string newContestantLine; // 26
    std::string contestantsFileText; // 27
    std::int32_t scoreMode = 0; // 28, 1 adds, anything else deducts

    // True while a "加分"/"扣分" change waits for its one confirmation.
    bool scoreChangePending = false;
    // The currentContestantIndex the pending change was prepared for: it
    // belongs to that list position only.
    std::int32_t scoreChangeIndex = 0;
};

// Creates the state with its six lists empty and every other field at its
// start value.
ContestState createContestState();

// Frees every text and list of the state.
void releaseContestState(ContestState &state);

} // namespace orlenza
