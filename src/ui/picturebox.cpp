#include "ui/picturebox.h"

#include "ui/transparentlabel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace orlenza {

namespace {

// No camera makes a photo of more than 200 megapixels; a header that claims
// more is not decoded (even scaled, its data would take seconds to go through).
constexpr qint64 kMaxPixels = qint64(1) << 28;
// A JPEG of more than one scan (progressive, or one scan per colour) is
// decoded through a buffer of all its coefficients, about 3 bytes a pixel
// whatever the size it is shown at: above this it is refused.
constexpr qint64 kMaxPixelsOfManyScans = qint64(64) << 20;
// Pictures larger than these take more than a few milliseconds to decode,
// even scaled: they are decoded off the GUI thread.
constexpr qsizetype kHeavyBytes = 512 * 1024;
constexpr qint64 kHeavyPixels = 4'000'000;

struct JpegLayout
{
    bool whole = false;
    int scans = 0;
};

// Whether a JPEG holds its main image whole: the segments are walked from
// the start-of-image marker to the scans, and the entropy-coded data of every
// scan is stepped over, until the end-of-image marker. A file cut off
// anywhere before that marker is refused, since the toolkit would show it
// with its lower part grey. Anything after the marker (the video of a phone's
// motion photo, a camera's trailer, further pictures) is not looked at.
// Application segments are skipped by their length, so a thumbnail inside
// the EXIF data, with markers of its own, is never taken for the main image.
JpegLayout jpegLayout(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 2; // after the start-of-image marker
    JpegLayout layout;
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
                return {};
            code = data[pos++];
        }
        if (code == 0xD9) { // end of image
            layout.whole = layout.scans > 0;
            return layout;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // markers without a length
        if (code == 0xD8)
            return {}; // a second start of image: the decoder refuses it too
        if (size - pos < 2)
            return {};
        const qsizetype length = (qsizetype(data[pos]) << 8) | data[pos + 1];
        if (length < 2 || size - pos < length)
            return {};
        pos += length;
        if (code != 0xDA)
            continue;
        // Start of scan: step over its entropy-coded data up to the next
        // marker (0xFF 0x00 is a data byte, 0xFF 0xD0-0xD7 a restart marker).
        ++layout.scans;
        while (true) {
            const void *ff = std::memchr(data + pos, 0xFF, std::size_t(size - pos));
            if (!ff)
                return {}; // cut inside the scan
            pos = static_cast<const unsigned char *>(ff) - data;
            qsizetype next = pos + 1;
            while (next < size && data[next] == 0xFF)
                ++next;
            if (next >= size)
                return {};
            if (data[next] == 0x00 || (data[next] >= 0xD0 && data[next] <= 0xD7)) {
                pos = next + 1;
                continue;
            }
            pos = next - 1; // the marker that ends the scan
            break;
        }
    }
}

bool turnsQuarter(QImageIOHandler::Transformations t)
{
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

// The relative luminance of a colour, and the contrast of two.
double luminance(const QColor &c)
{
    const auto linear
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

// The bytes of a picture file and what its header says.
struct PictureBox::Source
{
    QByteArray bytes;
    QSize size; // upright, as shown; invalid when the format does not tell it
    bool heavy = false; // decoded off the GUI thread
    QString resource; // a built-in picture: its name
};

// A decode on the thread pool, and what it decodes. Whoever takes it first,
// the pool's thread or the GUI thread, decodes it: a paint that needs the
// picture before a thread has started on it takes it back and decodes it
// itself rather than wait for the decodes queued before it.
class PictureBox::Decoding : public QFutureWatcher<QImage>
{
public:
    enum Claim { Queued, Started, TakenBack };

    using QFutureWatcher<QImage>::QFutureWatcher;
    std::shared_ptr<const Source> source;
    QSize size;
    std::shared_ptr<std::atomic<int>> claim = std::make_shared<std::atomic<int>>(Queued);

    // Whether no thread decodes it (any more): false once one has started.
    bool takeBack()
    {
        int queued = Queued;
        return claim->compare_exchange_strong(queued, TakenBack) || queued == TakenBack;
    }
};

namespace {

// The size a picture is decoded at for a box: the box's, or the picture's
// own in each direction where that is smaller (the box scales it up when it
// paints); for a box of no size, the picture's own. A picture whose format
// does not tell its size is decoded whole and scaled to the box.
QSize sizeToDecode(QSize upright, QSize box)
{
    if (!upright.isValid())
        return box;
    return box.isEmpty() ? upright : upright.boundedTo(box);
}

QImage decode(const QByteArray &bytes, QSize upright, QSize target)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (target.isValid() && target != upright) {
        // The reader scales before it turns the picture upright. The JPEG
        // decoder scales by 1/2, 1/4 or 1/8 while decoding, the reader the rest.
        reader.setScaledSize(turnsQuarter(reader.transformation()) ? target.transposed() : target);
    }
    return reader.read();
}

} // namespace

// What the header of the bytes says; nullptr for bytes that hold no whole
// picture, or one too large.
std::shared_ptr<PictureBox::Source> PictureBox::inspect(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    int scans = 1;
    if (bytes.startsWith("\xFF\xD8")) {
        const JpegLayout layout = jpegLayout(bytes);
        if (!layout.whole)
            return nullptr;
        scans = layout.scans;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return nullptr;
    auto source = std::make_shared<Source>();
    source->bytes = bytes;
    const QSize stored = reader.size();
    qint64 pixels = 0;
    if (stored.isValid()) {
        pixels = qint64(stored.width()) * stored.height();
        if (pixels > kMaxPixels || (scans > 1 && pixels > kMaxPixelsOfManyScans))
            return nullptr;
        reader.setAutoTransform(true);
        source->size = turnsQuarter(reader.transformation()) ? stored.transposed() : stored;
    }
    source->heavy = bytes.size() > kHeavyBytes || pixels > kHeavyPixels;
    return source;
}

// A built-in picture's bytes, read once.
std::shared_ptr<const PictureBox::Source> PictureBox::builtinSource(const QString &resource)
{
    static QHash<QString, std::shared_ptr<const Source>> sources;
    auto it = sources.constFind(resource);
    if (it == sources.constEnd()) {
        QFile file(resource);
        std::shared_ptr<Source> source
            = file.open(QIODevice::ReadOnly) ? inspect(file.readAll()) : nullptr;
        if (source) {
            source->resource = resource;
            source->heavy = false; // the program's own pictures are small
        }
        it = sources.insert(resource, source);
    }
    return *it;
}

QThreadPool &PictureBox::decodeThreads()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
    }
    return *pool;
}

QImage PictureBox::decodePicture(const QByteArray &bytes, const QSize &boxSize)
{
    const std::shared_ptr<const Source> source = inspect(bytes);
    if (!source)
        return {};
    return decode(source->bytes, source->size, sizeToDecode(source->size, boxSize));
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

PictureBox::~PictureBox() = default;

void PictureBox::setPictureBytes(const QByteArray &bytes)
{
    setSource(inspect(bytes));
}

void PictureBox::setPictureBytes(const std::string &bytes)
{
    setPictureBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void PictureBox::setPictureAs(const PictureBox &other)
{
    setSource(other.m_source);
}

void PictureBox::setPictureResource(const QString &resource)
{
    m_backdrop = true;
    setSource(builtinSource(resource));
}

void PictureBox::clearPicture()
{
    setSource(nullptr);
}

void PictureBox::setSource(std::shared_ptr<const Source> source)
{
    // Nothing of the picture before stays on screen while the new one is
    // decoded: a photo never shows beside another contestant's name.
    m_source = std::move(source);
    m_image = QImage();
    m_imageFor = QSize();
    m_scaled = QPixmap();
    // Decoded from now on off the GUI thread, so that it is ready when its
    // screen is raised; a photo before the pictures of screens not shown.
    // The built-in pictures are decoded once for every window, when painted.
    if (m_source && m_source->resource.isEmpty() && isVisible())
        startDecoding();
    update();
}

QSize PictureBox::decodeSize() const
{
    return m_source ? sizeToDecode(m_source->size, size()) : QSize();
}

bool PictureBox::upToDate() const
{
    return !m_source || m_imageFor == decodeSize();
}

void PictureBox::decodeNow() const
{
    const QSize target = decodeSize();
    if (!m_source->resource.isEmpty()) {
        // The built-in pictures are shared by both copies of a screen and
        // by every window: each is decoded once for each size.
        static QHash<QString, QImage> decoded;
        const QString key = QStringLiteral("%1@%2x%3")
                                .arg(m_source->resource)
                                .arg(target.width())
                                .arg(target.height());
        auto it = decoded.constFind(key);
        if (it == decoded.constEnd())
            it = decoded.insert(key, decode(m_source->bytes, m_source->size, target));
        m_image = *it;
    } else {
        m_image = decode(m_source->bytes, m_source->size, target);
    }
    m_imageFor = target;
}

bool PictureBox::isDecoding() const
{
    return m_decoding && !upToDate();
}

void PictureBox::finishNow() const
{
    if (m_decoding && m_decoding->source == m_source && m_decoding->size == decodeSize()
        && !m_decoding->takeBack()) {
        m_decoding->waitForFinished(); // started: done sooner than a decode here
        const QFuture<QImage> future = m_decoding->future();
        if (future.resultCount() > 0) {
            m_image = future.resultAt(0);
            m_imageFor = m_decoding->size;
            return;
        }
    }
    decodeNow();
}

const QImage &PictureBox::picture() const
{
    if (!upToDate())
        finishNow();
    return m_image;
}

void PictureBox::startDecoding()
{
    if (m_decoding) {
        if (m_decoding->source == m_source && m_decoding->size == decodeSize())
            return; // the one needed
        // One decode at a time for each box: one for an earlier picture or
        // size is dropped if it has not started, or else runs to its end,
        // and then the box starts the one it now needs.
        if (!m_decoding->takeBack())
            return;
        Decoding *dropped = std::exchange(m_decoding, nullptr);
        dropped->disconnect(this);
        dropped->deleteLater();
    }
    auto *decoding = new Decoding(this);
    m_decoding = decoding;
    decoding->source = m_source;
    decoding->size = decodeSize();
    auto promise = std::make_shared<QPromise<QImage>>();
    decoding->setFuture(promise->future());
    connect(decoding, &QFutureWatcherBase::finished, this, [this, decoding] {
        decoding->deleteLater(); // not deleted inside its own signal
        if (decoding != m_decoding)
            return;
        m_decoding = nullptr;
        const QFuture<QImage> future = decoding->future();
        decoded(future.resultCount() > 0 ? future.resultAt(0) : QImage(), decoding->source,
                decoding->size);
    });
    promise->start();
    decodeThreads().start(
        [promise, claim = decoding->claim, bytes = m_source->bytes, upright = m_source->size,
         size = decoding->size] {
            int queued = Decoding::Queued;
            if (claim->compare_exchange_strong(queued, Decoding::Started))
                promise->addResult(decode(bytes, upright, size));
            promise->finish();
        },
        m_source->heavy ? 1 : 0);
}

void PictureBox::decoded(const QImage &image, const std::shared_ptr<const Source> &source,
                         QSize size)
{
    if (upToDate())
        return;
    if (source == m_source && size == decodeSize()) {
        m_image = image;
        m_imageFor = size;
        m_scaled = QPixmap();
    } else if (isVisible()) {
        startDecoding(); // what the box needs now
    }
    update();
}

QColor PictureBox::plainColour() const
{
    if (!m_plainColour.isValid()) {
        // Of white and black, the one on which the hardest of its texts to
        // read reads best; black for a box without texts.
        double onWhite = 21;
        double onBlack = 21;
        for (const TransparentLabel *label :
             findChildren<TransparentLabel *>(Qt::FindDirectChildrenOnly)) {
            onWhite = qMin(onWhite, contrast(label->textColour(), Qt::white));
            onBlack = qMin(onBlack, contrast(label->textColour(), Qt::black));
        }
        m_plainColour = onWhite > onBlack ? QColor(Qt::white) : QColor(Qt::black);
    }
    return m_plainColour;
}

bool PictureBox::isCovered() const
{
    // A backdrop paints the whole of itself, with or without its picture.
    // (Not marked opaque to the toolkit: a repaint of the window would then
    // leave what lies over the boxes, such as a closed message box, unpainted.)
    for (const QWidget *w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList &siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const PictureBox *>(siblings[i]);
            if (above && above->m_backdrop && !above->isHidden()
                && above->geometry().contains(w->geometry()))
                return true;
        }
    }
    return false;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // A box under a screen raised over it is not painted (nor its picture
    // decoded): what it would paint never reaches the screen.
    if (width() <= 0 || height() <= 0 || isCovered())
        return;
    if (!upToDate()) {
        if (m_source->heavy)
            startDecoding(); // until it is done, the box shows what it showed at its old size
        else
            finishNow();
    }
    if (m_image.isNull()) {
        // A screen or background whose picture is missing still hides what
        // lies behind it; a photo box without a photo shows nothing.
        if (m_backdrop)
            QPainter(this).fillRect(rect(), plainColour());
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
        painter.fillRect(rect(), plainColour());
    painter.drawPixmap(0, 0, m_scaled);
}

void PictureBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set while the window was not shown yet (at start-up): decoded from now on.
    if (m_source && m_source->resource.isEmpty() && !upToDate())
        startDecoding();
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
