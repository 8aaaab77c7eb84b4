#pragma once

// Counts the paint events that the widgets of one window receive and the
// area of their regions, and whether one of a few watched widgets was among
// them. The area is what the toolkit asks to be painted: a widget may paint
// less (a picture box under a raised screen returns at once).
//
// It counts from each reset() to the next stop(). With
// ORLENZA_BENCH_PAINTS set, every paint event it counts is listed on stderr
// (widget class, name, pixels), each stretch after a line "---- <what>".

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orlenza::bench {

class PaintCounter : public QObject
{
public:
    PaintCounter(const QWidget &window, std::vector<const QWidget *> watched, const char *what)
        : m_window(&window)
        , m_watched(std::move(watched))
        , m_what(what)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    void reset()
    {
        if (m_log)
            std::fprintf(stderr, "---- %s\n", m_what);
        events = 0;
        pixels = 0;
        watchedPainted = false;
        m_counting = true;
    }
    void stop() { m_counting = false; }

    int events = 0;
    double pixels = 0;
    bool watchedPainted = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (m_counting && event->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(object);
            if (w && w->window() == m_window) {
                ++events;
                double px = 0;
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    px += double(r.width()) * r.height();
                pixels += px;
                if (m_log)
                    std::fprintf(stderr, "paint %s %s %.0f\n", w->metaObject()->className(),
                                 qPrintable(w->objectName()), px);
                if (std::find(m_watched.begin(), m_watched.end(), w) != m_watched.end())
                    watchedPainted = true;
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    const QWidget *m_window;
    std::vector<const QWidget *> m_watched;
    const char *m_what;
    bool m_counting = false;
    const bool m_log = qEnvironmentVariableIsSet("ORLENZA_BENCH_PAINTS");
};

} // namespace orlenza::bench
