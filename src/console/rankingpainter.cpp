#include "console/rankingpainter.h"

#include "console/consolecontext.h"
#include "console/mainwindow.h"
#include "model/conteststate.h"
#include "model/rankinggeometry.h"
#include "ui/canvas.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/screendesign.h"
#include "ui/transparentlabel.h"

#include <QBrush>
#include <QFont>
#include <QPen>

#include <algorithm>
#include <iterator>
#include <string>

namespace orlenza {

RankingPainter::RankingPainter(ConsoleContext &context)
    : m_state(context.state)
    , m_window(context.window)
{
}

void RankingPainter::paintRanking()
{
    Canvas *bars[] = { m_window.canvas(names::kBarCanvas),
                       m_window.canvas(names::audience(names::kBarCanvas)) };
    Canvas *strips[] = { m_window.canvas(names::kStripCanvas),
                         m_window.canvas(names::audience(names::kStripCanvas)) };
    Canvas *all[] = { bars[0], bars[1], strips[0], strips[1] };
    // The chart is all a matter of these inputs: when the canvases show the
    // chart of the same ones, with nothing drawn since, it stands there already.
    std::string inputs
        = std::to_string(m_state.barWidth) + '|' + std::to_string(m_state.barLabelFontSize);
    for (const std::string &line : m_state.contestantLines)
        (inputs += '\n') += line;
    if (std::all_of(std::begin(all), std::end(all),
                    [&](const Canvas *c) { return c->showsScene(inputs); }))
        return;
    const RankingChart chart
        = computeRankingChart(m_state.contestantLines, m_state.barWidth, m_state.barLabelFontSize);
    const QColor barColour(255, 51, 0);
    // Each canvas gets a whole new picture: old bars and scores must not stay
    // in the room's view. A canvas paints again only where the picture
    // changes, and bars only where no later bar covers them.
    for (Canvas *c : all)
        c->beginScene();
    for (Canvas *c : bars) {
        QPen pen(barColour);
        pen.setWidth(0);
        c->setPen(pen);
        c->setBrush(QBrush(barColour));
    }
    auto textFont = [](int px) {
        QFont f(kScreenFace);
        f.setBold(true);
        f.setPixelSize(qBound(1, px, TransparentLabel::kMaxFontPixels));
        return f;
    };
    // The fonts and the text colour are the same for every bar: set once.
    bars[0]->setTextFont(textFont(chart.monitorScoreFontPx));
    bars[1]->setTextFont(textFont(chart.audienceScoreFontPx));
    strips[0]->setTextFont(textFont(chart.monitorLabelFontPx));
    strips[1]->setTextFont(textFont(chart.audienceLabelFontPx));
    for (Canvas *c : all)
        c->setTextColour(Qt::white);
    for (const ChartBar &bar : chart.bars) {
        bars[0]->drawRectangle(bar.monitor.left, bar.monitor.top, bar.monitor.right,
                               bar.monitor.bottom);
        bars[1]->drawRectangle(bar.audience.left, bar.audience.top, bar.audience.right,
                               bar.audience.bottom);
        const QString score = shown(bar.scoreText);
        bars[0]->drawText(bar.monitor.left, bar.monitor.top, score);
        bars[1]->drawText(bar.audience.left, bar.audience.top, score);
        const QString number = shown(bar.numberText);
        const QString name = shown(bar.nameText);
        strips[0]->drawText(bar.monitor.left, monitorNumberLabelY, number);
        strips[0]->drawText(bar.monitor.left, monitorNameLabelY, name);
        strips[1]->drawText(bar.audience.left, audienceNumberLabelY, number);
        strips[1]->drawText(bar.audience.left, audienceNameLabelY, name);
    }
    for (Canvas *c : all)
        c->endScene(inputs);
}

} // namespace orlenza
