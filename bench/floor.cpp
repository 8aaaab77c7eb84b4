// The floors for the start-up: a bare Qt program that reads and decodes the
// eight skin pictures of the contest in ORLENZA_DEMO_DIR once for each half
// (sixteen decodes), or with the argument "cover" only the cover for each
// half (two decodes), and shows them filling a 2048x768 frameless window,
// then stops at the first frame. Prints what firstframe.h describes.

#include "firstframe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

// A picture scaled to fill the box, scaled when first painted.
class Picture : public QWidget
{
public:
    Picture(const QImage &image, QWidget *parent)
        : QWidget(parent)
        , m_image(image)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        if (m_scaled.size() != size())
            m_scaled = QPixmap::fromImage(
                m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter(this).drawPixmap(0, 0, m_scaled);
    }

private:
    QImage m_image;
    QPixmap m_scaled;
};

} // namespace

int main(int argc, char *argv[])
{
    orlenza::bench::mark("main");
    const bool coverOnly = argc > 1 && qstrcmp(argv[1], "cover") == 0;
    QApplication app(argc, argv);
    orlenza::bench::mark("qapp");
    const QString skin
        = qEnvironmentVariable("ORLENZA_DEMO_DIR") + QStringLiteral("/skin/蓝色风格/");
    const char *const files[] = { "比赛封面.jpg", "比赛规则.jpg", "选手一览.jpg", "分数底图.jpg",
                                  "答题背景.jpg", "问题背景.jpg", "答案背景.jpg", "排名背景.jpg" };
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 2048, 768);
    for (int half = 0; half < 2; ++half) {
        // The cover last, so it is the top one, as at the program's start.
        for (int i = coverOnly ? 0 : 7; i >= 0; --i) {
            QFile file(skin + QString::fromUtf8(files[i]));
            QImage image;
            if (file.open(QIODevice::ReadOnly))
                image.loadFromData(file.readAll());
            auto *box = new Picture(image, &window);
            box->setGeometry(half * 1024, 0, 1024, 768);
        }
    }
    orlenza::bench::mark("data");
    orlenza::bench::FirstFrame frame(&window);
    window.show();
    orlenza::bench::mark("shown");
    return app.exec();
}
