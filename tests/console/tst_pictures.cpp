// Pictures as they come from real contest folders: phone photos with data
// after the image, full-size and turned by their EXIF orientation, cut-off
// files, and skins with pictures missing.

#include "support/contestrig.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QThreadPool>

#include <cmath>

using namespace orlenza;
using namespace orlenza::test;

namespace {

const char *const kScreens[]
    = { "图片框比赛封面", "图片框比赛规则",    "图片框选手一览",   "图片框答题界面",
        "图片框排名界面", "图片框自定义界面1", "图片框自定义界面2" };
const QSize kPhotoSize(320, 240);
const QColor kBottomBand(0, 200, 0); // the last rows of every test photo

// A photo with detail everywhere (so its scan is long enough to cut) and a
// green band at the bottom, which a cut-off file would show grey.
QImage photo(QSize size, const QColor &tint)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(
                x, y,
                QColor((x * 7 + tint.red()) % 256, (y * 5 + x) % 256, (tint.blue() + x * y) % 256));
    QPainter(&image).fillRect(0, size.height() - size.height() / 8, size.width(), size.height() / 8,
                              kBottomBand);
    return image;
}

void append16(QByteArray &out, int v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void append32(QByteArray &out, int v)
{
    append16(out, v & 0xFFFF);
    append16(out, (v >> 16) & 0xFFFF);
}

// The JPEG with an APP1 segment as a camera writes it: EXIF data whose second
// directory points to a small JPEG thumbnail, with its own start and end
// markers, inside the segment.
QByteArray withExifThumbnail(const QByteArray &main, const QByteArray &thumbnail)
{
    QByteArray tiff("II*\0", 4); // little-endian TIFF header
    append32(tiff, 8); // the first directory
    append16(tiff, 0); // IFD0: no entries,
    append32(tiff, 14); // then IFD1
    append16(tiff, 2); // IFD1: where the thumbnail is, and its length
    const int thumbnailAt = 14 + 2 + 2 * 12 + 4;
    for (const auto &[tag, value] :
         { std::pair { 0x0201, thumbnailAt }, std::pair { 0x0202, int(thumbnail.size()) } }) {
        append16(tiff, tag);
        append16(tiff, 4); // LONG
        append32(tiff, 1);
        append32(tiff, value);
    }
    append32(tiff, 0);
    tiff += thumbnail;
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(((payload.size() + 2) >> 8) & 0xFF);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    return main.left(2) + segment + main.mid(2);
}

QByteArray exifPhoto()
{
    return withExifThumbnail(jpegBytes(photo(kPhotoSize, Qt::darkRed), 90),
                             jpegBytes(photo(QSize(40, 30), Qt::darkBlue), 90));
}

// The JPEG with an APP1 segment holding only an EXIF orientation (1 upright,
// 3 turned half a turn, 6 to be turned a quarter clockwise, 8 anticlockwise),
// as a phone writes it for a photo taken in another position than it stores.
QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("II*\0", 4);
    append32(tiff, 8); // IFD0
    append16(tiff, 1); // one entry:
    append16(tiff, 0x0112); // the orientation,
    append16(tiff, 3); // a SHORT,
    append32(tiff, 1);
    append16(tiff, orientation);
    append16(tiff, 0);
    append32(tiff, 0); // no further directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(((payload.size() + 2) >> 8) & 0xFF);
    segment += char((payload.size() + 2) & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The JPEG with fill bytes (0xFF) before every marker of its header after the
// first, which the format allows and some writers put there.
QByteArray withFillBytes(const QByteArray &jpeg)
{
    QByteArray out = jpeg.left(2);
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        out += QByteArray("\xFF\xFF\xFF", 3);
        if (uchar(jpeg[at + 1]) == 0xDA) { // the scan and the rest as they are
            out += jpeg.mid(at);
            break;
        }
        const qsizetype length = (qsizetype(uchar(jpeg[at + 2])) << 8) | uchar(jpeg[at + 3]);
        out += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return out;
}

// A baseline JPEG of horizontal bands of plain colours, top to bottom, written
// block by block with no picture in memory: a phone-sized photo of 48 or 200
// megapixels in a few MB and a few milliseconds. Every 8x8 block is one
// colour: a quantisation table of ones, Huffman tables of one code for each
// DC size and one for the end of a block.
QByteArray bandsJpeg(int width, int height, const QList<QColor> &bands)
{
    const auto segment = [](QByteArray &out, int marker, const QByteArray &payload) {
        out += char(0xFF);
        out += char(marker);
        out += char((payload.size() + 2) >> 8);
        out += char((payload.size() + 2) & 0xFF);
        out += payload;
    };
    QByteArray out("\xFF\xD8", 2);
    segment(out, 0xDB, QByteArray(1, 0) + QByteArray(64, 1));
    QByteArray frame;
    for (int v : { 8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3 })
        frame += char(v);
    for (int c = 1; c <= 3; ++c)
        frame += char(c) + QByteArray("\x11\x00", 2);
    segment(out, 0xC0, frame);
    QByteArray tables(1, 0x00); // DC table 0: the sizes 0 to 11, four bits each
    for (int length = 1; length <= 16; ++length)
        tables += char(length == 4 ? 12 : 0);
    for (int size = 0; size < 12; ++size)
        tables += char(size);
    tables += char(0x10); // AC table 0: the end of a block, one bit
    for (int length = 1; length <= 16; ++length)
        tables += char(length == 1 ? 1 : 0);
    tables += char(0);
    segment(out, 0xC4, tables);
    segment(out, 0xDA, QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));

    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            bits = (bits << 1) | ((value >> i) & 1);
            if (++count == 8) {
                out += char(bits);
                if ((bits & 0xFF) == 0xFF)
                    out += char(0); // a data byte 0xFF is stuffed
                bits = 0;
                count = 0;
            }
        }
    };
    int previous[3] = { 0, 0, 0 };
    const int rows = (height + 7) / 8;
    const int columns = (width + 7) / 8;
    for (int row = 0; row < rows; ++row) {
        const QColor c = bands[qsizetype(row) * bands.size() / rows];
        const double r = c.red(), g = c.green(), b = c.blue();
        const double ycc[3]
            = { 0.299 * r + 0.587 * g + 0.114 * b, -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
                0.5 * r - 0.418688 * g - 0.081312 * b + 128 };
        for (int column = 0; column < columns; ++column) {
            for (int k = 0; k < 3; ++k) {
                const int dc = int(std::lround(8 * (ycc[k] - 128)));
                const int diff = dc - previous[k];
                previous[k] = dc;
                int size = 0;
                while (std::abs(diff) >> size)
                    ++size;
                put(quint32(size), 4);
                if (size)
                    put(quint32(diff > 0 ? diff : diff + (1 << size) - 1), size);
                put(0, 1); // end of block
            }
        }
    }
    while (count)
        put(1, 1);
    return out + "\xFF\xD9";
}

// What a phone appends to a "motion photo": a video file (here its first box
// and noise). No end-of-image marker in it, as in most real trailers.
QByteArray trailer(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random.bounded(256));
    for (qsizetype i = 1; i < size; ++i)
        if (uchar(bytes[i - 1]) == 0xFF && uchar(bytes[i]) == 0xD9)
            bytes[i] = 0x00;
    const QByteArray box("\x00\x00\x00\x18"
                         "ftypmp42",
                         12);
    bytes.replace(0, box.size(), box);
    return bytes;
}

// The position of the n-th (1-based) start-of-scan marker.
qsizetype scanStart(const QByteArray &bytes, int n)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i)
        at = bytes.indexOf("\xFF\xDA", at + 1);
    return at;
}

// The bytes with the frame header's size set to width x height.
QByteArray withFrameSize(QByteArray bytes, int width, int height)
{
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xFF);
    return bytes;
}

// Whether the picture is the whole test photo, decoded at this size: its
// size, and the green band at the bottom (a cut-off file decodes with its
// lower part grey).
bool isWholePhoto(const QImage &image, QSize size = kPhotoSize)
{
    if (image.size() != size)
        return false;
    const QColor bottom = image.pixelColor(size.width() / 2, size.height() - 2);
    return qAbs(bottom.red() - kBottomBand.red()) < 40
        && qAbs(bottom.green() - kBottomBand.green()) < 40
        && qAbs(bottom.blue() - kBottomBand.blue()) < 40;
}

// The place of a widget in the window.
QRect placeIn(QWidget *window, QWidget *w)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The part of a widget that its parents leave visible, in the window.
QRect visiblePlaceIn(QWidget *window, QWidget *w)
{
    QRect r = placeIn(window, w);
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= placeIn(window, p);
    return r & window->rect();
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24
        && qAbs(a.blue() - b.blue()) < 24;
}

// The relative luminance of a colour, and the contrast of two (1 to 21;
// 3 and more for large text reads well).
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

// The first pixel of the box's area, outside its shown children, that is not
// the plain colour; empty when there is none.
QString notPlainAround(QWidget *window, QWidget *box, const QImage &shot, const QColor &plain)
{
    QRegion area(visiblePlaceIn(window, box));
    for (QObject *child : box->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isVisible())
            area -= placeIn(window, w);
    }
    for (const QRect &r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (shot.pixel(x, y) != plain.rgb())
                    return QStringLiteral("%1: %2 at %3,%4")
                        .arg(box->objectName(), QColor(shot.pixel(x, y)).name())
                        .arg(x)
                        .arg(y);
            }
        }
    }
    return {};
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void jpegWholeness_data();
    void jpegWholeness();
    void phonePhotoShowsOnBothHalves();
    void fullSizePhotoShowsOnBothHalves_data();
    void fullSizePhotoShowsOnBothHalves();
    void photoOfAnEarlierSelectionNeverShows();
    void exifOrientationShowsUpright_data();
    void exifOrientationShowsUpright();
    void missingPictureHidesWhatIsBehind_data();
    void missingPictureHidesWhatIsBehind();
    void textsReadWithoutTheirPicture_data();
    void textsReadWithoutTheirPicture();
};

void TestPictures::jpegWholeness_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");

    const QByteArray plain = jpegBytes(photo(kPhotoSize, Qt::darkRed), 90);
    const QByteArray exif = exifPhoto();
    const QByteArray progressive = jpegBytes(photo(kPhotoSize, Qt::darkRed), 90, true);
    const qsizetype scan = scanStart(plain, 1);
    // The main image's scan; the first one in the file is the thumbnail's.
    const qsizetype exifScan = scan + exif.size() - plain.size();
    QVERIFY(scan > 0 && exifScan > 0 && scanStart(progressive, 2) > 0);
    // Cut 1,000 bytes into the scan, the thumbnail's own end marker lies in
    // the last 4 KB of the file.
    const qsizetype exifCut = exifScan + 1000;
    QVERIFY(exif.mid(exifScan).startsWith("\xFF\xDA") && exifCut < exif.size() / 2);
    QVERIFY(exif.indexOf("\xFF\xD9") > exifCut - 4096);

    QTest::newRow("plain photo") << plain << true;
    QTest::newRow("5,000 bytes appended") << plain + trailer(5000) << true;
    QTest::newRow("3 MB motion-photo video appended") << plain + trailer(3 << 20) << true;
    QTest::newRow("EXIF thumbnail") << exif << true;
    QTest::newRow("EXIF thumbnail, 3 MB appended") << exif + trailer(3 << 20) << true;
    QTest::newRow("second picture appended")
        << plain + jpegBytes(photo(QSize(64, 48), Qt::blue), 90) << true;
    QTest::newRow("progressive, 5,000 bytes appended") << progressive + trailer(5000) << true;
    QTest::newRow("fill bytes before the end marker")
        << plain.left(plain.size() - 2) + "\xFF\xFF\xFF\xD9" << true;
    QTest::newRow("fill bytes between the header segments") << withFillBytes(plain) << true;
    QTest::newRow("fill bytes between the header segments, EXIF thumbnail")
        << withFillBytes(exif) << true;

    QTest::newRow("cut in the scan") << plain.left((scan + plain.size()) / 2) << false;
    QTest::newRow("cut in the scan, EXIF thumbnail") << exif.left(exifCut) << false;
    QTest::newRow("cut in the scan, a few bytes from its end")
        << exif.left(exif.size() - 40) << false;
    QTest::newRow("end marker missing") << plain.left(plain.size() - 2) << false;
    QTest::newRow("cut in the EXIF thumbnail")
        << exif.left(exif.indexOf("\xFF\xD9") - 100) << false;
    QTest::newRow("progressive, cut before its second scan")
        << progressive.left(scanStart(progressive, 2)) << false;
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8") << false;
    QTest::newRow("not a picture") << QByteArray("1#X#一车间#1.jpg#100\r\n") << false;
    QTest::newRow("absurd size in the header") << withFrameSize(plain, 65000, 65000) << false;
}

void TestPictures::jpegWholeness()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    const QImage image = PictureBox::decodePicture(bytes);
    if (shown) {
        QVERIFY2(isWholePhoto(image), "the whole main picture is shown");
    } else {
        QVERIFY(image.isNull());
    }
}

void TestPictures::phonePhotoShowsOnBothHalves()
{
    ContestFolder folder;
    folder.writeStandardContest();
    const QByteArray phone = exifPhoto() + trailer(3 << 20);
    folder.writeBytes(QStringLiteral("选手照片/1.jpg"), phone);
    const QByteArray cut = exifPhoto();
    folder.writeBytes(QStringLiteral("选手照片/2.jpg"), cut.left(cut.size() * 2 / 3));
    ConsoleRig rig(folder.path());
    for (const char *box : { "图片框选手照片", "右图片框选手照片" }) {
        // Decoded for the box: no larger than the box in either direction.
        PictureBox *b = rig.window->pictureBox(QString::fromUtf8(box));
        QVERIFY2(isWholePhoto(b->picture(), kPhotoSize.boundedTo(b->size())), box);
    }
    rig.window->setContestantListDisabled(0);
    rig.selectItem(QStringLiteral("列表框选手"), 1);
    QCOMPARE(rig.text(QStringLiteral("透明标签选手姓名")), QStringLiteral("Y"));
    for (const char *box : { "图片框选手照片", "右图片框选手照片" })
        QVERIFY2(!rig.window->pictureBox(QString::fromUtf8(box))->hasPicture(), box);
}

void TestPictures::fullSizePhotoShowsOnBothHalves_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("48 megapixels, 8000x6000") << QSize(8000, 6000);
    QTest::newRow("200 megapixels, 16384x12288") << QSize(16384, 12288);
    QTest::newRow("48 megapixels, upright, 6000x8000") << QSize(6000, 8000);
}

// A phone's full-size photo, far above the toolkit's 128 MB image limit when
// decoded whole, shows in both photo boxes: decoded at each box's size, off
// the GUI thread, the whole of it (red top half, green bottom half).
void TestPictures::fullSizePhotoShowsOnBothHalves()
{
    QFETCH(QSize, size);
    const QColor red(200, 30, 30);
    const QColor green(30, 180, 30);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeBytes(QStringLiteral("选手照片/1.jpg"),
                      bandsJpeg(size.width(), size.height(), { red, green }));
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮4"));
    const QStringList boxes
        = { QStringLiteral("图片框选手照片"), QStringLiteral("右图片框选手照片") };
    // On screen once decoded.
    const auto shows = [&](const QString &name, const QColor &top, const QColor &bottom) {
        QWidget *box = rig.widget(name);
        const QImage shot = rig.window->grab().toImage();
        const QRect r = placeIn(rig.window, box);
        return near(shot.pixelColor(r.center().x(), r.top() + r.height() / 4), top)
            && near(shot.pixelColor(r.center().x(), r.bottom() - r.height() / 4), bottom);
    };
    for (const QString &name : boxes)
        QTRY_VERIFY_WITH_TIMEOUT(shows(name, red, green), 30000);
    for (const QString &name : boxes) {
        PictureBox *box = rig.window->pictureBox(name);
        QVERIFY(!box->isDecoding());
        QCOMPARE(box->picture().size(), box->size());
        // Shown at another size, it is decoded again for that size.
        box->resize(box->size() * 2);
        QCOMPARE(box->picture().size(), box->size());
        QVERIFY(near(box->picture().pixelColor(box->width() / 2, 2), red));
        QVERIFY(near(box->picture().pixelColor(box->width() / 2, box->height() - 3), green));
    }
}

// While a large photo is decoded, the box shows nothing of the photo before,
// and a photo whose decoding is overtaken by another selection never shows.
void TestPictures::photoOfAnEarlierSelectionNeverShows()
{
    const QColor overview(230, 220, 170);
    const QColor red(200, 30, 30);
    const QColor blue(30, 30, 200);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writePicture(kSkinFolder + QStringLiteral("选手一览.jpg"), overview, 1024, 768);
    folder.writeBytes(QStringLiteral("选手照片/1.jpg"), bandsJpeg(8000, 6000, { red }));
    folder.writeBytes(QStringLiteral("选手照片/2.jpg"), bandsJpeg(8000, 6000, { blue }));
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(QStringLiteral("按钮4"));
    rig.window->setContestantListDisabled(MainWindow::kEnable);
    const QStringList boxes
        = { QStringLiteral("图片框选手照片"), QStringLiteral("右图片框选手照片") };
    const auto seen = [&](const QString &name) {
        return rig.window->grab().toImage().pixelColor(
            placeIn(rig.window, rig.widget(name)).center());
    };
    for (const QString &name : boxes)
        QTRY_VERIFY_WITH_TIMEOUT(near(seen(name), red), 30000);

    rig.selectItem(QStringLiteral("列表框选手"), 1); // Y, blue
    QCoreApplication::processEvents();
    for (const QString &name : boxes)
        QVERIFY2(!near(seen(name), red), qPrintable(name + " still shows X's photo"));
    rig.selectItem(QStringLiteral("列表框选手"), 2); // Z, no photo file
    for (const QString &name : boxes)
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->pictureBox(name)->isDecoding(), 30000);
    // Every decode started so far has ended and been taken in.
    PictureBox::decodeThreads().waitForDone();
    QCoreApplication::processEvents();
    for (const QString &name : boxes) {
        QVERIFY(!rig.window->pictureBox(name)->hasPicture());
        QVERIFY2(near(seen(name), overview), qPrintable(seen(name).name()));
    }
}

void TestPictures::exifOrientationShowsUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("redAt"); // the middle of the stored top half, in quarters of the box
    QTest::addColumn<bool>("quarter"); // stored sideways
    QTest::newRow("1, as stored") << 1 << QPoint(2, 1) << false;
    QTest::newRow("3, half a turn") << 3 << QPoint(2, 3) << false;
    QTest::newRow("6, a quarter clockwise") << 6 << QPoint(3, 2) << true;
    QTest::newRow("8, a quarter anticlockwise") << 8 << QPoint(1, 2) << true;
}

// A photo whose EXIF orientation says how the phone was held shows upright in
// both photo boxes, scaled to each box (the stored photo: 1600x1200, the top
// half red, the bottom half green).
void TestPictures::exifOrientationShowsUpright()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, redAt);
    QFETCH(bool, quarter);
    const QColor red(200, 30, 30);
    const QColor green(30, 180, 30);
    const QSize stored(1600, 1200);
    ContestFolder folder;
    folder.writeStandardContest();
    folder.writeBytes(
        QStringLiteral("选手照片/1.jpg"),
        withOrientation(bandsJpeg(stored.width(), stored.height(), { red, green }), orientation));
    ConsoleRig rig(folder.path());
    for (const char *name : { "图片框选手照片", "右图片框选手照片" }) {
        PictureBox *box = rig.window->pictureBox(QString::fromUtf8(name));
        const QImage image = box->picture();
        QCOMPARE(image.size(), (quarter ? stored.transposed() : stored).boundedTo(box->size()));
        const auto at = [&](QPoint quarters) {
            return image.pixelColor(quarters.x() * image.width() / 4,
                                    quarters.y() * image.height() / 4);
        };
        QVERIFY2(near(at(redAt), red), name);
        QVERIFY2(near(at(QPoint(4, 4) - redAt), green), name);
    }
}

void TestPictures::missingPictureHidesWhatIsBehind_data()
{
    QTest::addColumn<QString>("missing"); // a skin picture, or the empty text for the folder
    for (const char *file : kSkinFiles)
        QTest::newRow(file) << QString::fromUtf8(file);
    QTest::newRow("whole skin folder") << QString();
}

// A screen, plate or background without its picture paints a plain colour
// (white or black): the audience never sees the screens or texts behind it.
// The photo boxes stay see-through.
void TestPictures::missingPictureHidesWhatIsBehind()
{
    QFETCH(QString, missing);
    ContestFolder folder;
    folder.writeStandardContest();
    const QColor skinColours[] = { Qt::yellow,   Qt::cyan,      Qt::magenta,  Qt::darkYellow,
                                   Qt::darkCyan, Qt::darkGreen, Qt::darkBlue, Qt::gray };
    for (int i = 0; i < 8; ++i)
        folder.writePicture(kSkinFolder + QString::fromUtf8(kSkinFiles[i]), skinColours[i]);
    if (missing.isEmpty())
        QVERIFY(QDir(folder.file(QStringLiteral("skin"))).removeRecursively());
    else
        folder.remove(kSkinFolder + missing);

    ConsoleRig rig(folder.path());
    MainWindow &window = *rig.window;
    QVERIFY(showWindow(rig));

    // Each screen in front: the window looks exactly as it does with every
    // other screen taken away.
    for (const char *screen : kScreens) {
        const QString name = QString::fromUtf8(screen);
        window.raisePair(name);
        const QImage shot = window.grab().toImage();
        QList<QWidget *> others;
        for (const char *other : kScreens) {
            if (qstrcmp(other, screen) == 0)
                continue;
            others << window.control(QString::fromUtf8(other))
                   << window.control(QStringLiteral("右") + QString::fromUtf8(other));
        }
        for (QWidget *w : others)
            w->hide();
        const QImage alone = window.grab().toImage();
        for (QWidget *w : others)
            w->show();
        QVERIFY2(shot == alone, qPrintable(name + ": " + firstDifference(shot, alone)));
    }

    // The boxes that cover others: without a picture, their plain colour
    // around their own texts. The risk-value boxes always have their built-in picture; here
    // they are shown without it too.
    const auto checkCovering = [&](const QStringList &boxes) {
        const QImage shot = window.grab().toImage();
        for (const QString &name : boxes) {
            for (const QString &prefix : { QString(), QStringLiteral("右") }) {
                // The cover lock's box has an audience copy only.
                auto *box = window.findChild<PictureBox *>(prefix + name);
                if (box && box->isVisible() && !box->hasPicture()) {
                    const QColor plain = box->plainColour();
                    QVERIFY(plain == QColor(Qt::white) || plain == QColor(Qt::black));
                    const QString found = notPlainAround(&window, box, shot, plain);
                    QVERIFY2(found.isEmpty(), qPrintable(found));
                }
            }
        }
    };
    window.raisePair(QStringLiteral("图片框选手一览"));
    window.setPairVisible(QStringLiteral("图片框分数底图"), true);
    checkCovering({ QStringLiteral("图片框分数底图") });
    // The photo boxes (no photos here) show the overview's own picture.
    if (missing != QStringLiteral("选手一览.jpg") && !missing.isEmpty()) {
        const QImage shot = window.grab().toImage();
        for (const char *photoBox : { "图片框选手照片", "右图片框选手照片" }) {
            QWidget *w = window.control(QString::fromUtf8(photoBox));
            const QColor seen = shot.pixel(placeIn(&window, w).center());
            QVERIFY2(near(seen, Qt::magenta), qPrintable(seen.name()));
        }
    }

    window.raisePair(QStringLiteral("图片框答题界面"));
    checkCovering({ QStringLiteral("图片框问题背景") });
    window.setPairVisible(QStringLiteral("图片框答案背景"), true);
    checkCovering({ QStringLiteral("图片框答案背景") });
    window.pictureBox(QStringLiteral("图片框选择分值"))->clearPicture();
    window.pictureBox(QStringLiteral("右图片框选择分值"))->clearPicture();
    window.setPairVisible(QStringLiteral("图片框选择分值"), true);
    checkCovering({ QStringLiteral("图片框选择分值") });

    // The cover lock reads the skin's cover afresh.
    rig.click(QStringLiteral("按钮6"));
    QVERIFY(window.control(QStringLiteral("外形框锁定右屏"))->isVisible());
    checkCovering({ QStringLiteral("图片框比赛封面1") });
    rig.click(QStringLiteral("按钮6"));
}

void TestPictures::textsReadWithoutTheirPicture_data()
{
    QTest::addColumn<QString>("missing"); // the skin picture
    QTest::addColumn<QString>("button"); // that shows its screen
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label"); // one of the box's own texts
    QTest::addColumn<QString>("text"); // written there; empty: as loaded
    const auto row = [](const char *missing, const char *button, const char *box, const char *label,
                        const char *text = "") {
        QTest::newRow(missing) << QString::fromUtf8(missing) << QString::fromUtf8(button)
                               << QString::fromUtf8(box) << QString::fromUtf8(label)
                               << QString::fromUtf8(text);
    };
    row("问题背景.jpg", "按钮5", "图片框问题背景", "透明标签问题", "地球绕太阳一周要多少天？");
    row("答案背景.jpg", "按钮5", "图片框答案背景", "透明标签答案", "约三百六十五天");
    row("比赛规则.jpg", "按钮3", "图片框比赛规则", "透明标签比赛规则");
    row("比赛封面.jpg", "按钮比赛封面", "图片框比赛封面", "透明标签比赛名称");
    row("分数底图.jpg", "按钮8", "图片框分数底图", "透明标签选手得分");
    row("选手一览.jpg", "按钮4", "图片框选手一览", "透明标签选手姓名");
    row("答题背景.jpg", "按钮5", "图片框答题界面", "透明标签选手姓名1");
}

// With its picture missing, a box is filled with a plain colour on which its
// own texts read: the question, the answer and the rules (black) on white,
// the light texts on black.
void TestPictures::textsReadWithoutTheirPicture()
{
    QFETCH(QString, missing);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, text);
    ContestFolder folder;
    folder.writeStandardContest();
    for (const char *file : kSkinFiles)
        folder.writePicture(kSkinFolder + QString::fromUtf8(file), QColor(120, 160, 200));
    folder.remove(kSkinFolder + missing);
    ConsoleRig rig(folder.path());
    QVERIFY(showWindow(rig));
    rig.click(button);
    if (!text.isEmpty()) {
        rig.window->setPairText(label, text);
        rig.window->setPairVisible(label, true);
    }
    if (box == QStringLiteral("图片框答案背景"))
        rig.window->setPairVisible(box, true); // shown by "显隐答案" in a round
    QCoreApplication::processEvents();
    const QImage shot = rig.window->grab().toImage();
    for (const QString &copy : { box, audience(box) }) {
        QVERIFY(!rig.window->pictureBox(copy)->hasPicture());
        // The fill, at a corner clear of the box's controls.
        const QColor fill
            = shot.pixelColor(placeIn(rig.window, rig.widget(copy)).topLeft() + QPoint(2, 2));
        QVERIFY2(fill == QColor(Qt::white) || fill == QColor(Qt::black), qPrintable(fill.name()));
        auto *l = rig.window->label(copy == box ? label : audience(label));
        const double readable = contrast(l->textColour(), fill);
        QVERIFY2(readable >= 3,
                 qPrintable(QStringLiteral("%1 %2 on %3: contrast %4")
                                .arg(l->objectName(), l->textColour().name(), fill.name())
                                .arg(readable)));
        // And its strokes are there to read.
        int strokes = 0;
        const QRect r = visiblePlaceIn(rig.window, l);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                strokes += contrast(shot.pixelColor(x, y), fill) >= 2;
        QVERIFY2(
            strokes >= 30,
            qPrintable(QStringLiteral("%1: %2 pixels of text").arg(l->objectName()).arg(strokes)));
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
