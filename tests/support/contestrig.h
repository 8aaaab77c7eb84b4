#pragma once

#include "console.h"
#include "fakeplatform.h"
#include "mainwindow.h"
#include "picturebox.h"
#include "settingspage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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

    // Copies a picture made for tests: a plain colour, as JPEG.
    void writePicture(const QString &relative, const QColor &colour, int w = 64, int h = 48);

private:
    QTemporaryDir m_dir;
};

// The console on a contest folder: window, fake platform, console and the
// settings page, started up as the program starts.
class ConsoleRig
{
public:
    explicit ConsoleRig(const QString &directory, bool startUp = true);
    ~ConsoleRig();

    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Console> console;
    std::unique_ptr<SettingsPage> settings;

    QWidget *widget(const QString &name) const; // fails the test run when absent
    void click(const QString &button);
    QString text(const QString &control) const; // label, button, edit or list item text
    bool hidden(const QString &control) const; // the control's own visibility flag
    bool enabled(const QString &control) const;
    // The top child of a parent among the given names' widgets.
    bool isTopOf(const QString &control) const;
    QStringList listItems(const QString &list) const;
    int selection(const QString &list) const;
    void selectItem(const QString &list, int position); // as the operator does
};

// GBK bytes of a text.
std::string gbkBytes(const QString &text);

} // namespace orlenza::test
