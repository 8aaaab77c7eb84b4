// The program's start-up, as programEntry runs it, stopped at the first
// frame: the window, the console on the contest in ORLENZA_DEMO_DIR, the
// settings page, startUp and show (with ORLENZA_PROBE_OPEN_SETTINGS set, the
// settings page opened before the show). Prints "frame <steady ns> <max rss KiB>".

#include "firstframe.h"

#include "console.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "qtplatform.h"
#include "settingspage.h"

#include <QApplication>

namespace {

// The real platform, only placed beside the contest instead of beside this
// probe's own executable.
class PlacedPlatform : public orlenza::QtPlatform
{
public:
    QString programDirectory() override { return qEnvironmentVariable("ORLENZA_DEMO_DIR"); }
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace orlenza;
    QApplication app(argc, argv);
    MainWindow::registerFontSubstitutions();
    PlacedPlatform platform;
    MainWindow window;
    Console console(window, platform);
    SettingsPage settings(console);
    bench::FirstFrame frame(&window);
    console.startUp();
    // ORLENZA_PROBE_OPEN_SETTINGS: the settings page opened first, as the
    // operator's double-click on the cover opens it.
    if (!qEnvironmentVariableIsEmpty("ORLENZA_PROBE_OPEN_SETTINGS"))
        settings.open();
    window.show();
    return app.exec();
}
