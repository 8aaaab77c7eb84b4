#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QByteArray;

namespace orlenza {

class SoundEngine;

// A sound file as the output plays it: 16-bit samples, two channels
// interleaved, at the output's rate. Empty when the file held no sound.
struct SoundClip
{
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// Decodes a sound file (every WAV a Windows PC plays: 8/16/24/32-bit PCM,
// float, ADPCM, any rate, mono or stereo) into a clip at `rate` frames a
// second. Bytes that are not a sound file give an empty clip.
SoundClip decodeSound(const QByteArray &bytes, int rate);

// Plays sound files through the system's audio output (SDL's), driven by a
// thread of the player's own: whatever the sound server does (stuck, gone,
// restarted, started late), the caller never waits for it. The audio system
// and its output are started when a sound is asked for and stopped a little
// after the last one has been heard, so nothing runs while nothing plays,
// and each start finds the sound server as it is then; a lost or missing
// output is looked for afresh at the next playing. Each file is decoded once,
// ahead of its first playing when it is preloaded, and again when it changes
// on disk. A new playing of a file that still sounds starts it again;
// different files sound together, their sum saturating. Without an audio
// device nothing is played or kept.
class SoundPlayer
{
public:
    // The rate every clip is decoded at and the output is opened at.
    static constexpr int kRate = 48000;

    SoundPlayer();
    // Waits a moment for the player's thread; one stuck in a sound server
    // that does not answer is left to end by itself.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Both return at once. A missing or bad file plays nothing; a playing
    // that could not start within a second of its request (a sound server
    // that does not answer) is dropped rather than heard late.
    void preload(const QString &path);
    void play(const QString &path);

    // For tests and benchmarks; each waits for the player's thread to have
    // handled every earlier request.
    // The playings still held: each one goes once it has sounded, and at the
    // latest when its length has passed, whatever the output does.
    int playingCount() const;
    // The files decoded so far (a preloaded file is not decoded again when
    // it plays, unless it has changed).
    int decodeCount() const;

    // For tests and benchmarks, at once: how often the output has asked for
    // sound since the player was made, and whether it is open now.
    std::uint64_t feedCount() const;
    bool outputOpen() const;

private:
    std::shared_ptr<SoundEngine> m_engine;
    std::thread m_thread;
};

} // namespace orlenza
