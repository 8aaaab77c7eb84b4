// Benchmarks of the sound player on a sound server of its own (a null sink,
// as in the sound suite): what the program costs while nothing plays, and how
// late a playing is heard after it was asked for.
// Run: build/bench/orlenza_bench_sound (needs pulseaudio and parec)

#include "platform/soundplayer.h"
#include "support/soundroom.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orlenza;
using namespace orlenza::test;

namespace {

std::unique_ptr<SoundServer> g_server;

// Runs the program's event loop for a while, as the idle program does.
void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of a process in milliseconds, all its threads, to the
// nanosecond (the scheduler's own count in /proc).
double cpuMs(qint64 pid)
{
#ifdef Q_OS_LINUX
    const QString tasks
        = pid > 0 ? QStringLiteral("/proc/%1/task").arg(pid) : QStringLiteral("/proc/self/task");
    double ns = 0;
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QStringLiteral("/%1/schedstat").arg(tid));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
#else
    Q_UNUSED(pid);
    return 0;
#endif
}

// Context switches of every thread of this process but the GUI thread: each
// one is a wakeup of the sound output or of the sound server's client code.
double otherThreadWakeups()
{
#ifdef Q_OS_LINUX
    double total = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &tid :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (tid == self)
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")
                || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
    }
    return total;
#else
    return 0;
#endif
}

struct Sounds
{
    Sounds()
    {
        QFile file(dir.filePath(QStringLiteral("notice.wav")));
        if (file.open(QIODevice::WriteOnly))
            file.write(wavFile(tone(880, 0.08, 44100), 1, 44100, 16, Coding::Pcm));
    }
    QString notice() const { return dir.filePath(QStringLiteral("notice.wav")); }
    QTemporaryDir dir;
};

// Ten idle seconds with the server running: the program's CPU time and the
// server's, and the wakeups of the program's threads besides the GUI
// thread, each per second. Arg 0: a player that has never played; arg 1: a
// player that played a sound a while before.
void BM_IdleSeconds(benchmark::State &state)
{
    if (!g_server) {
        state.SkipWithError("no sound server");
        return;
    }
    constexpr int kSeconds = 10;
    Sounds sounds;
    for (auto _ : state) {
        SoundPlayer player;
        if (state.range(0) == 1) {
            player.play(sounds.notice());
            while (player.playingCount() > 0)
                idle(20);
        }
        // Time for the output to settle, as after a countdown.
        idle(4000);
        const double ownBefore = cpuMs(0);
        const double serverBefore = cpuMs(g_server->pid());
        const double wakeupsBefore = otherThreadWakeups();
        idle(kSeconds * 1000);
        state.counters["cpu_ms_per_s"] = (cpuMs(0) - ownBefore) / kSeconds;
        state.counters["server_cpu_ms_per_s"] = (cpuMs(g_server->pid()) - serverBefore) / kSeconds;
        state.counters["wakeups_per_s"] = (otherThreadWakeups() - wakeupsBefore) / kSeconds;
    }
}
BENCHMARK(BM_IdleSeconds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// How late a playing is heard: the onset in the recording against the moment
// play() was called. Arg: the quiet before each playing in milliseconds (a
// long one lets the output close in between, a short one keeps it open).
void BM_OnsetLateness(benchmark::State &state)
{
    if (!g_server) {
        state.SkipWithError("no sound server");
        return;
    }
    constexpr int kPlayings = 8;
    Sounds sounds;
    for (auto _ : state) {
        SoundPlayer player;
        Recording room(*g_server);
        if (!room.started()) {
            state.SkipWithError("parec did not start");
            return;
        }
        while (room.frames() < Recording::kRate / 5)
            idle(10);
        std::vector<double> asked;
        for (int i = 0; i < kPlayings; ++i) {
            idle(int(state.range(0)));
            asked.push_back(wallClockMs());
            player.play(sounds.notice());
        }
        idle(500);
        room.stop();
        const std::vector<Onset> heard = room.onsets();
        if (heard.size() != asked.size()) {
            state.SkipWithError("not every playing was heard");
            return;
        }
        double worst = 0;
        double sum = 0;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const double late = heard[i].atMs - asked[i];
            worst = std::max(worst, late);
            sum += late;
        }
        state.counters["mean_late_ms"] = sum / double(heard.size());
        state.counters["worst_late_ms"] = worst;
    }
}
BENCHMARK(BM_OnsetLateness)->Arg(300)->Arg(4000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_server = std::make_unique<SoundServer>();
    const QString why = g_server->start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "bench_sound: %s\n", qPrintable(why));
        g_server.reset();
    } else {
        // Before anything in this process looks for an audio device.
        qputenv("PULSE_SERVER", "unix:" + g_server->socket().toLocal8Bit());
        qputenv("PULSE_COOKIE", g_server->cookie().toLocal8Bit());
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_server.reset();
    return 0;
}
