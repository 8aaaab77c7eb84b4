#include "ui/transparentlabel.h"

namespace orlenza {

TransparentLabel::TransparentLabel(QWidget *parent)
    : QLabel(parent)
{
    // Texts come from data files: never interpret them as markup.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TransparentLabel::setSwitches(LabelSwitches switches)
{
    setCenteredHorizontally(switches.centredHorizontally);
    setCenteredVertically(switches.centredVertically);
    setWordWrap(switches.wordWrap);
}

void TransparentLabel::setCenteredHorizontally(bool on)
{
    setAlignment((alignment() & Qt::AlignVertical_Mask) | (on ? Qt::AlignHCenter : Qt::AlignLeft));
}

void TransparentLabel::setCenteredVertically(bool on)
{
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | (on ? Qt::AlignVCenter : Qt::AlignTop));
}

bool TransparentLabel::centeredHorizontally() const
{
    return alignment() & Qt::AlignHCenter;
}

bool TransparentLabel::centeredVertically() const
{
    return alignment() & Qt::AlignVCenter;
}

void TransparentLabel::setTextColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor TransparentLabel::textColour() const
{
    return palette().color(QPalette::WindowText);
}

void TransparentLabel::setFontPixelSize(int pixels)
{
    m_requestedSize = pixels;
    QFont f = font();
    // Below 1 the toolkit gets 1; far above the screen's height it gets a cap,
    // since a glyph of millions of pixels would only stall the painting.
    f.setPixelSize(qBound(1, pixels, kMaxFontPixels));
    setFont(f);
}

} // namespace orlenza
