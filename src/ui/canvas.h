#pragma once

#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPen>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace orlenza {

struct ChartRect;

// A drawing surface that keeps what is drawn on it in an image of its own
// and shows it again whenever it is uncovered. It is drawn on a scene at a
// time: the shapes drawn between beginScene() and endScene() make its new
// picture.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(const QColor &background, QWidget *parent = nullptr);
    ~Canvas() override;

    QColor background() const { return m_background; }
    // Back to the bare background.
    void clear();

    void setPen(const QPen &pen)
    {
        m_pen = pen;
        m_fillStyle.reset();
    }
    void setBrush(const QBrush &brush)
    {
        m_brush = brush;
        m_fillStyle.reset();
    }
    void setTextFont(const QFont &font);
    void setTextColour(const QColor &colour) { m_textColour = colour; }

    // The shapes of a scene (see beginScene()). A rectangle from its left,
    // top, right and bottom edges, outlined with the pen and filled with the
    // brush.
    void drawRectangle(int left, int top, int right, int bottom);
    // A text with its top-left corner at (x, y).
    void drawText(int x, int y, const QString &text);

    const QImage &image() const { return m_image; }

    // A whole new picture: the bare background and the shapes drawn from
    // beginScene() to endScene(), in their order. The canvas remembers the
    // picture it last drew this way and paints again only where the new one
    // differs from it, with every shape that reaches there, so the image
    // comes out as if the canvas had been cleared and every shape drawn.
    void beginScene();
    // name: what the picture shows, for showsScene(); empty for none.
    void endScene(const std::string &name = {});
    // Whether the canvas shows the picture last drawn under this name, not
    // cleared since.
    bool showsScene(const std::string &name) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A text shaped once for a font: its glyphs placed on a baseline at 0,0
    // and the box its pixels may reach; or, for a text that only the painter
    // writes right (see isPlainLine), the text and the font to write it in.
    struct ShapedText
    {
        QList<QGlyphRun> runs;
        QRect reach;
        bool byPainter = false;
        QString text;
        QFont font;
    };
    // The pen and brush of a fill.
    struct FillStyle
    {
        QPen pen;
        QBrush brush;
    };
    // One shape of a scene, with the style it is drawn in.
    struct Shape
    {
        QRect reach; // the pixels it may change, within the canvas
        QRect rect; // a fill: its pixels
        QPoint baseline; // a text: where its baseline starts
        std::shared_ptr<const ShapedText> text; // a text; none for a fill
        std::shared_ptr<const FillStyle> fill; // a fill's style
        QRgb colour = 0; // a text's colour

        bool operator==(const Shape &other) const
        {
            return reach == other.reach && rect == other.rect && baseline == other.baseline
                && text == other.text && colour == other.colour
                && (fill == other.fill
                    || (fill && other.fill && fill->pen == other.fill->pen
                        && fill->brush == other.fill->brush));
        }
    };

    // A text's box placed at a point, within the canvas.
    QRect placed(const QRect &box, const QPoint &at) const;
    std::shared_ptr<const ShapedText> shaped(const QString &text);
    void paintScene(QPainter &p, const QRect &area,
                    const std::vector<std::vector<ChartRect>> &visible) const;

    QColor m_background;
    QImage m_image;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QString m_fontKey;
    int m_ascent = 0;
    QColor m_textColour;

    bool m_sceneShown = false; // the image is m_shown's picture, not cleared since
    std::vector<Shape> m_shown;
    std::string m_shownName;
    std::vector<Shape> m_scene;
    // Shaped texts by font and text. Texts come back from one drawing to the
    // next, and shaping costs more than painting the glyphs.
    QHash<QString, QHash<QString, std::shared_ptr<const ShapedText>>> m_shapedTexts;
    QHash<QString, std::shared_ptr<const ShapedText>> *m_fontTexts = nullptr; // the font's own
    std::shared_ptr<const FillStyle> m_fillStyle; // the pen and brush now, once shared
};

} // namespace orlenza
