#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Sound as the room hears it, for the sound suite and the sound benchmark: a
// sound server of the test's own with a null sink, a recording of what it
// played, the sounds found in that recording, and WAV files made on the spot.
namespace orlenza::test {

// A process started here ends with the test, also when the test is killed.
void endWithTest(QProcess &process);

// Milliseconds of the system clock, which every process of a test shares.
double wallClockMs();

enum class Coding { Pcm, Float };

// A WAV file of the given samples (interleaved, in [-1, 1]); `extensible`
// writes the header that Windows tools use for more than 16 bits.
QByteArray wavFile(const std::vector<double> &samples, int channels, int rate, int bits,
                   Coding coding, bool extensible = false);

// A tone with 5 ms ramps; `channels` copies of it, the right side at half
// the level so that a swap of the sides shows.
std::vector<double> tone(double hz, double seconds, int rate, int channels = 1, double level = 0.5);

// A sound server of the test's own: a null sink named "room", reached
// through the socket and cookie below (environment() holds them).
class SoundServer
{
public:
    SoundServer();
    ~SoundServer();

    // Starts it (again, after kill()); empty when it runs, else why not.
    QString start();
    // Ends it at once, as a crash would.
    void kill();
    // Holds it still, alive but not answering, and lets it go on again.
    void freeze();
    void thaw();
    // The server's process, 0 when none runs.
    qint64 pid() const;

    QString socket() const;
    QString cookie() const;
    QString parec() const { return m_parec; }
    // The environment of a client of this server.
    QProcessEnvironment environment() const { return m_env; }

private:
    QTemporaryDir m_dir;
    QString m_pulseaudio;
    QString m_parec;
    QProcessEnvironment m_env;
    bool m_running = false;
    bool m_frozen = false;
};

// One sound found in a recording.
struct Onset
{
    double ms; // from the start of the recording
    double atMs; // when it was heard, on the system clock
    double lengthMs;
    double longestGapMs; // the longest stretch of quiet inside it
};

// What the room heard: the sink's monitor as mono 16-bit samples at kRate.
// While it records, the file's growth is watched, which
// places every sample on the system clock.
class Recording
{
public:
    static constexpr int kRate = 44100;

    explicit Recording(const SoundServer &server);
    ~Recording();

    // Whether it records: its first tenth of a second is in.
    bool started();
    // Records `ms` more; false when the recording stops growing.
    bool recordFor(int ms);
    // Samples written so far (the header is left out).
    qint64 frames() const;
    void stop();

    // Each sound: where it rises above a tenth of full scale after at least
    // `quietMs` of quiet, and how long it stays loud.
    std::vector<Onset> onsets(double quietMs = 100) const;
    // Every sample recorded, in [-32768, 32767].
    std::vector<std::int16_t> samples() const;

private:
    struct Growth
    {
        double ms;
        qint64 bytes;
    };
    void watch();
    qsizetype dataOffset(const QByteArray &bytes) const;

    QTemporaryDir m_dir;
    QString m_file;
    QProcess m_parec;
    std::thread m_watcher;
    std::atomic<bool> m_watching { true };
    mutable std::mutex m_mutex;
    std::vector<Growth> m_growth;
};

} // namespace orlenza::test
