#include "programentry.h"

#include "console.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "qtplatform.h"
#include "settingspage.h"

#include <QApplication>

namespace orlenza {

int programEntry(int argc, char *argv[])
{
    // Wayland does not let a program place its window at 0,0 across two
    // displays; on a session that also offers X11, run on X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The window is laid out in device pixels: each half must cover one
    // 1024x768 display exactly, whatever scale the desktop asks for.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    MainWindow::registerFontSubstitutions();
    QtPlatform platform;
    MainWindow window;
    // The console owns the contest state; it is released when the console
    // goes, after the message loop has ended.
    Console console(window, platform);
    SettingsPage settings(console);
    console.startUp();
    window.show();
    return app.exec();
}

} // namespace orlenza
