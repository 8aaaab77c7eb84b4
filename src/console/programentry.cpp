#include "programentry.h"

#include "console.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "qtplatform.h"
#include "settingspage.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace orlenza {

bool installQtTranslation(QCoreApplication &app)
{
    // The operator reads Chinese whatever the system's locale. Qt's own
    // folder first, then a "translations" folder beside the program (where a
    // deployed copy on Windows keeps it).
    auto *translator = new QTranslator(&app);
    const QString name = QStringLiteral("qtbase_zh_CN");
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || translator->load(name,
                            QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("translations")))) {
        return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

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
    installQtTranslation(app);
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
