#include "model/contestfiles.h"
#include "model/fileio.h"

#include "support/modeltest.h"
#include <QTemporaryDir>

#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using orlenza::ContestFiles;
using orlenza::test::fileBytes;
using orlenza::test::putFile;

Q_DECLARE_METATYPE(fs::perms)

namespace {

fs::path dirPath(const QTemporaryDir &dir)
{
    return fs::path(dir.path().toStdString());
}

// Names in a folder that look like a write's temporary file.
QStringList savingFiles(const fs::path &folder)
{
    QStringList found;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= 7 && name.compare(name.size() - 7, 7, ".saving") == 0)
            found << QString::fromStdString(name);
    }
    return found;
}

// A path as UTF-8 text, the way file names are kept on disk.
std::string utf8(const fs::path &path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// What a write had reached each time it synced: the synced file or folder,
// the bytes the temporary file held, and what the target held.
struct SyncSeen
{
    fs::path synced;
    bool folder = false;
    std::uintmax_t size = 0;
    std::string targetBytes;
};

std::vector<SyncSeen> g_syncs;
fs::path g_syncTarget;
int g_failingSync = -1; // index of the sync call that reports a failure

int recordingSync(int descriptor)
{
    SyncSeen seen;
    std::error_code ec;
    // Linux names an open descriptor's file under /proc.
    seen.synced = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ec);
    seen.folder = fs::is_directory(seen.synced, ec);
    if (!seen.folder)
        seen.size = fs::file_size(seen.synced, ec);
    seen.targetBytes = fs::exists(g_syncTarget, ec) ? fileBytes(g_syncTarget) : "(absent)";
    g_syncs.push_back(seen);
    if (int(g_syncs.size()) - 1 == g_failingSync)
        return -1;
    return orlenza::systemSync(descriptor);
}

void watchSyncs(const fs::path &target, int failing = -1)
{
    g_syncs.clear();
    g_syncTarget = target;
    g_failingSync = failing;
    orlenza::setSyncCall(&recordingSync);
}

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
    void writeThenRead_data();
    void writeThenRead();
    void replaceWithShorterContent();
    void failedWriteKeepsOldContent_data();
    void failedWriteKeepsOldContent();
    void diskFullKeepsOldContent();
    void failedSyncKeepsOldContent_data();
    void failedSyncKeepsOldContent();
    void syncsFileBeforeRenameThenFolder_data();
    void syncsFileBeforeRenameThenFolder();
    void staleTemporaryFileIsReplaced();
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
    orlenza::setSyncCall(nullptr);
}

void TestFileIo::readAbsentFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "absent.txt";
    const orlenza::FileRead read = orlenza::readWholeFile(file);
    QVERIFY(!read.ok);
    QCOMPARE(read.bytes, std::string());
    QCOMPARE(orlenza::readFileText(file), std::string());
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
}

void TestFileIo::readDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const orlenza::FileRead read = orlenza::readWholeFile(dirPath(dir));
    QVERIFY(!read.ok);
    QCOMPARE(read.bytes, std::string());
}

void TestFileIo::writeThenRead_data()
{
    QTest::addColumn<std::string>("bytes");

    QTest::newRow("empty") << std::string();
    QTest::newRow("CR LF lines") << std::string("1#X#a#1.jpg#100\r\n2#Y#b#2.jpg#90\r\n");
    QTest::newRow("NUL, lone CR, lone LF") << std::string("a\0b\rc\nd\0", 8);
    QTest::newRow("GBK") << std::string("\xD2\xBB\xB3\xB5\xBC\xE4\r\n");
    QTest::newRow("byte-order mark kept") << std::string("\xEF\xBB\xBF"
                                                         "abc");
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

    QVERIFY(orlenza::writeWholeFile(file, bytes)); // created
    orlenza::FileRead read = orlenza::readWholeFile(file);
    QVERIFY(read.ok);
    QCOMPARE(read.bytes, bytes);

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
    QVERIFY(orlenza::writeWholeFile(file, "1#X#a#1.jpg#5"));
    QCOMPARE(fileBytes(file), std::string("1#X#a#1.jpg#5")); // no tail of the old content
}

void TestFileIo::failedWriteKeepsOldContent_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("target folder missing") << "missing folder";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("target is a directory") << "directory";
    QTest::newRow("temporary name taken by a directory") << "saving is directory";
}

void TestFileIo::failedWriteKeepsOldContent()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path folder = dirPath(dir);
    const std::string old = "old\r\ncontent";
    fs::path target = folder / "data.txt";

    if (kind == "missing folder") {
        target = folder / "data" / "data.txt";
    } else if (kind == "read-only") {
        putFile(target, old);
        // Runs as root too: the writer looks at the owner-write bit itself.
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else if (kind == "directory") {
        fs::create_directory(target);
        putFile(target / "inside.txt", old);
    } else {
        putFile(target, old);
        fs::create_directory(folder / "data.txt.saving");
    }

    QVERIFY(!orlenza::writeWholeFile(target, "new"));

    if (kind == "missing folder") {
        QVERIFY(!fs::exists(target.parent_path())); // no folder is created
    } else if (kind == "directory") {
        QVERIFY(fs::is_directory(target));
        QCOMPARE(fileBytes(target / "inside.txt"), old);
    } else {
        QVERIFY(fs::is_regular_file(target));
        QCOMPARE(fileBytes(target), old);
    }
    if (kind == "saving is directory") {
        // Someone else's directory is left alone.
        QVERIFY(fs::is_directory(folder / "data.txt.saving"));
    } else {
        QCOMPARE(savingFiles(folder), QStringList());
    }
}

// The temporary file opens but its bytes cannot reach the disk: /dev/full
// stands in for a full disk behind the temporary name.
void TestFileIo::diskFullKeepsOldContent()
{
    if (!fs::exists("/dev/full"))
        QSKIP("no /dev/full on this system: the full disk is not tried here (the clean-up "
              "after a failed write is checked by failedSyncKeepsOldContent)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    putFile(file, "old");
    fs::create_symlink("/dev/full", dirPath(dir) / "data.txt.saving");
    QVERIFY(!orlenza::writeWholeFile(file, std::string(64 * 1024, 'x')));
    QCOMPARE(fileBytes(file), std::string("old"));
    QVERIFY(fs::is_regular_file(fs::symlink_status(file)));
    QVERIFY(!fs::exists(fs::symlink_status(dirPath(dir) / "data.txt.saving")));
    QVERIFY(fs::exists("/dev/full"));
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
    QFETCH(bool, existed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    if (existed)
        putFile(file, "old");
    watchSyncs(file, 0);
    QVERIFY(!orlenza::writeWholeFile(file, "new content"));
    QCOMPARE(g_syncs.size(), std::size_t(1)); // no rename, no folder sync after the failure
    QCOMPARE(g_syncs[0].size, std::uintmax_t(11)); // the failure came after the bytes were out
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
// holds the old content; after the rename the folder is synced.
void TestFileIo::syncsFileBeforeRenameThenFolder()
{
#ifndef __linux__
    QSKIP("the synced files are told apart by /proc/self/fd, which only Linux has");
#endif
    QFETCH(bool, existed);
    QFETCH(bool, folderSyncFails);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path folder = fs::canonical(dirPath(dir));
    const fs::path file = folder / "data.txt";
    if (existed)
        putFile(file, "old");
    const std::string bytes(100000, 'n');
    watchSyncs(file, folderSyncFails ? 1 : -1);
    QVERIFY(orlenza::writeWholeFile(file, bytes));
    orlenza::setSyncCall(nullptr);

    QCOMPARE(g_syncs.size(), std::size_t(2));
    const SyncSeen &temporary = g_syncs[0];
    QCOMPARE(temporary.synced.parent_path(), folder);
    QVERIFY(temporary.synced != file);
    QVERIFY(!temporary.folder);
    QCOMPARE(temporary.size, std::uintmax_t(bytes.size()));
    QCOMPARE(temporary.targetBytes, existed ? std::string("old") : std::string("(absent)"));
    const SyncSeen &afterRename = g_syncs[1];
    QVERIFY(afterRename.folder);
    QCOMPARE(afterRename.synced, folder);
    QCOMPARE(afterRename.targetBytes, bytes);
    QCOMPARE(fileBytes(file), bytes);
    QCOMPARE(savingFiles(folder), QStringList());
}

// A temporary file left by an interrupted write is overwritten and gone.
void TestFileIo::staleTemporaryFileIsReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = dirPath(dir) / "data.txt";
    putFile(file, "old");
    putFile(dirPath(dir) / "data.txt.saving", "torn content of an earlier write, longer");
    QVERIFY(orlenza::writeWholeFile(file, "new"));
    QCOMPARE(fileBytes(file), std::string("new"));
    QCOMPARE(savingFiles(dirPath(dir)), QStringList());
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
    QVERIFY(orlenza::writeWholeFile(file, "new"));
    QCOMPARE(fileBytes(file), std::string("new"));
    QCOMPARE(int(fs::status(file).permissions() & fs::perms::mask), int(perms));
}

// Folder and file names are UTF-8 on disk, whatever the locale.
void TestFileIo::chineseFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = orlenza::pathFromUtf8(dir.path().toStdString() + "/选手.txt");
    QVERIFY(orlenza::writeWholeFile(file, "x"));
    QVERIFY(QFile::exists(dir.path() + QString::fromUtf8("/选手.txt")));
    QCOMPARE(orlenza::readFileText(file), std::string("x"));
}

void TestFileIo::dataPaths_data()
{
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
    const ContestFiles files(base);
    QCOMPARE(files.baseDirectory(), base);
    fs::path path;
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
    const fs::path path = files.skinPicture(subPath, "比赛封面.jpg");
    QCOMPARE(utf8(path), picture);
    // Either way the picture lies in the skin folder tree of the base.
    const fs::path expected = fs::path("/base") / "skin" / orlenza::pathFromUtf8(style)
        / orlenza::pathFromUtf8("比赛封面.jpg");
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
    QTest::newRow("up with backslash") << std::string("..\\x.jpg") << std::string();
    QTest::newRow("backslash") << std::string("a\\b.jpg") << std::string();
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
    QCOMPARE(photo.empty(), path.empty());
}

QTEST_APPLESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
