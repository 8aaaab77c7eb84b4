#pragma once

class QCoreApplication;

namespace orlenza {

// Loads Qt's own Chinese translation (qtbase_zh_CN), so that the standard
// buttons of dialogs read "确定" and not "OK". False when it is not installed.
bool installQtTranslation(QCoreApplication &app);

// Starts the program: the contest state, the main window and its start-up,
// then the message loop until the operator closes the window.
int programEntry(int argc, char *argv[]);

} // namespace orlenza
