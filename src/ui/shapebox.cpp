/*
 * Paints a frame widget in one of four looks chosen at construction; the outline colour is used by
 * all but the plain one.
 */
#include "ui/shapebox.h"

#include <QPainter>

namespace orlenza {

ShapeBox::ShapeBox(Look look, const QColor &outline, QWidget *parent)
    : QFrame(parent)
    , m_look(look)
    , m_outline(outline)
{
}

void ShapeBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    switch (m_look) {
    case Look::Plain:
        QFrame::paintEvent(event);
        break;
    case Look::Rectangle:
        painter.setPen(m_outline);
        // drawRect with a one-pixel pen covers one pixel more than the width given, so a 100 by 50
        // box is drawn as 99 by 49.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    case Look::RoundedRectangle:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_outline);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        break;
    case Look::HorizontalLine:
        painter.setPen(m_outline);
        painter.drawLine(0, height() / 2, width(), height() / 2);
        break;
    }
}

} // namespace orlenza
