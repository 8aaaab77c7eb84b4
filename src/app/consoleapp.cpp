#include "app/consoleapp.h"

#include "console/console.h"
#include "console/mainwindow.h"
#include "settings/settingspage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVariant>

namespace orlenza {

namespace {
const char *const kTranslatedProperty = "orlenzaQtTranslationInstalled";
} // namespace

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

void ConsoleApp::prepareEnvironment()
{
    // Wayland does not let a program place its window at 0,0 across two
    // displays; on a session that also offers X11, run on X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The window is laid out in device pixels: each half must cover one
    // 1024x768 display exactly, whatever scale the desktop asks for.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

ConsoleApp::ConsoleApp(Platform &platform)
{
    // A test builds many consoles in one process: the translation goes in
    // once per application.
    if (QCoreApplication *app = QCoreApplication::instance();
        app && !app->property(kTranslatedProperty).toBool()) {
        installQtTranslation(*app);
        app->setProperty(kTranslatedProperty, true);
    }
    MainWindow::registerFontSubstitutions();
    m_window = std::make_unique<MainWindow>();
    m_console = std::make_unique<Console>(*m_window, platform);
    m_settings = std::make_unique<SettingsPage>(*m_console);
}

// The members go in the reverse order of their declaration: the settings
// page, the console, then the window.
ConsoleApp::~ConsoleApp() = default;

void ConsoleApp::startUp()
{
    m_console->startUp();
}

void ConsoleApp::show()
{
    startUp();
    m_window->show();
}

} // namespace orlenza
