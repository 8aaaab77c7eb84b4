/*
 * Answers the program's platform calls in a test without a wait, a sound or a window: each call
 * leaves its trace in public fields that the test reads afterwards.
 */
#include "support/fakeplatform.h"

#include <utility>

namespace orlenza {

FakePlatform::FakePlatform(QString dir)
    : directory(std::move(dir))
{
}

std::filesystem::path FakePlatform::programDirectory()
{
    return directory.toStdU16String();
}

void FakePlatform::messageBox(const QString &text, const QString &title)
{
    messages.append({ text, title });
    // The entry is in the list before the hook runs, so a hook that reads messages finds this one
    // last.
    if (onMessage)
        onMessage(messages.last());
}

void FakePlatform::pause(int milliseconds)
{
    pauses.append(milliseconds);
    if (onPause)
        onPause(milliseconds);
}

void FakePlatform::playSound(const QString &path)
{
    sounds.append(path);
}

void FakePlatform::preloadSound(const QString &path)
{
    preloadedSounds.append(path);
}

void FakePlatform::reseedRandom()
{
    ++reseeds;
}

int FakePlatform::randomInteger(int low, int high)
{
    if (high < low)
        return low;
    if (scriptedRandom.isEmpty())
        return low;
    // A scripted number is used up even when out of range, then pulled to the nearer bound: 9
    // asked for in 0..4 gives 4.
    const int r = scriptedRandom.takeFirst();
    return r < low ? low : (r > high ? high : r);
}

bool FakePlatform::openDocument(const QString &path, bool maximised)
{
    documents.append({ path, maximised });
    return openSucceeds;
}

} // namespace orlenza
