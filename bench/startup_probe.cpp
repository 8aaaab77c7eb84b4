// The program's start-up, as the program runs it, stopped at the first
// frame: the window, the console on the contest in ORLENZA_DEMO_DIR, the
// settings page, startUp and show (with ORLENZA_PROBE_OPEN_SETTINGS set, the
// settings page opened before the show). Prints what firstframe.h describes,
// with a mark after each stage of the start-up.
//
// ORLENZA_PROBE_SESSION=<n>: after the first frame, the settings page is
// opened and closed n times, each step with its frame, and the memory is
// reported after each step, then the frame report ends the run.
// ORLENZA_PROBE_RANKING: after the first frame, one click on 双击排名 with
// its frame, between the marks "click" and "ranked": the first chart of a
// run, in a process that has drawn nothing of it before.

#include "firstframe.h"

#include "app/consoleapp.h"
#include "console/mainwindow.h"
#include "platform/qtplatform.h"
#include "settings/settingspage.h"
#include "ui/controlnames.h"
#include "ui/screendesign.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <string>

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
    bench::mark("main");
    ConsoleApp::prepareEnvironment();
    QApplication app(argc, argv);
    bench::mark("qapp");
    // The font substitutions the program registers first thing (ConsoleApp
    // registers them again, which costs nothing the second time).
    MainWindow::registerFontSubstitutions();
    bench::mark("fonts");
    // ORLENZA_PROBE_FONTS_FIRST: the screens' face found and a text of it
    // drawn before anything else, so that the fonts' first use is a stage of
    // its own ("fontsUsed") instead of lying in the stages that need them.
    if (!qEnvironmentVariableIsEmpty("ORLENZA_PROBE_FONTS_FIRST")) {
        QFont face(kScreenFace);
        face.setBold(true);
        face.setPixelSize(24);
        QImage image(160, 32, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(face);
        painter.drawText(0, 24, QStringLiteral("知识竞赛1"));
        bench::mark("fontsUsed");
    }
    PlacedPlatform platform;
    ConsoleApp program(platform);
    bench::mark("built");
    const int sessions = qEnvironmentVariableIntValue("ORLENZA_PROBE_SESSION");
    std::function<void()> then = bench::reportFrameAndExit;
    if (sessions > 0)
        then = [&program, sessions] {
            bench::step("start");
            for (int i = 1; i <= sessions; ++i) {
                program.settings().open();
                QCoreApplication::processEvents();
                bench::step(("open" + std::to_string(i)).c_str());
                program.settings().close();
                QCoreApplication::processEvents();
                bench::step(("close" + std::to_string(i)).c_str());
            }
            bench::reportFrameAndExit();
        };
    if (!qEnvironmentVariableIsEmpty("ORLENZA_PROBE_RANKING"))
        then = [&program] {
            bench::mark("click");
            program.window().button(QString::fromUtf8(names::kRankingButton))->click();
            QCoreApplication::processEvents();
            bench::mark("ranked");
            bench::reportFrameAndExit();
        };
    bench::FirstFrame frame(&program.window(), then);
    program.startUp();
    bench::mark("data");
    // ORLENZA_PROBE_OPEN_SETTINGS: the settings page opened first, as the
    // operator's double-click on the cover opens it.
    if (!qEnvironmentVariableIsEmpty("ORLENZA_PROBE_OPEN_SETTINGS"))
        program.settings().open();
    program.window().show();
    bench::mark("shown");
    return app.exec();
}
