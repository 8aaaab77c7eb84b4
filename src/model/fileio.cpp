#include "model/fileio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orlenza {

namespace fs = std::filesystem;

namespace {

// Whom the system means when it says "denied" or "not found": the file
// itself, or the folder it lies in.
enum class Blame { File, Folder };

std::error_code lastError()
{
#ifdef _WIN32
    return std::error_code(int(::GetLastError()), std::system_category());
#else
    return std::error_code(errno, std::generic_category());
#endif
}

FileFault faultOf(const std::error_code &ec, Blame blame)
{
#ifdef _WIN32
    if (ec.category() == std::system_category()) {
        switch (ec.value()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileFault::FileInUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileFault::NoSpace;
        case ERROR_WRITE_PROTECT:
            return FileFault::FolderDenied;
        default:
            break;
        }
    }
#elif defined(EDQUOT)
    if (ec.category() == std::generic_category() && ec.value() == EDQUOT)
        return FileFault::NoSpace;
#endif
    const std::error_condition c = ec.default_error_condition();
    if (c == std::errc::no_space_on_device || c == std::errc::file_too_large)
        return FileFault::NoSpace;
    if (c == std::errc::read_only_file_system)
        return FileFault::FolderDenied;
    if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted)
        return blame == Blame::File ? FileFault::FileDenied : FileFault::FolderDenied;
    if (c == std::errc::no_such_file_or_directory)
        return blame == Blame::File ? FileFault::FileMissing : FileFault::FolderMissing;
    if (c == std::errc::not_a_directory)
        return FileFault::FolderMissing;
    if (c == std::errc::text_file_busy || c == std::errc::device_or_resource_busy)
        return FileFault::FileInUse;
    if (c == std::errc::is_a_directory)
        return FileFault::NotAFile;
    return FileFault::Other;
}

fs::path folderOf(const fs::path &path)
{
    const fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Whether the running user may look into the folder of a path.
bool folderSearchable(const fs::path &path)
{
#ifdef _WIN32
    (void)path;
    return true;
#else
    return ::faccessat(AT_FDCWD, folderOf(path).c_str(), X_OK, AT_EACCESS) == 0;
#endif
}

// Why a file could not be opened: a missing file or folder, and a denial
// by the file or by its folder, told apart.
FileFault openFault(const fs::path &path, const std::error_code &ec)
{
    const std::error_condition c = ec.default_error_condition();
    std::error_code ignored;
    if (c == std::errc::no_such_file_or_directory || c == std::errc::not_a_directory)
        return fs::is_directory(folderOf(path), ignored) ? FileFault::FileMissing
                                                         : FileFault::FolderMissing;
    if (c == std::errc::permission_denied)
        return folderSearchable(path) ? FileFault::FileDenied : FileFault::FolderDenied;
    return faultOf(ec, Blame::File);
}

// Pushes an open file's or folder's bytes to the disk (fsync on POSIX,
// _commit on Windows). Returns 0 on success.
int systemSync(int descriptor)
{
#ifdef _WIN32
    return ::_commit(descriptor);
#else
    return ::fsync(descriptor);
#endif
}

// Makes a rename inside the folder durable: on POSIX the folder's own entry
// list is synced. Windows has no such call; its renames go through the
// file system's journal.
void syncFolder(const fs::path &folder)
{
#ifndef _WIN32
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    systemSync(descriptor);
    ::close(descriptor);
#else
    (void)folder;
#endif
}

// The file a path names once the links on the way to it are followed, as
// the system follows them; a path that is no link names itself.
fs::path linkTarget(const fs::path &path, FileFault &fault)
{
    fs::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            return at;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            fault = faultOf(ec, Blame::Folder);
            return {};
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    fault = FileFault::Other; // links that lead round in a circle
    return {};
}

// Whether the running user may write an existing file, tried by opening it
// for writing (nothing is written): this sees the owner, the groups, access
// lists, a read-only disk and a file in use, as the write itself would.
FileFault mayWrite(const fs::path &file)
{
#ifdef _WIN32
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return faultOf(lastError(), Blame::File);
    ::CloseHandle(handle);
#else
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return faultOf(lastError(), Blame::File);
    ::close(descriptor);
#endif
    return FileFault::None;
}

// A fresh name for a temporary file beside the target: planting something
// at it beforehand is guesswork, and the exclusive create catches the rest.
fs::path temporaryName(const fs::path &target)
{
    static thread_local std::mt19937_64 random = [] {
        std::seed_seq seed { std::uint64_t(std::random_device {}()),
                             std::uint64_t(
                                 std::chrono::steady_clock::now().time_since_epoch().count()) };
        return std::mt19937_64(seed);
    }();
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    std::string tag = ".";
    for (int i = 0; i < 8; ++i)
        tag += letters[pick(random)];
    fs::path name = target;
    name += tag + ".saving";
    return name;
}

// Creates the temporary file: new and exclusive, so that a file or link
// already at its name (left by someone else, or planted there) is never
// opened; another name is tried instead. Returns the descriptor, or -1.
int createTemporary(const fs::path &target, bool replacing, fs::path &temporary, FileFault &fault)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = temporaryName(target);
#ifdef _WIN32
        (void)replacing;
        int descriptor = -1;
        const errno_t error = ::_wsopen_s(&descriptor, name.c_str(),
                                          _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                          _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            temporary = name;
            return descriptor;
        }
        if (error == EEXIST)
            continue;
        fault = faultOf(std::error_code(error, std::generic_category()), Blame::Folder);
#else
        // Private until it has the old file's rights; a new file gets what
        // the user's umask gives every new file.
        const int descriptor
            = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     replacing ? 0600 : 0666);
        if (descriptor >= 0) {
            temporary = name;
            return descriptor;
        }
        if (errno == EEXIST || errno == EINTR)
            continue;
        fault = faultOf(lastError(), Blame::Folder);
#endif
        return -1;
    }
    fault = FileFault::Other;
    return -1;
}

// Gives the temporary file the rights of the file it replaces: its
// permission bits, and its owner and group where the user may keep them.
// Returns whether the permission bits were passed on.
bool passOnRights(int descriptor, const fs::path &target)
{
#ifdef _WIN32
    (void)descriptor;
    (void)target; // a read-only file is refused; nothing else to keep
    return true;
#else
    struct stat old;
    if (::stat(target.c_str(), &old) != 0)
        return false;
    // Only root may keep the owner, and an ordinary user only a group of
    // their own; what is out of reach stays the user's. A change of owner
    // clears set-id bits, so the mode comes last.
    int kept = ::fchown(descriptor, old.st_uid, old.st_gid);
    if (kept != 0)
        kept = ::fchown(descriptor, uid_t(-1), old.st_gid);
    (void)kept;
    return ::fchmod(descriptor, old.st_mode & 07777) == 0;
#endif
}

FileFault writeAll(int descriptor, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, std::size_t(1) << 30);
#ifdef _WIN32
        const int wrote = ::_write(descriptor, bytes.data() + done, unsigned(chunk));
        if (wrote < 0)
            return faultOf(std::error_code(errno, std::generic_category()), Blame::File);
#else
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, chunk);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return faultOf(lastError(), Blame::File);
#endif
        if (wrote == 0)
            return FileFault::Other;
        done += std::size_t(wrote);
    }
    return FileFault::None;
}

// Syncs and closes the temporary file: the rename never makes a file
// visible whose content is still only in memory.
FileFault syncAndClose(int descriptor)
{
    FileFault fault = FileFault::None;
    if (systemSync(descriptor) != 0)
        fault = faultOf(std::error_code(errno, std::generic_category()), Blame::File);
#ifdef _WIN32
    const int closed = ::_close(descriptor);
#else
    const int closed = ::close(descriptor);
#endif
    if (closed != 0 && fault == FileFault::None)
        fault = faultOf(std::error_code(errno, std::generic_category()), Blame::File);
    return fault;
}

FileFault renameOver(const fs::path &temporary, const fs::path &target)
{
#ifdef _WIN32
    std::error_code ec;
    fs::rename(temporary, target, ec);
    return ec ? faultOf(ec, Blame::File) : FileFault::None;
#else
    if (::rename(temporary.c_str(), target.c_str()) == 0)
        return FileFault::None;
    // A folder that may not be changed denies it; EPERM is the file's own
    // (a sticky folder and someone else's file, or an immutable file).
    return faultOf(lastError(), errno == EPERM ? Blame::File : Blame::Folder);
#endif
}

void closeDescriptor(int descriptor)
{
#ifdef _WIN32
    ::_close(descriptor);
#else
    ::close(descriptor);
#endif
}

} // namespace

FileRead readWholeFile(const fs::path &path)
{
    FileRead result;
    if (path.empty()) {
        result.fault = FileFault::FileMissing;
        return result;
    }
    std::string bytes;
    char block[1 << 16];
#ifdef _WIN32
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        result.fault = FileFault::NotAFile;
        return result;
    }
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        result.fault = openFault(path, lastError());
        return result;
    }
    LARGE_INTEGER size;
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        result.fault = FileFault::NotAFile;
        return result;
    }
    if (::GetFileSizeEx(handle, &size))
        bytes.reserve(std::size_t(size.QuadPart));
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(handle, block, DWORD(sizeof block), &got, nullptr)) {
            result.fault = faultOf(lastError(), Blame::File);
            ::CloseHandle(handle);
            return result;
        }
        if (got == 0)
            break;
        bytes.append(block, got);
    }
    ::CloseHandle(handle);
#else
    // Opened without waiting: a pipe standing at a data file's path must not
    // hang the program.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        result.fault = openFault(path, lastError());
        return result;
    }
    struct stat st;
    if (::fstat(descriptor, &st) != 0) {
        result.fault = faultOf(lastError(), Blame::File);
        ::close(descriptor);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.fault = FileFault::NotAFile;
        ::close(descriptor);
        return result;
    }
    // Read in large blocks: a character-by-character read made loading a
    // big question bank several times slower than the disk.
    bytes.reserve(std::size_t(st.st_size));
    for (;;) {
        const ssize_t got = ::read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.fault = faultOf(lastError(), Blame::File);
            ::close(descriptor);
            return result;
        }
        if (got == 0)
            break;
        bytes.append(block, std::size_t(got));
    }
    ::close(descriptor);
#endif
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

std::string readFileText(const fs::path &path)
{
    return readWholeFile(path).bytes;
}

FileWrite writeWholeFile(const fs::path &path, const std::string &bytes)
{
    FileWrite result;
    if (path.empty()) {
        result.fault = FileFault::FileMissing;
        return result;
    }
    // A link stays a link: the file it names is the one replaced.
    const fs::path target = linkTarget(path, result.fault);
    if (!result)
        return result;

    std::error_code ec;
    const fs::file_status old = fs::symlink_status(target, ec);
    if (old.type() == fs::file_type::none) {
        result.fault = faultOf(ec, Blame::Folder); // the folder cannot be looked into
        return result;
    }
    const bool replacing = fs::exists(old);
    if (replacing) {
        if (!fs::is_regular_file(old)) {
            result.fault = FileFault::NotAFile;
            return result;
        }
        // A file marked read-only stays untouched, also for a user (root, the
        // owner of the folder) whom the marking would not stop.
        if ((old.permissions() & fs::perms::owner_write) == fs::perms::none) {
            result.fault = FileFault::FileDenied;
            return result;
        }
        result.fault = mayWrite(target);
        if (!result)
            return result;
    }

    fs::path temporary;
    const int descriptor = createTemporary(target, replacing, temporary, result.fault);
    if (descriptor < 0)
        return result;
    if (replacing)
        passOnRights(descriptor, target);
    result.fault = writeAll(descriptor, bytes);
    if (result) {
        result.fault = syncAndClose(descriptor);
    } else {
        closeDescriptor(descriptor);
    }
    if (result)
        result.fault = renameOver(temporary, target);
    if (result)
        syncFolder(folderOf(target));
    else
        fs::remove(temporary, ec);
    return result;
}

fs::path pathFromUtf8(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace orlenza
