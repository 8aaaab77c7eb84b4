#pragma once

#include <QString>

#include <filesystem>

// The services the console asks of the system it runs on, behind one small
// interface so that tests can record them instead of waiting, sounding or
// opening windows. Passed to the console through its constructor.
namespace orlenza {

class Platform
{
public:
    virtual ~Platform() = default;

    // The directory of the running program, on which every data path is
    // built: the path as the system names it, so that a folder whose name is
    // not valid UTF-8 is still found.
    virtual std::filesystem::path programDirectory() = 0;

    // A modal message box with one OK button; returns once it is closed.
    virtual void messageBox(const QString &text, const QString &title) = 0;

    // Holds the GUI thread for the given time; no other handler runs meanwhile.
    // The caller repaints what must be seen during the pause before calling.
    virtual void pause(int milliseconds) = 0;

    // Starts playing a WAV file and returns at once; a missing or bad file
    // plays nothing.
    virtual void playSound(const QString &path) = 0;
    // Reads a sound file ahead of its first playing and returns at once; a
    // file that changes later is read again when it plays.
    virtual void preloadSound(const QString &path) = 0;

    virtual void reseedRandom() = 0;
    // A uniform integer in [low, high]; bounds with high < low give low.
    virtual int randomInteger(int low, int high) = 0;

    // Hands a document to the desktop's associated application without
    // waiting; false when no opener could be started.
    virtual bool openDocument(const QString &path, bool maximised) = 0;
};

} // namespace orlenza
