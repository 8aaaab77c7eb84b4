#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <string>

namespace orlenza {

// A box that shows a picture scaled to fill it and holds other controls.
// Bytes that are not a picture (or a cut-off JPEG) leave it without one.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Sets the picture from the bytes of a picture file; no bytes, or bytes
    // that are not a whole picture, leave the box without a picture.
    void setPictureBytes(const std::string &bytes);
    // A built-in picture; decoded when it is first needed, so a box whose
    // picture the contest data replace at start-up never decodes it. A box
    // with a built-in picture is a backdrop (a screen, a plate, a background):
    // from then on, whenever it has no picture, it paints black instead of
    // letting the controls behind it show through.
    void setPictureResource(const QString &resource);
    void clearPicture();
    void setPicture(const QImage &image);

    bool hasPicture() const { return !picture().isNull(); }
    const QImage &picture() const;

    // The picture the bytes hold; a null image when they hold none that can
    // be shown whole (no bytes, not a picture, a cut-off JPEG, an absurd size).
    static QImage decodePicture(const QByteArray &bytes);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    mutable QString m_resource; // a built-in picture not decoded yet
    mutable QImage m_image;
    QPixmap m_scaled; // the picture at the box's size, made once per change
    bool m_backdrop = false; // hides what lies behind it, with or without a picture
};

} // namespace orlenza
