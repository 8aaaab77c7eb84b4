#include "picturebox.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace orlenza {

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

QImage PictureBox::decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // A JPEG that was cut off decodes "successfully" with its lower part
    // grey; such a file ends before its end-of-image marker.
    if (bytes.startsWith("\xFF\xD8")) {
        const qsizetype tail = qMin<qsizetype>(bytes.size(), 4096);
        if (!bytes.right(tail).contains("\xFF\xD9"))
            return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Refuse absurd sizes before allocating them.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
        return {};
    QImage image = reader.read();
    return image;
}

void PictureBox::setPictureBytes(const std::string &bytes)
{
    setPicture(decodePicture(QByteArray(bytes.data(), qsizetype(bytes.size()))));
}

void PictureBox::setPictureResource(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        clearPicture();
        return;
    }
    setPicture(decodePicture(file.readAll()));
}

void PictureBox::clearPicture()
{
    setPicture(QImage());
}

void PictureBox::setPicture(const QImage &image)
{
    m_image = image;
    rescale();
    update();
}

void PictureBox::rescale()
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        m_scaled = QPixmap();
        return;
    }
    m_scaled = QPixmap::fromImage(
        m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_scaled.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rescale();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace orlenza
