#include "ui/picturebox.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace orlenza {

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

namespace {

// Whether a JPEG holds its main image whole: the segments are walked from
// the start-of-image marker to the scans, and the entropy-coded data of every
// scan is stepped over, until the end-of-image marker. A file cut off
// anywhere before that marker is refused, since the toolkit would show it
// with its lower part grey. Anything after the marker (the video of a phone's
// motion photo, a camera's trailer, further pictures) is not looked at.
// Application segments are skipped by their length, so a thumbnail inside
// the EXIF data, with markers of its own, is never taken for the main image.
bool jpegIsWhole(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 2; // after the start-of-image marker
    bool scanSeen = false;
    while (true) {
        // A marker: 0xFF, any number of fill bytes 0xFF, then the code. Stray
        // bytes before it are skipped, as the decoder skips them.
        unsigned char code = 0x00;
        while (code == 0x00) {
            while (pos < size && data[pos] != 0xFF)
                ++pos;
            while (pos < size && data[pos] == 0xFF)
                ++pos;
            if (pos >= size)
                return false;
            code = data[pos++];
        }
        if (code == 0xD9) // end of image
            return scanSeen;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // markers without a length
        if (code == 0xD8)
            return false; // a second start of image: the decoder refuses it too
        if (size - pos < 2)
            return false;
        const qsizetype length = (qsizetype(data[pos]) << 8) | data[pos + 1];
        if (length < 2 || size - pos < length)
            return false;
        pos += length;
        if (code != 0xDA)
            continue;
        // Start of scan: step over its entropy-coded data up to the next
        // marker (0xFF 0x00 is a data byte, 0xFF 0xD0-0xD7 a restart marker).
        scanSeen = true;
        while (true) {
            const void *ff = std::memchr(data + pos, 0xFF, std::size_t(size - pos));
            if (!ff)
                return false; // cut inside the scan
            pos = static_cast<const unsigned char *>(ff) - data;
            qsizetype next = pos + 1;
            while (next < size && data[next] == 0xFF)
                ++next;
            if (next >= size)
                return false;
            if (data[next] == 0x00 || (data[next] >= 0xD0 && data[next] <= 0xD7)) {
                pos = next + 1;
                continue;
            }
            pos = next - 1; // the marker that ends the scan
            break;
        }
    }
}

} // namespace

QImage PictureBox::decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.startsWith("\xFF\xD8") && !jpegIsWhole(bytes))
        return {};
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
    m_backdrop = true;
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
    if (width() <= 0 || height() <= 0)
        return;
    if (picture().isNull()) {
        // A screen or background whose picture is missing still hides what
        // lies behind it; a photo box without a photo shows nothing.
        if (m_backdrop)
            QPainter(this).fillRect(rect(), Qt::black);
        return;
    }
    // Scaled once per picture and size, and only for a box that is painted:
    // screens stacked behind others never pay for it.
    if (m_scaled.size() != size()) {
        m_scaled = QPixmap::fromImage(
            m_image.size() == size()
                ? m_image
                : m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QPainter painter(this);
    if (m_backdrop && m_scaled.hasAlphaChannel())
        painter.fillRect(rect(), Qt::black);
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
