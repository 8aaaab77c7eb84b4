// The screens' face 微软雅黑 as the audience sees it: bold is bold at every
// size the screens use, the score plate's 103 px included.

#include "console/mainwindow.h"
#include "ui/transparentlabel.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QTest>

using namespace orlenza;

namespace {

// The number of dark pixels of a label's text painted black on white.
int inkOf(const QString &text, int pixels, bool bold)
{
    TransparentLabel label;
    QFont f(QStringLiteral("微软雅黑"));
    f.setBold(bold);
    label.setFont(f);
    label.setFontPixelSize(pixels);
    label.setTextColour(Qt::black);
    label.setSwitches(
        { .centredHorizontally = true, .centredVertically = true, .wordWrap = false });
    label.setText(text);
    label.resize(label.sizeHint() + QSize(pixels, pixels));
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MainWindow::registerFontSubstitutions(); }
    void boldIsHeavier_data();
    void boldIsHeavier();
};

void TestFonts::boldIsHeavier_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    // The sizes of the bold labels: names, numbers, risk values, score plate.
    for (int px : { 19, 48, 72, 80, 103 }) {
        QTest::addRow("score %d px", px) << QStringLiteral("1200") << px;
        QTest::addRow("name %d px", px) << QStringLiteral("第一车间代表队") << px;
    }
}

void TestFonts::boldIsHeavier()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    const int normal = inkOf(text, pixels, false);
    const int bold = inkOf(text, pixels, true);
    QFont f(QStringLiteral("微软雅黑"));
    f.setBold(true);
    // Real bold faces put a quarter more ink or more on the page than their
    // regular ones; an unemboldened regular face puts the same.
    QVERIFY2(bold > normal * 5 / 4,
             qPrintable(QStringLiteral("%1: bold %2, normal %3 dark pixels")
                            .arg(QFontInfo(f).family())
                            .arg(bold)
                            .arg(normal)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
