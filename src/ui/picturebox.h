#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

class QThreadPool;

namespace orlenza {

// A box that shows a picture scaled to fill it and holds other controls.
// Bytes that are not a picture (or a cut-off JPEG) leave it without one.
//
// The picture is decoded at the size the box shows it, never at its own size
// when that is larger: a phone's full-size photo (48 or 200 megapixels) costs
// the memory of the box, and a JPEG is scaled by its decoder, which skips most
// of the work of decoding it whole. It is decoded off the GUI thread from
// the moment it is set on a shown box, so that it is ready when its screen is
// raised; a paint that needs it sooner decodes it there, except a large one
// (a phone's photo), which the box shows as soon as it is decoded: a
// selection is on screen at once and its photo follows. A box changed in size
// decodes its picture again for that size.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // Sets the picture from the bytes of a picture file; no bytes, or bytes
    // that are not a whole picture, leave the box without a picture. The
    // bytes are kept (shared with every box given the same array), so the box
    // can decode them again at another size.
    void setPictureBytes(const QByteArray &bytes);
    void setPictureBytes(const std::string &bytes);
    // The picture another box holds (the copy of this box on the other
    // half), decoded for this box's size.
    void setPictureAs(const PictureBox &other);
    // A built-in picture. A box with a built-in picture is a backdrop (a
    // screen, a plate, a background): from then on, whenever it has no
    // picture, it is filled with a plain colour on which its own texts read,
    // instead of letting the controls behind it show through.
    void setPictureResource(const QString &resource);
    void clearPicture();

    // The picture as the box holds it: decoded for the box's size, or at its
    // own size where that is smaller (in each direction); decoded now if the
    // box has not done it yet. Null without a picture.
    bool hasPicture() const { return !picture().isNull(); }
    const QImage &picture() const;
    // Whether the picture is being decoded off the GUI thread; until it is,
    // the box shows what it shows without a picture.
    bool isDecoding() const;

    // The colour a backdrop without its picture is filled with: white or
    // black, whichever its own texts (the transparent labels it holds, in
    // the colours they first had) read best on.
    QColor plainColour() const;

    // The picture in the bytes, decoded for a box of the given size (an
    // empty size: at the picture's own size); null when the bytes hold no
    // whole picture, or one too large to decode.
    static QImage decodePicture(const QByteArray &bytes, const QSize &boxSize = QSize());

    // The threads pictures are decoded on: two, one for each copy of a
    // screen, and no more, since each thread keeps a memory arena of its
    // own that the GUI thread's allocations cannot reuse.
    static QThreadPool &decodeThreads();

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Source;
    class Decoding;

    static std::shared_ptr<Source> inspect(const QByteArray &bytes);
    static std::shared_ptr<const Source> builtinSource(const QString &resource);
    void setSource(std::shared_ptr<const Source> source);
    // Whether a backdrop stacked above it, or above one of its parents,
    // covers it whole.
    bool isCovered() const;
    QSize decodeSize() const;
    bool upToDate() const;
    void decodeNow() const;
    // The picture for the box's size, now: the decode started for it waited
    // for, or else decoded on the GUI thread.
    void finishNow() const;
    void startDecoding();
    void decoded(const QImage &image, const std::shared_ptr<const Source> &source, QSize size);

    std::shared_ptr<const Source> m_source; // the bytes and what their header says
    mutable QImage m_image; // decoded from m_source for m_imageFor
    mutable QSize m_imageFor;
    Decoding *m_decoding = nullptr; // a decode running off the GUI thread (a child)
    QPixmap m_scaled; // the picture at the box's size, made once per change
    bool m_backdrop = false; // hides what lies behind it, with or without a picture
    mutable QColor m_plainColour; // chosen when first needed
};

} // namespace orlenza
