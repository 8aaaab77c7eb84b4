#include "platform/soundplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QMediaDevices>
#include <QMutex>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace orlenza {

namespace {

using Clock = std::chrono::steady_clock;

// The output is topped up every few milliseconds and so holds about
// kOutputBuffer of sound ahead of the speaker: a new playing is heard after
// that much, within the 50 ms a warning may be late, and a feed that comes
// a little late finds enough left to play.
constexpr std::chrono::milliseconds kFeedPeriod { 5 };
constexpr std::chrono::microseconds kOutputBuffer { 35'000 };
constexpr int kFallbackRate = 44100;

// libsndfile reads from the bytes in memory, so the file is read once
// whatever its name's encoding.
struct MemorySource
{
    const QByteArray *bytes;
    sf_count_t position = 0;
};

sf_count_t sourceLength(void *user)
{
    return static_cast<MemorySource *>(user)->bytes->size();
}

sf_count_t sourceSeek(sf_count_t offset, int whence, void *user)
{
    auto *s = static_cast<MemorySource *>(user);
    const sf_count_t size = s->bytes->size();
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = s->position + offset;
    else if (whence == SEEK_END)
        target = size + offset;
    if (target < 0 || target > size)
        return -1;
    s->position = target;
    return target;
}

sf_count_t sourceRead(void *ptr, sf_count_t count, void *user)
{
    auto *s = static_cast<MemorySource *>(user);
    const sf_count_t n = std::clamp<sf_count_t>(s->bytes->size() - s->position, 0, count);
    std::memcpy(ptr, s->bytes->constData() + s->position, std::size_t(n));
    s->position += n;
    return n;
}

sf_count_t sourceWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t sourceTell(void *user)
{
    return static_cast<MemorySource *>(user)->position;
}

std::int16_t toSample(float v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

SoundClip decodeSound(const QByteArray &bytes, int rate)
{
    SoundClip clip;
    if (rate <= 0)
        return clip;
    MemorySource source { &bytes };
    SF_VIRTUAL_IO io { sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell };
    SF_INFO info {};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &source);
    if (!file)
        return clip;
    // Samples as floats: libsndfile scales every integer width to [-1, 1).
    std::vector<float> in;
    if (info.channels > 0 && info.samplerate > 0) {
        std::vector<float> block(std::size_t(4096) * std::size_t(info.channels));
        for (;;) {
            const sf_count_t got = sf_readf_float(file, block.data(), 4096);
            if (got <= 0)
                break;
            in.insert(in.end(), block.begin(), block.begin() + got * info.channels);
        }
    }
    sf_close(file);
    if (in.empty())
        return clip;

    // Mono goes to both sides; of more channels the first two are played.
    const std::size_t channels = std::size_t(info.channels);
    const std::size_t inFrames = in.size() / channels;
    auto at = [&](std::size_t frame, std::size_t side) {
        return in[frame * channels + (channels > 1 ? side : 0)];
    };
    // Linear interpolation to the output's rate.
    const double step = double(info.samplerate) / rate;
    const auto outFrames
        = std::size_t(std::max<double>(1.0, std::floor(double(inFrames - 1) / step) + 1));
    clip.samples.resize(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double x = i * step;
        const auto k = std::min(std::size_t(x), inFrames - 1);
        const auto next = std::min(k + 1, inFrames - 1);
        const float f = float(x - double(k));
        for (std::size_t side = 0; side < 2; ++side)
            clip.samples[i * 2 + side] = toSample(at(k, side) + (at(next, side) - at(k, side)) * f);
    }
    return clip;
}

// The playings under way, shared by the player (which counts them), the
// output thread (which starts them) and the mixer (which sounds them).
class VoiceList
{
public:
    void start(const QString &path, std::shared_ptr<const SoundClip> clip, int rate)
    {
        const auto length = std::chrono::microseconds(std::int64_t(clip->frames()) * 1'000'000
                                                      / std::max(rate, 1));
        QMutexLocker lock(&m_mutex);
        dropExpiredLocked();
        // A file that is still sounding starts again rather than twice.
        std::erase_if(m_voices, [&](const Voice &v) { return v.path == path; });
        // Its length, and what the output holds ahead, may pass before it is
        // dropped whether or not the output takes it.
        m_voices.push_back({ path, std::move(clip), 0, Clock::now() + length + kOutputBuffer * 4 });
    }

    void dropExpired()
    {
        QMutexLocker lock(&m_mutex);
        dropExpiredLocked();
    }

    // Adds the playings into `out` (silence on entry) and moves them on.
    void mix(std::int16_t *out, std::size_t frames)
    {
        QMutexLocker lock(&m_mutex);
        if (m_voices.empty())
            return;
        for (std::size_t i = 0; i < frames * 2; ++i) {
            int sum = 0;
            for (const Voice &v : m_voices) {
                const std::size_t s = v.frame * 2 + i;
                if (s < v.clip->samples.size())
                    sum += v.clip->samples[s];
            }
            out[i] = std::int16_t(std::clamp(sum, -32768, 32767));
        }
        for (Voice &v : m_voices)
            v.frame += frames;
        std::erase_if(m_voices, [](const Voice &v) { return v.frame >= v.clip->frames(); });
        dropExpiredLocked();
    }

    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_voices.size());
    }

private:
    struct Voice
    {
        QString path;
        std::shared_ptr<const SoundClip> clip;
        std::size_t frame;
        Clock::time_point expiry;
    };

    void dropExpiredLocked()
    {
        const auto now = Clock::now();
        std::erase_if(m_voices, [now](const Voice &v) { return v.expiry <= now; });
    }

    mutable QMutex m_mutex;
    std::vector<Voice> m_voices;
};

// The audio output and the decoded files, on the sound thread.
class SoundOutput : public QObject
{
public:
    explicit SoundOutput(std::shared_ptr<VoiceList> voices)
        : m_voices(std::move(voices))
    {
    }

    ~SoundOutput() override { close(); }

    void close()
    {
        m_feed.stop();
        delete m_sink; // and the device it gave
        m_sink = nullptr;
        m_device = nullptr;
    }

    void open()
    {
        close();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        const int preferred = device.preferredFormat().sampleRate();
        format.setSampleRate(preferred >= 8000 && preferred <= 192000 ? preferred : kFallbackRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        if (format.sampleRate() != m_rate)
            m_cache.clear();
        m_rate = format.sampleRate();
        m_sink = new QAudioSink(device, format, this);
        m_sink->setBufferSize(int(format.bytesForDuration(kOutputBuffer.count())));
        m_device = m_sink->start();
        if (!m_device)
            return;
        m_feed.setTimerType(Qt::PreciseTimer);
        m_feed.setInterval(kFeedPeriod);
        connect(&m_feed, &QTimer::timeout, this, &SoundOutput::feed, Qt::UniqueConnection);
        m_feed.start();
        feed();
    }

    void play(const QString &path)
    {
        if (!works())
            open();
        if (!works())
            return;
        std::shared_ptr<const SoundClip> c = clip(path);
        if (!c)
            return;
        m_voices->start(path, c, m_rate);
        const auto length = std::chrono::milliseconds(qint64(c->frames()) * 1000 / m_rate);
        QTimer::singleShot(
            length + std::chrono::duration_cast<std::chrono::milliseconds>(kOutputBuffer * 5), this,
            [voices = m_voices] { voices->dropExpired(); });
    }

private:
    bool works() const
    {
        return m_device && m_sink->state() != QAudio::StoppedState
            && m_sink->error() != QAudio::OpenError && m_sink->error() != QAudio::FatalError;
    }

    // Tops the output up with the playings mixed, silence between them, so
    // the output never stops and a new playing needs no start-up.
    void feed()
    {
        if (!works())
            return;
        const int bytes = m_sink->bytesFree() / 4 * 4;
        if (bytes <= 0)
            return;
        m_chunk.assign(std::size_t(bytes / 2), 0);
        m_voices->mix(m_chunk.data(), m_chunk.size() / 2);
        m_device->write(reinterpret_cast<const char *>(m_chunk.data()), bytes);
    }

    // The file's clip, decoded again when the file has changed.
    std::shared_ptr<const SoundClip> clip(const QString &path)
    {
        const QFileInfo info(path);
        if (!info.isFile()) {
            m_cache.remove(path);
            return nullptr;
        }
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        auto it = m_cache.find(path);
        if (it != m_cache.end() && it->size == size && it->modified == modified)
            return it->clip;
        QFile file(path);
        std::shared_ptr<const SoundClip> decoded;
        if (file.open(QIODevice::ReadOnly)) {
            SoundClip c = decodeSound(file.readAll(), m_rate);
            if (c.frames() > 0)
                decoded = std::make_shared<const SoundClip>(std::move(c));
        }
        m_cache.insert(path, { size, modified, decoded });
        return decoded;
    }

    struct Cached
    {
        qint64 size;
        QDateTime modified;
        std::shared_ptr<const SoundClip> clip; // null: not a sound
    };

    std::shared_ptr<VoiceList> m_voices;
    QAudioSink *m_sink = nullptr;
    QIODevice *m_device = nullptr; // owned by m_sink
    QTimer m_feed { this };
    std::vector<std::int16_t> m_chunk;
    int m_rate = 0;
    QHash<QString, Cached> m_cache;
};

SoundPlayer::SoundPlayer(QObject *parent)
    : QObject(parent)
    , m_voices(std::make_shared<VoiceList>())
{
    // The audio devices are looked up here first, so Qt's audio service
    // belongs to the GUI thread like the rest of the toolkit.
    QMediaDevices::defaultAudioOutput();
    m_thread.setObjectName(QStringLiteral("sound"));
    m_output = new SoundOutput(m_voices);
    m_output->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_output, [output = m_output] { output->open(); });
}

SoundPlayer::~SoundPlayer()
{
    QMetaObject::invokeMethod(
        m_output, [output = m_output] { delete output; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SoundPlayer::play(const QString &path)
{
    QMetaObject::invokeMethod(m_output, [output = m_output, path] { output->play(path); });
}

int SoundPlayer::playingCount() const
{
    // Asked on the sound thread, so every earlier playing has been started.
    int count = 0;
    QMetaObject::invokeMethod(
        m_output, [&] { count = m_voices->count(); }, Qt::BlockingQueuedConnection);
    return count;
}

} // namespace orlenza
