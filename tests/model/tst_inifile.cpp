/*
 * Checks how keys of a GBK settings file are read and written, both on text in memory and on files
 * on disk. Most cases are data rows: a slot ending in _data fills a table, and Qt Test runs the
 * slot named before that suffix once per row. The file tests work in a QTemporaryDir of their own,
 * so no run sees what another wrote. Writes are compared with the complete expected bytes of the
 * file, so a stray change to another key, a comment, a blank line or a line end fails the test.
 */
#include "model/inifile.h"

#include "support/modeltest.h"
#include <QTemporaryDir>

#include <QtTest>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

using orlenza::test::fileBytes;
using orlenza::test::putFile;

namespace {

// GBK bytes of the settings names; the settings file is GBK.
const std::string kContestInfo = "\xB1\xC8\xC8\xFC\xD0\xC5\xCF\xA2"; // 比赛信息
// Written as byte escapes, these names do not depend on the encoding in which the compiler reads
// this source.
const std::string kContestName = "\xB1\xC8\xC8\xFC\xC3\xFB\xB3\xC6"; // 比赛名称
const std::string kOrganiser = "\xD6\xF7\xB0\xEC\xB5\xA5\xCE\xBB"; // 主办单位
const std::string kSkinStyle = "\xBD\xE7\xC3\xE6\xB7\xE7\xB8\xF1"; // 界面风格
const std::string kBlueStyle = "\xC0\xB6\xC9\xAB\xB7\xE7\xB8\xF1"; // 蓝色风格
const std::string kFontSizes = "\xD7\xD6\xBA\xC5"; // 字号
const std::string kTitleSize = "\xD6\xF7\xB1\xEA\xCC\xE2\xD7\xD6\xBA\xC5"; // 主标题字号
const std::string kSubtitleSize = "\xB8\xB1\xB1\xEA\xCC\xE2\xD7\xD6\xBA\xC5"; // 副标题字号
// Serves both as a section name and as the key inside that section, so a search for the bare name
// meets the header first.
const std::string kBarWidth = "\xD6\xF9\xBF\xED"; // 柱宽
// Does not occur in settingsFile(), so the rows use it for a section that is absent or has to be
// added.
const std::string kRiskValues = "\xB7\xE7\xCF\xD5\xCC\xE2\xB7\xD6\xD6\xB5"; // 风险题分值
// The digit 1 is written as \x31 because a hex escape takes in all hex digits that follow it: \xB5
// with a plain 1 behind it would be read as one escape, \xB51.
const std::string kRisk1 = "\xB7\xD6\xD6\xB5\x31"; // 分值1
const std::string kUnion = "\xD7\xDC\xB9\xA4\xBB\xE1"; // 总工会
// A GBK character whose second byte is "]" (0x5D): 癩.
const std::string kBracketChar = "\xB0\x5D";

// A settings file as an operator leaves it: comments, blank lines, blanks
// around some "=", CR LF, and no line end after the last line.
// clang-format off
std::string settingsFile()
{
    // Adjacent literals are joined before any + is applied, so a line end and the bracket of the
    // next header form one literal, and each + has a std::string on one side. The rows below
    // search this text for exact pieces such as " = 40", so a change to the blanks here must be
    // repeated there.
    return "; contest settings\r\n"
           "[" + kContestInfo + "]\r\n"
           + kContestName + "=Q1\r\n"
           + kOrganiser + " = " + kUnion + "\r\n"
           + kSkinStyle + "=" + kBlueStyle + "\r\n"
           "\r\n"
           "[" + kFontSizes + "]\r\n"
           + kTitleSize + " = 40\r\n"
           + kSubtitleSize + "=28\r\n"
           "\r\n"
           "[" + kBarWidth + "]\r\n"
           + kBarWidth + "=60";
}
// clang-format on

fs::path inDir(const QTemporaryDir &dir, const char *name)
{
    // The result is only a path: the folder is deleted when the QTemporaryDir goes out of scope,
    // so dir has to live as long as the file is in use.
    return fs::path(dir.path().toStdString()) / name;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared.
// readAbsentFile, writeIntoAbsentFile and writeIntoMissingFolder have no _data partner and run
// once.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void readAbsentFile();
    void readKey_data();
    void readKey();
    void writeKey_data();
    void writeKey();
    void writeIntoAbsentFile();
    void writeIntoMissingFolder();
    void writeUnwritableFile_data();
    void writeUnwritableFile();
    void writeRefused_data();
    void writeRefused();
    void writeThenRead_data();
    void writeThenRead();
    void writeKeys_data();
    void writeKeys();
    void writeKeysAllOrNothing_data();
    void writeKeysAllOrNothing();
};

// An absent file reads as empty text, the same answer as for an absent key, so a caller cannot
// tell the two apart by the value.
void TestIniFile::readAbsentFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "absent.ini");
    QCOMPARE(orlenza::readIniKey(file, kContestInfo, kContestName), std::string());
    QVERIFY(!fs::exists(file)); // reading creates nothing
}

// Each row is a complete file text, the section and key asked for, and the value expected. An
// empty expected value covers both a key that is not found and a key that is present with nothing
// after its "=".
void TestIniFile::readKey_data()
{
    // QFETCH needs the same name and type as the column. A bare literal streamed into a row would
    // be stored as a QString, which is why the rows wrap their literals in std::string.
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("section");
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("value");

    const std::string s = settingsFile();
    QTest::newRow("GBK names and value") << s << kContestInfo << kOrganiser << kUnion;
    QTest::newRow("blanks around =") << s << kFontSizes << kTitleSize << std::string("40");
    QTest::newRow("last line without line end") << s << kBarWidth << kBarWidth << std::string("60");
    QTest::newRow("absent section") << s << kRiskValues << kRisk1 << std::string();
    // The title size stands in a later section. A reader that ran on past the next header would
    // return 40 here instead of empty text.
    QTest::newRow("absent key") << s << kContestInfo << kTitleSize << std::string();
    // Here the key stands in an earlier section, so a reader that ignored sections and took the
    // first match in the file would return 40.
    QTest::newRow("key of another section") << s << kBarWidth << kTitleSize << std::string();
    QTest::newRow("empty file") << std::string() << kContestInfo << kContestName << std::string();

    QTest::newRow("present key, empty value")
        << std::string("[s]\r\nk=\r\nm=1\r\n") << std::string("s") << std::string("k")
        << std::string();
    // The blanks after "=" are stripped, which leaves nothing, so this gives the same result as
    // the row before.
    QTest::newRow("present key, blank value")
        << std::string("[s]\r\nk =  \r\n") << std::string("s") << std::string("k") << std::string();
    // Blanks and tabs go from both ends of the section name, the key and the value, but the blank
    // inside "v w" stays.
    QTest::newRow("blanks and tabs around names and =")
        << std::string("  [ s ]  \r\n \t k \t= \t v w \t\r\n") << std::string("s")
        << std::string("k") << std::string("v w");
    // Only the first "=" separates key from value: "k=a=b" gives the key k and the value "a=b".
    QTest::newRow("value holding =") << std::string("[s]\r\nk=a=b\r\n") << std::string("s")
                                     << std::string("k") << std::string("a=b");
    QTest::newRow("; inside a value is no comment")
        << std::string("[s]\r\nk=a;b\r\n") << std::string("s") << std::string("k")
        << std::string("a;b");
    QTest::newRow("commented-out key is skipped")
        << std::string("[s]\r\n;k=old\r\nk=new\r\n") << std::string("s") << std::string("k")
        << std::string("new");
    QTest::newRow("commented-out key only") << std::string("[s]\r\n;k=old\r\n") << std::string("s")
                                            << std::string("k") << std::string();
    // The commented-out header opens no section, so k=1 belongs to none and cannot be found under
    // s.
    QTest::newRow("commented-out section")
        << std::string(";[s]\r\nk=1\r\n") << std::string("s") << std::string("k") << std::string();
    QTest::newRow("key before any section")
        << std::string("k=1\r\n[s]\r\n") << std::string("s") << std::string("k") << std::string();
    QTest::newRow("duplicate key: first wins")
        << std::string("[s]\r\nk=1\r\nk=2\r\n") << std::string("s") << std::string("k")
        << std::string("1");
    QTest::newRow("duplicate section: first wins")
        << std::string("[s]\r\nk=1\r\n[t]\r\n[s]\r\nk=2\r\n") << std::string("s")
        << std::string("k") << std::string("1");
    // The second occurrence of a section is not read at all.
    QTest::newRow("duplicate section: key only in the second")
        << std::string("[s]\r\na=1\r\n[s]\r\nk=2\r\n") << std::string("s") << std::string("k")
        << std::string();
    QTest::newRow("names match byte for byte: case")
        << std::string("[S]\r\nK=1\r\n") << std::string("s") << std::string("k") << std::string();
    // Both kk and k2 begin with k, so a comparison of only the first characters would wrongly find
    // one of them.
    QTest::newRow("names match byte for byte: prefix")
        << std::string("[s]\r\nkk=1\r\nk2=2\r\n") << std::string("s") << std::string("k")
        << std::string();
    // Lines may end in LF alone. The value 2 also shows that the k=1 of section s is passed over
    // when t is asked for.
    QTest::newRow("LF-only file") << std::string("[s]\nk=1\n[t]\nk=2\n") << std::string("t")
                                  << std::string("k") << std::string("2");
    // The header is the bytes 5B B0 5D 5D. The first 5D is the second half of the character and
    // only the last one closes the header; ending the name at the first would leave the lone byte
    // B0.
    QTest::newRow("GBK char ending in ] inside a section name") << "[" + kBracketChar
            + "]\r\nk=1\r\n" << kBracketChar << std::string("k") << std::string("1");
    // With a letter behind the character, the header is 5B 61 B0 5D 62 5D. The name has to run
    // over the inner 5D up to the last one.
    QTest::newRow("GBK char ending in ] in the middle of a section name")
        << "[a" + kBracketChar + "b]\r\nk=1\r\n"
        << "a" + kBracketChar + "b" << std::string("k") << std::string("1");
    QTest::newRow("GBK char ending in ] in key and value")
        << "[s]\r\n" + kBracketChar + "=" + kBracketChar + "\r\n"
        << std::string("s") << kBracketChar << kBracketChar;
}

void TestIniFile::readKey()
{
    QFETCH(std::string, text);
    QFETCH(std::string, section);
    QFETCH(std::string, key);
    QFETCH(std::string, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    putFile(file, text);
    QCOMPARE(orlenza::readIniKey(file, section, key), value);
}

// Each row gives the complete file before and after one write. For the operator's file the
// expected text is made from the original by a single replacement or insertion, so whatever lies
// outside that spot is expected to stay as it was.
void TestIniFile::writeKey_data()
{
    QTest::addColumn<std::string>("before");
    QTest::addColumn<std::string>("section");
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("value");
    QTest::addColumn<std::string>("after");

    // Only the key's own line changes; every comment, blank line and the
    // blanks of the other keys stay, and so does the skin style.
    const std::string s = settingsFile();
    {
        std::string after = s;
        const std::string old = kTitleSize + " = 40";
        // The key's line is written anew as key=value, so the blanks around "=" go: " = 40"
        // becomes "=48". If find() matched nothing, replace() would throw out_of_range, so a
        // changed settingsFile() cannot slip through unnoticed.
        after.replace(after.find(old), old.size(), kTitleSize + "=48");
        QTest::newRow("change one key")
            << s << kFontSizes << kTitleSize << std::string("48") << after;
    }
    {
        std::string after = s;
        const std::string old = kOrganiser + " = " + kUnion;
        after.replace(after.find(old), old.size(), kOrganiser + "=X");
        QTest::newRow("change a key with blanks around =")
            << s << kContestInfo << kOrganiser << std::string("X") << after;
    }
    {
        std::string after = s;
        const std::string old = kBarWidth + "=60";
        // The "=60" in the pattern keeps the search off the header of the same name. The new text
        // ends right after 80: changing a value adds no line end to a last line that had none.
        after.replace(after.rfind(old), old.size(), kBarWidth + "=80");
        QTest::newRow("change the last line, which has no line end")
            << s << kBarWidth << kBarWidth << std::string("80") << after;
    }
    {
        std::string after = s;
        const std::string old = kContestName + "=Q1";
        // An empty value keeps the key and its "="; it does not delete the line.
        after.replace(after.find(old), old.size(), kContestName + "=");
        QTest::newRow("change to an empty value")
            << s << kContestInfo << kContestName << std::string() << after;
    }
    // This line already has the form key=value without blanks, so writing the same value gives
    // identical bytes.
    QTest::newRow("same value: unchanged")
        << s << kFontSizes << kSubtitleSize << std::string("28") << s;
    {
        // A new key goes after the section's last key, before the blank line.
        std::string after = s;
        const std::string last = kSubtitleSize + "=28\r\n";
        // The same key name already stands in the contest section with the value Q1. A key is
        // identified by section and name together, so a new line is added here and the other one
        // is left alone.
        after.insert(after.find(last) + last.size(), kContestName + "=30\r\n");
        QTest::newRow("add a key to a middle section")
            << s << kFontSizes << kContestName << std::string("30") << after;
    }
    // The old last line must be ended before the new one is added; otherwise the two would run
    // together as "60x=1". The added line gets a line end of its own.
    QTest::newRow("add a key to the last section, no final line end")
        << s << kBarWidth << std::string("x") << std::string("1") << s + "\r\nx=1\r\n";
    // The first line end only closes the unfinished last line; no blank line is put before the new
    // header.
    QTest::newRow("add a section") << s << kRiskValues << kRisk1 << std::string("10")
                                   << s + "\r\n[" + kRiskValues + "]\r\n" + kRisk1 + "=10\r\n";
    QTest::newRow("add a section after a final line end")
        << std::string("[a]\r\nk=1\r\n") << std::string("b") << std::string("k") << std::string("2")
        << std::string("[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    // The text holds no line end to copy, so CR LF is used, both after the header and after the
    // new key.
    QTest::newRow("add a key to a section that is only a header")
        << std::string("[a]") << std::string("a") << std::string("k") << std::string("1")
        << std::string("[a]\r\nk=1\r\n");
    // With no key in the section to go after, the new line follows the header directly. At the end
    // of the file it would fall into section b.
    QTest::newRow("add a key to an empty section in the middle")
        << std::string("[a]\r\n[b]\r\nk=2\r\n") << std::string("a") << std::string("k")
        << std::string("1") << std::string("[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    QTest::newRow("empty file") << std::string() << std::string("s") << std::string("k")
                                << std::string("v") << std::string("[s]\r\nk=v\r\n");
    // The reader takes the first of two equal keys, so the writer has to change that one; with the
    // second changed, the read at the end of writeKey() would still give 1.
    QTest::newRow("duplicate key: the first is written")
        << std::string("[s]\r\nk=1\r\nk=2\r\n") << std::string("s") << std::string("k")
        << std::string("9") << std::string("[s]\r\nk=9\r\nk=2\r\n");
    // The reader looks only at the first section s, so the key is added there although the second
    // one already holds a k. Changing the 2 instead would leave the new value unreadable.
    QTest::newRow("duplicate section: the first is written")
        << std::string("[s]\r\na=1\r\n[s]\r\nk=2\r\n") << std::string("s") << std::string("k")
        << std::string("9") << std::string("[s]\r\na=1\r\nk=9\r\n[s]\r\nk=2\r\n");
    QTest::newRow("commented-out key stays")
        << std::string("[s]\r\n;k=old\r\nk=1\r\n") << std::string("s") << std::string("k")
        << std::string("2") << std::string("[s]\r\n;k=old\r\nk=2\r\n");
    // In this and the next three rows the file uses LF alone, and lines that are written or added
    // must take over that line end rather than bring in CR LF.
    QTest::newRow("LF-only file: change")
        << std::string("[s]\nk=1\nm=2\n") << std::string("s") << std::string("k")
        << std::string("3") << std::string("[s]\nk=3\nm=2\n");
    QTest::newRow("LF-only file: add a key")
        << std::string("[s]\nk=1\n[t]\n") << std::string("s") << std::string("m")
        << std::string("2") << std::string("[s]\nk=1\nm=2\n[t]\n");
    // Two line ends are added here, one to close "k=1" and one after the new line, and both are LF
    // as in the rest of the text.
    QTest::newRow("LF-only file: add a key, no final line end")
        << std::string("[s]\nk=1") << std::string("s") << std::string("m") << std::string("2")
        << std::string("[s]\nk=1\nm=2\n");
    QTest::newRow("LF-only file: add a section")
        << std::string("[s]\nk=1\n") << std::string("t") << std::string("m") << std::string("2")
        << std::string("[s]\nk=1\n[t]\nm=2\n");
    // If the writer misread this header, it would not find the section and would append a second
    // one instead of changing the key.
    QTest::newRow("GBK section whose name ends in ]")
        << "[" + kBracketChar + "]\r\nk=1\r\n"
        << kBracketChar << std::string("k") << std::string("2")
        << "[" + kBracketChar + "]\r\nk=2\r\n";
    QTest::newRow("GBK value") << "[" + kContestInfo + "]\r\n" + kContestName + "=Q\r\n"
                               << kContestInfo << kContestName << kUnion + kBracketChar
                               << "[" + kContestInfo + "]\r\n" + kContestName + "=" + kUnion
            + kBracketChar + "\r\n";
}

void TestIniFile::writeKey()
{
    QFETCH(std::string, before);
    QFETCH(std::string, section);
    QFETCH(std::string, key);
    QFETCH(std::string, value);
    QFETCH(std::string, after);

    // The text function and the file function give the same bytes.
    QCOMPARE(orlenza::withIniKey(before, section, key, value), after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    putFile(file, before);
    QVERIFY(orlenza::writeIniKey(file, section, key, value));
    QCOMPARE(fileBytes(file), after);
    // Reading back shows that the reader picks the very line the writer changed, which matters
    // most in the rows with duplicate keys and sections.
    QCOMPARE(orlenza::readIniKey(file, section, key), value);
}

// An absent file is treated like an empty one: it is created with the header and the key, and with
// CR LF line ends.
void TestIniFile::writeIntoAbsentFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    QVERIFY(orlenza::writeIniKey(file, kContestInfo, kContestName, "Q"));
    QCOMPARE(fileBytes(file), "[" + kContestInfo + "]\r\n" + kContestName + "=Q\r\n");
    QCOMPARE(orlenza::readIniKey(file, kContestInfo, kContestName), std::string("Q"));
}

// The folder "data" is never made, so the write has to report failure rather than create the path
// to the file.
void TestIniFile::writeIntoMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "data") / "settings.ini";
    QVERIFY(!orlenza::writeIniKey(file, "s", "k", "v"));
    QVERIFY(!fs::exists(file.parent_path())); // no folder is created
}

void TestIniFile::writeUnwritableFile_data()
{
    QTest::addColumn<bool>("directory");

    QTest::newRow("read-only file") << false;
    QTest::newRow("settings path is a directory") << true;
}

void TestIniFile::writeUnwritableFile()
{
    QFETCH(bool, directory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    const std::string before = settingsFile();
    if (directory) {
        fs::create_directory(file);
    } else {
        putFile(file, before);
        // fs::permissions() replaces the whole set of bits by default, so naming only the read
        // bits takes the write permission away. It has to come after putFile(), which still needs
        // to write.
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // The single-key function only tells that it failed. The same write is then repeated through
    // writeIniKeys(), whose result also names the fault and the step at which it arose.
    QVERIFY(!orlenza::writeIniKey(file, kFontSizes, kTitleSize, "48"));
    // Why, for a message: a folder cannot be read first, a read-only file
    // not written.
    const orlenza::FileWrite written
        = orlenza::writeIniKeys(file, { { kFontSizes, kTitleSize, "48" } });
    // Cast to int so that a mismatch prints the two numbers.
    QCOMPARE(int(written.fault),
             int(directory ? orlenza::FileFault::NotAFile : orlenza::FileFault::FileDenied));
    QCOMPARE(int(written.step),
             int(directory ? orlenza::FileStep::Read : orlenza::FileStep::Write));
    // Whatever stood at the path before must still be there: the directory, or the file with its
    // old bytes.
    if (directory)
        QVERIFY(fs::is_directory(file));
    else
        QCOMPARE(fileBytes(file), before);
}

// These texts would break the line structure of the file, or would be written under a name that
// cannot be read back. They have to be refused, not cleaned up and saved.
void TestIniFile::writeRefused_data()
{
    QTest::addColumn<std::string>("section");
    QTest::addColumn<std::string>("key");
    QTest::addColumn<std::string>("value");

    // Written as it stands, this value would end its own line and add a section t with a key k to
    // the file.
    QTest::newRow("CR LF in value")
        << std::string("s") << std::string("k") << std::string("a\r\n[t]\r\nk=b");
    QTest::newRow("LF in value") << std::string("s") << std::string("k") << std::string("a\nb");
    QTest::newRow("CR in value") << std::string("s") << std::string("k") << std::string("a\r");
    QTest::newRow("LF in key") << std::string("s") << std::string("k\nx") << std::string("v");
    QTest::newRow("CR in key") << std::string("s") << std::string("\rk") << std::string("v");
    // Between the brackets this name would become two headers, [s] and [t], and the key would land
    // in t.
    QTest::newRow("CR LF in section")
        << std::string("s]\r\n[t") << std::string("k") << std::string("v");
    QTest::newRow("empty key") << std::string("s") << std::string() << std::string("v");
    // The line would be "k=x=v", which reads back as the key k with the value "x=v".
    QTest::newRow("= in key") << std::string("s") << std::string("k=x") << std::string("v");
    // Names that the reader could never find again: each save would add one more line.
    QTest::newRow("blank around key") << std::string("s") << std::string(" k") << std::string("v");
    // The reader strips tabs around a key, so it would see k and never the name that was asked
    // for.
    QTest::newRow("tab after key") << std::string("s") << std::string("k\t") << std::string("v");
    // The line would begin with ";" and be skipped as a comment.
    QTest::newRow("key like a comment")
        << std::string("s") << std::string(";k") << std::string("v");
    QTest::newRow("key like a section")
        << std::string("s") << std::string("[k") << std::string("v");
    // The header "[s ]" reads as s, so a search for "s " would never match it.
    QTest::newRow("blank around section")
        << std::string("s ") << std::string("k") << std::string("v");
}

// A refused write leaves the file byte-identical, and creates no file.
void TestIniFile::writeRefused()
{
    QFETCH(std::string, section);
    QFETCH(std::string, key);
    QFETCH(std::string, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    const std::string before = settingsFile();
    putFile(file, before);
    QVERIFY(!orlenza::writeIniKey(file, section, key, value));
    QCOMPARE(fileBytes(file), before);

    // The same refusal without a file: not even an empty one may be left behind.
    const fs::path absent = inDir(dir, "absent.ini");
    QVERIFY(!orlenza::writeIniKey(absent, section, key, value));
    QVERIFY(!fs::exists(absent));
}

void TestIniFile::writeThenRead_data()
{
    QTest::addColumn<std::string>("value");

    QTest::newRow("plain") << std::string("100");
    QTest::newRow("GBK") << kUnion;
    // Neither character is special here: only the first "=" of a line splits it, and ";" starts a
    // comment only at the start of a line.
    QTest::newRow("holding = and ;") << std::string("a=b;c");
    // Brackets in a value do no harm, since the line begins with the key and not with "[".
    QTest::newRow("holding [ ]") << std::string("[x]");
    QTest::newRow("empty") << std::string();
}

// Each of the keys the settings page saves comes back as written, and the
// skin style, never written, survives.
void TestIniFile::writeThenRead()
{
    QFETCH(std::string, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    putFile(file, settingsFile());
    // Four of these keys exist in the file. The risk value does not, so its first write also has
    // to add a section.
    const std::pair<std::string, std::string> keys[] = {
        { kContestInfo, kContestName }, { kContestInfo, kOrganiser }, { kFontSizes, kTitleSize },
        { kRiskValues, kRisk1 },        { kBarWidth, kBarWidth },
    };
    // All writes come before the first read, so a write that damaged a key saved earlier would be
    // noticed.
    for (const auto &[section, key] : keys)
        QVERIFY(orlenza::writeIniKey(file, section, key, value));
    for (const auto &[section, key] : keys)
        QCOMPARE(orlenza::readIniKey(file, section, key), value);
    QCOMPARE(orlenza::readIniKey(file, kContestInfo, kSkinStyle), kBlueStyle);
    QCOMPARE(orlenza::readIniKey(file, kFontSizes, kSubtitleSize), std::string("28"));
}

namespace {

// The keys of a save of the basic settings, and more: a new section, a key
// new to its section, an empty value and a key written twice.
std::vector<orlenza::IniKeyWrite> someWrites()
{
    // The order counts: the contest name is written first as Q2 and last as Q3, and the later
    // write has to win. Positions in this list are also used by writeKeysAllOrNothing_data().
    return {
        { kContestInfo, kContestName, "Q2" },
        { kContestInfo, kOrganiser, kUnion + kUnion },
        { kFontSizes, kTitleSize, "48" },
        { kFontSizes, kSubtitleSize, "" },
        { kRiskValues, kRisk1, "10" },
        { kBarWidth, kBarWidth, "70" },
        { kFontSizes, "x", "1" },
        { kContestInfo, kContestName, "Q3" },
    };
}

} // namespace

void TestIniFile::writeKeys_data()
{
    // Needed because an absent and an empty file both have an empty "before" text.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<std::string>("before");

    std::string lf = settingsFile();
    // Only the CR is erased, so "at" then stands on the LF and the search goes on from there:
    // "\r\n\r\n" becomes "\n\r\n" and then "\n\n".
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    QTest::newRow("operator's file") << true << settingsFile();
    QTest::newRow("LF line ends") << true << lf;
    QTest::newRow("empty file") << true << std::string();
    QTest::newRow("absent file") << false << std::string();
    QTest::newRow("last section without line end")
        << true << "[" + kFontSizes + "]\r\n" + kTitleSize + "=1";
    QTest::newRow("skin style only")
        << true << "[" + kContestInfo + "]\r\n" + kSkinStyle + "=" + kBlueStyle + "\r\n";
}

// Several keys in one write give the bytes that one write per key gives.
void TestIniFile::writeKeys()
{
    QFETCH(bool, exists);
    QFETCH(std::string, before);
    const std::vector<orlenza::IniKeyWrite> writes = someWrites();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first file gets one write per key, the second a single write with the whole list.
    const fs::path one = inDir(dir, "one.ini");
    const fs::path all = inDir(dir, "all.ini");
    // For the absent file neither is put in place, so both ways of writing have to create their
    // own.
    if (exists) {
        putFile(one, before);
        putFile(all, before);
    }
    for (const orlenza::IniKeyWrite &w : writes)
        QVERIFY(orlenza::writeIniKey(one, w.section, w.key, w.value));
    QVERIFY(orlenza::writeIniKeys(all, writes));
    QCOMPARE(fileBytes(all), fileBytes(one));
    // For the absent file "before" is empty, so this also shows that writing to no file equals
    // writing to an empty text.
    QCOMPARE(orlenza::withIniKeys(before, writes), fileBytes(one));

    QCOMPARE(orlenza::readIniKey(all, kContestInfo, kContestName), std::string("Q3"));
    QCOMPARE(orlenza::readIniKey(all, kFontSizes, kSubtitleSize), std::string());
    QCOMPARE(orlenza::readIniKey(all, kBarWidth, kBarWidth), std::string("70"));
    // The rows that start without a skin style have nothing to preserve; the writes do not add
    // one.
    if (before.find(kSkinStyle) != std::string::npos)
        QCOMPARE(orlenza::readIniKey(all, kContestInfo, kSkinStyle), kBlueStyle);
}

void TestIniFile::writeKeysAllOrNothing_data()
{
    QTest::addColumn<int>("refusedAt"); // -1: none refused, the file is read-only
    // This position equals the size of the list, so the refused write is inserted at the end,
    // after eight good ones.
    QTest::newRow("last key refused") << int(someWrites().size());
    // Three good writes come before the refused one and five after it, so a batch saved key by key
    // would already have changed the file.
    QTest::newRow("middle key refused") << 3;
    QTest::newRow("read-only file") << -1;
}

// A batch that cannot be written whole writes nothing.
void TestIniFile::writeKeysAllOrNothing()
{
    QFETCH(int, refusedAt);
    std::vector<orlenza::IniKeyWrite> writes = someWrites();
    // The line break in the value makes this one entry refusable. With -1 the list stays valid,
    // and only the file's permissions stand in the way.
    if (refusedAt >= 0)
        writes.insert(writes.begin() + refusedAt, { kContestInfo, kOrganiser, "a\r\nb" });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path file = inDir(dir, "settings.ini");
    const std::string before = settingsFile();
    putFile(file, before);
    if (refusedAt < 0)
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    QVERIFY(!orlenza::writeIniKeys(file, writes));
    QCOMPARE(fileBytes(file), before);
    // No temporary file is left behind.
    const auto entries
        = std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator());
    // The one entry is settings.ini itself.
    QCOMPARE(entries, std::ptrdiff_t(1));
}

// Runs the tests without an application object, so slots added here cannot count on an event loop.
// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
