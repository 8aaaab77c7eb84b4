// The program's start-up, as the program runs it, stopped at the first
// frame: the window, the console on the contest in ORLENZA_DEMO_DIR, the
// settings page, startUp and show (with ORLENZA_PROBE_OPEN_SETTINGS set, the
// settings page opened before the show). Prints "frame <steady ns> <peak RSS (VmHWM) KiB>".

#include "firstframe.h"

#include "app/consoleapp.h"
#include "console/mainwindow.h"
#include "platform/qtplatform.h"
#include "settings/settingspage.h"

#include <QApplication>

namespace {

// The real platform, only placed beside the contest instead of beside this
// probe's own executable.
class PlacedPlatform : public orlenza::QtPlatform
{
public:
    std::filesystem::path programDirectory() override
    {
        return qEnvironmentVariable("ORLENZA_DEMO_DIR").toStdU16String();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace orlenza;
    ConsoleApp::prepareEnvironment();
    QApplication app(argc, argv);
    PlacedPlatform platform;
    ConsoleApp program(platform);
    bench::FirstFrame frame(&program.window());
    program.startUp();
    // ORLENZA_PROBE_OPEN_SETTINGS: the settings page opened first, as the
    // operator's double-click on the cover opens it.
    if (!qEnvironmentVariableIsEmpty("ORLENZA_PROBE_OPEN_SETTINGS"))
        program.settings().open();
    program.window().show();
    return app.exec();
}
