#include "canvas.h"

#include <QPainter>

namespace orlenza {

Canvas::Canvas(const QColor &background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
{
}

void Canvas::clear()
{
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(m_background);
    update();
}

void Canvas::drawRectangle(int left, int top, int right, int bottom)
{
    if (m_image.isNull())
        clear();
    // The right and bottom edges are the first pixels outside the rectangle.
    // What lies beyond the canvas is cut off, so clip first: coordinates far
    // outside must not overflow the arithmetic below.
    const auto clip = [](qint64 v, int limit) { return int(qBound(qint64(-2), v, qint64(limit) + 2)); };
    const int l = clip(qMin(left, right), width());
    const int r = clip(qMax(left, right), width());
    const int t = clip(qMin(top, bottom), height());
    const int b = clip(qMax(top, bottom), height());
    if (r <= l || b <= t)
        return;
    QPainter painter(&m_image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_brush);
    painter.drawRect(QRect(l, t, r - l, b - t));
    if (m_pen.style() != Qt::NoPen) {
        painter.setPen(m_pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }
    update();
}

void Canvas::drawText(int x, int y, const QString &text)
{
    if (m_image.isNull())
        clear();
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_textColour);
    const QFontMetrics metrics(m_font);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), m_background);
    else
        painter.drawImage(0, 0, m_image);
}

void Canvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clear();
}

} // namespace orlenza
