#include "model/conteststate.h"

namespace orlenza {

ContestState createContestState()
{
    // Every text empty, every integer 0, the six lists present and empty.
    return ContestState {};
}

void releaseContestState(ContestState &state)
{
    // The texts and lists own their memory; swapping with a fresh state frees
    // them all at once.
    ContestState released;
    std::swap(state, released);
}

} // namespace orlenza
