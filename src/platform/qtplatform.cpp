#include "platform/qtplatform.h"

#include "platform/soundplayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QShowEvent>
#include <QThread>
#include <QUrl>

#include <utility>

namespace orlenza {

QtPlatform::QtPlatform(QObject *parent)
    : QObject(parent)
    , m_random(std::random_device {}())
    , m_sound(std::make_unique<SoundPlayer>())
{
}

QtPlatform::~QtPlatform() = default;

std::filesystem::path QtPlatform::programDirectory()
{
#ifdef Q_OS_LINUX
    // The kernel's own name of the running program, byte for byte. The
    // toolkit's answer is a text, in which a folder name that is not UTF-8
    // (unpacked from an archive made on a Chinese Windows, say) would name a
    // folder that does not exist.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && program.is_absolute())
        return program.parent_path();
#endif
    // Windows names its paths in UTF-16, which the text holds as they are.
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}

namespace {

// The program's window: the active one, else the largest window that is not a
// dialog, a shown one before one not shown yet (a message during start-up);
// nullptr when there is none.
QWidget *programWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::Window)
        return active;
    QWidget *best = nullptr;
    const auto rank = [](QWidget *w) {
        return std::pair { w->isVisible(), qint64(w->width()) * w->height() };
    };
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::Window && (!best || rank(w) > rank(best)))
            best = w;
    }
    return best;
}

// A message box that opens centred over the operator's half of the window
// (its left half), so that it never covers the audience display. The box
// knows its size only once it is being shown: it moves itself then, before
// it appears.
class OperatorMessageBox : public QMessageBox
{
public:
    OperatorMessageBox(const QString &title, const QString &text, QWidget *window)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, window)
    {
        if (window)
            m_operatorHalf = QRect(window->mapToGlobal(QPoint(0, 0)),
                                   QSize(window->width() / 2, window->height()));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (event->spontaneous() || m_operatorHalf.isEmpty())
            return;
        const QRect &half = m_operatorHalf;
        // With its frame, as far as the window system has told it yet; move()
        // places the frame's corner.
        const QSize size = frameGeometry().size();
        // Centred; a box larger than the half keeps to its top left corner.
        const int x = half.left() + qMax(0, (half.width() - size.width()) / 2);
        const int y = half.top() + qMax(0, (half.height() - size.height()) / 2);
        move(x, y);
    }

private:
    QRect m_operatorHalf;
};

} // namespace

void QtPlatform::messageBox(const QString &text, const QString &title)
{
    OperatorMessageBox box(title, text, programWindow());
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

void QtPlatform::preloadSound(const QString &path)
{
    m_sound->preload(path);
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
