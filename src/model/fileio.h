#pragma once

#include <filesystem>
#include <string>

// Whole-file reading and writing: the data files are never held open, every
// operation reads or replaces one whole file, and a failure says why, in the
// operating system's terms.
namespace orlenza {

// Why a whole-file read or write did not work.
enum class FileFault {
    None, // it worked
    NoSpace, // the disk is full, or the file would be larger than allowed
    FileDenied, // the running user may not read or write the file, or it is marked read-only
    FolderDenied, // the running user may not open or change its folder (or the disk is read-only)
    FolderMissing, // its folder does not exist
    FileMissing, // the file does not exist
    FileInUse, // another program holds the file (locked, or running it)
    NotAFile, // a folder, or something else that is no plain file, stands at the path
    Other, // any other reason, a disk error for instance
};

// Which of the two a fault stopped.
enum class FileStep { Read, Write };

struct FileRead
{
    bool ok = false; // false when the file is absent or cannot be read
    std::string bytes; // empty when !ok
    FileFault fault = FileFault::None; // why not
};

// How a write went: true when it worked.
struct FileWrite
{
    FileFault fault = FileFault::None;
    // Read: the file had to be read first and could not be, so nothing was
    // written.
    FileStep step = FileStep::Write;

    explicit operator bool() const { return fault == FileFault::None; }
};

FileRead readWholeFile(const std::filesystem::path &path);

// Convenience: the bytes, or the empty text when the file cannot be read.
std::string readFileText(const std::filesystem::path &path);

// Replaces the file atomically: the bytes go to a new temporary file of a
// name no other file has, created exclusively in the same folder (an existing
// file or link at that name is never opened), with the old file's rights;
// it is synced to the disk and renamed over the old one, then the folder is
// synced, so that the rename itself survives a power cut. A crash never
// leaves a torn or empty file behind; on failure the old file is untouched
// and no temporary file is left.
//
// A path that is a symbolic link is written through to the file it names
// (the temporary file beside that file), so the link stays a link. A file
// the running user may not write, or one marked read-only, is refused with
// nothing written, although its folder would allow replacing it. A folder
// that cannot be synced (some file systems refuse it) does not make the
// write fail: the new bytes are in place by then.
FileWrite writeWholeFile(const std::filesystem::path &path, const std::string &bytes);

// Builds a path from UTF-8 text (file and folder names are UTF-8 on disk).
std::filesystem::path pathFromUtf8(const std::string &utf8);

} // namespace orlenza
