#pragma once

#include "platform.h"

#include <QObject>
#include <random>

class QSoundEffect;

namespace orlenza {

// The platform as the real program uses it: Qt's message box, sound effects
// and desktop services.
class QtPlatform : public QObject, public Platform
{
public:
    explicit QtPlatform(QObject *parent = nullptr);

    QString programDirectory() override;
    void messageBox(const QString &text, const QString &title) override;
    void pause(int milliseconds) override;
    void playSound(const QString &path) override;
    void reseedRandom() override;
    int randomInteger(int low, int high) override;
    bool openDocument(const QString &path, bool maximised) override;

private:
    std::mt19937 m_random;
};

} // namespace orlenza
