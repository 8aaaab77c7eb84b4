// Benchmarks of the console on a large contest (100,000 questions, 1,000
// contestants), of the start-up against a bare Qt floor, and of the
// countdown's drift. Run: build/bench/orlenza_bench
//   (--benchmark_filter=-countdown skips the one-minute countdown)

#include "largecontest.h"

#include "app/consoleapp.h"
#include "console/console.h"
#include "console/mainwindow.h"
#include "model/contestfiles.h"
#include "model/fileio.h"
#include "model/textutil.h"
#include "platform/gbk.h"
#include "settings/settingspage.h"
#include "support/contestrig.h"
#include "support/fakeplatform.h"
#include "ui/canvas.h"
#include "ui/listbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

using namespace orlenza;

namespace {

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
// and shown (offscreen), so that updates are painted as in the program.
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
BENCHMARK(BM_LoadContestData)->Unit(benchmark::kMillisecond);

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
// contestants split into lines, the contestants into fields.
void BM_LoadFloor_ReadAndSplit(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    const std::string skin = ContestFiles::skinSubPath("蓝色风格");
    const char *const pictures[]
        = { "比赛封面.jpg", "比赛规则.jpg", "选手一览.jpg", "分数底图.jpg",
            "答题背景.jpg", "问题背景.jpg", "答案背景.jpg", "排名背景.jpg" };
    const bool decode = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawRead(f.settingsFile()));
        benchmark::DoNotOptimize(rawRead(f.rulesFile()));
        for (const char *p : pictures) {
            const std::string bytes = rawRead(f.skinPicture(skin, p));
            if (decode) // the informative variant: each picture decoded once
                benchmark::DoNotOptimize(QImage::fromData(
                    QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))));
            else
                benchmark::DoNotOptimize(bytes);
        }
        std::vector<std::string> bank = rawSplit(rawRead(f.bankFile()), "\r\n");
        std::vector<std::string> contestants = rawSplit(rawRead(f.contestantsFile()), "\r\n");
        for (const std::string &line : contestants)
            benchmark::DoNotOptimize(rawSplit(line, "#"));
        benchmark::DoNotOptimize(bank);
    }
}
BENCHMARK(BM_LoadFloor_ReadAndSplit)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("decodePictures")
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ questions

void BM_GroupSelected(benchmark::State &state)
{
    Rig &rig = largeRig();
    rig.console.answerScreenClicked();
    for (auto _ : state)
        rig.console.groupSelected(0);
    state.counters["pool"] = double(rig.console.state().questionPool.size());
}
BENCHMARK(BM_GroupSelected)->Unit(benchmark::kMillisecond);

void BM_RefreshQuestionGroups(benchmark::State &state)
{
    Rig &rig = largeRig();
    for (auto _ : state)
        rig.console.refreshQuestionGroups();
}
BENCHMARK(BM_RefreshQuestionGroups)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Draw)->Arg(0)->Arg(1)->ArgName("withFrame")->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ scoring

void BM_ScoreWriteBack(benchmark::State &state)
{
    Rig &rig = largeRig();
    rig.console.overviewClicked();
    test::selectByOperator(*rig.window.listBox(QStringLiteral("列表框选手")), 499);
    rig.console.state().questionPoints = 10;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        rig.console.addClicked();
        rig.console.confirmClicked();
        QCoreApplication::processEvents(); // the frame that shows the new score
    }
    if (!rig.platform.messages.isEmpty())
        state.SkipWithError("the score write-back reported a failure");
}
BENCHMARK(BM_ScoreWriteBack)->Unit(benchmark::kMillisecond);

// The disk's part of the write-back: the same file replaced (written,
// fsync'ed and renamed) and nothing else.
void BM_ScoreWriteBack_DiskOnly(benchmark::State &state)
{
    const ContestFiles f(pathFromUtf8(largeFolder().path().toStdString()));
    const std::string bytes = readFileText(f.contestantsFile());
    for (auto _ : state)
        writeWholeFile(f.contestantsFile(), bytes);
}
BENCHMARK(BM_ScoreWriteBack_DiskOnly)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ ranking

// The chart of the first n contestants of the large contest, up to the
// frame that shows it on both halves. The first click (not timed) draws the
// whole chart; the timed ones draw it again over itself, as a repeated click
// does. changed:1 gives one contestant another score before every click (off
// the clock), as a confirmed score does between two charts; full:1 has every
// canvas cleared first, so the whole chart is painted (its texts already
// shaped by the first click).
void rankingBenchmark(benchmark::State &state, bool changed, bool full)
{
    Rig &rig = largeRig();
    orlenza::TextList &lines = rig.console.state().contestantLines;
    const orlenza::TextList all = lines;
    lines.resize(std::min<std::size_t>(lines.size(), std::size_t(state.range(0))));
    const std::string line = lines[lines.size() / 2];
    const std::size_t cut = line.rfind('#') + 1;
    rig.console.rankingClicked();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        if (changed || full) {
            state.PauseTiming();
            if (changed)
                lines[lines.size() / 2] = line.substr(0, cut) + std::to_string(n++ % 400);
            if (full)
                for (const char *name : { "画板1", "右画板1", "画板2", "右画板2" })
                    rig.window.canvas(QString::fromUtf8(name))->clear();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        rig.console.rankingClicked();
        QCoreApplication::processEvents();
    }
    lines = all;
}

void BM_Ranking(benchmark::State &state)
{
    rankingBenchmark(state, false, false);
}
BENCHMARK(BM_Ranking)->Arg(50)->Arg(1000)->ArgName("contestants")->Unit(benchmark::kMillisecond);

void BM_Ranking_OneScoreChanged(benchmark::State &state)
{
    rankingBenchmark(state, true, false);
}
BENCHMARK(BM_Ranking_OneScoreChanged)
    ->Arg(50)
    ->Arg(1000)
    ->ArgName("contestants")
    ->Unit(benchmark::kMillisecond);

void BM_Ranking_WholeChart(benchmark::State &state)
{
    rankingBenchmark(state, false, true);
}
BENCHMARK(BM_Ranking_WholeChart)
    ->Arg(50)
    ->Arg(1000)
    ->ArgName("contestants")
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ settings page

// A data file as the page shows it: GBK decoded, CR LF as line breaks.
QString pageText(const std::string &bytes)
{
    QString text = gbk::decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// Opening the page on the large contest (its three file boxes filled from
// the rules, the 1,000 contestants and the 100,000 bank lines), up to the
// frame that shows it.
void BM_SettingsOpen(benchmark::State &state)
{
    Rig &rig = largeRig();
    for (auto _ : state) {
        rig.settings.open();
        QCoreApplication::processEvents();
    }
    rig.settings.close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMillisecond);

// Its floor: the same three files read, decoded and handed to bare
// QPlainTextEdits of the page's sizes in a window of their own, up to its
// frame.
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
        rules.setPlainText(pageText(readFileText(f.rulesFile())));
        contestants.setPlainText(pageText(readFileText(f.contestantsFile())));
        bank.setPlainText(pageText(readFileText(f.bankFile())));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SettingsOpen_Floor)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SettingsSaveBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSaveBank_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSaveContestants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSaveContestants_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSaveBasic)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SettingsBankBox)->Arg(0)->Arg(1)->ArgName("typing")->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ start-up

// Wall time from starting the process to its first painted frame, and its
// peak memory then (KiB), as the child reports them.
struct FirstFrame
{
    double seconds = 0;
    double peakKiB = 0;
};

FirstFrame runToFirstFrame(const char *program, const QString &contest = demoDirectory(),
                           bool openSettings = false)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ORLENZA_DEMO_DIR"), contest);
    if (openSettings)
        environment.insert(QStringLiteral("ORLENZA_PROBE_OPEN_SETTINGS"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    const auto start = std::chrono::steady_clock::now();
    child.start(QString::fromUtf8(program), {});
    if (!child.waitForFinished(30000))
        qFatal("%s did not reach its first frame", program);
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || words[0] != "frame")
        qFatal("%s gave no frame report", program);
    const auto frameAt
        = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(words[1].toLongLong()));
    return { std::chrono::duration<double>(frameAt - start).count(), words[2].toDouble() };
}

void startUpBenchmark(benchmark::State &state, const char *program)
{
    runToFirstFrame(program); // warm the page cache
    double peak = 0;
    for (auto _ : state) {
        const FirstFrame f = runToFirstFrame(program);
        state.SetIterationTime(f.seconds);
        peak = std::max(peak, f.peakKiB);
    }
    state.counters["peakMiB"] = peak / 1024.0;
}

void BM_StartUp_Program(benchmark::State &state)
{
    startUpBenchmark(state, ORLENZA_PROBE);
}
void BM_StartUp_Floor(benchmark::State &state)
{
    startUpBenchmark(state, ORLENZA_FLOOR);
}
BENCHMARK(BM_StartUp_Floor)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_Program)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// Peak memory (VmHWM) of the program's start-up path at its first frame, on
// the demo contest or the large one, with the settings page opened before
// the window is shown (its three file boxes filled) or not. One run each;
// the figure is the counter peakMiB, the time is that of the run.
void BM_PeakMemory(benchmark::State &state)
{
    const bool large = state.range(0) != 0;
    const bool settings = state.range(1) != 0;
    const QString contest = large ? largeFolder().path() : demoDirectory();
    double peak = 0;
    for (auto _ : state) {
        const FirstFrame f = runToFirstFrame(ORLENZA_PROBE, contest, settings);
        state.SetIterationTime(f.seconds);
        peak = std::max(peak, f.peakKiB);
    }
    state.counters["peakMiB"] = peak / 1024.0;
}
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "large", "settingsOpen" })
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_largeRig.reset();
    return 0;
}
