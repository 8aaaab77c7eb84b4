/*
 * Sets the environment before QApplication reads it, then runs the console on a platform that
 * outlives it.
 */
#include "app/consoleapp.h"
#include "platform/qtplatform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    orlenza::ConsoleApp::prepareEnvironment();
    QApplication app(argc, argv);
    orlenza::QtPlatform platform;
    orlenza::ConsoleApp console(platform);
    console.show();
    return app.exec();
}
