#pragma once

#include <memory>

class QCoreApplication;

namespace orlenza {

class Console;
class MainWindow;
class Platform;
class SettingsPage;

// The one place the program is put together: Qt's Chinese translation, the
// CJK font substitutions, the window, the console on the given platform and
// the back-office settings page. The program, the tests, the benchmarks and
// the fuzzers all build the console through it, so they run the same wiring.
class ConsoleApp
{
public:
    // Before the QApplication exists: runs on X11 where a Wayland session
    // also offers it, and lays the window out in device pixels.
    static void prepareEnvironment();

    // Once the application exists: the translation and the font
    // substitutions (each installed once per process), then the window, the
    // console and the settings page. The platform must outlive this object.
    explicit ConsoleApp(Platform &platform);
    ~ConsoleApp();

    ConsoleApp(const ConsoleApp &) = delete;
    ConsoleApp &operator=(const ConsoleApp &) = delete;

    MainWindow &window() const { return *m_window; }
    Console &console() const { return *m_console; }
    SettingsPage &settings() const { return *m_settings; }

    // The console's start-up: the contest data on the screens.
    void startUp();
    // Start-up, then the window on the two displays.
    void show();

private:
    std::unique_ptr<MainWindow> m_window;
    // The console owns the contest state; it goes before the window it
    // writes to, and the settings page before the console it saves through.
    std::unique_ptr<Console> m_console;
    std::unique_ptr<SettingsPage> m_settings;
};

// Loads Qt's own Chinese translation (qtbase_zh_CN), so that the standard
// buttons of dialogs read "确定" and not "OK". False when it is not installed.
bool installQtTranslation(QCoreApplication &app);

} // namespace orlenza
