#pragma once

// Shared by the start-up probe and its floors: report the moments of the
// start-up as they pass, see the window's first frame painted, then report
// it with the peak memory so far and end the process at once (no tear-down
// is measured).
//
// What a probe prints, one report a line:
//   mark <name> <steady ns>        a moment of the start-up
//   paints <events> <pixels>       what the first frame painted
//   painted <class> <events> <pixels> <ns>   the same by widget class, with
//                                  the time from each of its paint events
//                                  to the next one (the last: to the end
//                                  of the frame)
//   step <name> <VmHWM KiB> <VmRSS KiB>   memory after a step (the session)
//   frame <steady ns> <VmHWM KiB>  the first frame painted; always last
//
// With ORLENZA_BENCH_PAINTS set, every paint event of the first frame is
// also listed on stderr, in order: "paint <class> <name> <pixels> <ms>", the
// time from it to the next one (the last: to the end of the frame).

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace orlenza::bench {

inline long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"). The peak is
// VmHWM, since getrusage's maximum carries over the launching process's
// across exec.
inline long statusKiB(const char *field)
{
    long kib = 0;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        char format[64];
        std::snprintf(format, sizeof format, "%s: %%ld kB", field);
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, format, &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

inline void mark(const char *name)
{
    std::printf("mark %s %lld\n", name, steadyNs());
}

inline void step(const char *name)
{
    std::printf("step %s %ld %ld\n", name, statusKiB("VmHWM"), statusKiB("VmRSS"));
}

// The first frame: the moment the whole frame is painted, then the end.
[[noreturn]] inline void reportFrameAndExit()
{
    const long long now = steadyNs();
    std::printf("frame %lld %ld\n", now, statusKiB("VmHWM"));
    std::fflush(stdout);
    _exit(0);
}

class FirstFrame : public QObject
{
public:
    // then: what runs once the first frame is painted; by default the report
    // and the end of the process.
    explicit FirstFrame(QWidget *window, std::function<void()> then = reportFrameAndExit)
        : m_window(window)
        , m_then(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->window() == m_window) {
                const long long now = steadyNs();
                if (m_events++ == 0) {
                    mark("paint");
                    // The whole frame is painted and flushed within the same
                    // update request; a zero timer runs once it has finished.
                    QTimer::singleShot(0, this, [this] {
                        m_done = true;
                        if (m_current)
                            m_current->ns += steadyNs() - m_since;
                        const long long end = steadyNs();
                        for (std::size_t i = 0; i < m_list.size(); ++i) {
                            const long long next
                                = i + 1 < m_list.size() ? m_list[i + 1].since : end;
                            std::fprintf(stderr, "paint %s %s %lld %.3f\n",
                                         m_list[i].widgetClass.c_str(), m_list[i].name.c_str(),
                                         m_list[i].pixels, double(next - m_list[i].since) / 1e6);
                        }
                        std::printf("paints %d %lld\n", m_events, m_pixels);
                        for (const auto &[name, c] : m_classes)
                            std::printf("painted %s %d %lld %lld\n", name.c_str(), c.events,
                                        c.pixels, c.ns);
                        m_then();
                    });
                }
                if (m_current)
                    m_current->ns += now - m_since;
                m_current = &m_classes[w->metaObject()->className()];
                m_since = now;
                ++m_current->events;
                long long pixels = 0;
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    pixels += qint64(r.width()) * r.height();
                m_pixels += pixels;
                m_current->pixels += pixels;
                if (m_log)
                    m_list.push_back({ w->metaObject()->className(), w->objectName().toStdString(),
                                       pixels, now });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<void()> m_then;
    bool m_done = false;
    int m_events = 0;
    long long m_pixels = 0;
    struct Painted
    {
        int events = 0;
        long long pixels = 0;
        long long ns = 0;
    };
    std::map<std::string, Painted> m_classes;
    Painted *m_current = nullptr;
    long long m_since = 0;
    struct Listed
    {
        std::string widgetClass;
        std::string name;
        long long pixels = 0;
        long long since = 0;
    };
    const bool m_log = qEnvironmentVariableIsSet("ORLENZA_BENCH_PAINTS");
    std::vector<Listed> m_list;
};

} // namespace orlenza::bench
