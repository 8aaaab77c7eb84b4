#pragma once

// Shared by the start-up probe and its floor: report the moment the window's
// first frame has been painted, with the peak memory so far, then end the
// process at once (no tear-down is measured).

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace orlenza::bench {

class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->window() == m_window) {
                m_seen = true;
                // The whole frame is painted and flushed within the same
                // update request; a zero timer runs once it has finished.
                QTimer::singleShot(0, [] { report(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void report()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The peak of this process's own memory: /proc's VmHWM, since
        // getrusage's maximum carries over the launching process's across exec.
        long peakKiB = 0;
        if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::sscanf(line, "VmHWM: %ld kB", &peakKiB) == 1)
                    break;
            std::fclose(status);
        }
        std::printf("frame %lld %ld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    peakKiB);
        std::fflush(stdout);
        _exit(0);
    }

    QWidget *m_window;
    bool m_seen = false;
};

} // namespace orlenza::bench
