#include "app/consoleapp.h"
#include "platform/qtplatform.h"
#include "platform/soundplayer.h"
#include "support/contestrig.h"
#include "support/soundroom.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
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

using namespace orlenza;
using namespace orlenza::test;

// Sound as the room hears it: the real platform plays through a sound server
// started here (a null sink, recorded from its monitor), and the sounds are
// found in the recording, each placed on the clock of the requests.

namespace {

constexpr int kRate = Recording::kRate;

// Short enough that three countdowns a third of a second apart are heard
// apart; told apart from each other by their length.
constexpr double kNoticeSeconds = 0.08;
constexpr double kStopSeconds = 0.2;
constexpr int kStaggerMs = 333;
// A playing is heard within this much of its request.
constexpr double kOnTimeMs = 50;
// The longest quiet a sound may hold: the zero crossings of a tone, nothing
// more. Under the address sanitizer every line runs several times slower, a
// large file takes some 370 ms to decode, and the output's feed now and then
// misses its turn on a busy machine: there a sound may break off for up to
// one feed of 1,024 frames. The faults these checks are for stay far above
// that either way: a decode on the feed's thread silences the sound for the
// whole decode, a sound cut short is heard shorter.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestGapMs = 1024 * 1000.0 / kRate;
#else
constexpr double kLongestGapMs = 3;
#endif

// A level held for a while, with 5 ms ramps.
std::vector<double> plateau(double level, double seconds, int rate)
{
    const int n = int(std::lround(seconds * rate));
    std::vector<double> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        s[std::size_t(i)] = level * std::min({ 1.0, t / 0.005, (seconds - t) / 0.005 });
    }
    return s;
}

// Minutes of sound, loud only for its first `loudSeconds` (none: silent
// throughout): 44.1 kHz stereo, which takes a while to decode.
QByteArray largeWav(double loudSeconds)
{
    constexpr double kSeconds = 180;
    std::vector<double> s = tone(440, loudSeconds, kRate, 2);
    s.resize(std::size_t(kSeconds * kRate) * 2, 0.0);
    return wavFile(s, 2, kRate, 16, Coding::Pcm);
}

// The real platform beside a test contest; it notes when each sound is
// asked for, in milliseconds of the system clock, and how long the longest
// call took.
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
        requests.push_back({ wallClockMs(), QFileInfo(path).fileName() });
        QElapsedTimer call;
        call.start();
        QtPlatform::playSound(path);
        longestCallMs = std::max(longestCallMs, call.elapsed());
    }

    struct Request
    {
        double ms;
        QString file;
    };
    std::vector<Request> requests;
    qint64 longestCallMs = 0;

private:
    QString m_directory;
};

// What the room heard against what was asked, in order of the requests:
// one sound for each, heard within kOnTimeMs of its request, for the whole
// length of its file (`lengths` in ms, by file name) and without a gap.
// Empty when so, else the first difference and all that was heard.
QString compareHeard(const std::vector<Onset> &heard, std::vector<RoomPlatform::Request> asked,
                     const QHash<QString, double> &lengths)
{
    std::sort(asked.begin(), asked.end(), [](const auto &a, const auto &b) { return a.ms < b.ms; });
    QString report;
    for (std::size_t i = 0; i < std::max(heard.size(), asked.size()); ++i) {
        report += QStringLiteral("\n  ");
        if (i < heard.size())
            report += QStringLiteral("heard %1 ms long (gap %2 ms)")
                          .arg(heard[i].lengthMs, 4, 'f', 0)
                          .arg(heard[i].longestGapMs, 0, 'f', 1);
        if (i < heard.size() && i < asked.size())
            report += QStringLiteral(", ");
        if (i < asked.size())
            report += QStringLiteral("%1 asked for at %2 ms")
                          .arg(asked[i].file)
                          .arg(asked[i].ms - asked.front().ms, 7, 'f', 1);
        if (i < heard.size() && i < asked.size())
            report += QStringLiteral(", %1 ms late").arg(heard[i].atMs - asked[i].ms, 0, 'f', 1);
    }
    if (heard.size() != asked.size())
        return QStringLiteral("%1 sounds heard, %2 asked for:").arg(heard.size()).arg(asked.size())
            + report;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const double late = heard[i].atMs - asked[i].ms;
        // The recording's clock is good to a few milliseconds: a sound is
        // never heard before it was asked for.
        if (late > kOnTimeMs || late < -15)
            return QStringLiteral("sound %1 is %2 ms late:").arg(i).arg(late) + report;
        // The loud part of a tone with 5 ms ramps is a few ms shorter than
        // its file.
        const double length = lengths.value(asked[i].file);
        if (heard[i].lengthMs < length - 8 || heard[i].lengthMs > length + 2)
            return QStringLiteral("sound %1 is heard %2 ms long, not %3:")
                       .arg(i)
                       .arg(heard[i].lengthMs)
                       .arg(length)
                + report;
        if (heard[i].longestGapMs > kLongestGapMs)
            return QStringLiteral("sound %1 breaks off for %2 ms:")
                       .arg(i)
                       .arg(heard[i].longestGapMs)
                + report;
    }
    return {};
}

const QHash<QString, double> kCountdownLengths {
    { QStringLiteral("notice.wav"), kNoticeSeconds * 1000 },
    { QStringLiteral("stop.wav"), kStopSeconds * 1000 }
};

// A contest folder with the countdown's two sounds.
void writeCountdownSounds(ContestFolder &folder, int bits = 16, Coding coding = Coding::Pcm)
{
    folder.writeBytes(QStringLiteral("sounds/notice.wav"),
                      wavFile(tone(880, kNoticeSeconds, kRate), 1, kRate, bits, coding));
    folder.writeBytes(QStringLiteral("sounds/stop.wav"),
                      wavFile(tone(440, kStopSeconds, kRate), 1, kRate, bits, coding));
}

// Runs the console's countdown from 6 to its end.
void countDownFromSix(Console &console, MainWindow &window)
{
    console.state().remainingSeconds = 6;
    console.startTimerClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!window.countdownTimer()->isActive(), 15000);
}

// Records `ms` more, then compares all that was heard with what was asked.
QString heardAfter(Recording &room, int ms, const std::vector<RoomPlatform::Request> &asked,
                   const QHash<QString, double> &lengths)
{
    if (!room.recordFor(ms))
        return QStringLiteral("the recording stopped");
    room.stop();
    return compareHeard(room.onsets(), asked, lengths);
}

// The child run of countdownIsHeardOnTime: a countdown from 6 on the real
// console and platform, with sounds of the format given, started at the time
// read from standard input once it has said "ready". Prints each request as
// "request <ms> <file>".
int countdownChild()
{
    const int bits = qEnvironmentVariableIntValue("ORLENZA_SOUND_BITS");
    const auto coding = Coding(qEnvironmentVariableIntValue("ORLENZA_SOUND_CODING"));
    ContestFolder folder;
    writeCountdownSounds(folder, bits, coding);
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
    while (wallClockMs() < start)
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

// The child run of stuckServerDelaysNothing: the program's start-up with a
// sound server that does not answer. Prints how long the platform, the
// window and a playing took, in ms, as "<platform> <window> <play>".
int stuckServerChild()
{
    ContestFolder folder;
    folder.writeStandardContest();
    writeCountdownSounds(folder);
    QElapsedTimer clock;
    clock.start();
    RoomPlatform platform(folder.path());
    const qint64 platformMs = clock.restart();
    {
        ConsoleApp program(platform);
        program.show();
        if (!QTest::qWaitForWindowExposed(&program.window()))
            return 1;
        const qint64 windowMs = clock.restart();
        platform.playSound(folder.file(QStringLiteral("sounds/notice.wav")));
        std::printf("%lld %lld %lld\n", platformMs, windowMs, qint64(platform.longestCallMs));
    }
    std::fflush(stdout);
    return 0;
}

// The threads of this process.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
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
    void soundIsHeardWhole_data();
    void soundIsHeardWhole();
    void loudSoundsSaturate();
    void preloadedSoundIsNotDecodedAgain();
    void changedFileIsReadAgain_data();
    void changedFileIsReadAgain();
    void playingsAreNotKept();
    void idleOutputDoesNotRun();
    void countdownAfterServerRestart_data();
    void countdownAfterServerRestart();
    void playingAfterServerRestartWhileIdle();
    void stuckServerDelaysNothing();
    void noDeviceNeitherHangsNorKeeps();

private:
    std::unique_ptr<SoundServer> m_server;
    QString m_noServer; // why there is no server
};

void TestSound::initTestCase()
{
    // The child runs make their own way to a server, or none.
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
// 0 are heard one second apart, each within 50 ms of its request, whole.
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
    const double start = wallClockMs() + 200;
    for (int k = 0; k < 3; ++k) {
        QProcess &child = *children[std::size_t(k)];
        child.write(QByteArray::number(start + k * kStaggerMs, 'f', 3) + '\n');
        QVERIFY(child.waitForBytesWritten(5000));
    }
    std::vector<RoomPlatform::Request> asked;
    std::vector<int> formatOf; // by request time
    for (int k = 0; k < 3; ++k) {
        QProcess &child = *children[std::size_t(k)];
        QVERIFY(child.waitForFinished(30000));
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 errors.constData());
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 3 && f[0] == "request")
                asked.push_back({ f[1].toDouble() + k * 1e-6, QString::fromLatin1(f[2]) });
        }
    }
    QCOMPARE(asked.size(), std::size_t(18));
    std::sort(asked.begin(), asked.end(), [](const auto &a, const auto &b) { return a.ms < b.ms; });
    // Until the recording holds a little quiet after the last stop sound.
    QVERIFY(room.recordFor(300));
    room.stop();
    const std::vector<Onset> heard = room.onsets();
    const QString wrong = compareHeard(heard, asked, kCountdownLengths);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // And each countdown's sounds one second apart: the k-th of every three
    // belongs to the k-th countdown.
    for (std::size_t i = 3; i < heard.size(); ++i) {
        const double apart = heard[i].ms - heard[i % 3].ms;
        const double n = std::round(apart / 1000);
        QVERIFY2(std::abs(apart - 1000 * n) <= 50,
                 qPrintable(QStringLiteral("sound %1 of %2: %3 ms after the first")
                                .arg(i)
                                .arg(formats[i % 3].name)
                                .arg(apart)));
    }
}

// A 1-second stop sound is heard for its whole second, without a break:
// alone; while a large file is decoded for the next playing; while the GUI
// thread pauses.
void TestSound::soundIsHeardWhole_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("alone") << "";
    QTest::newRow("while a large file is decoded") << "decode";
    QTest::newRow("while the GUI thread pauses") << "pause";
}

void TestSound::soundIsHeardWhole()
{
    QFETCH(QString, meanwhile);
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/stop.wav"),
                      wavFile(tone(440, 1.0, kRate), 1, kRate, 16, Coding::Pcm));
    folder.writeBytes(QStringLiteral("sounds/large.wav"), largeWav(0));
    Recording room(*m_server);
    QVERIFY(room.started());
    SoundPlayer player;
    std::vector<RoomPlatform::Request> asked { { wallClockMs(), QStringLiteral("stop.wav") } };
    player.play(folder.file(QStringLiteral("sounds/stop.wav")));
    if (meanwhile == QLatin1String("decode"))
        player.play(folder.file(QStringLiteral("sounds/large.wav")));
    if (meanwhile == QLatin1String("pause"))
        QThread::msleep(1200);
    QCOMPARE(player.decodeCount(), meanwhile == QLatin1String("decode") ? 2 : 1);
    const QString wrong = heardAfter(room, 1300, asked, { { QStringLiteral("stop.wav"), 1000.0 } });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Two sounds near full scale, played together, add up to full scale and no
// further: a sum that wrapped around would swing to the other side.
void TestSound::loudSoundsSaturate()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/a.wav"),
                      wavFile(plateau(0.9, 0.3, kRate), 1, kRate, 16, Coding::Pcm));
    folder.writeBytes(QStringLiteral("sounds/b.wav"),
                      wavFile(plateau(0.9, 0.3, kRate), 1, kRate, 16, Coding::Pcm));
    Recording room(*m_server);
    QVERIFY(room.started());
    SoundPlayer player;
    player.preload(folder.file(QStringLiteral("sounds/a.wav")));
    player.preload(folder.file(QStringLiteral("sounds/b.wav")));
    QCOMPARE(player.decodeCount(), 2);
    player.play(folder.file(QStringLiteral("sounds/a.wav")));
    player.play(folder.file(QStringLiteral("sounds/b.wav")));
    QCOMPARE(player.playingCount(), 2);
    QTRY_COMPARE(player.playingCount(), 0);
    QVERIFY(room.recordFor(300));
    room.stop();
    const std::vector<std::int16_t> s = room.samples();
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    QVERIFY(low != s.end());
    // Nothing below the ramps' own small ripple.
    QVERIFY2(*low > -3277, qPrintable(QStringLiteral("lowest sample %1").arg(*low)));
    // Full scale while both sound, which is most of their length.
    const auto full = std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v >= 32000; });
    QVERIFY2(
        full > kRate / 5,
        qPrintable(QStringLiteral("%1 samples at full scale, highest %2").arg(full).arg(*high)));
}

// A file preloaded is decoded then, and its first playing starts on time
// however long the file: a three-minute sound is heard within 50 ms.
void TestSound::preloadedSoundIsNotDecodedAgain()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/large.wav"), largeWav(0.2));
    const QString path = folder.file(QStringLiteral("sounds/large.wav"));
    Recording room(*m_server);
    QVERIFY(room.started());
    SoundPlayer player;
    player.preload(path);
    QCOMPARE(player.decodeCount(), 1);
    std::vector<RoomPlatform::Request> asked { { wallClockMs(), QStringLiteral("large.wav") } };
    player.play(path);
    QCOMPARE(player.decodeCount(), 1);
    QCOMPARE(player.playingCount(), 1);
    const QString wrong = heardAfter(room, 600, asked, { { QStringLiteral("large.wav"), 200.0 } });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A sound file replaced on disk plays as it is now, not as first read: also
// when the new file has the size and the modification time of the old one.
void TestSound::changedFileIsReadAgain_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("sameDate");
    QTest::addColumn<double>("secondMs");
    // The first is 0.2 s at 44.1 kHz; 0.4 s at 22.05 kHz is as many bytes.
    QTest::newRow("other length") << wavFile(tone(440, 0.1, kRate), 1, kRate, 16, Coding::Pcm)
                                  << false << 100.0;
    QTest::newRow("same size and date")
        << wavFile(tone(440, 0.4, 22050), 1, 22050, 16, Coding::Pcm) << true << 400.0;
}

void TestSound::changedFileIsReadAgain()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, sameDate);
    QFETCH(double, secondMs);
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    const QString path = folder.file(QStringLiteral("sounds/notice.wav"));
    const QByteArray first = wavFile(tone(880, 0.2, kRate), 1, kRate, 16, Coding::Pcm);
    QCOMPARE(first.size() == second.size(), sameDate);
    folder.writeBytes(QStringLiteral("sounds/notice.wav"), first);
    const QDateTime firstDate = QFileInfo(path).lastModified();
    Recording room(*m_server);
    QVERIFY(room.started());
    SoundPlayer player;
    player.play(path);
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    // Quiet in between, so the two are heard apart.
    QVERIFY(room.recordFor(500));
    folder.writeBytes(QStringLiteral("sounds/notice.wav"), second);
    if (sameDate) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(firstDate, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(QFileInfo(path).lastModified(), firstDate);
        QCOMPARE(QFileInfo(path).size(), qint64(first.size()));
    }
    player.play(path);
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    QVERIFY(room.recordFor(200));
    room.stop();
    const std::vector<Onset> heard = room.onsets();
    QCOMPARE(heard.size(), std::size_t(2));
    QVERIFY2(
        std::abs(heard[0].lengthMs - 197) < 6 && std::abs(heard[1].lengthMs - secondMs + 3) < 6,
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

// While nothing plays, nothing of the output runs: over ten idle seconds
// after a playing, with the server running, its feed is not called once and
// no thread of the player wakes; the next playing opens it again.
void TestSound::idleOutputDoesNotRun()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    folder.writeBytes(QStringLiteral("sounds/notice.wav"),
                      wavFile(tone(880, kNoticeSeconds, kRate), 1, kRate, 16, Coding::Pcm));
    const QString notice = folder.file(QStringLiteral("sounds/notice.wav"));
    SoundPlayer player;
    player.play(notice);
    QCOMPARE(player.playingCount(), 1);
    QVERIFY(player.outputOpen());
    QTRY_VERIFY(player.feedCount() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!player.outputOpen(), 10000);
    // Context switches of every thread but this one.
    const auto wakeups = [] {
        qint64 total = 0;
        const QString self = QString::number(QCoreApplication::applicationPid());
        for (const QString &tid :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
            if (tid == self || !status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.contains("ctxt_switches:"))
                    total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
        return total;
    };
    const std::uint64_t feeds = player.feedCount();
    const qint64 woken = wakeups();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 10000) {
        QTest::qWait(100);
        QCOMPARE(player.feedCount(), feeds);
        QVERIFY(!player.outputOpen());
    }
#ifdef Q_OS_LINUX
    // A thread or two may stir once (the sound server's client settling).
    QVERIFY2(wakeups() - woken <= 4, qPrintable(QString::number(wakeups() - woken)));
#endif
    player.play(notice);
    QCOMPARE(player.playingCount(), 1);
    QVERIFY(player.outputOpen());
    QTRY_VERIFY(player.feedCount() > feeds);
    // Heard out, so that no part of it is left in the server for the next
    // recording.
    QTRY_COMPARE(player.playingCount(), 0);
}

// Two countdowns from 6 on the real console and platform, the sound server
// going between them: the second one is heard in full, on time.
void TestSound::countdownAfterServerRestart_data()
{
    QTest::addColumn<bool>("serverAtStart");
    QTest::newRow("server killed while the output is open") << true;
    QTest::newRow("server starts after the program") << false;
}

void TestSound::countdownAfterServerRestart()
{
    QFETCH(bool, serverAtStart);
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    writeCountdownSounds(folder);
    if (!serverAtStart)
        m_server->kill();
    auto platform = std::make_unique<RoomPlatform>(folder.path());
    ConsoleApp program(*platform);
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.window()));
    {
        std::unique_ptr<Recording> room;
        if (serverAtStart) {
            room = std::make_unique<Recording>(*m_server);
            QVERIFY(room->started());
        }
        countDownFromSix(program.console(), program.window());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(platform->requests.size(), std::size_t(6));
        // Without a server the program goes on as before.
        QVERIFY(platform->longestCallMs < 50);
        if (room) {
            const QString wrong = heardAfter(*room, 300, platform->requests, kCountdownLengths);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            // The output is still open, the server goes.
            m_server->kill();
        }
    }
    const QString why = m_server->start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    Recording room(*m_server);
    QVERIFY(room.started());
    platform->requests.clear();
    countDownFromSix(program.console(), program.window());
    if (QTest::currentTestFailed())
        return;
    const QString wrong = heardAfter(room, 300, platform->requests, kCountdownLengths);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The sound server restarts while nothing plays: the next playing is heard.
void TestSound::playingAfterServerRestartWhileIdle()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    ContestFolder folder;
    writeCountdownSounds(folder);
    const QString notice = folder.file(QStringLiteral("sounds/notice.wav"));
    SoundPlayer player;
    player.play(notice);
    QCOMPARE(player.playingCount(), 1);
    QVERIFY(player.outputOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!player.outputOpen(), 10000);
    m_server->kill();
    const QString why = m_server->start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    Recording room(*m_server);
    QVERIFY(room.started());
    std::vector<RoomPlatform::Request> asked { { wallClockMs(), QStringLiteral("notice.wav") } };
    player.play(notice);
    QCOMPARE(player.playingCount(), 1);
    QTRY_COMPARE(player.playingCount(), 0);
    const QString wrong = heardAfter(room, 300, asked, kCountdownLengths);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// With a sound server that is alive but does not answer, the program starts
// as without one: the platform is made and the window shown at once, a
// playing returns at once, and the program ends without waiting for the
// server. Run in a child process on a server of its own, held still.
void TestSound::stuckServerDelaysNothing()
{
    if (!m_noServer.isEmpty())
        QSKIP(qPrintable(m_noServer));
    SoundServer stuck;
    const QString why = stuck.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    stuck.freeze();
    QProcess child;
    QProcessEnvironment env = stuck.environment();
    env.insert(QStringLiteral("ORLENZA_SOUND_CHILD"), QStringLiteral("stuck"));
    child.setProcessEnvironment(env);
    endWithTest(child);
    QElapsedTimer run;
    run.start();
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const qint64 runMs = run.elapsed();
    stuck.thaw();
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
    const QList<QByteArray> ms = output.trimmed().split(' ');
    QCOMPARE(ms.size(), 3);
    const QString times = QStringLiteral("platform %1 ms, window %2 ms, playing %3 ms, run %4 ms")
                              .arg(QString::fromLatin1(ms[0]), QString::fromLatin1(ms[1]),
                                   QString::fromLatin1(ms[2]))
                              .arg(runMs);
    qInfo("%s", qPrintable(times));
    // The sound server's own limit is 30 s; the program's start-up takes a
    // second or two.
    QVERIFY2(ms[0].toLongLong() < 1000 && ms[1].toLongLong() < 10000 && ms[2].toLongLong() < 50
                 && runMs < 20000,
             qPrintable(times));
}

// Without an audio device a playing returns at once, nothing is kept, and
// the player's threads end with it. Run in a child process, which finds no
// sound server.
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
    const int threadsBefore = threadCount();
    QElapsedTimer clock;
    clock.start();
    {
        // As the console plays: through the platform.
        QtPlatform platform;
        platform.preloadSound(stop);
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer call;
            call.start();
            platform.playSound(stop);
            QVERIFY(call.elapsed() < 50);
        }
    }
    {
        SoundPlayer player;
        for (int i = 0; i < 5; ++i)
            player.play(stop);
        QCOMPARE(player.playingCount(), 0);
        QVERIFY(!player.outputOpen());
    }
#ifdef Q_OS_LINUX
    QTRY_COMPARE(threadCount(), threadsBefore);
#else
    Q_UNUSED(threadsBefore);
#endif
    QVERIFY(clock.elapsed() < 10000);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString child = qEnvironmentVariable("ORLENZA_SOUND_CHILD");
    if (child == QLatin1String("countdown"))
        return countdownChild();
    if (child == QLatin1String("stuck"))
        return stuckServerChild();
    TestSound test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound.moc"
