#include "app/consoleapp.h"
#include "platform/qtplatform.h"
#include "platform/soundplayer.h"
#include "support/contestrig.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using namespace orlenza;
using namespace orlenza::test;

// Sound as the room hears it: the real platform plays through a sound server
// started here (a null sink, recorded from its monitor), and the sounds of a
// countdown are found in the recording.

namespace {

constexpr int kRate = 44100;

// A process started here ends with the test, also when the test is killed.
void endWithTest(QProcess &process)
{
#ifdef Q_OS_LINUX
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(process);
#endif
}

enum class Coding { Pcm, Float };

void putLe(QByteArray &b, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A WAV file of the given samples (interleaved, in [-1, 1]); `extensible`
// writes the header that Windows tools use for more than 16 bits.
QByteArray wavFile(const std::vector<double> &samples, int channels, int rate, int bits,
                   Coding coding, bool extensible = false)
{
    const int tag = coding == Coding::Float ? 3 : 1;
    const int block = channels * bits / 8;
    QByteArray data;
    for (double v : samples) {
        if (coding == Coding::Float) {
            const float f = float(v);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            putLe(data, u, 4);
        } else if (bits == 8) {
            putLe(data, std::uint64_t(std::lround(v * 127) + 128), 1);
        } else {
            const double full = std::ldexp(1.0, bits - 1) - 1;
            putLe(data, std::uint64_t(std::llround(v * full)), bits / 8);
        }
    }
    QByteArray fmt;
    putLe(fmt, extensible ? 0xFFFE : tag, 2);
    putLe(fmt, channels, 2);
    putLe(fmt, rate, 4);
    putLe(fmt, rate * block, 4);
    putLe(fmt, block, 2);
    putLe(fmt, bits, 2);
    if (extensible) {
        putLe(fmt, 22, 2);
        putLe(fmt, bits, 2);
        putLe(fmt, channels == 1 ? 4 : 3, 4);
        putLe(fmt, tag, 2);
        fmt.append(QByteArray::fromHex("000000001000800000aa00389b71"));
    }
    QByteArray b("RIFF");
    putLe(b, 4 + 8 + fmt.size() + 8 + data.size(), 4);
    b.append("WAVEfmt ");
    putLe(b, fmt.size(), 4);
    b.append(fmt);
    b.append("data");
    putLe(b, data.size(), 4);
    b.append(data);
    return b;
}

// A tone with 5 ms ramps; `channels` copies of it, the right side at half
// the level so that a swap of the sides shows.
std::vector<double> tone(double hz, double seconds, int rate, int channels = 1, double level = 0.5)
{
    const int n = int(std::lround(seconds * rate));
    std::vector<double> s;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double v = level * std::min({ 1.0, t / 0.005, (seconds - t) / 0.005 })
            * std::sin(2 * std::numbers::pi * hz * t);
        for (int c = 0; c < channels; ++c)
            s.push_back(c == 0 ? v : v / 2);
    }
    return s;
}

// Short enough that three countdowns a third of a second apart are heard
// apart; told apart from each other by their length.
constexpr double kNoticeSeconds = 0.08;
constexpr double kStopSeconds = 0.2;
constexpr double kKindBoundaryMs = 140;
constexpr double kQuietMs = 100; // between two sounds
constexpr int kStaggerMs = 333;

// A sound server of the test's own: a null sink named "room".
class SoundServer
{
public:
    // Empty when it runs, else why not.
    QString start()
    {
        m_pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        m_parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (m_pulseaudio.isEmpty() || m_parec.isEmpty())
            return QStringLiteral("pulseaudio or parec not installed (Debian's pulseaudio and "
                                  "pulseaudio-utils): no sound server to play into");
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        m_env.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                     m_dir.filePath(QStringLiteral("run/pulse")));
        m_env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        m_env.remove(QStringLiteral("PULSE_SERVER"));
        QProcess daemon;
        daemon.setProcessEnvironment(m_env);
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        // As root the server warns that it is meant for one user, and runs.
        // Killed at the end; should the test die first, the server leaves by
        // itself 10 s after its last client (the test leaves it without one
        // only for moments).
        daemon.start(m_pulseaudio,
                     { QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=10"),
                       QStringLiteral("-n"), QStringLiteral("--log-level=error"),
                       QStringLiteral("--load=module-null-sink sink_name=room"),
                       QStringLiteral("--load=module-native-protocol-unix") });
        if (!daemon.waitForFinished(20000) || daemon.exitCode() != 0)
            return QStringLiteral("pulseaudio did not start: ")
                + QString::fromLocal8Bit(daemon.readAll());
        m_running = true;
        if (!QFileInfo::exists(socket()))
            return QStringLiteral("pulseaudio started without its socket ") + socket();
        return {};
    }

    ~SoundServer()
    {
        if (!m_running)
            return;
        QProcess kill;
        kill.setProcessEnvironment(m_env);
        kill.start(m_pulseaudio, { QStringLiteral("--kill") });
        kill.waitForFinished(10000);
    }

    QString socket() const { return m_dir.filePath(QStringLiteral("run/pulse/native")); }
    QString cookie() const { return m_dir.filePath(QStringLiteral("home/.config/pulse/cookie")); }
    QString parec() const { return m_parec; }
    QProcessEnvironment environment() const { return m_env; }

private:
    QTemporaryDir m_dir;
    QString m_pulseaudio;
    QString m_parec;
    QProcessEnvironment m_env;
    bool m_running = false;
};

// One sound found in a recording.
struct Onset
{
    double ms; // from the start of the recording
    double lengthMs;
};

// What the room heard: the sink's monitor as mono 16-bit samples.
class Recording
{
public:
    explicit Recording(const SoundServer &server)
        : m_file(m_dir.filePath(QStringLiteral("room.wav")))
    {
        m_parec.setProcessEnvironment(server.environment());
        endWithTest(m_parec);
        m_parec.start(server.parec(),
                      { QStringLiteral("-d"), QStringLiteral("room.monitor"),
                        QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                        QStringLiteral("--latency-msec=20"), m_file });
    }
    ~Recording() { stop(); }

    bool started() { return m_parec.waitForStarted(10000); }

    // Samples written so far (the header is left out).
    qint64 frames() const { return std::max<qint64>(0, (QFileInfo(m_file).size() - 44) / 2); }

    void stop()
    {
        if (m_parec.state() == QProcess::NotRunning)
            return;
        m_parec.terminate();
        if (!m_parec.waitForFinished(5000)) {
            m_parec.kill();
            m_parec.waitForFinished(5000);
        }
    }

    // Each sound: where it rises above a tenth of full scale after at least
    // kQuietMs of quiet, and how long it stays loud.
    std::vector<Onset> onsets() const
    {
        QFile f(m_file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        // The recorder may be stopped before it writes the chunk's length:
        // the samples run from the data chunk to the end.
        qsizetype at = 12;
        while (at + 8 <= bytes.size() && bytes.mid(at, 4) != "data") {
            std::uint32_t size;
            std::memcpy(&size, bytes.constData() + at + 4, 4);
            at += 8 + qsizetype(size) + (size & 1);
        }
        at += 8;
        std::vector<Onset> found;
        const qsizetype count = std::max<qsizetype>(0, (bytes.size() - at) / 2);
        const auto *s = reinterpret_cast<const std::int16_t *>(bytes.constData() + at);
        qsizetype lastLoud = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(int(s[i])) < 3277)
                continue;
            if (lastLoud < 0 || i - lastLoud > kQuietMs * kRate / 1000)
                found.push_back({ i * 1000.0 / kRate, 0 });
            lastLoud = i;
            found.back().lengthMs = i * 1000.0 / kRate - found.back().ms;
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    QProcess m_parec;
};

// The real platform beside a test contest; it notes when each sound is
// asked for, in milliseconds of the system clock (shared by processes).
class RoomPlatform : public QtPlatform
{
public:
    explicit RoomPlatform(const QString &directory)
        : m_directory(directory)
    {
    }
    std::filesystem::path programDirectory() override { return m_directory.toStdU16String(); }
    void playSound(const QString &path) override
    {
        requests.push_back({ nowMs(), QFileInfo(path).fileName() });
        QtPlatform::playSound(path);
    }
    static double nowMs()
    {
        using namespace std::chrono;
        return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    }

    struct Request
    {
        double ms;
        QString file;
    };
    std::vector<Request> requests;

private:
    QString m_directory;
};

// The child run of countdownIsHeardOnTime: a countdown from 6 on the real
// console and platform, with sounds of the format given, started at the time
// read from standard input once it has said "ready". Prints each request as
// "request <ms> <file>".
int countdownChild()
{
    const int bits = qEnvironmentVariableIntValue("ORLENZA_SOUND_BITS");
    const auto coding = Coding(qEnvironmentVariableIntValue("ORLENZA_SOUND_CODING"));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/notice.wav"),
                      wavFile(tone(880, kNoticeSeconds, kRate), 1, kRate, bits, coding));
    folder.writeBytes(QStringLiteral("sounds/stop.wav"),
                      wavFile(tone(440, kStopSeconds, kRate), 1, kRate, bits, coding));
    RoomPlatform platform(folder.path());
    ConsoleApp program(platform);
    MainWindow &window = program.window();
    Console &console = program.console();
    window.show();
    QCoreApplication::processEvents();
    // Ready; the start time comes back on standard input.
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64] = {};
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    const double start = std::strtod(line, nullptr);
    while (RoomPlatform::nowMs() < start)
        QThread::usleep(500);
    console.state().remainingSeconds = 6;
    console.startTimerClicked();
    QElapsedTimer limit;
    limit.start();
    while (window.countdownTimer()->isActive() && limit.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The stop sound is heard out before the player goes.
    QDeadlineTimer out(int(kStopSeconds * 1000) + 300);
    while (!out.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (const RoomPlatform::Request &r : platform.requests)
        std::printf("request %.3f %s\n", r.ms, qPrintable(r.file));
    return 0;
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesEveryWav_data();
    void decodesEveryWav();
    void countdownIsHeardOnTime();
    void changedFileIsReadAgain();
    void playingsAreNotKept();
    void noDeviceNeitherHangsNorKeeps();

private:
    std::unique_ptr<SoundServer> m_server;
    QString m_noServer; // why there is no server
};

void TestSound::initTestCase()
{
    // The child run of noDeviceNeitherHangsNorKeeps needs no server.
    if (qEnvironmentVariableIsSet("ORLENZA_SOUND_CHILD"))
        return;
    m_server = std::make_unique<SoundServer>();
    m_noServer = m_server->start();
    if (m_noServer.isEmpty()) {
        // Before anything in this process looks for an audio device.
        qputenv("PULSE_SERVER", "unix:" + m_server->socket().toLocal8Bit());
        qputenv("PULSE_COOKIE", m_server->cookie().toLocal8Bit());
    }
}

void TestSound::decodesEveryWav_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("fileRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("tolerance"); // of a sample, in full scale

    const auto mono = tone(1000, 0.1, kRate);
    const auto stereo = tone(1000, 0.1, kRate, 2);
    QTest::newRow("8-bit PCM") << wavFile(mono, 1, kRate, 8, Coding::Pcm) << kRate << 1 << 0.01;
    QTest::newRow("16-bit PCM") << wavFile(mono, 1, kRate, 16, Coding::Pcm) << kRate << 1 << 1e-4;
    QTest::newRow("24-bit PCM") << wavFile(mono, 1, kRate, 24, Coding::Pcm) << kRate << 1 << 1e-4;
    QTest::newRow("24-bit PCM, extensible header")
        << wavFile(mono, 1, kRate, 24, Coding::Pcm, true) << kRate << 1 << 1e-4;
    QTest::newRow("32-bit PCM") << wavFile(mono, 1, kRate, 32, Coding::Pcm) << kRate << 1 << 1e-4;
    QTest::newRow("32-bit float") << wavFile(mono, 1, kRate, 32, Coding::Float) << kRate << 1
                                  << 1e-4;
    QTest::newRow("16-bit stereo")
        << wavFile(stereo, 2, kRate, 16, Coding::Pcm) << kRate << 2 << 1e-4;
    QTest::newRow("24-bit stereo, extensible header")
        << wavFile(stereo, 2, kRate, 24, Coding::Pcm, true) << kRate << 2 << 1e-4;
    const auto low = tone(1000, 0.1, 22050, 2);
    QTest::newRow("16-bit stereo at 22050 Hz")
        << wavFile(low, 2, 22050, 16, Coding::Pcm) << 22050 << 2 << 0.02;
    const auto high = tone(1000, 0.1, 48000);
    QTest::newRow("float at 48000 Hz")
        << wavFile(high, 1, 48000, 32, Coding::Float) << 48000 << 1 << 0.01;
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0.0;
    QTest::newRow("not a sound") << QByteArray("RIFF\x24\0\0\0WAVEfmt garbage", 24) << 0 << 0
                                 << 0.0;
    QTest::newRow("header without samples")
        << wavFile({}, 1, kRate, 16, Coding::Pcm) << 0 << 0 << 0.0;
    QTest::newRow("cut inside its header")
        << wavFile(mono, 1, kRate, 16, Coding::Pcm).left(30) << 0 << 0 << 0.0;
}

void TestSound::decodesEveryWav()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fileRate);
    QFETCH(int, channels);
    QFETCH(double, tolerance);

    const SoundClip clip = decodeSound(file, kRate);
    if (channels == 0) {
        QCOMPARE(clip.frames(), std::size_t(0));
        return;
    }
    // 0.1 s at the output's rate, whatever the file's rate.
    QVERIFY2(std::abs(double(clip.frames()) - 0.1 * kRate) <= kRate / fileRate + 1,
             QByteArray::number(qulonglong(clip.frames())));
    // The same tone, the left side at full level; mono plays on both sides.
    double worst = 0;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const double t = double(i) / kRate;
        const double v = 0.5 * std::min({ 1.0, t / 0.005, (0.1 - t) / 0.005 })
            * std::sin(2 * std::numbers::pi * 1000 * t);
        const double right = channels == 2 ? v / 2 : v;
        worst = std::max({ worst, std::abs(clip.samples[2 * i] / 32767.0 - v),
                           std::abs(clip.samples[2 * i + 1] / 32767.0 - right) });
    }
    QVERIFY2(worst <= tolerance, QByteArray::number(worst));
}

// Three countdowns from 6 on the real console and platform, each in a
// process of its own, a third of a second apart, with sounds of 16-bit PCM,
// 32-bit PCM and 32-bit float: each one's notices at 5 to 1 and its stop at
// 0 are heard one second apart, each when it was asked for.
void TestSound::countdownIsHeardOnTime()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    struct Format
    {
        const char *name;
        int bits;
        Coding coding;
    };
    const Format formats[] = { { "16-bit PCM", 16, Coding::Pcm },
                               { "32-bit PCM", 32, Coding::Pcm },
                               { "32-bit float", 32, Coding::Float } };

    Recording room(*m_server);
    QVERIFY(room.started());
    QTRY_VERIFY(room.frames() > kRate / 10);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int k = 0; k < 3; ++k) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORLENZA_SOUND_CHILD"), QStringLiteral("countdown"));
        env.insert(QStringLiteral("ORLENZA_SOUND_BITS"), QString::number(formats[k].bits));
        env.insert(QStringLiteral("ORLENZA_SOUND_CODING"), QString::number(int(formats[k].coding)));
        child->setProcessEnvironment(env);
        endWithTest(*child);
        child->start(QCoreApplication::applicationFilePath(), {});
        children.push_back(std::move(child));
    }
    // Started together once all three are ready, however long each took.
    for (auto &child : children) {
        while (!child->canReadLine())
            QVERIFY(child->waitForReadyRead(30000));
        QCOMPARE(child->readLine(), QByteArray("ready\n"));
    }
    const double start = RoomPlatform::nowMs() + 200;
    for (int k = 0; k < 3; ++k) {
        QProcess &child = *children[std::size_t(k)];
        child.write(QByteArray::number(start + k * kStaggerMs, 'f', 3) + '\n');
        QVERIFY(child.waitForBytesWritten(5000));
    }
    struct Asked
    {
        double ms;
        int format;
        bool stop;
    };
    std::vector<Asked> asked;
    for (int k = 0; k < 3; ++k) {
        QProcess &child = *children[std::size_t(k)];
        QVERIFY(child.waitForFinished(30000));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 errors.constData());
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 3 && f[0] == "request")
                asked.push_back({ f[1].toDouble(), k, f[2] == "stop.wav" });
        }
    }
    QCOMPARE(asked.size(), std::size_t(18));
    std::sort(asked.begin(), asked.end(),
              [](const Asked &a, const Asked &b) { return a.ms < b.ms; });
    // Until the recording holds a little quiet after the last stop sound.
    const qint64 framesNow = room.frames();
    QTRY_VERIFY(room.frames() > framesNow + kRate * 3 / 10);
    room.stop();

    const std::vector<Onset> heard = room.onsets();
    QString report;
    for (std::size_t i = 0; i < heard.size(); ++i)
        report += QStringLiteral("\n  %1 ms, %2 ms long, asked for at %3 ms")
                      .arg(heard[i].ms - heard.front().ms, 7, 'f', 1)
                      .arg(heard[i].lengthMs, 3, 'f', 0)
                      .arg(i < asked.size() ? asked[i].ms - asked.front().ms : -1, 7, 'f', 1);
    qInfo("heard:%s", qPrintable(report));
    QCOMPARE(heard.size(), std::size_t(18));
    double firstOf[3] = { -1, -1, -1 };
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const Asked &a = asked[i];
        const QString where
            = QStringLiteral("%1, sound %2:%3").arg(formats[a.format].name).arg(i).arg(report);
        QVERIFY2((heard[i].lengthMs > kKindBoundaryMs) == a.stop, qPrintable(where));
        // Heard when asked for.
        const double late = (heard[i].ms - heard[0].ms) - (a.ms - asked[0].ms);
        QVERIFY2(std::abs(late) <= 50, qPrintable(where));
        // And each countdown's sounds one second apart.
        double &first = firstOf[a.format];
        if (first < 0)
            first = heard[i].ms;
        const double n = std::round((heard[i].ms - first) / 1000);
        QVERIFY2(std::abs(heard[i].ms - first - 1000 * n) <= 50, qPrintable(where));
    }
}

// A sound file replaced on disk plays as it is now, not as first read.
void TestSound::changedFileIsReadAgain()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    const QString path = folder.file(QStringLiteral("sounds/notice.wav"));
    folder.writeBytes(QStringLiteral("sounds/notice.wav"),
                      wavFile(tone(880, kNoticeSeconds, kRate), 1, kRate, 16, Coding::Pcm));
    Recording room(*m_server);
    QVERIFY(room.started());
    QTRY_VERIFY(room.frames() > kRate / 10);
    SoundPlayer player;
    player.play(path);
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    // Quiet in between, so the two are heard apart.
    const qint64 framesAfterFirst = room.frames();
    QTRY_VERIFY(room.frames() > framesAfterFirst + kRate / 2);
    folder.writeBytes(QStringLiteral("sounds/notice.wav"),
                      wavFile(tone(880, kStopSeconds, kRate), 1, kRate, 16, Coding::Pcm));
    player.play(path);
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    const qint64 framesAtEnd = room.frames();
    QTRY_VERIFY(room.frames() > framesAtEnd + kRate / 5);
    room.stop();
    const std::vector<Onset> heard = room.onsets();
    QCOMPARE(heard.size(), std::size_t(2));
    QVERIFY2(
        heard[0].lengthMs < kKindBoundaryMs && heard[1].lengthMs > kKindBoundaryMs,
        qPrintable(
            QStringLiteral("%1 ms, then %2 ms").arg(heard[0].lengthMs).arg(heard[1].lengthMs)));
}

// Each playing is let go once it has sounded; missing and bad files keep nothing.
void TestSound::playingsAreNotKept()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/stop.wav"),
                      wavFile(tone(440, kStopSeconds, kRate), 1, kRate, 16, Coding::Pcm));
    folder.writeBytes(QStringLiteral("sounds/bad.wav"), QByteArray("RIFF....WAVEjunk"));
    SoundPlayer player;
    QElapsedTimer since;
    since.start();
    player.play(folder.file(QStringLiteral("sounds/stop.wav")));
    QCOMPARE(player.playingCount(), 1);
    // The same file asked for again while it sounds starts it afresh.
    player.play(folder.file(QStringLiteral("sounds/stop.wav")));
    player.play(folder.file(QStringLiteral("sounds/missing.wav")));
    player.play(folder.file(QStringLiteral("sounds/bad.wav")));
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    QVERIFY(since.elapsed() >= kStopSeconds * 1000);
}

// Without an audio device a playing returns at once and nothing is kept.
// Run in a child process: the audio service of a process keeps the server
// it found first.
void TestSound::noDeviceNeitherHangsNorKeeps()
{
    if (!qEnvironmentVariableIsSet("ORLENZA_SOUND_CHILD")) {
        QTemporaryDir nowhere;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORLENZA_SOUND_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("PULSE_SERVER"),
                   QStringLiteral("unix:") + nowhere.filePath("none"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("noDeviceNeitherHangsNorKeeps") });
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestSound::noDeviceNeitherHangsNorKeeps"),
                 output.constData());
        return;
    }
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/stop.wav"),
                      wavFile(tone(440, kStopSeconds, kRate), 1, kRate, 16, Coding::Pcm));
    const QString stop = folder.file(QStringLiteral("sounds/stop.wav"));
    QElapsedTimer clock;
    clock.start();
    {
        // As the console plays: through the platform. No sound object stays
        // behind once the sound's length has passed.
        QtPlatform platform;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer call;
            call.start();
            platform.playSound(stop);
            QVERIFY(call.elapsed() < 50);
        }
        QTRY_COMPARE_WITH_TIMEOUT(platform.findChildren<QObject *>().size(), qsizetype(0),
                                  int(kStopSeconds * 1000) + 2000);
    }
    {
        SoundPlayer player;
        for (int i = 0; i < 5; ++i)
            player.play(stop);
        QCOMPARE(player.playingCount(), 0);
    }
    QVERIFY(clock.elapsed() < 10000);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariable("ORLENZA_SOUND_CHILD") == QLatin1String("countdown"))
        return countdownChild();
    TestSound test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound.moc"
