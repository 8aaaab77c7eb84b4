#include "platform/soundplayer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>

namespace orlenza {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Frames the output asks for at a time, about 23 ms, which is also about all
// the sound server holds ahead: a playing asked for while the output is open
// is heard after at most two of them, and one that opens it after the opening
// and one more. Half of that (11 ms) left the sound with a gap whenever the
// feed was held up that long, as on a machine busy with other work.
constexpr Uint16 kFeedFrames = 1024;
// The output stays open this long after the last playing has ended, so that
// the warnings of a countdown, a second apart, find it open, and what it
// still holds is heard out before it closes.
constexpr auto kLinger = 2500ms;
// A playing that could not start this long after it was asked for (the
// sound server did not answer) is dropped: heard that late it would mislead.
constexpr auto kStale = 1000ms;
// How long the player's end waits for its thread.
constexpr auto kEndWait = 1500ms;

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
        // Room for the whole file at once, so that a long one is not copied
        // again each time it outgrows its buffer: as many samples as the
        // header says, but never more than the file has bytes (a header may
        // lie; a compressed file that holds more simply grows).
        const sf_count_t most = bytes.size();
        if (info.frames > 0)
            in.reserve(std::size_t(info.frames <= most / info.channels ? info.frames * info.channels
                                                                       : most));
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

// The playings under way, shared by the player's thread (which starts them)
// and the output's feed (which sounds them).
class VoiceList
{
public:
    void start(const QString &path, std::shared_ptr<const SoundClip> clip)
    {
        const auto length = std::chrono::microseconds(std::int64_t(clip->frames()) * 1'000'000
                                                      / SoundPlayer::kRate);
        std::lock_guard lock(m_mutex);
        dropExpiredLocked();
        // A file that is still sounding starts again rather than twice.
        std::erase_if(m_voices, [&](const Voice &v) { return v.path == path; });
        // Its length, and what the output holds ahead, may pass before it is
        // dropped whether or not the output takes it.
        m_voices.push_back({ path, std::move(clip), 0, Clock::now() + length + kLinger });
    }

    // Adds the playings into `out` (silence on entry), saturating, and moves
    // them on.
    void mix(std::int16_t *out, std::size_t frames)
    {
        std::lock_guard lock(m_mutex);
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
    }

    int count()
    {
        std::lock_guard lock(m_mutex);
        dropExpiredLocked();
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

    std::mutex m_mutex;
    std::vector<Voice> m_voices;
};

namespace {

// What tells a file's version apart: besides its size and modification time,
// the time of its last status change (on Linux every write, rename or change
// of its times sets it, and no program can set it back) and its birth time
// where the file system keeps one. So a file replaced by one of the same size
// and date is still seen to have changed, at the cost of one look at the
// file's status, however large it is.
struct FileStamp
{
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    QDateTime born;

    explicit FileStamp(const QFileInfo &info)
        : size(info.size())
        , modified(info.lastModified())
        , changed(info.metadataChangeTime())
        , born(info.birthTime())
    {
    }
    bool operator==(const FileStamp &) const = default;
};

// SDL's audio functions are called by one player's thread at a time.
std::mutex g_sdlMutex;

} // namespace

// The player's thread and what it keeps: the requests still to handle, the
// decoded files, the output and the playings.
class SoundEngine
{
public:
    enum class Kind { Preload, Play, CountPlayings, CountDecodes };
    struct Request
    {
        Kind kind;
        QString path;
        Clock::time_point asked;
        std::shared_ptr<std::promise<int>> answer;
    };

    void post(Request request)
    {
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(request));
        }
        m_wake.notify_all();
    }

    int ask(Kind kind)
    {
        auto answer = std::make_shared<std::promise<int>>();
        std::future<int> result = answer->get_future();
        post({ kind, {}, Clock::now(), std::move(answer) });
        return result.get();
    }

    void quit()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
    }

    bool waitFinished(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, limit, [this] { return m_finished; });
    }

    void run();

    std::atomic<std::uint64_t> feeds { 0 };
    std::atomic<bool> open { false };

private:
    void handle(const Request &request);
    void play(const Request &request);
    std::shared_ptr<const SoundClip> clip(const QString &path);
    bool openOutput();
    void closeOutput();
    void startAudio();
    void stopAudio();
    static void SDLCALL feed(void *user, Uint8 *stream, int length);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    bool m_quit = false;
    bool m_finished = false;

    // On the player's thread only.
    VoiceList m_voices;
    struct Cached
    {
        FileStamp stamp;
        std::shared_ptr<const SoundClip> clip; // null: not a sound
    };
    QHash<QString, Cached> m_cache;
    int m_decodes = 0;
    bool m_audioStarted = false;
    SDL_AudioDeviceID m_device = 0;
    Clock::time_point m_closeAt;
};

// The audio system is started when a playing needs the output, and stopped
// with it: while nothing plays none of it runs, and each start finds the
// sound server as it is now. Either may take as long as the server makes it,
// on this thread, never on the caller's.
void SoundEngine::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto ready = [this] { return m_quit || !m_requests.empty(); };
        // While the output is closed nothing wakes this thread but a request.
        if (m_device)
            m_wake.wait_until(lock, m_closeAt, ready);
        else
            m_wake.wait(lock, ready);
        if (m_quit)
            break;
        if (m_requests.empty()) {
            lock.unlock();
            // Still sounding (an output that plays slowly): it stays open.
            if (m_voices.count() > 0)
                m_closeAt = Clock::now() + kLinger;
            else if (Clock::now() >= m_closeAt) {
                closeOutput();
                stopAudio();
            }
            lock.lock();
            continue;
        }
        Request request = std::move(m_requests.front());
        m_requests.pop_front();
        lock.unlock();
        handle(request);
        lock.lock();
    }
    for (Request &r : m_requests) {
        if (r.answer)
            r.answer->set_value(0);
    }
    m_requests.clear();
    lock.unlock();
    closeOutput();
    stopAudio();
    // What SDL keeps for this thread (its last error), which it frees by
    // itself only on threads of its own.
    SDL_TLSCleanup();
    lock.lock();
    m_finished = true;
    lock.unlock();
    m_wake.notify_all();
}

void SoundEngine::handle(const Request &request)
{
    switch (request.kind) {
    case Kind::Preload:
        clip(request.path);
        break;
    case Kind::Play:
        play(request);
        break;
    case Kind::CountPlayings:
        request.answer->set_value(m_voices.count());
        break;
    case Kind::CountDecodes:
        request.answer->set_value(m_decodes);
        break;
    }
}

void SoundEngine::play(const Request &request)
{
    const std::shared_ptr<const SoundClip> c = clip(request.path);
    const auto late = [&] { return Clock::now() - request.asked > kStale; };
    if (!c || late() || !openOutput() || late())
        return;
    m_voices.start(request.path, c);
    const auto length
        = std::chrono::milliseconds(std::int64_t(c->frames()) * 1000 / SoundPlayer::kRate);
    m_closeAt = std::max(m_closeAt, Clock::now() + length + kLinger);
}

// The file's clip, decoded again when the file has changed.
std::shared_ptr<const SoundClip> SoundEngine::clip(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_cache.remove(path);
        return nullptr;
    }
    const FileStamp stamp(info);
    auto it = m_cache.find(path);
    if (it != m_cache.end() && it->stamp == stamp)
        return it->clip;
    QFile file(path);
    std::shared_ptr<const SoundClip> decoded;
    if (file.open(QIODevice::ReadOnly)) {
        SoundClip c = decodeSound(file.readAll(), SoundPlayer::kRate);
        ++m_decodes;
        if (c.frames() > 0)
            decoded = std::make_shared<const SoundClip>(std::move(c));
    }
    m_cache.insert(path, { stamp, decoded });
    return decoded;
}

// Fills the output's buffer with the playings mixed; on SDL's audio thread.
void SDLCALL SoundEngine::feed(void *user, Uint8 *stream, int length)
{
    auto *engine = static_cast<SoundEngine *>(user);
    engine->feeds.fetch_add(1, std::memory_order_relaxed);
    std::memset(stream, 0, std::size_t(length));
    engine->m_voices.mix(reinterpret_cast<std::int16_t *>(stream), std::size_t(length) / 4);
}

// The output open and playing; false when there is none now.
bool SoundEngine::openOutput()
{
    if (m_device) {
        if (SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING)
            return true;
        // Lost (the sound server went): started afresh below, so that a
        // server that came back, or another output, is found.
        closeOutput();
        stopAudio();
    }
    startAudio();
    if (!m_audioStarted)
        return false;
    SDL_AudioSpec wanted {};
    wanted.freq = SoundPlayer::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kFeedFrames;
    wanted.callback = &SoundEngine::feed;
    wanted.userdata = this;
    {
        std::lock_guard sdl(g_sdlMutex);
        // The format asked for is the one fed; SDL converts where the
        // device differs.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device)
            SDL_PauseAudioDevice(m_device, 0);
    }
    if (!m_device) {
        // Looked for afresh at the next playing.
        stopAudio();
        return false;
    }
    open = true;
    return true;
}

void SoundEngine::closeOutput()
{
    if (!m_device)
        return;
    {
        std::lock_guard sdl(g_sdlMutex);
        SDL_CloseAudioDevice(m_device);
    }
    m_device = 0;
    open = false;
}

void SoundEngine::startAudio()
{
    if (m_audioStarted)
        return;
    std::lock_guard sdl(g_sdlMutex);
    // The program keeps its own signal handling; the sound server lists the
    // program by its name.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Orlenza");
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return;
    // Nobody reads SDL's events: the device events are not queued.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return;
    }
    m_audioStarted = true;
}

void SoundEngine::stopAudio()
{
    if (!m_audioStarted)
        return;
    std::lock_guard sdl(g_sdlMutex);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The last user lets SDL free what it keeps (hints, connections).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    m_audioStarted = false;
}

SoundPlayer::SoundPlayer()
    : m_engine(std::make_shared<SoundEngine>())
{
    // The thread keeps what it uses, so it may outlive the player.
    m_thread = std::thread([engine = m_engine] { engine->run(); });
}

SoundPlayer::~SoundPlayer()
{
    m_engine->quit();
    // A thread stuck in a sound server that does not answer ends by itself
    // once the server answers, or with the program.
    if (m_engine->waitFinished(kEndWait))
        m_thread.join();
    else
        m_thread.detach();
}

void SoundPlayer::preload(const QString &path)
{
    m_engine->post({ SoundEngine::Kind::Preload, path, Clock::now(), nullptr });
}

void SoundPlayer::play(const QString &path)
{
    m_engine->post({ SoundEngine::Kind::Play, path, Clock::now(), nullptr });
}

int SoundPlayer::playingCount() const
{
    return m_engine->ask(SoundEngine::Kind::CountPlayings);
}

int SoundPlayer::decodeCount() const
{
    return m_engine->ask(SoundEngine::Kind::CountDecodes);
}

std::uint64_t SoundPlayer::feedCount() const
{
    return m_engine->feeds.load();
}

bool SoundPlayer::outputOpen() const
{
    return m_engine->open.load();
}

} // namespace orlenza
