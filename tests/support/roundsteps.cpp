/*
 * Drives the console through written steps and boils what it shows down to short strings a test
 * can compare. The runner takes the operator's own actions through ConsoleRig and goes straight to
 * the window or console for visibility and ticks. The overlay line reads the visibility flags of
 * the moment, while the two event filters note paints and changes of stacking as Qt delivers them.
 */
#include "support/roundsteps.h"

#include "console/mainwindow.h"
#include "ui/transparentlabel.h"

#include <QWidget>

namespace orlenza::test {

void writeBank(ContestFolder &folder, const QStringList &lines)
{
    folder.writeText(QStringLiteral("data/题库.txt"), lines.join(QStringLiteral("\r\n")));
}

QString run(ConsoleRig &rig, const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("select:"))) {
            // A disabled list would swallow the choice without a sign, so the run stops here and
            // names the step.
            if (!rig.enabled(kGroups))
                return step + QStringLiteral(": the group list is disabled");
            const int position = step.mid(7).toInt();
            if (position >= rig.listItems(kGroups).size())
                return step + QStringLiteral(": the group list has no such item");
            rig.selectItem(kGroups, position);
        } else if (step.startsWith(QLatin1String("show:"))) {
            rig.window->control(step.mid(5))->show();
        } else if (step.startsWith(QLatin1String("hide:"))) {
            rig.window->control(step.mid(5))->hide();
        } else if (step == QLatin1String("tick")) {
            // Calls the handler directly, so a countdown runs without waiting for real time.
            rig.console->timerTicked();
        } else {
            if (!rig.enabled(step))
                return step + QStringLiteral(": the button is disabled");
            rig.click(step);
        }
    }
    return {};
}

QString colourLetter(const QColor &c)
{
    if (c == QColor(0xFF, 0, 0))
        return QStringLiteral("r");
    if (c == QColor(0, 0, 0))
        return QStringLiteral("k");
    if (c == QColor(0xFF, 0xFF, 0xFF))
        return QStringLiteral("w");
    return c.name();
}

QColor textColour(ConsoleRig &rig, const QString &name)
{
    return rig.window->label(name)->textColour();
}

QString overlayState(ConsoleRig &rig)
{
    // The main control comes first and the audience copy second: "sh" means shown to the
    // operator's half, hidden on the other.
    auto pair = [&](const QString &name) {
        return QString(rig.hidden(name) ? u'h' : u's')
            + QString(rig.hidden(audience(name)) ? u'h' : u's');
    };
    auto question = [&](const QString &prefix) {
        int hiddenCount = 0;
        for (const char *name : kQuestionLabels)
            hiddenCount += rig.hidden(prefix + QString::fromUtf8(name)) ? 1 : 0;
        // The 5 is the length of kQuestionLabels and must change with it. With 0 hidden the letter
        // is s, with 2 it is m, with 5 it is h.
        return QString(hiddenCount == 0 ? u's' : (hiddenCount == 5 ? u'h' : u'm'));
    };
    return QStringLiteral("plates=") + pair(QStringLiteral("图片框分数底图"))
        + QStringLiteral(" risk=") + pair(QStringLiteral("图片框选择分值"))
        + QStringLiteral(" question=") + question(QString()) + question(QStringLiteral("右"))
        + QStringLiteral(" answer=") + pair(QStringLiteral("图片框答案背景"));
}

void PaintProbe::watch(QWidget *widget, const QString &key, std::function<QColor()> colour)
{
    m_keys.insert(widget, key);
    m_colours.insert(widget, std::move(colour));
    widget->installEventFilter(this);
}

bool PaintProbe::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        auto *w = static_cast<QWidget *>(object);
        // The colour is asked for at the paint itself, so a later change that was never repainted
        // does not show up.
        m_painted.insert(m_keys.value(w), colourLetter(m_colours.value(w)()));
    }
    // False lets the event go on to the widget, which still paints itself.
    return false;
}

bool RaiseLog::eventFilter(QObject *object, QEvent *event)
{
    // Qt sends this event to the widget whose place changed, so the log covers just the controls
    // this filter was installed on.
    if (event->type() == QEvent::ZOrderChange)
        raised << object->objectName();
    return false;
}

} // namespace orlenza::test
