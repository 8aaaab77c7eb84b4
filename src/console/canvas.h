#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <QWidget>
#include <memory>

namespace orlenza {

// A drawing surface that keeps what is drawn on it in an image of its own
// and shows it again whenever it is uncovered.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(const QColor &background, QWidget *parent = nullptr);
    ~Canvas() override;

    QColor background() const { return m_background; }
    // Back to the bare background.
    void clear();

    void setPen(const QPen &pen) { m_pen = pen; }
    void setBrush(const QBrush &brush) { m_brush = brush; }
    void setTextFont(const QFont &font);
    void setTextColour(const QColor &colour)
    {
        m_textColour = colour;
        m_textStyleSet = false;
    }

    // A rectangle from its left, top, right and bottom edges, outlined with
    // the pen and filled with the brush.
    void drawRectangle(int left, int top, int right, int bottom);
    // A text with its top-left corner at (x, y).
    void drawText(int x, int y, const QString &text);

    const QImage &image() const { return m_image; }

    // Many shapes in one go: the drawing stays open from begin() to end(),
    // instead of being opened for every rectangle and text.
    void begin();
    void end();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPainter &painter();

    QColor m_background;
    QImage m_image;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    int m_ascent = 0;
    bool m_textStyleSet = false; // the open drawing has the text font and colour already
    std::unique_ptr<QPainter> m_painter; // open between begin() and end()
    QColor m_textColour;
};

} // namespace orlenza
