#pragma once

#include "platform/platform.h"

#include <QList>
#include <QString>
#include <functional>

namespace orlenza {

// A platform for tests: records every message box, pause, sound (played or
// preloaded) and opened document and returns at once; random integers come from a script.
class FakePlatform : public Platform
{
public:
    struct Message
    {
        QString text;
        QString title;
    };
    struct OpenedDocument
    {
        QString path;
        bool maximised;
    };

    explicit FakePlatform(QString directory);

    std::filesystem::path programDirectory() override;
    void messageBox(const QString &text, const QString &title) override;
    void pause(int milliseconds) override;
    void playSound(const QString &path) override;
    void preloadSound(const QString &path) override;
    void reseedRandom() override;
    int randomInteger(int low, int high) override;
    bool openDocument(const QString &path, bool maximised) override;

    QString directory;
    QList<Message> messages;
    QList<int> pauses;
    QList<QString> sounds;
    QList<QString> preloadedSounds;
    QList<OpenedDocument> documents;
    int reseeds = 0;
    bool openSucceeds = true;
    // Positions handed out by randomInteger, in turn; when empty, the low bound.
    QList<int> scriptedRandom;
    // Called at each pause (tests use it to look at the screen mid-pause) and
    // at each message box.
    std::function<void(int)> onPause;
    std::function<void(const Message &)> onMessage;
};

} // namespace orlenza
