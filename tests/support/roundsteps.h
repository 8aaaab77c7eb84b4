#pragma once

// What the suites of one contest round share (screens, groups, draw,
// countdown): the design names they use, a runner of operator steps, and
// probes of what is painted and raised.

#include "support/contestrig.h"

#include <QColor>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace orlenza::test {

inline const QString kGroups = QStringLiteral("列表框题组");
inline const QString kDraw = QStringLiteral("按钮19");
inline const QString kTime = QStringLiteral("透明标签当前题目限时");
inline const char *const kQuestionLabels[]
    = { "透明标签问题", "透明标签当前题目分值", "透明标签当前题目限时", "透明标签当前题目题组",
        "透明标签当前题目题型" };

// A contest folder with the standard contest and, when given, this bank.
void writeBank(ContestFolder &folder, const QStringList &lines);

// Runs the steps of a scenario: a button name clicks that button (which must
// then be enabled: a click meant to do something must reach its handler);
// "select:N" is the operator's choice of group N; "show:X"/"hide:X" set a
// control's visibility directly; "tick" is one tick of the countdown.
// Returns what stopped it, or nothing when every step ran.
QString run(ConsoleRig &rig, const QStringList &steps);

// r, k and w for red, black and white; the colour's name otherwise.
QString colourLetter(const QColor &c);

QColor textColour(ConsoleRig &rig, const QString &name);

// The visibility of the overlays on both halves, as a line to compare:
// s = shown, h = hidden, m = mixed (question text and its four details).
QString overlayState(ConsoleRig &rig);

// Records, for each watched widget, the colour it had at its last paint event.
class PaintProbe : public QObject
{
public:
    void watch(QWidget *widget, const QString &key, std::function<QColor()> colour);
    // The colour painted since the last forget(), or "-" when nothing was.
    QString painted(const QString &key) const { return m_painted.value(key, QStringLiteral("-")); }
    void forget() { m_painted.clear(); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QHash<QWidget *, QString> m_keys;
    QHash<QWidget *, std::function<QColor()>> m_colours;
    QHash<QString, QString> m_painted;
};

// Logs the raising of controls, in order.
class RaiseLog : public QObject
{
public:
    QStringList raised;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace orlenza::test
