#pragma once

namespace orlenza {

// Starts the program: the contest state, the main window and its start-up,
// then the message loop until the operator closes the window.
int programEntry(int argc, char *argv[]);

} // namespace orlenza
