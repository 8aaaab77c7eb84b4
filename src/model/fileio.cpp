#include "model/fileio.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orlenza {

namespace fs = std::filesystem;

FileRead readWholeFile(const fs::path &path)
{
    FileRead result;
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec))
        return result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    // Read in large blocks, so that a big question bank loads as fast as the
    // disk gives it.
    std::string bytes;
    const auto expected = fs::file_size(path, ec);
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(expected));
    char block[1 << 16];
    for (;;) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    if (in.bad())
        return result;
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

std::string readFileText(const fs::path &path)
{
    return readWholeFile(path).bytes;
}

int systemSync(int descriptor)
{
#ifdef _WIN32
    return _commit(descriptor);
#else
    return ::fsync(descriptor);
#endif
}

namespace {

SyncCall g_sync = &systemSync;

// Pushes the bytes of an open stdio file to the disk, so that the rename
// never makes a file visible whose content is still only in memory.
bool flushToDisk(std::FILE *file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return g_sync(_fileno(file)) == 0;
#else
    return g_sync(fileno(file)) == 0;
#endif
}

// Makes a rename inside the folder durable: on POSIX the folder's own entry
// list is synced. Windows has no such call; its renames go through the
// file system's journal.
void syncFolder(const fs::path &folder)
{
#ifndef _WIN32
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    g_sync(descriptor);
    ::close(descriptor);
#else
    (void)folder;
#endif
}

} // namespace

void setSyncCall(SyncCall call)
{
    g_sync = call ? call : &systemSync;
}

bool writeWholeFile(const fs::path &path, const std::string &bytes)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    const bool existed = fs::exists(old);
    if (existed) {
        if (!fs::is_regular_file(old))
            return false;
        // A read-only file stays untouched, although replacing it by a rename
        // would be allowed by the folder.
        if ((old.permissions() & fs::perms::owner_write) == fs::perms::none)
            return false;
    }

    fs::path temporary = path;
    temporary += ".saving";
    std::FILE *file = nullptr;
#ifdef _WIN32
    file = _wfopen(temporary.c_str(), L"wb");
#else
    file = std::fopen(temporary.c_str(), "wb");
#endif
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = flushToDisk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && existed)
        fs::permissions(temporary, old.permissions(), ec); // keep the file's own rights
    if (ok) {
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (ok)
        syncFolder(path.parent_path());
    else
        fs::remove(temporary, ec);
    return ok;
}

fs::path pathFromUtf8(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace orlenza
