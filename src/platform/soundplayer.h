#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <cstdint>
#include <memory>
#include <vector>

class QByteArray;

namespace orlenza {

class SoundOutput;
class VoiceList;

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

// Plays sound files through one audio output kept open on a thread of its
// own, so a playing starts on time even while the GUI thread pauses. Each
// file is decoded once and kept in memory until it changes on disk. A new
// playing of a file that still sounds starts it again; different files
// sound together. Without an audio device nothing is played or kept.
class SoundPlayer : public QObject
{
public:
    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    // Returns at once; a missing or bad file plays nothing.
    void play(const QString &path);

    // The playings still held once every earlier request has been handled:
    // each one goes once it has sounded, and at the latest when its length
    // has passed, whatever the output does.
    int playingCount() const;

private:
    std::shared_ptr<VoiceList> m_voices;
    QThread m_thread;
    SoundOutput *m_output = nullptr; // lives in m_thread
};

} // namespace orlenza
