#pragma once

#include <QColor>
#include <QFrame>

namespace orlenza {

// A container frame, drawn as a plain frame, a rectangle outline, a rounded
// rectangle or a single horizontal line.
class ShapeBox : public QFrame
{
    Q_OBJECT

public:
    enum class Look { Plain, Rectangle, RoundedRectangle, HorizontalLine };

    explicit ShapeBox(Look look, const QColor &outline = Qt::black, QWidget *parent = nullptr);

    Look look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QColor m_outline;
};

} // namespace orlenza
