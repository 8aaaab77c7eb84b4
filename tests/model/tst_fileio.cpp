/*
 * Tries whole-file reading and writing against real files, and the path rules for contest data. On
 * Linux the executable's own fsync, write and open stand before the C library's and obey one
 * shared steering record, which tests fill before a write and cleanup resets afterwards. Cases
 * about another user's rights start this same executable again as nobody; main sees an environment
 * variable, makes the single call and prints its fault for the parent to parse. Most write tests
 * end by listing leftover temporary files, so a write is judged by its result and by what it
 * leaves behind.
 */
#include "model/contestfiles.h"
#include "model/fileio.h"

#include "support/modeltest.h"
#include "support/unprivileged.h"
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#endif

namespace fs = std::filesystem;

using orlenza::ContestFiles;
using orlenza::FileFault;
using orlenza::test::fileBytes;
using orlenza::test::putFile;

// Lets rights travel through a test table's column; it has to stand at global scope.
Q_DECLARE_METATYPE(fs::perms)

namespace {

fs::path dirPath(const QTemporaryDir &dir)
{
    return fs::path(dir.path().toStdString());
}

// Decides by the ending alone. The length is tested first because size() - 7 would wrap round for
// a shorter name. "data.txt.saving" has 15 characters, so the comparison starts at 8. The full
// disk, the planted link and the search for leftovers all rest on this ending.
bool isTemporaryName(const fs::path &path)
{
    const std::string name = path.filename().string();
    return name.size() >= 7 && name.compare(name.size() - 7, 7, ".saving") == 0;
}

// Names in a folder that look like a write's temporary file.
QStringList savingFiles(const fs::path &folder)
{
    QStringList found;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        if (isTemporaryName(entry.path()))
            found << QString::fromStdString(entry.path().filename().string());
    return found;
}

// A path as UTF-8 text, the way file names are kept on disk.
std::string utf8(const fs::path &path)
{
    // u8string yields char8_t characters, which do not convert to std::string by themselves, so
    // they are copied one by one.
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// ------------------------------------------------------------------------
// The system calls of a write, watched and steered from this executable: its
// own fsync, write and open stand in front of the C library's and pass each
// call on to it, so that the writer's real calls are the ones tried (Linux).

// What a write had reached each time it synced: the synced file or folder,
// the bytes the temporary file held, and what the target held.
struct SyncSeen
{
    fs::path synced;
    bool folder = false;
    // Stays 0 when a folder was synced.
    std::uintmax_t size = 0;
    // Holds "(absent)" when there was no target, which keeps that apart from an empty file.
    std::string targetBytes;
};

// In its default state every call passes straight through to the C library.
struct Steering
{
    bool watchSyncs = false;
    fs::path syncTarget;
    // Counts from 0 in the order of the calls; -1 matches none of them.
    int failingSync = -1; // index of the sync call that reports a failure
    std::vector<SyncSeen> syncs;
    bool diskFull = false; // every write into a temporary file fails with ENOSPC
    // The next temporary file finds a link to this path at its name, planted
    // the moment before it is created.
    fs::path plantLinkTo;
    // Names at which a link was planted. The test cannot know the temporary name beforehand and
    // reads it from here.
    std::vector<fs::path> planted;
};

Steering g_steering;

// Arms the recording for one write. Every sync in the process is recorded while it is on, so tests
// switch it off straight after the write and then count.
void watchSyncs(const fs::path &target, int failing = -1)
{
    g_steering.syncs.clear();
    g_steering.syncTarget = target;
    g_steering.failingSync = failing;
    g_steering.watchSyncs = true;
}

#ifdef __linux__
// Linux names an open descriptor's file under /proc.
fs::path descriptorPath(int descriptor)
{
    std::error_code ec;
    // A link that cannot be read gives an empty path, which is not a temporary name, so the call
    // is then left alone.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ec);
}

using OpenCall = int (*)(const char *, int, ...);

// Common part of open and open64: plants the link if one is due, then makes the real call.
int steeredOpen(OpenCall real, const char *path, int flags, va_list arguments)
{
    mode_t mode = 0;
    // The mode argument is there only when the flags can create a file; reading it otherwise would
    // be undefined. O_TMPFILE shares bits with O_DIRECTORY, so the whole mask is compared: a plain
    // test for nonzero would also catch the opening of a folder.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = va_arg(arguments, mode_t);
    if ((flags & O_CREAT) && !g_steering.plantLinkTo.empty() && isTemporaryName(path)) {
        std::error_code ec;
        // Created just before the real open, so that a check made by the writer earlier could not
        // have seen it.
        fs::create_symlink(g_steering.plantLinkTo, path, ec);
        g_steering.planted.push_back(path);
        // Cleared so that one link is planted per test; the writer's next try finds its name free.
        g_steering.plantLinkTo.clear();
    }
    return real(path, flags, mode);
}
#endif

} // namespace

#ifdef __linux__
extern "C" {

int fsync(int descriptor)
{
    // RTLD_NEXT finds the definition after this executable's own, which is the C library's.
    // Calling fsync by name here would end in this function again.
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_steering.watchSyncs) {
        SyncSeen seen;
        std::error_code ec;
        // The picture is taken before the real sync, so it shows what the write had reached when
        // it asked for one.
        seen.synced = descriptorPath(descriptor);
        seen.folder = fs::is_directory(seen.synced, ec);
        if (!seen.folder)
            seen.size = fs::file_size(seen.synced, ec);
        seen.targetBytes
            = fs::exists(g_steering.syncTarget, ec) ? fileBytes(g_steering.syncTarget) : "(absent)";
        g_steering.syncs.push_back(seen);
        // The entry was just added, so size minus one is this call's index: with failingSync 0 the
        // first call has size 1 and fails. The real sync is then not made.
        if (int(g_steering.syncs.size()) - 1 == g_steering.failingSync) {
            errno = EIO;
            return -1;
        }
    }
    return real(descriptor);
}

ssize_t write(int descriptor, const void *buffer, size_t size)
{
    static const auto real
        = reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(::dlsym(RTLD_NEXT, "write"));
    // Limited to temporary files, so that the test's own output and the files it prepares can
    // still be written.
    if (g_steering.diskFull && isTemporaryName(descriptorPath(descriptor))) {
        errno = ENOSPC;
        return -1;
    }
    return real(descriptor, buffer, size);
}

int open(const char *path, int flags, ...)
{
    // The pointer keeps the variadic type, since calling a variadic function through another type
    // is undefined.
    static const auto real = reinterpret_cast<OpenCall>(::dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = steeredOpen(real, path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

// Code built for 64-bit file offsets may call this name instead of open, so both are steered.
int open64(const char *path, int flags, ...)
{
    static const auto real = reinterpret_cast<OpenCall>(::dlsym(RTLD_NEXT, "open64"));
    va_list arguments;
    va_start(arguments, flags);
    const int descriptor = steeredOpen(real, path, flags, arguments);
    va_end(arguments);
    return descriptor;
}

} // extern "C"
#endif

namespace {

// ------------------------------------------------------------------------
// A read or a write made by the user nobody, in a copy of this test.

// Set in the environment of the copy: "read" or "write", and the path.
const char *const kChildOperation = "ORLENZA_FILEIO_AS_NOBODY";
const char *const kChildPath = "ORLENZA_FILEIO_PATH";
// Known to both the copy and the parent, as they are one executable, so the parent can compare the
// file with it. The CR LF would show any translation of line ends.
const std::string kNewBytes = "new\r\ncontent";

// The copy's whole life: the one read or write, and its fault on stdout.
int childMain(const QByteArray &operation)
{
    // The path comes through the environment as UTF-8. Any operation other than "read" is a write.
    const fs::path path = orlenza::pathFromUtf8(qgetenv(kChildPath).toStdString());
    const FileFault fault = operation == "read" ? orlenza::readWholeFile(path).fault
                                                : orlenza::writeWholeFile(path, kNewBytes).fault;
    // The fault goes out as a number on a line of its own. The exit code stays 0 even for a fault,
    // so that another code tells the parent that the copy itself broke.
    std::printf("fault %d\n", int(fault));
    return 0;
}

// What a read or a write of the path reports when nobody makes it; nullopt
// (after a skip or a failure of the test) when no copy ran as nobody.
std::optional<FileFault> faultAsNobody(const char *operation, const fs::path &path)
{
    // Only additions to the environment are set here; the copy recognises its task by the first of
    // them.
    QProcessEnvironment extra;
    extra.insert(QString::fromLatin1(kChildOperation), QString::fromLatin1(operation));
    extra.insert(QString::fromLatin1(kChildPath), QString::fromStdString(utf8(path)));
    const orlenza::test::NobodyRun run
        = orlenza::test::runAsNobody(QCoreApplication::applicationFilePath(), {}, extra);
    if (!run.started) {
        // qSkip marks the test but, unlike the QSKIP macro, is not a return statement; the nullopt
        // makes the caller leave.
        QTest::qSkip("needs setpriv to run as the user nobody", __FILE__, __LINE__);
        return std::nullopt;
    }
    // In multiline mode ^ and $ match at each line, so other output around the fault line does no
    // harm.
    const QRegularExpressionMatch said
        = QRegularExpression(QStringLiteral("^fault (\\d+)$"), QRegularExpression::MultilineOption)
              .match(run.output);
    if (run.exitCode != 0 || !said.hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("the copy run as nobody said:\n") + run.output),
                     __FILE__, __LINE__);
        return std::nullopt;
    }
    // The number maps back to the same enumerator because both processes run the same executable.
    return FileFault(said.captured(1).toInt());
}

#ifdef Q_OS_UNIX
// The user nobody and the group nogroup.
uid_t nobodyUser()
{
    const passwd *entry = ::getpwnam("nobody");
    // Falls back to 65534, the customary id, when the user has no entry.
    return entry ? entry->pw_uid : uid_t(65534);
}

gid_t nobodyGroup()
{
    const passwd *entry = ::getpwnam("nobody");
    return entry ? entry->pw_gid : gid_t(65534);
}

void giveToNobody(const fs::path &path)
{
    // In a helper a failed QCOMPARE marks the test as failed but returns only from the helper; the
    // caller goes on.
    QCOMPARE(::chown(path.c_str(), nobodyUser(), nobodyGroup()), 0);
}

uid_t ownerOf(const fs::path &path)
{
    struct stat st
    {
    };
    // A failed stat gives uid_t(-1), which does not equal root's 0, so a vanished file cannot pass
    // as root's.
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}
#endif

// Rights for the cases with two users. On a folder, kOpen lets nobody create and rename files,
// kShared lets him reach them but not change the folder. On a file, kPlain lets him read and
// kPrivate shuts him out.
constexpr fs::perms kOpen = fs::perms::all; // 0777
constexpr fs::perms kShared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
    | fs::perms::others_read | fs::perms::others_exec; // 0755
constexpr fs::perms kPlain = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
    | fs::perms::others_read; // 0644
constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write; // 0600

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Whole-file reading and writing.
    void readAbsentFile();
    void readEmptyFile();
    void readDirectory();
    void readFaults_data();
    void readFaults();
    void writeThenRead_data();
    void writeThenRead();
    void replaceWithShorterContent();
    void writeFaults_data();
    void writeFaults();
    void failedSyncKeepsOldContent_data();
    void failedSyncKeepsOldContent();
    void syncsFileBeforeRenameThenFolder_data();
    void syncsFileBeforeRenameThenFolder();
    void strayFilesNeverTakeTheWrite_data();
    void strayFilesNeverTakeTheWrite();
    void linkedFileStaysLinked_data();
    void linkedFileStaysLinked();
    void permissionsKeptOnReplace_data();
    void permissionsKeptOnReplace();
    void chineseFileName();

    // Where the contest data lie.
    void dataPaths_data();
    void dataPaths();
    void skinPicture_data();
    void skinPicture();
    void skinPictureIsFoundOnDisk();
    void photoFile_data();
    void photoFile();
};

void TestFileIo::cleanup()
{
    // Qt Test calls this after every row, also one that failed or was skipped, so steering left on
    // by an early return does not reach the next row.
    g_steering = Steering();
}

void TestFileIo::readAbsentFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "absent.txt";
    const orlenza::FileRead read = orlenza::readWholeFile(file);
    QVERIFY(!read.ok);
    QCOMPARE(read.bytes, std::string());
    QCOMPARE(int(read.fault), int(FileFault::FileMissing));
    // The text reader has no fault to give: an absent file looks the same as an empty one.
    QCOMPARE(orlenza::readFileText(file), std::string());
    // An empty path is refused as well.
    QVERIFY(!orlenza::readWholeFile(fs::path()).ok);
}

void TestFileIo::readEmptyFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "empty.txt";
    putFile(file, {});
    const orlenza::FileRead read = orlenza::readWholeFile(file);
    QVERIFY(read.ok); // present but empty is not the same as absent
    QCOMPARE(read.bytes, std::string());
    QCOMPARE(int(read.fault), int(FileFault::None));
}

void TestFileIo::readDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open is not enough to report success.
    const orlenza::FileRead read = orlenza::readWholeFile(dirPath(dir));
    QVERIFY(!read.ok);
    QCOMPARE(read.bytes, std::string());
}

// Passed through the table as int, as the faults are, so no metatype has to be declared for either
// enum.
enum ReadSetup { AbsentFile, AbsentFolder, DirectoryThere, PipeThere, ClosedFile, ClosedFolder };

void TestFileIo::readFaults_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("fault");

    QTest::newRow("absent file") << int(AbsentFile) << int(FileFault::FileMissing);
    QTest::newRow("absent folder") << int(AbsentFolder) << int(FileFault::FolderMissing);
    QTest::newRow("a folder at the path") << int(DirectoryThere) << int(FileFault::NotAFile);
    // Read at once, without waiting for a writer that never comes.
    QTest::newRow("a pipe at the path") << int(PipeThere) << int(FileFault::NotAFile);
    QTest::newRow("nobody: file closed to the user")
        << int(ClosedFile) << int(FileFault::FileDenied);
    QTest::newRow("nobody: folder closed to the user")
        << int(ClosedFolder) << int(FileFault::FolderDenied);
}

void TestFileIo::readFaults()
{
    QFETCH(int, setup);
    QFETCH(int, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path folder = dirPath(dir);
    // Not created yet, so the absent-file case needs no further step.
    fs::path file = folder / "data.txt";
    bool asNobody = false;
    switch (ReadSetup(setup)) {
    case AbsentFile:
        break;
    case AbsentFolder:
        // The folder is missing too, which has to be reported as a different fault from a missing
        // file.
        file = folder / "data" / "data.txt";
        break;
    case DirectoryThere:
        fs::create_directory(file);
        break;
    case PipeThere:
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
        break;
#else
        QSKIP("pipes in the file system are POSIX's");
#endif
    case ClosedFile:
    case ClosedFolder:
        // Rights do not stop root, and only root can leave files for nobody to stumble on, so
        // these cases prepare as root and read as nobody.
        if (!orlenza::test::runningAsRoot())
            QSKIP("needs root to make a file of another user");
        asNobody = true;
        // QTemporaryDir makes its folder for the owner alone. Without this step nobody would be
        // stopped there, and both cases would report the folder.
        fs::permissions(folder, kShared);
        if (setup == ClosedFolder) {
            fs::create_directory(folder / "data");
            // The file inside is readable by all, so the folder's 0700 is the only thing in the
            // way.
            fs::permissions(folder / "data", fs::perms::owner_all);
            file = folder / "data" / "data.txt";
        }
        putFile(file, "old");
        // The reverse of the closed folder: the way to the file is open and its own 0600 stops the
        // read.
        fs::permissions(file, setup == ClosedFile ? kPrivate : kPlain);
        break;
    }

    if (asNobody) {
        const std::optional<FileFault> got = faultAsNobody("read", file);
        // The test is already marked as skipped or failed when there is no answer.
        if (!got)
            return;
        QCOMPARE(int(*got), fault);
    } else {
        const orlenza::FileRead read = orlenza::readWholeFile(file);
        QVERIFY(!read.ok);
        QCOMPARE(read.bytes, std::string());
        QCOMPARE(int(read.fault), fault);
    }
}

void TestFileIo::writeThenRead_data()
{
    QTest::addColumn<std::string>("bytes");

    QTest::newRow("empty") << std::string();
    QTest::newRow("CR LF lines") << std::string("1#X#a#1.jpg#100\r\n2#Y#b#2.jpg#90\r\n");
    // The length is given because the constructor would otherwise stop at the first NUL and keep
    // one byte of the eight.
    QTest::newRow("NUL, lone CR, lone LF") << std::string("a\0b\rc\nd\0", 8);
    QTest::newRow("GBK") << std::string("\xD2\xBB\xB3\xB5\xBC\xE4\r\n");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBFabc"
    // would be read as one escape.
    QTest::newRow("byte-order mark kept") << std::string("\xEF\xBB\xBF"
                                                         "abc");
    // All 256 values, NUL, CR and LF among them, so any byte that is translated or dropped shows.
    QTest::newRow("every byte value") << [] {
        std::string all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        return all;
    }();
    QTest::newRow("2 MiB") << std::string(2 * 1024 * 1024, '\x5D');
}

void TestFileIo::writeThenRead()
{
    QFETCH(std::string, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";

    // The first of two writes: here there is no file to replace, below there is one. The result of
    // a write counts as true when it succeeded.
    QVERIFY(orlenza::writeWholeFile(file, bytes)); // created
    orlenza::FileRead read = orlenza::readWholeFile(file);
    QVERIFY(read.ok);
    QCOMPARE(read.bytes, bytes);

    // Old content comes from the test's own helper, so it does not depend on the writer being
    // tried.
    putFile(file, "old content that is longer than some of the new ones");
    QVERIFY(orlenza::writeWholeFile(file, bytes)); // replaced
    read = orlenza::readWholeFile(file);
    QVERIFY(read.ok);
    QCOMPARE(read.bytes, bytes);
    QCOMPARE(savingFiles(dirPath(dir)), QStringList());
}

void TestFileIo::replaceWithShorterContent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    putFile(file, "1#X#a#1.jpg#100\r\n2#Y#b#2.jpg#90\r\n");
    // Writing over the old bytes without cutting them off would leave the rest of "100" after the
    // 5, and the score would read 500.
    QVERIFY(orlenza::writeWholeFile(file, "1#X#a#1.jpg#5"));
    QCOMPARE(fileBytes(file), std::string("1#X#a#1.jpg#5")); // no tail of the old content
}

enum WriteSetup {
    MissingFolder,
    FileAsFolder,
    MarkedReadOnly,
    FolderAtTarget,
    DiskFull,
    SizeLimit,
    ProgramRunning,
    OthersFile,
    FolderClosedToUser,
};

void TestFileIo::writeFaults_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("fault");

    QTest::newRow("target folder missing") << int(MissingFolder) << int(FileFault::FolderMissing);
    QTest::newRow("a file where the folder should be")
        << int(FileAsFolder) << int(FileFault::FolderMissing);
    // Also for root, whom the marking does not stop.
    QTest::newRow("read-only file") << int(MarkedReadOnly) << int(FileFault::FileDenied);
    QTest::newRow("target is a directory") << int(FolderAtTarget) << int(FileFault::NotAFile);
    QTest::newRow("disk full") << int(DiskFull) << int(FileFault::NoSpace);
    QTest::newRow("file size limit reached") << int(SizeLimit) << int(FileFault::NoSpace);
    QTest::newRow("file of a running program") << int(ProgramRunning) << int(FileFault::FileInUse);
    // In a folder where the user may replace it by a rename.
    QTest::newRow("nobody: file of another user") << int(OthersFile) << int(FileFault::FileDenied);
    QTest::newRow("nobody: folder closed to the user")
        << int(FolderClosedToUser) << int(FileFault::FolderDenied);
}

// A write that cannot be made says why, and leaves the old file (or its
// absence) and no temporary file behind.
void TestFileIo::writeFaults()
{
    QFETCH(int, setup);
    QFETCH(int, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path folder = dirPath(dir);
    // Not const, because the running-program case takes the program's own bytes as the old
    // content.
    std::string old = "old\r\ncontent";
    fs::path target = folder / "data.txt";
    bool asNobody = false;
    QProcess running;

    switch (WriteSetup(setup)) {
    case MissingFolder:
        target = folder / "data" / "data.txt";
        break;
    case FileAsFolder:
        putFile(folder / "data", old);
        // The path runs through a regular file, so there is no folder in which the target could be
        // created.
        target = folder / "data" / "data.txt";
        break;
    case MarkedReadOnly:
        putFile(target, old);
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
    case FolderAtTarget:
        fs::create_directory(target);
        // Something inside, so that the check afterwards can tell an untouched folder from one
        // removed and made again.
        putFile(target / "inside.txt", old);
        break;
    case DiskFull:
#ifndef __linux__
        QSKIP("the full disk is stood in for through the C library's write, here on Linux only");
#endif
        putFile(target, old);
        g_steering.diskFull = true;
        break;
    case SizeLimit:
        // The limit itself is set later, just around the write. Set here, it would already apply
        // to this preparation, whose 12 bytes exceed 4.
        putFile(target, old);
        break;
    case ProgramRunning: {
#ifndef __linux__
        QSKIP("a file in use is tried on Linux as the file of a running program; Windows "
              "reports a file another program holds open as in use");
#endif
        // The target becomes a program that can be started: Linux refuses to open a running
        // program's file for writing.
        fs::copy_file("/bin/sleep", target);
        fs::permissions(target, kShared);
        old = fileBytes(target);
        // Sleeps longer than the write takes; it is killed once the write has returned.
        running.start(QString::fromStdString(target.string()), { QStringLiteral("60") });
        QVERIFY(running.waitForStarted(10000));
#ifdef __linux__
        // Some systems do allow the file to be opened. The case cannot be set up there, so it is
        // skipped after ending the program, as QSKIP leaves the function.
        if (const int probe = ::open(target.c_str(), O_WRONLY); probe >= 0) {
            ::close(probe);
            running.kill();
            running.waitForFinished();
            QSKIP("this system lets a running program's file be opened for writing");
        }
#endif
        break;
    }
    case OthersFile:
    case FolderClosedToUser:
#ifdef Q_OS_UNIX
        if (!orlenza::test::runningAsRoot())
            QSKIP("needs root to make the files of two users");
        asNobody = true;
        putFile(target, old);
        fs::permissions(target, kPlain);
        if (setup == OthersFile) {
            // Open to all and without a sticky bit, so a rename over root's file would succeed.
            // The refusal has to come from the file's own rights.
            fs::permissions(folder, kOpen);
        } else {
            fs::permissions(folder, kShared);
            // The file belongs to nobody and may be written by him, but the folder's 0755 keeps
            // him from creating a temporary file beside it.
            giveToNobody(target);
        }
#else
        QSKIP("the rights of two users are tried with POSIX owners");
#endif
        break;
    }
    // Taken before the write and without following links; it decides which of the checks below
    // applies.
    const bool existed = fs::exists(fs::symlink_status(target));

    FileFault got;
    if (asNobody) {
        const std::optional<FileFault> told = faultAsNobody("write", target);
        if (!told)
            return;
        got = *told;
    } else {
        // Destroyed at the end of this block, before the checks below run.
        std::optional<orlenza::test::FileSizeLimit> limit;
        if (setup == SizeLimit) {
            limit.emplace(4);
            // A limit that did not take effect would let the write succeed and fail the row for
            // the wrong reason.
            if (!limit->active())
                QSKIP("no file size limit on this system");
        }
        // 65536 bytes, far above the limit of 4 and unlike any old content, so a write that went
        // through would show.
        got = orlenza::writeWholeFile(target, std::string(64 * 1024, 'x')).fault;
    }
    // Ended before the first comparison, since a failing one returns at once.
    if (running.state() != QProcess::NotRunning) {
        running.kill();
        running.waitForFinished();
    }
    QCOMPARE(int(got), fault);

    if (!existed) {
        QVERIFY(!fs::exists(target));
        // Asks for a folder and not for absence: in the file-as-folder case something does stand
        // at this path, the regular file.
        QVERIFY(!fs::is_directory(target.parent_path())); // no folder is created
    } else if (setup == FolderAtTarget) {
        QVERIFY(fs::is_directory(target));
        QCOMPARE(fileBytes(target / "inside.txt"), old);
    } else {
        // Looks at the entry itself, so a link left in the file's place would not pass.
        QVERIFY(fs::is_regular_file(fs::symlink_status(target)));
        QCOMPARE(fileBytes(target), old);
    }
#ifdef Q_OS_UNIX
    if (setup == OthersFile)
        QCOMPARE(ownerOf(target), uid_t(0)); // not taken over
#endif
    QCOMPARE(savingFiles(folder), QStringList());
}

void TestFileIo::failedSyncKeepsOldContent_data()
{
    QTest::addColumn<bool>("existed");
    QTest::newRow("replacing a file") << true;
    QTest::newRow("creating a file") << false;
}

// The temporary file is written whole, then the disk refuses to sync it: the
// write fails, the old file (or its absence) stays, the temporary file goes.
void TestFileIo::failedSyncKeepsOldContent()
{
#ifndef __linux__
    QSKIP("the sync is failed through the C library's fsync, here on Linux only");
#endif
    QFETCH(bool, existed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    if (existed)
        putFile(file, "old");
    // Index 0 is the first sync of the write, the one for the temporary file.
    watchSyncs(file, 0);
    QCOMPARE(int(orlenza::writeWholeFile(file, "new content").fault), int(FileFault::Other));
    g_steering.watchSyncs = false;
    QCOMPARE(g_steering.syncs.size(), std::size_t(1)); // no rename, no folder sync after it
    // "new content" is 11 bytes long; a smaller size would mean that the sync ran while bytes were
    // still held in the program.
    QCOMPARE(g_steering.syncs[0].size, std::uintmax_t(11)); // it came after the bytes were out
    if (existed)
        QCOMPARE(fileBytes(file), std::string("old"));
    else
        QVERIFY(!fs::exists(file));
    QCOMPARE(savingFiles(dirPath(dir)), QStringList());
}

void TestFileIo::syncsFileBeforeRenameThenFolder_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("folderSyncFails");
    QTest::newRow("replacing a file") << true << false;
    QTest::newRow("creating a file") << false << false;
    // The new bytes are in place by then: the write has worked.
    QTest::newRow("folder cannot be synced") << true << true;
}

// The temporary file holds every byte and is synced while the target still
// holds the old content; after the rename the folder is synced. The calls
// seen are the system's own fsync, as the writer makes them.
void TestFileIo::syncsFileBeforeRenameThenFolder()
{
#ifndef __linux__
    QSKIP("the syncs are watched through the C library's fsync and /proc, here on Linux only");
#endif
    QFETCH(bool, existed);
    QFETCH(bool, folderSyncFails);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The kernel names open files with all links resolved. If the temporary folder were reached
    // through a link, the recorded paths would not compare equal without this.
    const fs::path folder = fs::canonical(dirPath(dir));
    const fs::path file = folder / "data.txt";
    if (existed)
        putFile(file, "old");
    const std::string bytes(100000, 'n');
    // Index 1 is the folder's sync; -1 lets both succeed.
    watchSyncs(file, folderSyncFails ? 1 : -1);
    // Has to succeed in the failing row too: the rename is done by then and there is no old file
    // to go back to.
    QVERIFY(orlenza::writeWholeFile(file, bytes));
    g_steering.watchSyncs = false;

    QCOMPARE(g_steering.syncs.size(), std::size_t(2));
    const SyncSeen &temporary = g_steering.syncs[0];
    QCOMPARE(temporary.synced.parent_path(), folder);
    // The bytes go to a file beside the target, in the same folder, so the rename does not cross
    // file systems.
    QVERIFY(temporary.synced != file);
    QVERIFY(!temporary.folder);
    QCOMPARE(temporary.size, std::uintmax_t(bytes.size()));
    // The target still has its old state at the first sync and the new bytes at the second, which
    // places the rename between the two.
    QCOMPARE(temporary.targetBytes, existed ? std::string("old") : std::string("(absent)"));
    const SyncSeen &afterRename = g_steering.syncs[1];
    QVERIFY(afterRename.folder);
    QCOMPARE(afterRename.synced, folder);
    QCOMPARE(afterRename.targetBytes, bytes);
    QCOMPARE(fileBytes(file), bytes);
    QCOMPARE(savingFiles(folder), QStringList());
}

enum Stray {
    DirectoryAtOldName,
    TornFileAtOldName,
    LinkOutsideAtOldName,
    LinkToFullDiskAtOldName,
    OtherUsersLeftover,
    LinkPlantedAsCreated,
};

void TestFileIo::strayFilesNeverTakeTheWrite_data()
{
    // The rows put different things at the plain temporary name, except the last, which uses
    // whatever name the writer picks.
    QTest::addColumn<int>("stray");

    QTest::newRow("directory at <file>.saving") << int(DirectoryAtOldName);
    QTest::newRow("torn file of an earlier write at <file>.saving") << int(TornFileAtOldName);
    QTest::newRow("link to a file outside at <file>.saving") << int(LinkOutsideAtOldName);
    QTest::newRow("link to /dev/full at <file>.saving") << int(LinkToFullDiskAtOldName);
    QTest::newRow("nobody: another user's file at <file>.saving") << int(OtherUsersLeftover);
    // Someone quick enough to put a link where the temporary file is about
    // to be created: it is not opened, another name is taken.
    QTest::newRow("link planted at the temporary name as it is created")
        << int(LinkPlantedAsCreated);
}

// What lies in the folder under a temporary name, left there or planted, is
// never written through and never stops the write; it stays as it was.
void TestFileIo::strayFilesNeverTakeTheWrite()
{
    QFETCH(int, stray);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A second folder, so that the file the links lead to lies outside the one being written in.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const fs::path folder = dirPath(dir);
    const fs::path target = folder / "data.txt";
    const fs::path oldName = folder / "data.txt.saving";
    const fs::path outside = dirPath(elsewhere) / "someone else's.txt";
    const std::string outsideBytes = "not the program's";
    putFile(target, "old");
    putFile(outside, outsideBytes);

    switch (Stray(stray)) {
    case DirectoryAtOldName:
        fs::create_directory(oldName);
        break;
    case TornFileAtOldName:
        putFile(oldName, "torn content of an earlier write, longer");
        break;
    case LinkOutsideAtOldName:
        fs::create_symlink(outside, oldName);
        break;
    case LinkToFullDiskAtOldName:
        if (!fs::exists("/dev/full"))
            QSKIP("no /dev/full on this system");
        // Writing to /dev/full fails with ENOSPC, so a writer that followed this link would report
        // a full disk.
        fs::create_symlink("/dev/full", oldName);
        break;
    case OtherUsersLeftover:
#ifdef Q_OS_UNIX
        if (!orlenza::test::runningAsRoot())
            QSKIP("needs root to make the files of two users");
        putFile(oldName, "root's own");
        fs::permissions(oldName, kPrivate);
        fs::permissions(folder, kOpen);
        // Nobody may write the target and create files in the folder, but can neither open nor
        // change root's 0600 leftover. Only that file is in the way.
        giveToNobody(target);
#else
        QSKIP("the rights of two users are tried with POSIX owners");
#endif
        break;
    case LinkPlantedAsCreated:
#ifndef __linux__
        QSKIP("the link is planted through the C library's open, here on Linux only");
#endif
        // Nothing is put into the folder here; steeredOpen plants the link when the writer opens
        // its temporary file.
        g_steering.plantLinkTo = outside;
        break;
    }
    // Read without following links, so that a link is recorded as a link and not as what it leads
    // to.
    const fs::file_status strayBefore = fs::symlink_status(oldName);
    const std::string strayBytes = fs::is_regular_file(strayBefore) ? fileBytes(oldName) : "";

    if (stray == OtherUsersLeftover) {
        const std::optional<FileFault> told = faultAsNobody("write", target);
        if (!told)
            return;
        QCOMPARE(int(*told), int(FileFault::None));
    } else {
        QVERIFY(orlenza::writeWholeFile(target, kNewBytes));
    }

    QVERIFY(fs::is_regular_file(fs::symlink_status(target)));
    QCOMPARE(fileBytes(target), kNewBytes);
    // Shows that no write went through a link, be it one left there or the planted one.
    QCOMPARE(fileBytes(outside), outsideBytes);
    // In the planted case nothing was here before, so this also fails if the writer used the plain
    // name and the link was planted there.
    QCOMPARE(fs::symlink_status(oldName).type(), strayBefore.type());
    if (fs::is_regular_file(strayBefore))
        QCOMPARE(fileBytes(oldName), strayBytes);
    if (fs::is_symlink(strayBefore))
        QVERIFY(fs::read_symlink(oldName) == outside || fs::read_symlink(oldName) == "/dev/full");
    // Built from what lay there and what was planted; one name more would be the writer's own
    // temporary file left behind.
    QStringList expected;
    if (fs::exists(fs::symlink_status(oldName)))
        expected << QStringLiteral("data.txt.saving");
    if (stray == LinkPlantedAsCreated) {
        // Also proves that the writer did try to create a temporary name; without that the case
        // would have tested nothing.
        QCOMPARE(g_steering.planted.size(), std::size_t(1));
        QVERIFY(fs::is_symlink(g_steering.planted[0]));
        QCOMPARE(fs::read_symlink(g_steering.planted[0]), outside);
        expected << QString::fromStdString(g_steering.planted[0].filename().string());
    }
    QStringList found = savingFiles(folder);
    // A directory is listed in no set order, so both lists are sorted before they are compared.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

enum LinkKind { AbsoluteLink, RelativeLink, LinkToLink, DanglingLink };

void TestFileIo::linkedFileStaysLinked_data()
{
    QTest::addColumn<int>("kind");

    QTest::newRow("absolute link") << int(AbsoluteLink);
    QTest::newRow("relative link into another folder") << int(RelativeLink);
    QTest::newRow("link to a link") << int(LinkToLink);
    QTest::newRow("link to a file not yet there") << int(DanglingLink);
}

// A data file kept elsewhere and linked into the data folder (a shared
// contestants file, say) keeps getting every write, and the link stays.
void TestFileIo::linkedFileStaysLinked()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links need rights of their own on Windows");
#endif
    QFETCH(int, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path base = dirPath(dir);
    fs::create_directory(base / "data");
    fs::create_directory(base / "shared");
    const fs::path link = base / "data" / orlenza::pathFromUtf8("选手.txt");
    const fs::path target = base / "shared" / orlenza::pathFromUtf8("选手.txt");
    // These are 0640, unlike the 0644 a new file commonly gets, so rights that were not carried
    // over would show.
    const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    if (kind != DanglingLink) {
        putFile(target, "old");
        fs::permissions(target, rights);
    }
    fs::path linkText;
    switch (LinkKind(kind)) {
    case AbsoluteLink:
    case DanglingLink:
        linkText = target;
        break;
    case RelativeLink:
        // A relative link is resolved from the folder it lies in, not from the working directory:
        // from data, "../shared" leads to base/shared.
        linkText = fs::path("..") / "shared" / target.filename();
        break;
    case LinkToLink:
        // Two steps to follow: the link in data leads to current.txt, and that leads to the real
        // file.
        fs::create_symlink(target, base / "shared" / "current.txt");
        linkText = fs::path("..") / "shared" / "current.txt";
        break;
    }
    fs::create_symlink(linkText, link);

    QVERIFY(orlenza::writeWholeFile(link, kNewBytes));

    // A rename onto the given path would put a regular file in the link's place, so the writer has
    // to find the final target first.
    QVERIFY(fs::is_symlink(fs::symlink_status(link)));
    QCOMPARE(fs::read_symlink(link), linkText);
    QVERIFY(fs::is_regular_file(fs::symlink_status(target)));
    QCOMPARE(fileBytes(target), kNewBytes);
    QCOMPARE(fileBytes(link), kNewBytes);
    // The link in the middle must survive as well; stopping after one step would replace it.
    if (kind == LinkToLink)
        QVERIFY(fs::is_symlink(fs::symlink_status(base / "shared" / "current.txt")));
    if (kind != DanglingLink)
        QCOMPARE(int(fs::status(target).permissions() & fs::perms::mask), int(rights));
    // Both folders are searched, as a temporary file could be left beside the link or beside the
    // target.
    QCOMPARE(savingFiles(base / "data"), QStringList());
    QCOMPARE(savingFiles(base / "shared"), QStringList());
}

void TestFileIo::permissionsKeptOnReplace_data()
{
    QTest::addColumn<fs::perms>("perms");

    using P = fs::perms;
    QTest::newRow("0600") << (P::owner_read | P::owner_write);
    QTest::newRow("0640") << (P::owner_read | P::owner_write | P::group_read);
    QTest::newRow("0666") << (P::owner_read | P::owner_write | P::group_read | P::group_write
                              | P::others_read | P::others_write);
    QTest::newRow("0755") << (P::owner_all | P::group_read | P::group_exec | P::others_read
                              | P::others_exec);
    QTest::newRow("0200 write-only") << P::owner_write;
}

void TestFileIo::permissionsKeptOnReplace()
{
    QFETCH(fs::perms, perms);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    putFile(file, "old");
    fs::permissions(file, perms);
    // A write that renames a new file into place brings that file's rights along, so the old ones
    // have to be copied onto it.
    QVERIFY(orlenza::writeWholeFile(file, "new"));
    QCOMPARE(fileBytes(file), std::string("new"));
    // Masked to the permission bits and compared as numbers, which a failure report can print.
    QCOMPARE(int(fs::status(file).permissions() & fs::perms::mask), int(perms));
}

// Folder and file names are UTF-8 on disk, whatever the locale.
void TestFileIo::chineseFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = orlenza::pathFromUtf8(dir.path().toStdString() + "/选手.txt");
    QVERIFY(orlenza::writeWholeFile(file, "x"));
    // Qt encodes the name itself here, so this checks the name on disk apart from the program's
    // own conversion.
    QVERIFY(QFile::exists(dir.path() + QString::fromUtf8("/选手.txt")));
    QCOMPARE(orlenza::readFileText(file), std::string("x"));
}

void TestFileIo::dataPaths_data()
{
    // The number picks the case in the switch of dataPaths, so the two have to be kept in step.
    QTest::addColumn<int>("which");
    QTest::addColumn<std::string>("relative");

    QTest::newRow("settings") << 0 << std::string("data/比赛信息.ini");
    QTest::newRow("rules") << 1 << std::string("data/比赛规则.txt");
    QTest::newRow("bank") << 2 << std::string("data/题库.txt");
    QTest::newRow("contestants") << 3 << std::string("data/选手.txt");
    QTest::newRow("custom picture 1") << 4 << std::string("自定义界面/自定义界面1.jpg");
    QTest::newRow("custom picture 2") << 5 << std::string("自定义界面/自定义界面2.jpg");
    QTest::newRow("notice sound") << 6 << std::string("sounds/notice.wav");
    QTest::newRow("stop sound") << 7 << std::string("sounds/stop.wav");
}

void TestFileIo::dataPaths()
{
    QFETCH(int, which);
    QFETCH(std::string, relative);

    // A base with blanks and Chinese in it, as a program folder may have.
    const fs::path base = orlenza::pathFromUtf8("/opt/比赛 程序");
    // Only path text is compared, so nothing has to exist at this base.
    const ContestFiles files(base);
    QCOMPARE(files.baseDirectory(), base);
    fs::path path;
    // There is no default: a number without a case leaves the path empty, and the comparison at
    // the end fails.
    switch (which) {
    case 0:
        path = files.settingsFile();
        break;
    case 1:
        path = files.rulesFile();
        break;
    case 2:
        path = files.bankFile();
        break;
    case 3:
        path = files.contestantsFile();
        break;
    case 4:
        path = files.customPicture(1);
        break;
    case 5:
        path = files.customPicture(2);
        break;
    case 6:
        path = files.noticeSound();
        break;
    case 7:
        path = files.stopSound();
        break;
    }
    QCOMPARE(utf8(path), "/opt/比赛 程序/" + relative);
}

void TestFileIo::skinPicture_data()
{
    QTest::addColumn<std::string>("style");
    QTest::addColumn<std::string>("subPath");
    QTest::addColumn<std::string>("picture");

    QTest::newRow("blue style") << std::string("蓝色风格") << std::string("/skin/蓝色风格/")
                                << std::string("/base/skin/蓝色风格/比赛封面.jpg");
    // An empty style leaves two separators in a row: the skin folder itself.
    QTest::newRow("empty style") << std::string() << std::string("/skin//")
                                 << std::string("/base/skin//比赛封面.jpg");
}

void TestFileIo::skinPicture()
{
    QFETCH(std::string, style);
    QFETCH(std::string, subPath);
    QFETCH(std::string, picture);

    const ContestFiles files(fs::path("/base"));
    QCOMPARE(ContestFiles::skinSubPath(style), subPath);
    // The sub-path begins with a separator. Joined with the operator of fs::path, such a
    // right-hand side would replace the base, so the expected text, which begins with /base, also
    // guards against that.
    const fs::path path = files.skinPicture(subPath, "比赛封面.jpg");
    QCOMPARE(utf8(path), picture);
    // Either way the picture lies in the skin folder tree of the base.
    const fs::path expected = fs::path("/base") / "skin" / orlenza::pathFromUtf8(style)
        / orlenza::pathFromUtf8("比赛封面.jpg");
    // Normalising folds "/base/skin//" into "/base/skin/", which makes the empty style comparable.
    QCOMPARE(utf8(path.lexically_normal()), utf8(expected.lexically_normal()));
}

void TestFileIo::skinPictureIsFoundOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path base = dirPath(dir);
    const fs::path folder = base / "skin" / orlenza::pathFromUtf8("蓝色风格");
    fs::create_directories(folder);
    putFile(folder / orlenza::pathFromUtf8("排名背景.jpg"), "jpeg");
    // The same file name with other bytes, so that a style resolved to the wrong folder is
    // noticed.
    putFile(base / "skin" / orlenza::pathFromUtf8("排名背景.jpg"), "plain skin");

    const ContestFiles files(base);
    QCOMPARE(orlenza::readFileText(
                 files.skinPicture(ContestFiles::skinSubPath("蓝色风格"), "排名背景.jpg")),
             std::string("jpeg"));
    QCOMPARE(
        orlenza::readFileText(files.skinPicture(ContestFiles::skinSubPath(""), "排名背景.jpg")),
        std::string("plain skin"));
}

void TestFileIo::photoFile_data()
{
    QTest::addColumn<std::string>("name");
    // The rows below fix the rule: a photo name has to be a single name inside the photo folder.
    // Separators of both kinds, "." and ".." and the empty name are refused, while a blank or
    // leading dots are ordinary characters.
    QTest::addColumn<std::string>("path"); // empty: refused

    QTest::newRow("plain") << std::string("1.jpg") << std::string("/base/选手照片/1.jpg");
    QTest::newRow("Chinese") << std::string("张三.png") << std::string("/base/选手照片/张三.png");
    QTest::newRow("leading dots are a name")
        << std::string("..jpg") << std::string("/base/选手照片/..jpg");
    QTest::newRow("blank") << std::string(" ") << std::string("/base/选手照片/ ");
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow(".") << std::string(".") << std::string();
    QTest::newRow("..") << std::string("..") << std::string();
    QTest::newRow("slash") << std::string("a/b.jpg") << std::string();
    QTest::newRow("up with slash") << std::string("../x.jpg") << std::string();
    // Refused on every system, although a backslash is an ordinary character in a Linux file name.
    QTest::newRow("up with backslash") << std::string("..\\x.jpg") << std::string();
    QTest::newRow("backslash") << std::string("a\\b.jpg") << std::string();
    // Appending an absolute path with fs::path would drop the base altogether, so it must be
    // refused before the paths are joined.
    QTest::newRow("absolute") << std::string("/etc/passwd") << std::string();
    QTest::newRow("trailing slash") << std::string("1.jpg/") << std::string();
}

void TestFileIo::photoFile()
{
    QFETCH(std::string, name);
    QFETCH(std::string, path);
    const ContestFiles files(fs::path("/base"));
    const fs::path photo = files.photoFile(name);
    QCOMPARE(utf8(photo), path);
    // Refusal is told by an empty path, which callers can test for without a separate flag.
    QCOMPARE(photo.empty(), path.empty());
}

int main(int argc, char *argv[])
{
    // A copy started to read or write as another user: that one call only.
    const QByteArray operation = qgetenv(kChildOperation);
    // Comes before the application object and the test class, so a copy prints its fault line and
    // no test report, and cannot start further copies.
    if (!operation.isEmpty())
        return childMain(operation);
    // Needed for the path of this executable, which faultAsNobody starts again. The branch above
    // is why main is written out here instead of taken from a Qt Test macro.
    QCoreApplication app(argc, argv);
    TestFileIo test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileio.moc"
