#pragma once

#include "app/consoleapp.h"
#include "console/console.h"
#include "console/mainwindow.h"
#include "settings/settingspage.h"
#include "support/fakeplatform.h"
#include "ui/picturebox.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace orlenza {
class ListBox;
} // namespace orlenza

namespace orlenza::test {

// A contest folder of its own for one test: the data files beside a
// "program" that the fake platform says lives there.
class ContestFolder
{
public:
    ContestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;

    // Writes a text as GBK bytes (line breaks as given: write "\r\n").
    void writeText(const QString &relative, const QString &text);
    void writeBytes(const QString &relative, const QByteArray &bytes);
    QByteArray readBytes(const QString &relative) const;
    // The file decoded from GBK.
    QString readText(const QString &relative) const;
    void remove(const QString &relative);

    // A small contest with known values: three contestants, two groups,
    // settings with every key, rules of two lines, no pictures.
    void writeStandardContest();

    // Writes a picture made for tests: a plain colour, as JPEG.
    void writePicture(const QString &relative, const QColor &colour, int w = 64, int h = 48);

private:
    QTemporaryDir m_dir;
};

// The console on a contest folder, wired as the program wires it (window,
// console and settings page) on the fake platform, and started up as the
// program starts. When it goes, no top-level widget it made may stay behind:
// one that does fails the test.
class ConsoleRig
{
public:
    explicit ConsoleRig(const QString &directory, bool startUp = true);
    ~ConsoleRig();

    FakePlatform platform;

private:
    QList<QPointer<QWidget>> m_topLevelsBefore;
    std::unique_ptr<ConsoleApp> m_app;

public:
    MainWindow *const window;
    Console *const console;
    SettingsPage *const settings;

    QWidget *widget(const QString &name) const; // fails the test run when absent
    void click(const QString &button);
    QString text(const QString &control) const; // a label's, button's or line edit's text
    bool hidden(const QString &control) const; // the control's own visibility flag
    bool enabled(const QString &control) const;
    // Whether the control is stacked on top of all its siblings.
    bool isTopOf(const QString &control) const;
    QStringList listItems(const QString &list) const;
    int selection(const QString &list) const;
    void selectItem(const QString &list, int position); // as the operator does
};

// What a click of the operator on the item at a position does: the list
// selects it and raises its itemSelected signal. Nothing on a disabled list
// or outside the items.
void selectByOperator(ListBox &list, int position);

// Fails the running test when a top-level widget that was not in the list
// before is still there (widgets deleted later are deleted first).
void expectNoTopLevelWidgetsLeft(const QList<QPointer<QWidget>> &before);
QList<QPointer<QWidget>> topLevelWidgetsNow();

// Shows the window, lets it take in its events and waits until it is on the
// screen; false when it never got there.
[[nodiscard]] bool showWindow(ConsoleRig &rig);

// Where two pictures first differ (size, then the first pixel), as text;
// empty when they are the same.
QString firstDifference(const QImage &shown, const QImage &plain);

// A picture as JPEG bytes, written by Qt's JPEG writer at this quality.
QByteArray jpegBytes(const QImage &image, int quality, bool progressive = false);

// The audience copy's name of a control.
inline QString audience(const QString &name)
{
    return QStringLiteral("右") + name;
}

// GBK bytes of a text.
std::string gbkBytes(const QString &text);
QByteArray gbkByteArray(const QString &text);

// The data files, relative to a contest folder.
inline const QString kSettings = QStringLiteral("data/比赛信息.ini");
inline const QString kRules = QStringLiteral("data/比赛规则.txt");
inline const QString kContestants = QStringLiteral("data/选手.txt");
inline const QString kBank = QStringLiteral("data/题库.txt");

// The standard contest's skin folder and the pictures a skin holds.
inline const QString kSkinFolder = QStringLiteral("skin/测试风格/");
inline const char *const kSkinFiles[]
    = { "比赛封面.jpg", "比赛规则.jpg", "选手一览.jpg", "分数底图.jpg",
        "答题背景.jpg", "问题背景.jpg", "答案背景.jpg", "排名背景.jpg" };

} // namespace orlenza::test
