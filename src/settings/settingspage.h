#pragma once

#include "model/fileio.h"
#include "ui/picturebox.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orlenza {

class Console;

// The back-office settings page over the left half: shows the basic
// settings, the rules, the contestants and the question bank for editing,
// saves them and has the console catch up. It exists so that the operator
// can prepare a contest without leaving the program. Beyond the texts of
// its controls it keeps only what its boxes showed at opening, the bytes
// read for them and whether the files could be read, so that an untouched
// box saves its file or value unchanged and a box whose file could not be
// read never overwrites it.
class SettingsPage : public QObject
{
    Q_OBJECT

public:
    // Builds the page (hidden) in front of the console and connects the
    // cover's double-click and the page's buttons.
    explicit SettingsPage(Console &console, QObject *parent = nullptr);

    // Shows the page and fills every box from the data files.
    void open();
    // Hides the page; nothing is saved.
    void close();

    void saveBasicSettings();
    void saveContestants();
    void saveQuestionBank();
    void openContestantsDocument();
    void openBankDocument();

    PictureBox *page() const { return m_page; }

protected:
    // While the page is shown it keeps the keyboard and the mouse to itself:
    // Tab goes round the page's own order, and no control of the console
    // under it takes a key or a click.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a file box showed when the page opened, and the bytes it came
    // from: a box still showing that text saves those bytes unchanged. A box
    // whose file was there but could not be read saves nothing.
    struct FileBoxOrigin
    {
        QString shown;
        std::string bytes;
        FileFault readFault = FileFault::None;
    };

    // The same for a single-line box and its value in the settings file: a
    // value still shown as it was saves its bytes as read (bytes that GBK
    // cannot decode included).
    struct ValueOrigin
    {
        QString shown;
        std::string bytes;
    };

    void build();
    void fillFileBox(const char *boxName, const std::filesystem::path &file);
    bool edited(const char *boxName) const;
    // The bytes a file box saves: the file's bytes as read when it is
    // untouched, else its text as a data file holds it; nullopt, after
    // telling the operator, when GBK cannot hold the text or when the file
    // was there but could not be read as the page opened.
    std::optional<std::string> fileBoxBytes(const char *boxName, const char *label,
                                            const std::filesystem::path &file);
    void moveFocus(bool forward);
    QLineEdit *lineEdit(const char *name) const;
    QPlainTextEdit *textBox(const char *name) const;
    QPushButton *button(const char *name) const;

    // A box's text as the GBK bytes of a data file (line breaks as CR LF);
    // nullopt, after telling the operator, when GBK cannot hold it.
    std::optional<std::string> fileBytes(const QString &text, const char *label);
    void refuseLineBreak(const char *label);
    // A save that failed: which file, why, where it lies, and what was not
    // done.
    void reportFileFailure(const std::filesystem::path &file, const FileWrite &failure,
                           const QString &outcome);
    // After a successful write: the busy caption while the console catches
    // up, then the rest caption and the message.
    void catchUp(QPushButton *button, void (Console::*routine)());
    // Saves one of the two file boxes over its file, then has the console
    // catch up.
    void saveFileBox(const char *boxName, const char *boxLabel, const std::filesystem::path &file,
                     const char *buttonName, void (Console::*refresh)());
    void openDocument(const std::filesystem::path &file, bool maximised);

    Console &m_console;
    QPointer<PictureBox> m_page;
    std::map<std::string, FileBoxOrigin> m_origins; // by box name
    std::map<std::string, ValueOrigin> m_valueOrigins; // by box name
};

} // namespace orlenza
