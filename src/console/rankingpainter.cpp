#include "rankingpainter.h"

#include "canvas.h"
#include "consolecontext.h"
#include "conteststate.h"
#include "controlnames.h"
#include "displaytext.h"
#include "mainwindow.h"
#include "rankinggeometry.h"
#include "transparentlabel.h"

#include <QBrush>
#include <QFont>
#include <QPen>

#include <vector>

namespace orlenza {

RankingPainter::RankingPainter(ConsoleContext &context)
    : m_state(context.state)
    , m_window(context.window)
{
}

void RankingPainter::paintRanking()
{
    const RankingChart chart
        = computeRankingChart(m_state.contestantLines, m_state.barWidth, m_state.barLabelFontSize);
    Canvas *bars[] = { m_window.canvas(names::kBarCanvas),
                       m_window.canvas(names::audience(names::kBarCanvas)) };
    Canvas *strips[] = { m_window.canvas(names::kStripCanvas),
                         m_window.canvas(names::audience(names::kStripCanvas)) };
    const QColor barColour(255, 51, 0);
    for (Canvas *c : bars) {
        // Cleared first: old bars and scores must not stay in the room's view.
        c->clear();
        QPen pen(barColour);
        pen.setWidth(0);
        c->setPen(pen);
        c->setBrush(QBrush(barColour));
    }
    for (Canvas *c : strips)
        c->clear();
    auto textFont = [](int px) {
        QFont f(QStringLiteral("微软雅黑"));
        f.setBold(true);
        f.setPixelSize(qBound(1, px, TransparentLabel::kMaxFontPixels));
        return f;
    };
    // The fonts and the text colour are the same for every bar: set once.
    bars[0]->setTextFont(textFont(chart.monitorScoreFontPx));
    bars[1]->setTextFont(textFont(chart.audienceScoreFontPx));
    strips[0]->setTextFont(textFont(chart.monitorLabelFontPx));
    strips[1]->setTextFont(textFont(chart.audienceLabelFontPx));
    Canvas *all[] = { bars[0], bars[1], strips[0], strips[1] };
    for (Canvas *c : all) {
        c->setTextColour(Qt::white);
        c->begin();
    }
    // Each bar leaves out what later bars paint over anyway, over its text
    // too: the same picture, with every bar pixel painted once.
    std::vector<ChartRect> monitorRects, audienceRects;
    for (const ChartBar &bar : chart.bars) {
        monitorRects.push_back(bar.monitor);
        audienceRects.push_back(bar.audience);
    }
    const std::vector<std::vector<ChartRect>> visible[]
        = { visibleBarParts(monitorRects, bars[0]->width(), bars[0]->height()),
            visibleBarParts(audienceRects, bars[1]->width(), bars[1]->height()) };
    for (std::size_t j = 0; j < chart.bars.size(); ++j) {
        const ChartBar &bar = chart.bars[j];
        for (int side = 0; side < 2; ++side)
            for (const ChartRect &part : visible[side][j])
                bars[side]->drawRectangle(part.left, part.top, part.right, part.bottom);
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
        c->end();
}

} // namespace orlenza
