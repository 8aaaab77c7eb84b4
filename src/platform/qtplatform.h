#pragma once

#include "platform/platform.h"

#include <QObject>
#include <memory>
#include <random>

namespace orlenza {

class SoundPlayer;

// The platform as the real program uses it: Qt's message box, the sound
// player and desktop services.
class QtPlatform : public QObject, public Platform
{
public:
    explicit QtPlatform(QObject *parent = nullptr);
    ~QtPlatform() override;

    std::filesystem::path programDirectory() override;
    void messageBox(const QString &text, const QString &title) override;
    void pause(int milliseconds) override;
    void playSound(const QString &path) override;
    void preloadSound(const QString &path) override;
    void reseedRandom() override;
    int randomInteger(int low, int high) override;
    bool openDocument(const QString &path, bool maximised) override;

private:
    std::mt19937 m_random;
    std::unique_ptr<SoundPlayer> m_sound;
};

} // namespace orlenza
