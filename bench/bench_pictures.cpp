// Benchmarks of the pictures: selecting a contestant whose photo is a
// 12-Mpixel phone photo, and a screen's first showing, when its pictures are
// decoded. Part of orlenza_bench (its main is in bench_console.cpp); run:
//   build/bench/orlenza_bench --benchmark_filter='Photo|FirstShown'

#include "paintcounter.h"

#include "app/consoleapp.h"
#include "console/console.h"
#include "console/mainwindow.h"
#include "support/contestrig.h"
#include "support/fakeplatform.h"
#include "ui/controlnames.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace orlenza;

namespace {

constexpr int kPhotoWidth = 4000; // 12 Mpixel, 4:3, as a phone takes it
constexpr int kPhotoHeight = 3000;

// A 12-Mpixel photo. detail false: a simple picture (soft shading, a few
// shapes), about 0.5 MB; true: one with a camera's fine detail and sensor
// noise everywhere, about 3 MB, as a phone's JPEG of a real scene is.
QByteArray phonePhoto(bool detail, int tint)
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QRandomGenerator random(quint32(17 + tint));
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            const double shade = 60.0 * std::sin(x / 90.0) * std::cos(y / 120.0);
            const int noise = detail ? int(random.bounded(16)) : 0;
            line[x]
                = qRgb(qBound(0, 120 + tint + int(shade) + noise, 255),
                       qBound(0, 130 - int(shade) + noise, 255), (x / 20 + y / 30 + noise) % 256);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 170, 140));
    painter.drawEllipse(QRect(1200, 500, 1600, 2000)); // a face
    painter.end();
    return test::jpegBytes(image, 92);
}

// Waits (off the clock) until no picture box of the window is decoding: as
// when the operator clicks, seconds after the start or the last change.
void decodesFinished(MainWindow &window)
{
    const QList<PictureBox *> boxes = window.findChildren<PictureBox *>();
    const auto decoding = [&] {
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const PictureBox *box) { return box->isDecoding(); });
    };
    while (decoding())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The window shown and its first frame painted, as at the program's start:
// on a real X window the window is exposed some time after show(), and a
// frame before that paints nothing.
void shownAndPainted(ConsoleApp &app)
{
    app.show();
    if (!QTest::qWaitForWindowExposed(&app.window(), 10000))
        qFatal("the console's window was never exposed");
    QCoreApplication::processEvents();
}

// A contest of three contestants with photos of their own, each 12 Mpixel,
// the overview on screen (both photo boxes shown), the list enabled.
struct PhotoRig
{
    explicit PhotoRig(bool detail)
        : platform(folder.path())
    {
        folder.writeStandardContest();
        for (const char *file : test::kSkinFiles)
            folder.writePicture(test::kSkinFolder + QString::fromUtf8(file), QColor(230, 220, 170),
                                1024, 768);
        for (int n = 1; n <= 3; ++n)
            folder.writeBytes(QStringLiteral("选手照片/%1.jpg").arg(n), phonePhoto(detail, n * 30));
        app = std::make_unique<ConsoleApp>(platform);
        shownAndPainted(*app);
        app->console().overviewClicked();
        app->window().setContestantListDisabled(0);
        QCoreApplication::processEvents();
        decodesFinished(app->window());
    }
    test::ContestFolder folder;
    FakePlatform platform;
    std::unique_ptr<ConsoleApp> app;
};

// One operator's selection of the next contestant (the three in turn), up
// to the frame that shows it on both halves (photoShown:0), or on until the
// frame that shows its photo in both photo boxes (photoShown:1; the photo
// is decoded off the GUI thread, after the selection's own frame).
void BM_SelectContestant_12MpxPhoto(benchmark::State &state)
{
    PhotoRig rig(state.range(0) != 0);
    const bool untilPhotoShown = state.range(1) != 0;
    MainWindow &window = rig.app->window();
    ListBox &list = *window.listBox(QStringLiteral("列表框选手"));
    const PictureBox *photos[] = { window.pictureBox(QStringLiteral("图片框选手照片")),
                                   window.pictureBox(QStringLiteral("右图片框选手照片")) };
    const auto decoding = [&] { return photos[0]->isDecoding() || photos[1]->isDecoding(); };
    int n = 0;
    for (auto _ : state) {
        test::selectByOperator(list, ++n % 3);
        QCoreApplication::processEvents(); // the frame
        if (untilPhotoShown) {
            while (decoding())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents(); // the frame with the photo
        }
    }
    // Off the clock: no decode of this run goes on into the next benchmark.
    while (decoding())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!photos[0]->hasPicture() || !photos[1]->hasPicture())
        state.SkipWithError("the photo is not shown");
    const QByteArray photo = rig.folder.readBytes(QStringLiteral("选手照片/1.jpg"));
    state.counters["photoMiB"] = double(photo.size()) / (1 << 20);
}
BENCHMARK(BM_SelectContestant_12MpxPhoto)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "detail", "photoShown" })
    ->Unit(benchmark::kMillisecond);

// A screen raised for the first time after start-up on the demo contest, up
// to its frame (screen 0 the rules, 1 the overview, 2 the answer screen, 3
// the ranking). Off the clock, the program is started, its first frame
// painted and the pictures that the show set off decoded (off the GUI
// thread, each for the size of its box), as they are by the operator's first
// click: the frame scales the screen's pictures to their boxes and paints
// them with the screen's texts. Counters: the paint events and their pixels
// per frame; a frame that paints neither copy of the screen stops the
// benchmark with an error.
void BM_ScreenFirstShown(benchmark::State &state)
{
    const char *const screens[] = { names::kRulesScreen, names::kOverviewScreen,
                                    names::kAnswerScreen, names::kRankingScreen };
    const QString screen = QString::fromUtf8(screens[state.range(0)]);
    double events = 0;
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlatform platform(QStringLiteral(ORLENZA_BIN_DIR));
        auto app = std::make_unique<ConsoleApp>(platform);
        shownAndPainted(*app);
        decodesFinished(app->window());
        MainWindow &window = app->window();
        bench::PaintCounter paints(
            window, { window.pictureBox(screen), window.pictureBox(names::audience(screen)) },
            "screen");
        paints.reset();
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0:
            app->console().rulesClicked();
            break;
        case 1:
            app->console().overviewClicked();
            break;
        case 2:
            app->console().answerScreenClicked();
            break;
        default:
            app->console().rankingClicked();
            break;
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        paints.stop();
        events += paints.events;
        pixels += paints.pixels;
        const bool painted = paints.watchedPainted;
        app.reset();
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the screen's first showing painted nothing of it");
            break;
        }
    }
    state.counters["paintEvents"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
    state.counters["paintedPixels"]
        = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScreenFirstShown)->DenseRange(0, 3)->ArgName("screen")->Unit(benchmark::kMillisecond);

} // namespace
