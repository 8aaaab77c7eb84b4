// Benchmarks of the console on a large contest (100,000 questions, 1,000
// contestants) and a usual one (50 contestants), each beside a floor that
// does the same work without the program, of the start-up against bare Qt
// floors, of the memory over a settings session and of the countdown's
// drift. Run: build/bench/orlenza_bench
//   (--benchmark_filter=-countdown skips the one-minute countdown)
//
// The repetitions of all benchmarks run shuffled among each other (random
// interleaving, unless the command line says otherwise), so that a case and
// its floor are measured over the same stretch of the run; the figures are
// the medians of the repetitions, and the run ends with a table of each case
// against its floor.

#include "largecontest.h"
#include "paintcounter.h"

#include "app/consoleapp.h"
#include "console/console.h"
#include "console/mainwindow.h"
#include "model/contestfiles.h"
#include "model/fileio.h"
#include "model/rankinggeometry.h"
#include "model/records.h"
#include "model/textutil.h"
#include "platform/gbk.h"
#include "settings/settingspage.h"
#include "support/contestrig.h"
#include "support/fakeplatform.h"
#include "ui/canvas.h"
#include "ui/controlnames.h"
#include "ui/displaytext.h"
#include "ui/listbox.h"
#include "ui/screendesign.h"
#include "ui/transparentlabel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

using namespace orlenza;

namespace {

constexpr int kContestantsLarge = bench::kContestants;

// Repetitions of every benchmark that times a handler or its floor: the
// figure is their median.
constexpr int kRepetitions = 9;

void repeated(benchmark::internal::Benchmark *b)
{
    b->Repetitions(kRepetitions)
        ->MinTime(0.25)
        ->DisplayAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// The same for a benchmark whose every iteration needs a costly preparation.
void repeatedFew(benchmark::internal::Benchmark *b)
{
    b->Repetitions(kRepetitions)
        ->Iterations(4)
        ->DisplayAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

QString demoDirectory()
{
    const QString given = qEnvironmentVariable("ORLENZA_DEMO_DIR");
    return given.isEmpty() ? QStringLiteral(ORLENZA_BIN_DIR) : given;
}

// The fake, except that a pause really holds the GUI thread, as the
// program's own platform does.
class SleepingPlatform : public FakePlatform
{
public:
    using FakePlatform::FakePlatform;
    void pause(int milliseconds) override
    {
        FakePlatform::pause(milliseconds);
        QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
    }
};

// The console on a contest folder, wired as the program wires it, started
// and shown (offscreen, or on the display QT_QPA_PLATFORM names), so that
// updates are painted as in the program.
struct Rig
{
    explicit Rig(const QString &directory)
        : platform(directory)
        , app(platform)
        , window(app.window())
        , console(app.console())
        , settings(app.settings())
    {
        app.show();
        // The first frame, as the program shows it at start: painted when
        // the window is exposed.
        if (!QTest::qWaitForWindowExposed(&window, 10000))
            qFatal("the console's window was never exposed");
        QCoreApplication::processEvents();
    }
    SleepingPlatform platform;
    ConsoleApp app;
    MainWindow &window;
    Console &console;
    SettingsPage &settings;
};

QTemporaryDir &largeFolder()
{
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        bench::writeLargeContest(d.path(), demoDirectory());
        return d;
    }();
    return dir;
}

// Released before the application object goes.
std::unique_ptr<Rig> g_largeRig;

Rig &largeRig()
{
    if (!g_largeRig)
        g_largeRig = std::make_unique<Rig>(largeFolder().path());
    return *g_largeRig;
}

// ------------------------------------------------------------ loading

void BM_LoadContestData(benchmark::State &state)
{
    Rig &rig = largeRig();
    for (auto _ : state)
        rig.console.loadContestData();
}
BENCHMARK(BM_LoadContestData)->Apply(repeated);

// A plain read of a whole file, for the floor.
std::string rawRead(const std::filesystem::path &path)
{
    std::string bytes;
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        char block[1 << 16];
        std::size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, n);
        std::fclose(file);
    }
    return bytes;
}

// A plain split at CR LF or "#", for the floor.
std::vector<std::string> rawSplit(std::string_view text, std::string_view at)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(at, start)) != std::string_view::npos;
         start = pos + at.size())
        parts.emplace_back(text.substr(start, pos - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// The floor of the load: a plain read of the same files, the bank and the
// contestants split into lines, the contestants into fields; with decode,
// each of the eight skin pictures also decoded once, at its own size, on
// this thread. The load itself decodes none: it hands the pictures to their
// boxes, which decode them on the thread pool, each at its box's size.
void loadFloor(const ContestFiles &f, bool decode)
{
    const std::string skin = ContestFiles::skinSubPath("蓝色风格");
    const char *const pictures[]
        = { "比赛封面.jpg", "比赛规则.jpg", "选手一览.jpg", "分数底图.jpg",
            "答题背景.jpg", "问题背景.jpg", "答案背景.jpg", "排名背景.jpg" };
    benchmark::DoNotOptimize(rawRead(f.settingsFile()));
    benchmark::DoNotOptimize(rawRead(f.rulesFile()));
    for (const char *p : pictures) {
        const std::string bytes = rawRead(f.skinPicture(skin, p));
        if (decode)
            benchmark::DoNotOptimize(
                QImage::fromData(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))));
        else
            benchmark::DoNotOptimize(bytes);
    }
    std::vector<std::string> bank = rawSplit(rawRead(f.bankFile()), "\r\n");
    std::vector<std::string> contestants = rawSplit(rawRead(f.contestantsFile()), "\r\n");
    for (const std::string &line : contestants)
        benchmark::DoNotOptimize(rawSplit(line, "#"));
    benchmark::DoNotOptimize(bank);
}

void BM_LoadFloor_ReadAndSplit(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    const bool decode = state.range(0) != 0;
    for (auto _ : state)
        loadFloor(f, decode);
}
BENCHMARK(BM_LoadFloor_ReadAndSplit)->Arg(0)->Arg(1)->ArgName("decodePictures")->Apply(repeated);

// ------------------------------------------------------------ questions

void BM_GroupSelected(benchmark::State &state)
{
    Rig &rig = largeRig();
    rig.console.answerScreenClicked();
    for (auto _ : state)
        rig.console.groupSelected(0);
    state.counters["pool"] = double(rig.console.state().questionPool.size());
}
BENCHMARK(BM_GroupSelected)->Apply(repeated);

void BM_RefreshQuestionGroups(benchmark::State &state)
{
    Rig &rig = largeRig();
    for (auto _ : state)
        rig.console.refreshQuestionGroups();
}
BENCHMARK(BM_RefreshQuestionGroups)->Apply(repeated);

// One draw from a pool of 20,000; the bank and the pool are put back (off
// the clock) before they have shrunk by a tenth. withFrame: up to the frame
// that shows the question.
void BM_Draw(benchmark::State &state)
{
    Rig &rig = largeRig();
    const bool withFrame = state.range(0) != 0;
    rig.console.answerScreenClicked();
    const TextList bank = rig.console.state().bankLines;
    rig.console.groupSelected(0);
    const std::size_t full = rig.console.state().questionPool.size();
    int n = 0;
    for (auto _ : state) {
        if (rig.console.state().questionPool.size() < full * 9 / 10) {
            state.PauseTiming();
            rig.console.state().bankLines = bank;
            rig.console.groupSelected(0);
            state.ResumeTiming();
        }
        // Spread over the pool: a draw near its start and its end costs alike.
        rig.platform.scriptedRandom
            = { int(1 + (n++ * 7919) % rig.console.state().questionPool.size()) };
        rig.console.drawClicked();
        if (withFrame)
            QCoreApplication::processEvents();
    }
    rig.console.state().bankLines = bank;
    rig.console.groupSelected(0);
}
BENCHMARK(BM_Draw)->Arg(0)->Arg(1)->ArgName("withFrame")->Apply(repeated);

// ------------------------------------------------------------ scoring

void BM_ScoreWriteBack(benchmark::State &state)
{
    Rig &rig = largeRig();
    rig.console.overviewClicked();
    test::selectByOperator(*rig.window.listBox(QStringLiteral("列表框选手")), 499);
    rig.console.state().questionPoints = 10;
    QCoreApplication::processEvents();
    // Added, then deducted at the next confirmation: the contest stays as
    // generated for the benchmarks that follow (the leader stays the leader).
    bool added = false;
    for (auto _ : state) {
        if (added)
            rig.console.deductClicked();
        else
            rig.console.addClicked();
        added = !added;
        rig.console.confirmClicked();
        QCoreApplication::processEvents(); // the frame that shows the new score
    }
    if (added) {
        rig.console.deductClicked();
        rig.console.confirmClicked();
    }
    if (!rig.platform.messages.isEmpty())
        state.SkipWithError("the score write-back reported a failure");
    rig.platform.messages.clear();
}
BENCHMARK(BM_ScoreWriteBack)->Apply(repeated);

// The disk's part of the write-back: the same file replaced (written,
// fsync'ed and renamed) and nothing else.
void BM_ScoreWriteBack_DiskOnly(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    const std::string bytes = readFileText(f.contestantsFile());
    for (auto _ : state)
        writeWholeFile(f.contestantsFile(), bytes);
}
BENCHMARK(BM_ScoreWriteBack_DiskOnly)->Apply(repeated);

// ------------------------------------------------------------ ranking

// A contest of 50 contestants beside the large one (the same bank, skin and
// settings), for the charts of a contest of a usual size.
constexpr int kSmallContestants = 50;

QTemporaryDir &smallFolder()
{
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        bench::writeLargeContest(d.path(), demoDirectory(), kSmallContestants);
        return d;
    }();
    return dir;
}

std::unique_ptr<Rig> g_smallRig;

QString rankingFolder(int contestants)
{
    return contestants == kSmallContestants ? smallFolder().path() : largeFolder().path();
}

Rig &rankingRig(int contestants)
{
    if (contestants != kSmallContestants)
        return largeRig();
    if (!g_smallRig)
        g_smallRig = std::make_unique<Rig>(smallFolder().path());
    return *g_smallRig;
}

const char *const kChartCanvases[] = { "画板1", "右画板1", "画板2", "右画板2" };

// A counter of the paint events of the window's widgets (see
// paintcounter.h) that watches the chart's four canvases.
std::unique_ptr<bench::PaintCounter> chartPaints(MainWindow &window)
{
    std::vector<const QWidget *> chart;
    for (const char *name : kChartCanvases)
        chart.push_back(window.canvas(QString::fromUtf8(name)));
    return std::make_unique<bench::PaintCounter>(window, std::move(chart), "click");
}

// The operator's click on 双击排名 and the frame that shows its result, in
// seconds.
double clickRanking(Rig &rig)
{
    const auto start = std::chrono::steady_clock::now();
    rig.window.button(QString::fromUtf8(names::kRankingButton))->click();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the timed clicks painted, for the counters paintEvents and
// paintedPixels (per click).
struct ClickPaints
{
    double events = 0;
    double pixels = 0;

    // Takes one click's time and paints; false, after stopping the
    // benchmark with an error, when the click painted nothing of the chart.
    bool add(benchmark::State &state, const bench::PaintCounter &paints, double seconds)
    {
        state.SetIterationTime(seconds);
        events += paints.events;
        pixels += paints.pixels;
        if (paints.events == 0 || !paints.watchedPainted) {
            state.SkipWithError("the ranking click painted nothing of the chart");
            return false;
        }
        return true;
    }
    void report(benchmark::State &state) const
    {
        state.counters["paintEvents"]
            = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
        state.counters["paintedPixels"]
            = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    }
};

// A contestant's position in the list whose score a click changes: the
// first of the highest scores (leader), or else the one nearest to half the
// highest score that stays below it when 10 points are added.
int chosenContestant(const TextList &lines, bool leader)
{
    std::vector<std::int32_t> scores;
    for (const std::string &line : lines)
        scores.push_back(textToInt(lineField(line, ContestantField::Score)));
    const std::int32_t top = *std::max_element(scores.begin(), scores.end());
    int chosen = -1;
    for (int i = 0; i < int(scores.size()); ++i) {
        const std::int32_t s = scores[std::size_t(i)];
        if (leader) {
            if (s == top)
                return i;
        } else if (s + 10 < top
                   && (chosen < 0
                       || std::abs(s - top / 2)
                           < std::abs(scores[std::size_t(chosen)] - top / 2))) {
            chosen = i;
        }
    }
    return chosen;
}

enum class BeforeClick {
    Nothing, // the cover raised, the data unchanged
    OneScore, // on the answer screen, one contestant's score confirmed, not the leader's
    Leader, // the same for the leading score, so that every bar is scaled anew
};

// One confirmed change of 10 points for the contestant at the position, as
// the operator makes it: the contestant chosen in the list, 加分 or 扣分,
// 确认分数 (the contestants file written back). Whether the contestant's
// line changed.
bool confirmScore(Rig &rig, int position, bool add)
{
    const TextList &lines = rig.console.state().contestantLines;
    const std::string before = lines.at(std::size_t(position));
    test::selectByOperator(*rig.window.listBox(QString::fromUtf8(names::kContestantList)),
                           position);
    rig.console.state().questionPoints = 10;
    if (add)
        rig.console.addClicked();
    else
        rig.console.deductClicked();
    rig.console.confirmClicked();
    return lines.at(std::size_t(position)) != before;
}

// The click on 双击排名 from another screen, up to the frame that shows the
// chart on both halves, on a chart drawn before (the first click of the
// benchmark, not timed). Before each click (not timed) the operator is on
// another screen and, for a changed score, has confirmed it there; a score
// goes up by 10 and down again at the next click, so the contest stays as
// generated.
void rankingClickBenchmark(benchmark::State &state, BeforeClick before)
{
    Rig &rig = rankingRig(int(state.range(0)));
    MainWindow &w = rig.window;
    clickRanking(rig);
    const int position = before == BeforeClick::Nothing
        ? -1
        : chosenContestant(rig.console.state().contestantLines, before == BeforeClick::Leader);
    if (before != BeforeClick::Nothing && position < 0) {
        state.SkipWithError("no contestant to change the score of");
        return;
    }
    const std::unique_ptr<bench::PaintCounter> paints = chartPaints(w);
    ClickPaints painted;
    bool raised = false;
    for (auto _ : state) {
        if (before == BeforeClick::Nothing) {
            w.button(QString::fromUtf8(names::kCoverButton))->click();
        } else {
            w.button(QString::fromUtf8(names::kAnswerScreenButton))->click();
            if (!confirmScore(rig, position, !raised)) {
                state.SkipWithError("the confirmed score changed no contestant line");
                break;
            }
            raised = !raised;
        }
        QCoreApplication::processEvents();
        paints->reset();
        const double seconds = clickRanking(rig);
        paints->stop();
        if (!painted.add(state, *paints, seconds))
            break;
    }
    if (raised)
        confirmScore(rig, position, false);
    if (!rig.platform.messages.isEmpty())
        state.SkipWithError("a confirmed score reported a failure");
    rig.platform.messages.clear();
    w.button(QString::fromUtf8(names::kCoverButton))->click();
    QCoreApplication::processEvents();
    painted.report(state);
}

void BM_RankingClick_Unchanged(benchmark::State &state)
{
    rankingClickBenchmark(state, BeforeClick::Nothing);
}
void BM_RankingClick_OneScore(benchmark::State &state)
{
    rankingClickBenchmark(state, BeforeClick::OneScore);
}
void BM_RankingClick_Leader(benchmark::State &state)
{
    rankingClickBenchmark(state, BeforeClick::Leader);
}

// The first ranking of a run: the program just started on the contest (not
// timed: built, started and shown, its cover painted), so the chart's
// canvases have never been painted and none of its texts has been laid out.
// Each click is on a program of its own.
void BM_RankingClick_First(benchmark::State &state)
{
    const QString folder = rankingFolder(int(state.range(0)));
    ClickPaints painted;
    for (auto _ : state) {
        auto fresh = std::make_unique<Rig>(folder);
        QCoreApplication::processEvents();
        const std::unique_ptr<bench::PaintCounter> paints = chartPaints(fresh->window);
        paints->reset();
        const double seconds = clickRanking(*fresh);
        paints->stop();
        if (!painted.add(state, *paints, seconds))
            break;
    }
    painted.report(state);
}

// The floor of a ranking click: a bare QPainter drawing the same bars and
// texts (the chart's own places, the contestants' texts decoded beforehand),
// in the same fonts and colours, onto images of the four canvases' sizes,
// each image first filled with its canvas's background.
void BM_RankingFloor(benchmark::State &state)
{
    Rig &rig = rankingRig(int(state.range(0)));
    const ContestState &s = rig.console.state();
    const RankingChart chart
        = computeRankingChart(s.contestantLines, s.barWidth, s.barLabelFontSize);
    auto textFont = [](int px) {
        QFont f(QString::fromUtf8(kScreenFace));
        f.setBold(true);
        f.setPixelSize(qBound(1, px, TransparentLabel::kMaxFontPixels));
        return f;
    };
    struct Surface
    {
        QImage image;
        QColor background;
        QFont font;
        int ascent = 0;
    };
    Surface surfaces[4];
    const int fontPx[4] = { chart.monitorScoreFontPx, chart.audienceScoreFontPx,
                            chart.monitorLabelFontPx, chart.audienceLabelFontPx };
    for (int i = 0; i < 4; ++i) {
        const Canvas *c = rig.window.canvas(QString::fromUtf8(kChartCanvases[i]));
        surfaces[i].image = QImage(c->size(), QImage::Format_RGB32);
        surfaces[i].background = c->background();
        surfaces[i].font = textFont(fontPx[i]);
        surfaces[i].ascent = QFontMetrics(surfaces[i].font).ascent();
    }
    struct Texts
    {
        QString score, number, name;
    };
    std::vector<Texts> texts;
    for (const ChartBar &bar : chart.bars)
        texts.push_back({ shown(bar.scoreText), shown(bar.numberText), shown(bar.nameText) });
    const QColor barColour(255, 51, 0);
    QPen barPen(barColour);
    barPen.setWidth(0);
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            Surface &bars = surfaces[half];
            QPainter p(&bars.image);
            p.fillRect(bars.image.rect(), bars.background);
            p.setFont(bars.font);
            p.setBrush(barColour);
            for (std::size_t j = 0; j < chart.bars.size(); ++j) {
                const ChartRect &r = half == 0 ? chart.bars[j].monitor : chart.bars[j].audience;
                p.setPen(barPen);
                p.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
                p.setPen(Qt::white);
                p.drawText(QPoint(r.left, r.top + bars.ascent), texts[j].score);
            }
            Surface &strip = surfaces[half + 2];
            QPainter q(&strip.image);
            q.fillRect(strip.image.rect(), strip.background);
            q.setFont(strip.font);
            q.setPen(Qt::white);
            const int numberY = half == 0 ? monitorNumberLabelY : audienceNumberLabelY;
            const int nameY = half == 0 ? monitorNameLabelY : audienceNameLabelY;
            for (std::size_t j = 0; j < chart.bars.size(); ++j) {
                const int x = half == 0 ? chart.bars[j].monitor.left : chart.bars[j].audience.left;
                q.drawText(QPoint(x, numberY + strip.ascent), texts[j].number);
                q.drawText(QPoint(x, nameY + strip.ascent), texts[j].name);
            }
        }
        benchmark::DoNotOptimize(surfaces[0].image.constBits());
    }
}

BENCHMARK(BM_RankingClick_Unchanged)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->UseManualTime()
    ->Apply(repeated);
BENCHMARK(BM_RankingClick_OneScore)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->UseManualTime()
    ->Apply(repeated);
BENCHMARK(BM_RankingClick_Leader)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->UseManualTime()
    ->Apply(repeated);
// A program of its own for each click: a few clicks per repetition.
BENCHMARK(BM_RankingClick_First)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->UseManualTime()
    ->Apply(repeatedFew);
BENCHMARK(BM_RankingFloor)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->Apply(repeated);

// ------------------------------------------------------------ settings page

// A data file as the page shows it: GBK decoded, CR LF as line breaks.
QString pageText(const std::string &bytes)
{
    QString text = gbk::decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opening the closed page on the large contest (its three file boxes filled
// from the rules, the 1,000 contestants and the 100,000 bank lines), up to
// the frame that shows it. The page is closed again after each opening (not
// timed), as the operator closes it.
void BM_SettingsOpen(benchmark::State &state)
{
    Rig &rig = largeRig();
    for (auto _ : state) {
        rig.settings.close();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        rig.settings.open();
        QCoreApplication::processEvents();
        state.SetIterationTime(secondsSince(start));
    }
    rig.settings.close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SettingsOpen)->UseManualTime()->Apply(repeated);

// Its floor: the same three files read, decoded and handed to bare, empty
// QPlainTextEdits of the page's sizes in a window of their own, up to its
// frame. The boxes are emptied after each filling (not timed).
void BM_SettingsOpen_Floor(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 1024, 768);
    QPlainTextEdit rules(&window), contestants(&window), bank(&window);
    rules.setGeometry(111, 273, 330, 144);
    contestants.setGeometry(517, 251, 453, 100);
    bank.setGeometry(517, 540, 453, 123);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (QPlainTextEdit *box : { &rules, &contestants, &bank })
            box->clear();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        rules.setPlainText(pageText(readFileText(f.rulesFile())));
        contestants.setPlainText(pageText(readFileText(f.contestantsFile())));
        bank.setPlainText(pageText(readFileText(f.bankFile())));
        QCoreApplication::processEvents();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_SettingsOpen_Floor)->UseManualTime()->Apply(repeated);

// The three saves with the page open on the large contest, each with its
// catching up (the bank: the group list refilled; the contestants: the list
// refilled; the basic settings: the whole contest loaded again), up to the
// frame. The message box is the fake's, which returns at once.
void settingsSave(benchmark::State &state, void (SettingsPage::*save)())
{
    Rig &rig = largeRig();
    rig.settings.open();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        (rig.settings.*save)();
        QCoreApplication::processEvents();
    }
    if (rig.platform.messages.size() != qsizetype(state.iterations()))
        state.SkipWithError("a save did not report success");
    rig.platform.messages.clear();
    rig.settings.close();
    QCoreApplication::processEvents();
}

void BM_SettingsSaveBank(benchmark::State &state)
{
    settingsSave(state, &SettingsPage::saveQuestionBank);
}
void BM_SettingsSaveContestants(benchmark::State &state)
{
    settingsSave(state, &SettingsPage::saveContestants);
}
void BM_SettingsSaveBasic(benchmark::State &state)
{
    settingsSave(state, &SettingsPage::saveBasicSettings);
}

// The floor of a file save: the text of a bare QPlainTextEdit holding the
// same file, its line breaks made CR LF, encoded as GBK and written whole
// (write, fsync, rename).
void fileSaveFloor(benchmark::State &state, const std::filesystem::path &file)
{
    QPlainTextEdit box;
    box.setPlainText(pageText(readFileText(file)));
    for (auto _ : state) {
        QString text = box.toPlainText();
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        const std::optional<std::string> bytes = gbk::encode(text);
        if (!bytes || !writeWholeFile(file, *bytes))
            state.SkipWithError("the floor could not save");
    }
}

void BM_SettingsSaveBank_Floor(benchmark::State &state)
{
    fileSaveFloor(state, ContestFiles(pathFromUtf8(largeFolder().path().toStdString())).bankFile());
}
void BM_SettingsSaveContestants_Floor(benchmark::State &state)
{
    fileSaveFloor(state,
                  ContestFiles(pathFromUtf8(largeFolder().path().toStdString())).contestantsFile());
}

// The floor of the basic save, which writes the settings file and then
// loads the whole contest again: the same settings file written whole
// (write, fsync, rename), then the load's floor with its eight pictures
// decoded (the reload has them decoded too, on the thread pool; the frame
// after it needs the picture of the screen on view).
void BM_SettingsSaveBasic_Floor(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    const std::string settings = readFileText(f.settingsFile());
    for (auto _ : state) {
        if (!writeWholeFile(f.settingsFile(), settings))
            state.SkipWithError("the floor could not save");
        loadFloor(f, true);
    }
}
BENCHMARK(BM_SettingsSaveBank)->Apply(repeated);
BENCHMARK(BM_SettingsSaveBank_Floor)->Apply(repeated);
BENCHMARK(BM_SettingsSaveContestants)->Apply(repeated);
BENCHMARK(BM_SettingsSaveContestants_Floor)->Apply(repeated);
BENCHMARK(BM_SettingsSaveBasic)->Apply(repeated);
BENCHMARK(BM_SettingsSaveBasic_Floor)->Apply(repeated);

// Working in the bank box of the open page on the large bank: a typed
// character (typing:1, in the middle of the bank, then taken back with
// Backspace) or a page of scrolling down and back (typing:0), each up to its
// frame.
void BM_SettingsBankBox(benchmark::State &state)
{
    Rig &rig = largeRig();
    rig.settings.open();
    QPlainTextEdit *bank = rig.window.find<QPlainTextEdit>(QStringLiteral("编辑框题库"));
    bank->setFocus();
    QTextCursor cursor = bank->textCursor();
    cursor.setPosition(int(bank->document()->characterCount() / 2));
    bank->setTextCursor(cursor);
    QCoreApplication::processEvents();
    const bool typing = state.range(0) != 0;
    auto key = [&](int k, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(bank, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(bank, &release);
    };
    for (auto _ : state) {
        if (typing) {
            key(Qt::Key_A, QStringLiteral("a"));
            QCoreApplication::processEvents();
            key(Qt::Key_Backspace, QString());
        } else {
            key(Qt::Key_PageDown, QString());
            QCoreApplication::processEvents();
            key(Qt::Key_PageUp, QString());
        }
        QCoreApplication::processEvents();
    }
    rig.settings.close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SettingsBankBox)->Arg(0)->Arg(1)->ArgName("typing")->Apply(repeated);

// ------------------------------------------------------------ start-up

// What a probe reported (see firstframe.h), its times in seconds from the
// moment the benchmark started the process.
struct ProbeRun
{
    double seconds = 0; // to the first frame painted
    double peakKiB = 0; // VmHWM then
    std::map<std::string, double> marks;
    struct Memory
    {
        double peakKiB = 0; // VmHWM
        double residentKiB = 0; // VmRSS
    };
    std::map<std::string, Memory> steps;
    double paintEvents = 0;
    double paintedPixels = 0;
    struct Painted
    {
        double events = 0;
        double pixels = 0;
        double seconds = 0;
    };
    std::map<std::string, Painted> painted; // by widget class
};

ProbeRun runProbe(const char *program, const QString &contest = demoDirectory(),
                  const QStringList &arguments = {},
                  const QList<QPair<QString, QString>> &variables = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child runs on the benchmark's own platform plugin (offscreen
    // unless QT_QPA_PLATFORM says otherwise).
    environment.insert(QStringLiteral("ORLENZA_DEMO_DIR"), contest);
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    child.setProcessEnvironment(environment);
    const auto start = std::chrono::steady_clock::now();
    child.start(QString::fromUtf8(program), arguments);
    if (!child.waitForFinished(60000))
        qFatal("%s did not reach its first frame", program);
    auto since = [&](const QByteArray &ns) {
        const auto at
            = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns.toLongLong()));
        return std::chrono::duration<double>(at - start).count();
    };
    ProbeRun run;
    bool framed = false;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 3 && words[0] == "frame") {
            run.seconds = since(words[1]);
            run.peakKiB = words[2].toDouble();
            framed = true;
        } else if (words.size() == 3 && words[0] == "mark") {
            run.marks[words[1].toStdString()] = since(words[2]);
        } else if (words.size() == 4 && words[0] == "step") {
            run.steps[words[1].toStdString()] = { words[2].toDouble(), words[3].toDouble() };
        } else if (words.size() == 5 && words[0] == "painted") {
            run.painted[words[1].toStdString()]
                = { words[2].toDouble(), words[3].toDouble(), words[4].toDouble() * 1e-9 };
        } else if (words.size() == 3 && words[0] == "paints") {
            run.paintEvents = words[1].toDouble();
            run.paintedPixels = words[2].toDouble();
        }
    }
    if (!framed)
        qFatal("%s gave no frame report", program);
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The start-up to the first painted frame, the program and its two floors
// run by run in turn (the order rotating, so that none always follows
// another): the program's start-up path on the demo contest, the floor that
// decodes all sixteen skin pictures and the floor that decodes only the
// cover for each half; and, to see what the fonts' first use costs, the
// program once more with that use made a stage of its own. The manual time
// is the program's; the counters are medians over the runs (ms): each to
// its frame and to its window shown, the ratios, the program's stages (from
// the probe's marks), the first frame's painting by widget class, and the
// floors' own stages.
void BM_StartUp(benchmark::State &state)
{
    enum { Program, FloorAll, FloorCover, ProgramFontsFirst, Kinds };
    auto run = [](int kind) {
        switch (kind) {
        case Program:
            return runProbe(ORLENZA_PROBE);
        case FloorAll:
            return runProbe(ORLENZA_FLOOR);
        case FloorCover:
            return runProbe(ORLENZA_FLOOR, demoDirectory(), { QStringLiteral("cover") });
        default:
            return runProbe(
                ORLENZA_PROBE, demoDirectory(), {},
                { { QStringLiteral("ORLENZA_PROBE_FONTS_FIRST"), QStringLiteral("1") } });
        }
    };
    for (int kind = 0; kind < Kinds; ++kind)
        run(kind); // the page cache warmed
    std::vector<ProbeRun> runs[Kinds];
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < Kinds; ++k) {
            const int kind = (turn + k) % Kinds;
            runs[kind].push_back(run(kind));
        }
        ++turn;
        state.SetIterationTime(runs[Program].back().seconds);
    }
    auto medianOf = [&](int kind, auto &&value) {
        std::vector<double> v;
        for (const ProbeRun &r : runs[kind])
            v.push_back(value(r));
        return median(v);
    };
    // From one mark (or the process start, for an empty name) to the next
    // (or the frame, for an empty name).
    auto stageMs = [&](int kind, const char *from, const char *to) {
        return medianOf(kind, [&](const ProbeRun &r) {
            const double a = *from ? r.marks.at(from) : 0.0;
            const double b = *to ? r.marks.at(to) : r.seconds;
            return (b - a) * 1e3;
        });
    };
    auto paintedMs = [&](int kind, const char *widgetClass) {
        return medianOf(kind, [&](const ProbeRun &r) {
            const auto it = r.painted.find(widgetClass);
            return it == r.painted.end() ? 0.0 : it->second.seconds * 1e3;
        });
    };
    auto &c = state.counters;
    const double program = stageMs(Program, "", ""), all = stageMs(FloorAll, "", ""),
                 cover = stageMs(FloorCover, "", "");
    c["program_ms"] = program;
    c["floorAll_ms"] = all;
    c["floorCover_ms"] = cover;
    c["ratioAll"] = program / all;
    c["ratioCover"] = program / cover;
    const double programShown = stageMs(Program, "", "shown");
    const double allShown = stageMs(FloorAll, "", "shown");
    const double coverShown = stageMs(FloorCover, "", "shown");
    c["programShown_ms"] = programShown;
    c["floorAllShown_ms"] = allShown;
    c["floorCoverShown_ms"] = coverShown;
    c["ratioAllShown"] = programShown / allShown;
    c["ratioCoverShown"] = programShown / coverShown;
    // Where the program's time goes, stage by stage.
    const char *const stages[][3] = {
        { "", "main", "p0_exec_ms" }, // exec, dynamic linking, static initialisation
        { "main", "qapp", "p1_qapp_ms" }, // QApplication
        { "qapp", "fonts", "p2_substitutions_ms" }, // the font substitutions
        { "fonts", "built", "p3_build_ms" }, // translation, window, console, settings page
        { "built", "data", "p4_data_ms" }, // startUp: the contest data on the screens
        { "data", "shown", "p5_show_ms" }, // show
        { "shown", "paint", "p6_toPaint_ms" }, // to the first paint event
        { "paint", "", "p7_paint_ms" }, // the first frame painted
    };
    for (const auto &stage : stages)
        c[stage[2]] = stageMs(Program, stage[0], stage[1]);
    c["p2b_fontsFirstUse_ms"] = stageMs(ProgramFontsFirst, "fonts", "fontsUsed");
    for (const char *widgetClass :
         { "orlenza::PictureBox", "orlenza::TransparentLabel", "QPushButton" }) {
        std::string name = widgetClass;
        name = "p7_" + name.substr(name.rfind(':') + 1) + "_ms";
        c[name] = paintedMs(Program, widgetClass);
    }
    c["programPaintEvents"] = medianOf(Program, [](const ProbeRun &r) { return r.paintEvents; });
    c["programPaintedMpx"]
        = medianOf(Program, [](const ProbeRun &r) { return r.paintedPixels; }) / 1e6;
    for (const auto &[kind, prefix] :
         { std::pair(FloorAll, "fAll"), std::pair(FloorCover, "fCover") }) {
        const std::string p = prefix;
        c[p + "0_exec_ms"] = stageMs(kind, "", "main");
        c[p + "1_qapp_ms"] = stageMs(kind, "main", "qapp");
        c[p + "2_decode_ms"] = stageMs(kind, "qapp", "data");
        c[p + "3_show_ms"] = stageMs(kind, "data", "shown");
        c[p + "4_toPaint_ms"] = stageMs(kind, "shown", "paint");
        c[p + "5_paint_ms"] = stageMs(kind, "paint", "");
        c[p + "PaintedMpx"]
            = medianOf(kind, [](const ProbeRun &r) { return r.paintedPixels; }) / 1e6;
        c[p + "PeakMiB"] = medianOf(kind, [](const ProbeRun &r) { return r.peakKiB; }) / 1024.0;
    }
    c["peakMiB"] = medianOf(Program, [](const ProbeRun &r) { return r.peakKiB; }) / 1024.0;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Peak memory (VmHWM) of the program's start-up path at its first frame, on
// the demo contest or the large one, with the settings page opened before
// the window is shown (its three file boxes filled) or not. The figure is
// the counter peakMiB, the highest of the runs; the time is that of a run.
void BM_PeakMemory(benchmark::State &state)
{
    const bool large = state.range(0) != 0;
    const bool settings = state.range(1) != 0;
    const QString contest = large ? largeFolder().path() : demoDirectory();
    QList<QPair<QString, QString>> variables;
    if (settings)
        variables.append({ QStringLiteral("ORLENZA_PROBE_OPEN_SETTINGS"), QStringLiteral("1") });
    double peak = 0;
    for (auto _ : state) {
        const ProbeRun r = runProbe(ORLENZA_PROBE, contest, {}, variables);
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakKiB);
    }
    state.counters["peakMiB"] = peak / 1024.0;
}
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "large", "settingsOpen" })
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A settings session on the large contest: the program started and shown,
// then the settings page opened and closed three times, each step with its
// frame. peakMiB is the peak memory (VmHWM) of the whole session, the
// highest of the runs; firstOpenMiB and secondOpenMiB the peak up to the end
// of the first and the second opening; closedRssMiB what the program holds
// (VmRSS) after the last closing. The time is that of a whole run.
void BM_SettingsSession(benchmark::State &state)
{
    const QList<QPair<QString, QString>> variables
        = { { QStringLiteral("ORLENZA_PROBE_SESSION"), QStringLiteral("3") } };
    double peak = 0, first = 0, second = 0, closed = 0;
    for (auto _ : state) {
        const ProbeRun r = runProbe(ORLENZA_PROBE, largeFolder().path(), {}, variables);
        if (!r.steps.count("close3")) {
            state.SkipWithError("the session did not run to its end");
            break;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakKiB);
        first = std::max(first, r.steps.at("open1").peakKiB);
        second = std::max(second, r.steps.at("open2").peakKiB);
        closed = std::max(closed, r.steps.at("close3").residentKiB);
    }
    state.counters["peakMiB"] = peak / 1024.0;
    state.counters["firstOpenMiB"] = first / 1024.0;
    state.counters["secondOpenMiB"] = second / 1024.0;
    state.counters["closedRssMiB"] = closed / 1024.0;
}
BENCHMARK(BM_SettingsSession)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The first ranking of a run once more, in a process of its own: the
// program's start-up path on the contest, shown and painted, then one click
// on 双击排名 with its frame (between the probe's marks "click" and
// "ranked"). Unlike BM_RankingClick_First, nothing in the process has drawn
// any text in the chart's sizes before (the toolkit's glyph caches are
// cold), as at a real first ranking.
void BM_RankingClick_FirstOfProcess(benchmark::State &state)
{
    const QString folder = rankingFolder(int(state.range(0)));
    const QList<QPair<QString, QString>> variables
        = { { QStringLiteral("ORLENZA_PROBE_RANKING"), QStringLiteral("1") } };
    for (auto _ : state) {
        const ProbeRun r = runProbe(ORLENZA_PROBE, folder, {}, variables);
        if (!r.marks.count("click") || !r.marks.count("ranked")) {
            state.SkipWithError("the probe did not click");
            break;
        }
        state.SetIterationTime(r.marks.at("ranked") - r.marks.at("click"));
    }
}
BENCHMARK(BM_RankingClick_FirstOfProcess)
    ->Arg(kSmallContestants)
    ->Arg(kContestantsLarge)
    ->ArgName("contestants")
    ->UseManualTime()
    ->Apply(repeatedFew);

// ------------------------------------------------------------ countdown

// A 60-second countdown on the real timer, started by its button, with the
// warning ticks holding the GUI thread for real: the wall time from the
// start click to the tick that reaches 0, against 60 s.
void countdown_drift(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    Rig rig(demoDirectory());
    rig.console.answerScreenClicked();
    double drift = 0;
    for (auto _ : state) {
        rig.console.state().remainingSeconds = seconds;
        QEventLoop loop;
        // Connected after the console's own handler, so it sees the tick's result.
        const auto connection
            = QObject::connect(rig.window.countdownTimer(), &QTimer::timeout, &loop, [&] {
                  if (rig.console.state().remainingSeconds <= 0)
                      loop.quit();
              });
        const auto start = std::chrono::steady_clock::now();
        rig.window.button(QStringLiteral("按钮11"))->click();
        loop.exec();
        const double wall
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        QObject::disconnect(connection);
        state.SetIterationTime(wall);
        drift = (wall - seconds) * 1000.0;
    }
    state.counters["drift_ms"] = drift;
    state.counters["warningPauses"] = double(rig.platform.pauses.size());
}
BENCHMARK(countdown_drift)->Arg(60)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ pairs

// Each case and the floor it is measured against; the run ends with a
// table of their medians and the ratio of each case to its floor.
const char *const kPairs[][2] = {
    { "BM_LoadContestData", "BM_LoadFloor_ReadAndSplit/decodePictures:0" },
    { "BM_LoadContestData", "BM_LoadFloor_ReadAndSplit/decodePictures:1" },
    { "BM_ScoreWriteBack", "BM_ScoreWriteBack_DiskOnly" },
    { "BM_RankingClick_Unchanged/contestants:50", "BM_RankingFloor/contestants:50" },
    { "BM_RankingClick_OneScore/contestants:50", "BM_RankingFloor/contestants:50" },
    { "BM_RankingClick_Leader/contestants:50", "BM_RankingFloor/contestants:50" },
    { "BM_RankingClick_First/contestants:50", "BM_RankingFloor/contestants:50" },
    { "BM_RankingClick_FirstOfProcess/contestants:50", "BM_RankingFloor/contestants:50" },
    { "BM_RankingClick_Unchanged/contestants:1000", "BM_RankingFloor/contestants:1000" },
    { "BM_RankingClick_OneScore/contestants:1000", "BM_RankingFloor/contestants:1000" },
    { "BM_RankingClick_Leader/contestants:1000", "BM_RankingFloor/contestants:1000" },
    { "BM_RankingClick_First/contestants:1000", "BM_RankingFloor/contestants:1000" },
    { "BM_RankingClick_FirstOfProcess/contestants:1000", "BM_RankingFloor/contestants:1000" },
    { "BM_SettingsOpen", "BM_SettingsOpen_Floor" },
    { "BM_SettingsSaveBank", "BM_SettingsSaveBank_Floor" },
    { "BM_SettingsSaveContestants", "BM_SettingsSaveContestants_Floor" },
    { "BM_SettingsSaveBasic", "BM_SettingsSaveBasic_Floor" },
};

// The console's reporter, which also keeps the median of every benchmark
// run with repetitions and prints the pairs at the end.
class PairReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median"
                || run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += '/' + run.run_name.args;
            m_medians[name] = run.GetAdjustedRealTime() * factor(run.time_unit);
        }
    }

    void Finalize() override
    {
        bool header = false;
        for (const auto &[caseName, floorName] : kPairs) {
            const auto c = m_medians.find(caseName), f = m_medians.find(floorName);
            if (c == m_medians.end() || f == m_medians.end())
                continue;
            if (!header) {
                std::printf("\n%-48s %10s  %-44s %10s %7s\n", "case (median)", "ms",
                            "floor (median)", "ms", "ratio");
                header = true;
            }
            std::printf("%-48s %10.3f  %-44s %10.3f %7.2f\n", caseName, c->second, floorName,
                        f->second, c->second / f->second);
        }
        std::fflush(stdout);
        ConsoleReporter::Finalize();
    }

private:
    // A time in the run's unit, in milliseconds.
    static double factor(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        case benchmark::kSecond:
            return 1e3;
        }
        return 1;
    }

    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The floors ask for the chart's face as the console does.
    MainWindow::registerFontSubstitutions();
    // Repetitions shuffled among each other unless the command line decides.
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(arguments.begin(), arguments.end(), [](const char *a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        }))
        arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    PairReporter reporter(benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_smallRig.reset();
    g_largeRig.reset();
    return 0;
}
