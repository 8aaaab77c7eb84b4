#include "ui/canvas.h"

#include "model/rankinggeometry.h"

#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QTextLayout>

namespace orlenza {

namespace {

// Shaped texts kept per font before the oldest are let go; a chart of a
// thousand contestants writes about two thousand on one canvas.
constexpr qsizetype kMaxShapedTexts = 16384;

// A text that a line of glyph runs shows exactly as the painter's own
// writing does: no control characters (tabs, line breaks) and nothing that
// runs right to left. Any other text is written by the painter each time.
bool isPlainLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x0590 && u < 0x0900)
            || (u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069) || (u >= 0xFB1D && u < 0xFE00)
            || (u >= 0xFE70 && u < 0xFF00) || c.isSurrogate())
            return false;
    }
    return true;
}

// A fill whose outline adds no pixel of another colour: the outline lies
// inside the filled pixels and has the fill's own colour, or there is none.
bool isPlainFill(const QPen &pen, const QBrush &brush)
{
    return brush.style() == Qt::SolidPattern
        && (pen.style() == Qt::NoPen
            || (pen.style() == Qt::SolidLine && pen.color() == brush.color()));
}

} // namespace

QRect Canvas::placed(const QRect &box, const QPoint &at) const
{
    // In 64 bits: a text may start far outside the canvas.
    const qint64 left = qMax<qint64>(qint64(box.left()) + at.x(), 0);
    const qint64 top = qMax<qint64>(qint64(box.top()) + at.y(), 0);
    const qint64 right = qMin<qint64>(qint64(box.right()) + at.x(), width() - 1);
    const qint64 bottom = qMin<qint64>(qint64(box.bottom()) + at.y(), height() - 1);
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

Canvas::Canvas(const QColor &background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
{
    // Not marked opaque: with an opaque canvas the toolkit left a repaint of
    // the window over a screen raised above the chart undone (a closed message
    // box stayed on the operator's half).
    setTextFont(font());
}

Canvas::~Canvas() = default;

void Canvas::setTextFont(const QFont &font)
{
    m_font = font;
    m_fontKey = font.key();
    m_fontTexts = &m_shapedTexts[m_fontKey];
    m_ascent = QFontMetrics(m_font).ascent();
}

void Canvas::clear()
{
    m_sceneShown = false;
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(m_background);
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
    Shape shape;
    shape.rect = QRect(l, t, r - l, b - t);
    shape.reach = shape.rect & rect();
    if (shape.reach.isEmpty())
        return;
    if (!m_fillStyle)
        m_fillStyle = std::make_shared<const FillStyle>(FillStyle { m_pen, m_brush });
    shape.fill = m_fillStyle;
    m_scene.push_back(std::move(shape));
}

void Canvas::drawText(int x, int y, const QString &text)
{
    // A text that starts beyond the right or lower edge, or ends above the
    // top, shows nothing; the sums are taken in 64 bits, since chart places
    // may be anywhere in the int range.
    const qint64 baseline = qint64(y) + m_ascent;
    if (text.isEmpty() || x >= width() || y >= height() || baseline + m_ascent < 0)
        return;
    Shape shape;
    shape.baseline = QPoint(x, int(baseline));
    shape.colour = m_textColour.rgba();
    shape.text = shaped(text);
    shape.reach = shape.text->byPainter ? rect() : placed(shape.text->reach, shape.baseline);
    if (!shape.reach.isEmpty())
        m_scene.push_back(std::move(shape));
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

std::shared_ptr<const Canvas::ShapedText> Canvas::shaped(const QString &text)
{
    QHash<QString, std::shared_ptr<const ShapedText>> &texts = *m_fontTexts;
    if (const auto it = texts.constFind(text); it != texts.constEnd())
        return *it;
    if (texts.size() >= kMaxShapedTexts)
        texts.clear();
    auto s = std::make_shared<ShapedText>();
    if (!isPlainLine(text)) {
        // Written by the painter each time; it may reach anywhere.
        s->byPainter = true;
        s->text = text;
        s->font = m_font;
        s->reach = QRect(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
        texts.insert(text, s);
        return s;
    }
    // One line, left to right, as the painter writes a text at a point.
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal ascent = line.isValid() ? line.ascent() : 0;
    // Where the pixels may reach: the text's line box and every glyph's own
    // box, with a margin for smoothed edges.
    QRectF reach(0, -m_ascent, 1, 2 * m_ascent);
    if (line.isValid())
        reach |= QRectF(0, -ascent, line.naturalTextWidth(), line.height());
    for (QGlyphRun run : layout.glyphRuns()) {
        // Placed on the baseline at 0,0.
        QList<QPointF> positions = run.positions();
        for (QPointF &at : positions)
            at.ry() -= ascent;
        run.setPositions(positions);
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            reach |= font.boundingRect(glyphs[i]).translated(positions[i]);
        s->runs << run;
    }
    s->reach = reach.toAlignedRect().adjusted(-3, -3, 3, 3);
    texts.insert(text, s);
    return s;
}

void Canvas::beginScene()
{
    m_scene.clear();
}

bool Canvas::showsScene(const std::string &name) const
{
    return m_sceneShown && !name.empty() && name == m_shownName && m_image.size() == size();
}

void Canvas::endScene(const std::string &name)
{
    std::vector<Shape> scene = std::move(m_scene);
    m_scene = {};
    // Fills that later opaque fills cover need not be painted there.
    bool cover = true;
    std::vector<ChartRect> fills;
    for (const Shape &s : scene)
        if (s.fill) {
            cover = cover && isPlainFill(s.fill->pen, s.fill->brush)
                && s.fill->brush.color().alpha() == 255;
            fills.push_back(
                { s.rect.left(), s.rect.top(), s.rect.right() + 1, s.rect.bottom() + 1 });
        }
    std::vector<std::vector<ChartRect>> visible;
    if (cover)
        visible = visibleBarParts(fills, width(), height());
    else
        for (const ChartRect &f : fills)
            visible.push_back({ f });

    // Where the new picture may differ from the one shown.
    QRegion changed;
    const bool whole = !m_sceneShown || m_image.size() != size();
    if (!whole) {
        const std::size_t common = std::min(scene.size(), m_shown.size());
        for (std::size_t i = 0; i < common; ++i)
            if (!(scene[i] == m_shown[i]))
                changed += scene[i].reach.united(m_shown[i].reach);
        for (std::size_t i = common; i < scene.size(); ++i)
            changed += scene[i].reach;
        for (std::size_t i = common; i < m_shown.size(); ++i)
            changed += m_shown[i].reach;
    }
    if (whole || changed.rectCount() > 16)
        changed = QRegion(rect());
    changed &= rect();
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    m_shown = std::move(scene);
    m_shownName = name;
    m_sceneShown = true;
    if (changed.isEmpty())
        return;
    QPainter p(&m_image);
    for (const QRect &area : changed) {
        paintScene(p, area, visible);
    }
    p.end();
    update(changed);
}

void Canvas::paintScene(QPainter &p, const QRect &area,
                        const std::vector<std::vector<ChartRect>> &visible) const
{
    const bool whole = area == rect();
    p.setClipRect(area);
    p.setClipping(!whole);
    p.fillRect(area, m_background);
    std::size_t fill = 0;
    for (const Shape &s : m_shown) {
        if (s.fill) {
            const std::vector<ChartRect> &parts = visible[fill++];
            if (!s.reach.intersects(area))
                continue;
            for (const ChartRect &part : parts) {
                const QRect r
                    = QRect(part.left, part.top, part.right - part.left, part.bottom - part.top)
                    & area;
                if (!r.isEmpty())
                    p.fillRect(r, s.fill->brush);
            }
            if (!isPlainFill(s.fill->pen, s.fill->brush) && s.fill->pen.style() != Qt::NoPen) {
                p.setPen(s.fill->pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(s.rect.adjusted(0, 0, -1, -1));
            }
        } else if (s.reach.intersects(area)) {
            p.setPen(QColor::fromRgba(s.colour));
            if (s.text->byPainter) {
                p.setFont(s.text->font);
                p.drawText(s.baseline, s.text->text);
            } else {
                for (const QGlyphRun &run : s.text->runs)
                    p.drawGlyphRun(QPointF(s.baseline), run);
            }
        }
    }
}

} // namespace orlenza
