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
// folder, which is flushed and renamed over the old one, so a crash never
// leaves a torn or empty file behind. Returns whether it worked; on failure
// the old file is untouched and no temporary file is left.
bool writeWholeFile(const std::filesystem::path &path, const std::string &bytes);

// Builds a path from UTF-8 text (file and folder names are UTF-8 on disk).
std::filesystem::path pathFromUtf8(const std::string &utf8);

} // namespace orlenza
