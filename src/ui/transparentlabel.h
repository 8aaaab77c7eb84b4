#pragma once

#include <QLabel>

namespace orlenza {

// How a transparent label lays out its text.
struct LabelSwitches
{
    bool centredHorizontally = false;
    bool centredVertically = false;
    bool wordWrap = false;
};

// Text drawn over the parent's picture with no background of its own, laid
// out by three switches: centred horizontally, centred vertically, word wrap.
class TransparentLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TransparentLabel(QWidget *parent = nullptr);

    void setSwitches(LabelSwitches switches);
    void setCenteredHorizontally(bool on);
    void setCenteredVertically(bool on);
    bool centeredHorizontally() const;
    bool centeredVertically() const;

    void setTextColour(const QColor &colour);
    QColor textColour() const;

    static constexpr int kMaxFontPixels = 2048;

    // Font height in pixels; a size below 1 is handed to the toolkit as 1.
    void setFontPixelSize(int pixels);
    int requestedFontSize() const { return m_requestedSize; }

private:
    int m_requestedSize = 0;
};

} // namespace orlenza
