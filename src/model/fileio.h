#pragma once

#include <filesystem>
#include <string>

// Whole-file reading and writing: the data files are never held open, every
// operation reads or replaces one whole file.
namespace orlenza {

struct FileRead
{
    bool ok = false; // false when the file is absent or cannot be read
    std::string bytes; // empty when !ok
};

FileRead readWholeFile(const std::filesystem::path &path);

// Convenience: the bytes, or the empty text when the file cannot be read.
std::string readFileText(const std::filesystem::path &path);

// Replaces the file atomically: the bytes go to a temporary file in the same
// folder, which is flushed, synced to the disk and renamed over the old one;
// then the folder is synced, so that the rename itself survives a power cut.
// A crash never leaves a torn or empty file behind. Returns whether it
// worked; on failure the old file is untouched and no temporary file is left.
// A folder that cannot be synced (some file systems refuse it) does not make
// the write fail: the new bytes are in place by then.
bool writeWholeFile(const std::filesystem::path &path, const std::string &bytes);

// The call that pushes an open file's or folder's bytes to the disk (fsync on
// POSIX, _commit on Windows, where folders are not synced). Returns 0 on
// success. Tests put their own in place to see when a write syncs; a null
// call puts the system's back.
using SyncCall = int (*)(int descriptor);
void setSyncCall(SyncCall call);
int systemSync(int descriptor);

// Builds a path from UTF-8 text (file and folder names are UTF-8 on disk).
std::filesystem::path pathFromUtf8(const std::string &utf8);

} // namespace orlenza
