#include "canvas.h"

#include <QPainter>

namespace orlenza {

Canvas::Canvas(const QColor &background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
{
    setTextFont(font());
}

Canvas::~Canvas() = default;

void Canvas::setTextFont(const QFont &font)
{
    m_font = font;
    m_ascent = QFontMetrics(m_font).ascent();
    m_textStyleSet = false;
}

void Canvas::begin()
{
    if (m_image.isNull())
        clear();
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
}

void Canvas::end()
{
    m_painter.reset();
    m_textStyleSet = false;
    update();
}

QPainter &Canvas::painter()
{
    if (m_image.isNull())
        clear();
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_image);
    return *m_painter;
}

void Canvas::clear()
{
    const bool drawing = m_painter != nullptr;
    m_painter.reset();
    m_textStyleSet = false;
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(m_background);
    if (drawing)
        m_painter = std::make_unique<QPainter>(&m_image);
    update();
}

void Canvas::drawRectangle(int left, int top, int right, int bottom)
{
    // The right and bottom edges are the first pixels outside the rectangle.
    // What lies beyond the canvas is cut off, so clip first: coordinates far
    // outside must not overflow the arithmetic below.
    const auto clip
        = [](qint64 v, int limit) { return int(qBound(qint64(-2), v, qint64(limit) + 2)); };
    const int l = clip(qMin(left, right), width());
    const int r = clip(qMax(left, right), width());
    const int t = clip(qMin(top, bottom), height());
    const int b = clip(qMax(top, bottom), height());
    if (r <= l || b <= t)
        return;
    const bool batch = m_painter != nullptr;
    QPainter &p = painter();
    // A fill leaves the painter's pen alone, so texts and bars can take turns
    // without the drawing being set up anew each time.
    p.fillRect(QRect(l, t, r - l, b - t), m_brush);
    // An outline of the fill's own solid colour adds no pixel: it lies inside.
    const bool sameColour = m_brush.style() == Qt::SolidPattern && m_pen.style() == Qt::SolidLine
        && m_pen.color() == m_brush.color();
    if (m_pen.style() != Qt::NoPen && !sameColour) {
        p.setPen(m_pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
        m_textStyleSet = false;
    }
    if (!batch)
        end();
}

void Canvas::drawText(int x, int y, const QString &text)
{
    // A text that starts beyond the right or lower edge, or ends above the
    // top, shows nothing; the sums are taken in 64 bits, since chart places
    // may be anywhere in the int range.
    const qint64 baseline = qint64(y) + m_ascent;
    if (text.isEmpty() || x >= width() || y >= height() || baseline + m_ascent < 0)
        return;
    const bool batch = m_painter != nullptr;
    QPainter &p = painter();
    if (!m_textStyleSet || !batch) {
        p.setFont(m_font);
        p.setPen(m_textColour);
        m_textStyleSet = true;
    }
    p.drawText(QPoint(x, int(baseline)), text);
    if (!batch)
        end();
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
