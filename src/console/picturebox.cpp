#include "picturebox.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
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
    m_resource = resource;
    m_image = QImage();
    m_scaled = QPixmap();
    update();
}

const QImage &PictureBox::picture() const
{
    if (!m_resource.isEmpty()) {
        // The built-in pictures are shared by both copies of a screen:
        // decode each once.
        static QHash<QString, QImage> decoded;
        auto it = decoded.constFind(m_resource);
        if (it == decoded.constEnd()) {
            QFile file(m_resource);
            it = decoded.insert(m_resource,
                                file.open(QIODevice::ReadOnly) ? decodePicture(file.readAll())
                                                               : QImage());
        }
        m_image = *it;
        m_resource.clear();
    }
    return m_image;
}

void PictureBox::clearPicture()
{
    setPicture(QImage());
}

void PictureBox::setPicture(const QImage &image)
{
    m_resource.clear();
    m_image = image;
    m_scaled = QPixmap(); // scaled again when next painted
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (picture().isNull() || width() <= 0 || height() <= 0)
        return;
    // Scaled once per picture and size, and only for a box that is painted:
    // screens stacked behind others never pay for it.
    if (m_scaled.size() != size()) {
        m_scaled = QPixmap::fromImage(
            m_image.size() == size()
                ? m_image
                : m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

} // namespace orlenza
