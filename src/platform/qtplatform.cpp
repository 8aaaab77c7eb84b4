#include "qtplatform.h"

#include "soundplayer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace orlenza {

QtPlatform::QtPlatform(QObject *parent)
    : QObject(parent)
    , m_random(std::random_device {}())
    , m_sound(std::make_unique<SoundPlayer>())
{
}

QtPlatform::~QtPlatform() = default;

QString QtPlatform::programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

void QtPlatform::messageBox(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

void QtPlatform::pause(int milliseconds)
{
    // A plain sleep: the screen keeps what was painted before, and no other
    // handler of the program can run in between.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtPlatform::playSound(const QString &path)
{
    m_sound->play(path);
}

void QtPlatform::reseedRandom()
{
    m_random.seed(std::random_device {}());
}

int QtPlatform::randomInteger(int low, int high)
{
    if (high < low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool QtPlatform::openDocument(const QString &path, bool maximised)
{
    // The desktop opener takes no window state; the wish for a maximised
    // window cannot be passed on here.
    Q_UNUSED(maximised);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace orlenza
