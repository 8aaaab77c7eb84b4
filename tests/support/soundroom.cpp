/*
 * Runs a private PulseAudio server and finds out from a recording when each sound was heard.
 * SoundServer lays out a temporary home and builds the environment its clients and the recorder
 * share; it has to be started before a Recording is made from it. parec writes the sink's monitor
 * to a WAV file while a second thread notes the file's size against the system clock. onsets()
 * joins the two: samples tell where a sound begins, noted sizes tell when. The tone and WAV
 * builders supply input of known length and level.
 */
#include "support/soundroom.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace orlenza::test {

void endWithTest(QProcess &process)
{
#ifdef Q_OS_LINUX
    // Must be set before the process starts: the modifier runs in the child between fork and exec,
    // and the death signal outlives the exec. Linux sends it when the starting thread ends, so
    // that thread should live as long as the test.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(process);
#endif
}

double wallClockMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

namespace {

void putLe(QByteArray &b, std::uint64_t v, int bytes)
{
    // Lowest byte first: 0x1234 in two bytes becomes 34 12. Negative samples come in as two's
    // complement, so their low bytes keep the value.
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

QByteArray wavFile(const std::vector<double> &samples, int channels, int rate, int bits,
                   Coding coding, bool extensible)
{
    const int tag = coding == Coding::Float ? 3 : 1;
    const int block = channels * bits / 8;
    QByteArray data;
    data.reserve(qsizetype(samples.size()) * bits / 8);
    for (double v : samples) {
        // Float samples take 4 bytes whatever bits says, so the caller has to pass 32 for the
        // header to agree.
        if (coding == Coding::Float) {
            const float f = float(v);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            putLe(data, u, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes
            // 255.
            putLe(data, std::uint64_t(std::lround(v * 127) + 128), 1);
        } else {
            // The largest positive value, 32767 for 16 bits, so that 1.0 does not overflow.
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
        // Counts the bytes after this field: 2 for the valid bits, 4 for the speaker mask and 16
        // for the subformat, which opens with the plain format tag.
        putLe(fmt, 22, 2);
        putLe(fmt, bits, 2);
        putLe(fmt, channels == 1 ? 4 : 3, 4);
        putLe(fmt, tag, 2);
        fmt.append(QByteArray::fromHex("000000001000800000aa00389b71"));
    }
    QByteArray b("RIFF");
    // The size leaves out "RIFF" and itself: a 16-byte format and 100 bytes of data give 4 + 8 +
    // 16 + 8 + 100 = 136.
    putLe(b, 4 + 8 + fmt.size() + 8 + data.size(), 4);
    b.append("WAVEfmt ");
    putLe(b, fmt.size(), 4);
    b.append(fmt);
    b.append("data");
    putLe(b, data.size(), 4);
    b.append(data);
    return b;
}

std::vector<double> tone(double hz, double seconds, int rate, int channels, double level)
{
    const int n = int(std::lround(seconds * rate));
    std::vector<double> s;
    s.reserve(std::size_t(n) * std::size_t(channels));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The smallest of the three is the gain: halfway up the ramp, at 2.5 ms, it is 0.5. At the
        // default level the envelope reaches the tenth of full scale that onsets() looks for after
        // 1 ms.
        const double v = level * std::min({ 1.0, t / 0.005, (seconds - t) / 0.005 })
            * std::sin(2 * std::numbers::pi * hz * t);
        for (int c = 0; c < channels; ++c)
            s.push_back(c == 0 ? v : v / 2);
    }
    return s;
}

// ------------------------------------------------------------ SoundServer

SoundServer::SoundServer()
    : m_pulseaudio(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")))
    , m_parec(QStandardPaths::findExecutable(QStringLiteral("parec")))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    m_env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("run/pulse")));
    m_env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket());
    m_env.insert(QStringLiteral("PULSE_COOKIE"), cookie());
}

QString SoundServer::start()
{
    if (m_pulseaudio.isEmpty() || m_parec.isEmpty())
        return QStringLiteral("pulseaudio or parec not installed (Debian's pulseaudio and "
                              "pulseaudio-utils): no sound server to play into");
    QProcessEnvironment daemonEnv = m_env;
    // This variable tells clients where to connect; the daemon is itself that server.
    daemonEnv.remove(QStringLiteral("PULSE_SERVER"));
    QProcess daemon;
    daemon.setProcessEnvironment(daemonEnv);
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    // As root the server warns that it is meant for one user, and runs.
    // Killed at the end; should the test die first, the server leaves by
    // itself a minute after its last client.
    daemon.start(m_pulseaudio,
                 { QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=60"),
                   QStringLiteral("-n"), QStringLiteral("--log-level=error"),
                   QStringLiteral("--load=module-null-sink sink_name=room"),
                   QStringLiteral("--load=module-native-protocol-unix") });
    // With --daemonize the started process returns once the server is up or has failed, so its
    // exit code tells which.
    if (!daemon.waitForFinished(20000) || daemon.exitCode() != 0)
        return QStringLiteral("pulseaudio did not start: ")
            + QString::fromLocal8Bit(daemon.readAll());
    // Set before the socket check, so the destructor also stops a server that came up without its
    // socket.
    m_running = true;
    if (!QFileInfo::exists(socket()))
        return QStringLiteral("pulseaudio started without its socket ") + socket();
    return {};
}

qint64 SoundServer::pid() const
{
    QFile file(m_dir.filePath(QStringLiteral("run/pulse/pid")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

namespace {

// Whether a process still runs (a zombie has ended).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The name in brackets may itself hold spaces or brackets, so the state letter is sought after
    // the last one: in "12 (a) b) S 1" it is S.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

void SoundServer::kill()
{
#ifdef Q_OS_LINUX
    const qint64 id = pid();
    if (id <= 0)
        return;
    if (m_frozen)
        thaw();
    ::kill(pid_t(id), SIGKILL);
    // The signal returns before the process is gone; this waits up to about 5 seconds for it.
    for (int i = 0; i < 1000 && running(id); ++i)
        QThread::msleep(5);
    // A killed server cannot clear up after itself, and pid() would go on reporting the dead
    // process.
    QFile::remove(m_dir.filePath(QStringLiteral("run/pulse/pid")));
    m_running = false;
#endif
}

void SoundServer::freeze()
{
#ifdef Q_OS_LINUX
    if (const qint64 id = pid(); id > 0 && ::kill(pid_t(id), SIGSTOP) == 0)
        m_frozen = true;
#endif
}

void SoundServer::thaw()
{
#ifdef Q_OS_LINUX
    if (const qint64 id = pid(); id > 0)
        ::kill(pid_t(id), SIGCONT);
    m_frozen = false;
#endif
}

SoundServer::~SoundServer()
{
    // A stopped process does not act on a request to end until it is continued.
    if (m_frozen)
        thaw();
    if (!m_running)
        return;
    QProcess stop;
    stop.setProcessEnvironment(m_env);
    stop.start(m_pulseaudio, { QStringLiteral("--kill") });
    stop.waitForFinished(10000);
}

QString SoundServer::socket() const
{
    return m_dir.filePath(QStringLiteral("run/pulse/native"));
}

QString SoundServer::cookie() const
{
    return m_dir.filePath(QStringLiteral("home/.config/pulse/cookie"));
}

// -------------------------------------------------------------- Recording

Recording::Recording(const SoundServer &server)
    : m_file(m_dir.filePath(QStringLiteral("room.wav")))
{
    m_parec.setProcessEnvironment(server.environment());
    endWithTest(m_parec);
    m_parec.start(server.parec(),
                  { QStringLiteral("-d"), QStringLiteral("room.monitor"),
                    QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                    QStringLiteral("--latency-msec=20"), m_file });
    // Started in the body and not in the initialiser list, since the thread uses members declared
    // after m_watcher.
    m_watcher = std::thread([this] { watch(); });
}

Recording::~Recording()
{
    stop();
}

namespace {

// Lets the test's events run until `done` holds or the time is up.
template<typename Done>
bool waitFor(Done done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

bool Recording::started()
{
    return m_parec.waitForStarted(10000)
        && waitFor([this] { return frames() > kRate / 10; }, 10000);
}

bool Recording::recordFor(int ms)
{
    // 500 ms adds 22050 frames. The product is taken in 64 bits because an int would overflow
    // beyond 48 seconds.
    const qint64 until = frames() + qint64(kRate) * ms / 1000;
    return waitFor([&] { return frames() > until; }, ms + 10000);
}

// Notes the moment the file first reaches each size: the samples written by
// then had been played by then.
void Recording::watch()
{
    const std::filesystem::path path(QFile::encodeName(m_file).toStdString());
    qint64 last = -1;
    while (m_watching.load()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // Read after the size, so a noted time can be a little late but not early; playedAt()
        // therefore takes the smallest estimate.
        const double now = wallClockMs();
        if (!error && qint64(size) != last) {
            last = qint64(size);
            std::lock_guard lock(m_mutex);
            m_growth.push_back({ now, last });
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

qint64 Recording::frames() const
{
    // Takes a 44-byte header and two bytes a sample; a missing file counts as 0. This only
    // measures progress, as samples() looks for the data chunk itself.
    return std::max<qint64>(0, (QFileInfo(m_file).size() - 44) / 2);
}

// May be called again, as the destructor does: an ended recorder and a joined watcher are both
// passed over. The recorder goes first, so growth from its last writes can still be noted.
void Recording::stop()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.terminate();
        if (!m_parec.waitForFinished(5000)) {
            m_parec.kill();
            m_parec.waitForFinished(5000);
        }
    }
    m_watching = false;
    if (m_watcher.joinable())
        m_watcher.join();
}

// The recorder may be stopped before it writes the chunk's length: the
// samples run from the data chunk to the end.
qsizetype Recording::dataOffset(const QByteArray &bytes) const
{
    // Starts past "RIFF", the size and "WAVE". Chunks of odd size carry a padding byte. A 16-byte
    // format chunk leads from 12 to 36, and so to samples at 44.
    qsizetype at = 12;
    while (at + 8 <= bytes.size() && bytes.mid(at, 4) != "data") {
        std::uint32_t size;
        std::memcpy(&size, bytes.constData() + at + 4, 4);
        at += 8 + qsizetype(size) + (size & 1);
    }
    return at + 8;
}

std::vector<std::int16_t> Recording::samples() const
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const qsizetype at = dataOffset(bytes);
    // A half-written last sample is dropped, and an offset past the end counts as no samples.
    const qsizetype count = std::max<qsizetype>(0, (bytes.size() - at) / 2);
    std::vector<std::int16_t> s(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(s.data(), bytes.constData() + at, std::size_t(count) * 2);
    return s;
}

std::vector<Onset> Recording::onsets(double quietMs) const
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qsizetype at = dataOffset(f.read(4096));
    const std::vector<std::int16_t> s = samples();
    std::vector<Growth> growth;
    {
        // Copied under the lock, so the watcher can go on adding while the search runs.
        std::lock_guard lock(m_mutex);
        growth = m_growth;
    }
    // When sample p was played: a file of n samples at time t had sample
    // n - 1 played by t, so sample p at the latest moment that the sizes
    // seen just after it allow. Only those: the server plays ahead of the
    // clock by as much as its clients let it, which changes as they come
    // and go.
    const auto playedAt = [&](qsizetype p) {
        // Stays infinite when no size was noted within a quarter second after the sample.
        double best = std::numeric_limits<double>::infinity();
        for (const Growth &g : growth) {
            const qint64 last = (g.bytes - at) / 2 - 1;
            // A size noted at 1000 ms whose last sample lies 441 past p puts p at 990 ms.
            if (last >= p && last <= p + kRate / 4)
                best = std::min(best, g.ms - (last - p) * 1000.0 / kRate);
        }
        return best;
    };
    const auto ms = [](qsizetype i) { return i * 1000.0 / kRate; };
    std::vector<Onset> found;
    qsizetype lastLoud = -1;
    for (qsizetype i = 0; i < qsizetype(s.size()); ++i) {
        // A tenth of full scale. Quiet samples are passed over, so a wave's zero crossings do not
        // split a sound.
        if (std::abs(int(s[std::size_t(i)])) < 3277)
            continue;
        if (lastLoud < 0 || ms(i - lastLoud) > quietMs) {
            found.push_back({ ms(i), playedAt(i), 0, 0 });
        } else {
            Onset &o = found.back();
            // Counts just the quiet samples between two loud ones, so neighbours give 0.
            o.longestGapMs = std::max(o.longestGapMs, ms(i - lastLoud - 1));
        }
        lastLoud = i;
        found.back().lengthMs = ms(i) - found.back().ms;
    }
    return found;
}

} // namespace orlenza::test
