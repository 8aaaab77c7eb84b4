// Pictures as they come from real contest folders: phone photos with data
// after the image, cut-off files, and skins with pictures missing.

#include "support/contestrig.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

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

// Whether the picture is the whole test photo: its size, and the green band
// at the bottom (a cut-off file decodes with its lower part grey).
bool isWholePhoto(const QImage &image)
{
    if (image.size() != kPhotoSize)
        return false;
    const QColor bottom = image.pixelColor(kPhotoSize.width() / 2, kPhotoSize.height() - 2);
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

// The first pixel of the box's area, outside its shown children, that is not
// black; empty when there is none.
QString notBlackAround(QWidget *window, QWidget *box, const QImage &shot)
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
                if (shot.pixel(x, y) != qRgb(0, 0, 0))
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
    void missingPictureHidesWhatIsBehind_data();
    void missingPictureHidesWhatIsBehind();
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
        QVERIFY2(isWholePhoto(rig.window->pictureBox(QString::fromUtf8(box))->picture()), box);
    }
    rig.window->setContestantListDisabled(0);
    rig.selectItem(QStringLiteral("列表框选手"), 1);
    QCOMPARE(rig.text(QStringLiteral("透明标签选手姓名")), QStringLiteral("Y"));
    for (const char *box : { "图片框选手照片", "右图片框选手照片" })
        QVERIFY2(!rig.window->pictureBox(QString::fromUtf8(box))->hasPicture(), box);
}

void TestPictures::missingPictureHidesWhatIsBehind_data()
{
    QTest::addColumn<QString>("missing"); // a skin picture, or the empty text for the folder
    for (const char *file : kSkinFiles)
        QTest::newRow(file) << QString::fromUtf8(file);
    QTest::newRow("whole skin folder") << QString();
}

// A screen, plate or background without its picture paints black: the
// audience never sees the screens or texts behind it. The photo boxes stay
// see-through.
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

    // The boxes that cover others: without a picture, black around their own
    // texts. The risk-value boxes always have their built-in picture; here
    // they are shown without it too.
    const auto checkCovering = [&](const QStringList &boxes) {
        const QImage shot = window.grab().toImage();
        for (const QString &name : boxes) {
            for (const QString &prefix : { QString(), QStringLiteral("右") }) {
                // The cover lock's box has an audience copy only.
                auto *box = window.findChild<PictureBox *>(prefix + name);
                if (box && box->isVisible() && !box->hasPicture()) {
                    const QString found = notBlackAround(&window, box, shot);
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

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
