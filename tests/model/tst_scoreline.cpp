/*
 * Checks how one contestant's score is changed inside a text file whose lines hold number, name,
 * unit, photo and score joined by "#". The cycle is to compose the noted line, apply points,
 * compose the new line and put it in place of the noted one; confirmTwiceWritesOnce runs it as a
 * whole. Other tests cover reading a score back, finding a contestant again after the lines
 * changed, and telling why a noted line is no longer there. Lines end at CR LF only, and a
 * replacement needs a match of the whole line, byte for byte.
 */
#include "model/scoreline.h"

#include "support/modeltest.h"

#include <QtTest>

using orlenza::test::gbk;

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

// Lets the optional score and the mismatch kind serve as column types in the _data tables.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(orlenza::LineMismatch)

namespace QTest {
// Prints an absent score as "none" in a failed QCOMPARE, so that it cannot be mistaken for a score
// of 0.
template<>
char *toString(const std::optional<std::int32_t> &v)
{
    // The temporary QByteArray lives until the end of the full expression, long enough for qstrdup
    // to copy its characters. Qt Test releases the copy with delete[].
    return qstrdup(v ? QByteArray::number(*v).constData() : "none");
}
} // namespace QTest

namespace {

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

} // namespace

// Slots ending in _data supply the rows for the slot of the same name without the suffix. Most
// rows work on one fixed contestant named in a comment in the table, so a change to that
// contestant affects the whole table.
class TestScoreLine : public QObject
{
    Q_OBJECT

private slots:
    void composeContestantLine_data();
    void composeContestantLine();
    void replaceContestantLine_data();
    void replaceContestantLine();
    void unmatchedLineLeavesTextUnchanged_data();
    void unmatchedLineLeavesTextUnchanged();
    void unmatchedLineLeavesRandomTextsUnchanged();
    void oldLineIsCurrentContestant_data();
    void oldLineIsCurrentContestant();
    void scoreInFile_data();
    void scoreInFile();
    void findContestantAgain_data();
    void findContestantAgain();
    void classifyMissingLine_data();
    void classifyMissingLine();
    void applyPoints_data();
    void applyPoints();
    void confirmTwiceWritesOnce();
};

// The five fields are joined with "#" and the score is written as a plain decimal integer. Nothing
// is trimmed or escaped, because the result must equal a line in the file byte for byte.
void TestScoreLine::composeContestantLine_data()
{
    QTest::addColumn<std::string>("number");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("unit");
    QTest::addColumn<std::string>("photo");
    QTest::addColumn<int>("score");
    QTest::addColumn<std::string>("line");

    QTest::newRow("example") << std::string("1") << std::string("X") << gbk("一车间")
                             << std::string("1.jpg") << 100 << gbk("1#X#一车间#1.jpg#100");
    QTest::newRow("negative") << std::string("2") << std::string("Y") << std::string("U")
                              << std::string("2.jpg") << -20 << std::string("2#Y#U#2.jpg#-20");
    QTest::newRow("zero") << std::string("3") << std::string("Z") << std::string("U")
                          << std::string("p") << 0 << std::string("3#Z#U#p#0");
    // The lowest integer has no positive counterpart in 32 bits, so writing a minus sign and then
    // the negated value would overflow.
    QTest::newRow("lowest") << std::string("4") << std::string("W") << std::string("U")
                            << std::string("p") << int(int32Min)
                            << std::string("4#W#U#p#-2147483648");
    // Empty fields keep their separators, so the line still has five fields.
    QTest::newRow("empty texts") << std::string() << std::string() << std::string() << std::string()
                                 << 5 << std::string("####5");
    QTest::newRow("blanks kept") << std::string("1 ") << std::string(" A") << std::string("B")
                                 << std::string("p") << 7 << std::string("1 # A#B#p#7");
}

void TestScoreLine::composeContestantLine()
{
    QFETCH(std::string, number);
    QFETCH(std::string, name);
    QFETCH(std::string, unit);
    QFETCH(std::string, photo);
    QFETCH(int, score);
    QFETCH(std::string, line);
    QCOMPARE(orlenza::composeContestantLine(number, name, unit, photo, score), line);
}

// Each row gives a whole file text, the line to look for and its replacement. Besides the new
// text, the number of replaced lines is expected, which tells a caller whether the noted line was
// still there.
void TestScoreLine::replaceContestantLine_data()
{
    QTest::addColumn<std::string>("fileText");
    QTest::addColumn<std::string>("oldLine");
    QTest::addColumn<std::string>("newLine");
    QTest::addColumn<std::string>("expected");
    QTest::addColumn<int>("replaced");

    const std::string x100 = gbk("1#X#一车间#1.jpg#100");
    const std::string x110 = gbk("1#X#一车间#1.jpg#110");
    const std::string y90 = gbk("2#Y#二车间#2.jpg#90");

    QTest::newRow("single line") << x100 << x100 << x110 << x110 << 1;
    // A missing line break at the end of the file must not be added, just as an existing one must
    // not be lost.
    QTest::newRow("no final CR LF stays without")
        << x100 + "\r\n" + y90 << x100 << x110 << x110 + "\r\n" + y90 << 1;
    QTest::newRow("final CR LF kept") << x100 + "\r\n" + y90 + "\r\n"
                                      << x100 << x110 << x110 + "\r\n" + y90 + "\r\n"
                                      << 1;
    QTest::newRow("last line replaced, final CR LF kept")
        << y90 + "\r\n" + x100 + "\r\n"
        << x100 << x110 << y90 + "\r\n" + x110 + "\r\n"
        << 1;
    QTest::newRow("empty lines kept")
        << "\r\n" + x100 + "\r\n\r\n" + y90 + "\r\n\r\n"
        << x100 << x110 << "\r\n" + x110 + "\r\n\r\n" + y90 + "\r\n\r\n"
        << 1;
    // Whole lines only: neither a longer number nor a longer score matches.
    QTest::newRow("prefix of another line does not match")
        << std::string("1#A#B#p.jpg#10\r\n11#A#B#p.jpg#100\r\n1#A#B#p.jpg#100")
        << std::string("1#A#B#p.jpg#10") << std::string("1#A#B#p.jpg#20")
        << std::string("1#A#B#p.jpg#20\r\n11#A#B#p.jpg#100\r\n1#A#B#p.jpg#100") << 1;
    QTest::newRow("six-field line untouched")
        << std::string("1#A#B#p.jpg#10#note\r\n") << std::string("1#A#B#p.jpg#10")
        << std::string("1#A#B#p.jpg#20") << std::string("1#A#B#p.jpg#10#note\r\n") << 0;
    // The comparison is between texts, not values: 010 and 10 are the same integer but different
    // lines. classifyMissingLine reports this case as ScoreNotPlain.
    QTest::newRow("leading zero does not match")
        << std::string("1#A#B#p.jpg#010") << std::string("1#A#B#p.jpg#10")
        << std::string("1#A#B#p.jpg#20") << std::string("1#A#B#p.jpg#010") << 0;
    QTest::newRow("blank after the score does not match")
        << std::string("1#A#B#p.jpg#10 \r\n") << std::string("1#A#B#p.jpg#10")
        << std::string("1#A#B#p.jpg#20") << std::string("1#A#B#p.jpg#10 \r\n") << 0;
    QTest::newRow("empty file") << std::string() << x100 << x110 << std::string() << 0;
    // LF alone is no line break: the whole file is one line.
    QTest::newRow("LF-only file is one line") << x100 + "\n" + y90 + "\n"
                                              << x100 << x110 << x100 + "\n" + y90 + "\n"
                                              << 0;
    // The cut is at CR LF, so the first line is the record plus a stray CR and does not match.
    // Only the second copy is replaced.
    QTest::newRow("lone CR belongs to its line")
        << x100 + "\r\r\n" + x100 << x100 << x110 << x100 + "\r\r\n" + x110 << 1;
    QTest::newRow("duplicate lines all replaced")
        << x100 + "\r\n" + y90 + "\r\n" + x100 + "\r\n"
        << x100 << x110 << x110 + "\r\n" + y90 + "\r\n" + x110 + "\r\n"
        << 2;
    // An empty old line must not turn the file's empty lines into the new line.
    QTest::newRow("empty old line replaces nothing")
        << "\r\n" + x100 + "\r\n\r\n"
        << std::string() << x110 << "\r\n" + x100 + "\r\n\r\n"
        << 0;
    // The count means lines matched, not lines altered, so writing the same score again still
    // counts as 1 and is not taken for a missing line.
    QTest::newRow("same line again") << x100 + "\r\n" << x100 << x100 << x100 + "\r\n" << 1;
    QTest::newRow("negative score written")
        << std::string("1#X#U#p#0\r\n") << std::string("1#X#U#p#0") << std::string("1#X#U#p#-10")
        << std::string("1#X#U#p#-10\r\n") << 1;
}

void TestScoreLine::replaceContestantLine()
{
    QFETCH(std::string, fileText);
    QFETCH(std::string, oldLine);
    QFETCH(std::string, newLine);
    QFETCH(std::string, expected);
    QFETCH(int, replaced);

    const orlenza::ScoreReplacement result
        = orlenza::replaceContestantLine(fileText, oldLine, newLine);
    QCOMPARE(result.text, expected);
    QCOMPARE(result.replaced, replaced);
}

// These texts are awkward to cut and join again. Whatever breaks, stray CR or LF bytes and missing
// final breaks they hold, the output has to be identical when nothing matches.
void TestScoreLine::unmatchedLineLeavesTextUnchanged_data()
{
    QTest::addColumn<std::string>("fileText");

    QTest::newRow("empty") << std::string();
    QTest::newRow("CR LF") << std::string("\r\n");
    QTest::newRow("two CR LF") << std::string("\r\n\r\n");
    QTest::newRow("LF CR") << std::string("\n\r");
    // Only the middle pair is a break, which leaves a first line of one CR and a second line of
    // one LF.
    QTest::newRow("CR CR LF LF") << std::string("\r\r\n\n");
    QTest::newRow("lone CR at the end") << std::string("a\r");
    QTest::newRow("lone LF at the start") << std::string("\na");
    QTest::newRow("record lines") << gbk("1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90\r\n");
    // The length is given because a string built from the bare literal would stop at the first
    // NUL. The text holds six bytes, the last of them a NUL after the CR LF.
    QTest::newRow("NUL bytes") << std::string("a\0b\r\n\0", 6);
}

void TestScoreLine::unmatchedLineLeavesTextUnchanged()
{
    QFETCH(std::string, fileText);
    const auto result = orlenza::replaceContestantLine(fileText, "9#none#U#p#1", "9#none#U#p#2");
    QCOMPARE(result.text, fileText);
    QCOMPARE(result.replaced, 0);
    // Several of these texts contain empty lines, which an empty old line would match if it were
    // compared like the others.
    const auto empty = orlenza::replaceContestantLine(fileText, std::string(), "x");
    QCOMPARE(empty.text, fileText);
    QCOMPARE(empty.replaced, 0);
}

void TestScoreLine::unmatchedLineLeavesRandomTextsUnchanged()
{
    // Texts made of the bytes that matter to the cut (CR, LF, "#") and a few
    // others come back byte for byte when the old line matches nothing.
    std::mt19937 random(7);
    // A char array with an initialiser list has no terminating NUL, so sizeof gives exactly the
    // eight bytes to choose from.
    const char alphabet[] = { '\r', '\n', '#', 'a', '1', '\xBA', '\xC5', ' ' };
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 23, so the empty text occurs too.
        std::string text(random() % 24, '\0');
        for (auto &c : text)
            c = alphabet[random() % sizeof alphabet];
        // The alphabet has no "z", so the old line cannot occur by chance in a random text.
        const auto result = orlenza::replaceContestantLine(text, "zz#z", "yy#y");
        QCOMPARE(result.text, text);
        QCOMPARE(result.replaced, 0);
    }
}

// A noted line belongs to the current contestant if its first four fields match exactly. The score
// does not count, as it is the field that changes.
void TestScoreLine::oldLineIsCurrentContestant_data()
{
    QTest::addColumn<std::string>("oldLine");
    QTest::addColumn<bool>("current");

    // The current contestant is 1 / X / 一车间 / 1.jpg.
    QTest::newRow("same contestant") << gbk("1#X#一车间#1.jpg#100") << true;
    QTest::newRow("same contestant, other score") << gbk("1#X#一车间#1.jpg#-5") << true;
    // An empty line means that nothing has been noted, so it belongs to nobody.
    QTest::newRow("empty") << std::string() << false;
    // 11 begins with 1, so this row fails if the number is compared as a prefix instead of a whole
    // field.
    QTest::newRow("other number") << gbk("11#X#一车间#1.jpg#100") << false;
    QTest::newRow("other name") << gbk("1#Y#一车间#1.jpg#100") << false;
    QTest::newRow("other unit") << gbk("1#X#二车间#1.jpg#100") << false;
    QTest::newRow("other photo") << gbk("1#X#一车间#2.jpg#100") << false;
    QTest::newRow("blank in the name") << gbk("1#X #一车间#1.jpg#100") << false;
}

void TestScoreLine::oldLineIsCurrentContestant()
{
    QFETCH(std::string, oldLine);
    QFETCH(bool, current);
    QCOMPARE(orlenza::oldLineIsCurrentContestant(oldLine, "1", "X", gbk("一车间"), "1.jpg"),
             current);
}

// The result is the score of the first line that has exactly five fields and the contestant's
// number, name, unit and photo; without one it is an empty optional. That differs from a score of
// 0, which is a valid result.
void TestScoreLine::scoreInFile_data()
{
    QTest::addColumn<std::string>("fileText");
    QTest::addColumn<std::optional<std::int32_t>>("score");

    using Score = std::optional<std::int32_t>;
    // The contestant asked for is 1 / X / 一车间 / 1.jpg.
    QTest::newRow("found") << gbk("2#Y#二车间#2.jpg#90\r\n1#X#一车间#1.jpg#110\r\n") << Score(110);
    QTest::newRow("first matching line wins")
        << gbk("1#X#一车间#1.jpg#110\r\n1#X#一车间#1.jpg#50") << Score(110);
    // The first line matches in its first four fields but has six in all, so the search goes on to
    // the second line and its 20.
    QTest::newRow("six-field line skipped")
        << gbk("1#X#一车间#1.jpg#10#note\r\n1#X#一车间#1.jpg#20") << Score(20);
    QTest::newRow("only a six-field line") << gbk("1#X#一车间#1.jpg#10#note") << Score();
    QTest::newRow("empty lines skipped") << gbk("\r\n\r\n1#X#一车间#1.jpg#-10\r\n") << Score(-10);
    QTest::newRow("not there") << gbk("11#X#一车间#1.jpg#100") << Score();
    QTest::newRow("empty file") << std::string() << Score();
    QTest::newRow("LF-only file is one line")
        << gbk("1#X#一车间#1.jpg#100\n2#Y#二车间#2.jpg#90") << Score();
    // Reading goes by value, so 007 counts as 7 here, although a line composed with 7 would not
    // match this one in a replacement.
    QTest::newRow("score as its integer") << gbk("1#X#一车间#1.jpg#007") << Score(7);
}

void TestScoreLine::scoreInFile()
{
    QFETCH(std::string, fileText);
    QFETCH(std::optional<std::int32_t>, score);
    QCOMPARE(orlenza::scoreInFile(fileText, "1", "X", gbk("一车间"), "1.jpg"), score);
}

// Places count from 1 and 0 stands for none. The contestant is known by the first four fields; the
// old place only matters to choose between several lines of the same contestant.
void TestScoreLine::findContestantAgain_data()
{
    QTest::addColumn<orlenza::TextList>("before");
    QTest::addColumn<int>("index"); // the contestant's place in `before`
    QTest::addColumn<orlenza::TextList>("after");
    QTest::addColumn<int>("found"); // their place in `after`, 0 for none

    // The contestant is Z: 3 / Z / c / 3.jpg.
    const std::string x = "1#X#a#1.jpg#100", y = "2#Y#b#2.jpg#90", z = "3#Z#c#3.jpg#-20";
    const std::string n = "9#N#n#9.jpg#0";
    using L = orlenza::TextList;
    QTest::newRow("unchanged") << L { x, y, z } << 3 << L { x, y, z } << 3;
    QTest::newRow("a line inserted above") << L { x, y, z } << 3 << L { n, x, y, z } << 4;
    QTest::newRow("a line removed above") << L { x, y, z } << 3 << L { x, z } << 2;
    QTest::newRow("a line inserted below") << L { z, x } << 1 << L { z, n, x } << 1;
    QTest::newRow("reordered") << L { x, y, z } << 3 << L { z, x, y } << 1;
    QTest::newRow("gone") << L { x, y, z } << 3 << L { x, y } << 0;
    // The old place alone is not enough: the third line still exists but holds someone else, so
    // the answer is 0.
    QTest::newRow("gone, another contestant in its place")
        << L { x, y, z } << 3 << L { x, y, n } << 0;
    QTest::newRow("its number changed") << L { x, y, z } << 3 << L { x, y, "4#Z#c#3.jpg#-20" } << 0;
    QTest::newRow("no lines left") << L { x, y, z } << 3 << L {} << 0;
    // A score written back, or changed outside: the same contestant.
    QTest::newRow("its score changed") << L { x, y, z } << 3 << L { x, y, "3#Z#c#3.jpg#-10" } << 3;
    QTest::newRow("its score changed, a line inserted above")
        << L { x, y, z } << 3 << L { n, x, y, "3#Z#c#3.jpg#-10" } << 4;
    // Here the sixth field does not stand in the way, unlike in scoreInFile, which skips such a
    // line.
    QTest::newRow("a sixth field added") << L { x, z } << 2 << L { x, z + "#note" } << 2;
    // One contestant on several lines: the same copy stays current.
    QTest::newRow("second of two equal lines, a line inserted above")
        << L { z, x, z } << 3 << L { n, z, x, z } << 4;
    QTest::newRow("first of two equal lines, a line inserted between")
        << L { z, x, z } << 1 << L { z, n, x, z } << 1;
    // The second copy was asked for, but only one is left; that one is taken rather than reporting
    // the contestant as gone.
    QTest::newRow("second of two equal lines, the first removed")
        << L { z, x, z } << 3 << L { x, z } << 2;
    // The first match on number, name, unit and photo would be place 2, with a score of 50. The
    // line at the old place had -20, and its equal stands at place 3.
    QTest::newRow("its line taken before one equal but for the score")
        << L { "3#Z#c#3.jpg#50", z } << 2 << L { n, "3#Z#c#3.jpg#50", z } << 3;
    // No line equals the old one any more, as its score became -10. It was the second line of this
    // contestant, so the second is chosen again; falling back to the first would move to the line
    // with 50.
    QTest::newRow("second of two lines of it, its score written back")
        << L { "3#Z#c#3.jpg#50", z } << 2 << L { "3#Z#c#3.jpg#50", "3#Z#c#3.jpg#-10" } << 2;
    // The place given is not the contestant's line (the lines were read
    // again meanwhile, or the contestant was gone): their first line.
    QTest::newRow("place beyond the lines") << L { x } << 3 << L { x, z } << 2;
    // Place 0 must not be used as an index into the old lines, where it would become -1.
    QTest::newRow("place 0") << L { x } << 0 << L { x, y, z, z } << 3;
    QTest::newRow("another contestant at the place") << L { x, y } << 2 << L { z, y, z } << 1;
}

void TestScoreLine::findContestantAgain()
{
    QFETCH(orlenza::TextList, before);
    QFETCH(int, index);
    QFETCH(orlenza::TextList, after);
    QFETCH(int, found);
    // The cast gives both sides of QCOMPARE the same type, which it requires.
    QCOMPARE(int(orlenza::findContestantAgain(before, std::size_t(index), after, "3", "Z", "c",
                                              "3.jpg")),
             found);
}

// When the noted line is not in the file, the kind tells why: no line of the contestant is left, a
// line of theirs does not have five fields, its score is written in an unusual way, or its score
// is another one. The line number and the score text point to the line that explains it.
void TestScoreLine::classifyMissingLine_data()
{
    using orlenza::LineMismatch;
    QTest::addColumn<std::string>("fileText");
    QTest::addColumn<int>("currentIndex"); // the list position + 1
    QTest::addColumn<LineMismatch>("kind");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<std::string>("scoreText");

    // The noted line is 1#X#一车间#1.jpg#100.
    const std::string other = gbk("2#Y#二车间#2.jpg#90\r\n");
    // If the noted line is present there is nothing to explain, so the line number stays 0 and the
    // score text empty.
    QTest::newRow("line there") << other + gbk("1#X#一车间#1.jpg#100") << 2 << LineMismatch::None
                                << 0 << std::string();
    QTest::newRow("removed") << other << 1 << LineMismatch::Removed << 0 << std::string();
    QTest::newRow("empty file") << std::string() << 1 << LineMismatch::Removed << 0
                                << std::string();
    QTest::newRow("another number only")
        << gbk("11#X#一车间#1.jpg#100") << 1 << LineMismatch::Removed << 0 << std::string();
    QTest::newRow("LF-only breaks: one long line")
        << gbk("1#X#一车间#1.jpg#100\n2#Y#二车间#2.jpg#90") << 1 << LineMismatch::NotFiveFields << 1
        << std::string("100\n2");
    QTest::newRow("changed") << other + gbk("1#X#一车间#1.jpg#105") << 2 << LineMismatch::Changed
                             << 2 << std::string("105");
    QTest::newRow("sixth field") << gbk("1#X#一车间#1.jpg#100#备注") << 1
                                 << LineMismatch::NotFiveFields << 1 << std::string("100");
    QTest::newRow("four fields") << gbk("1#X#一车间#1.jpg") << 1 << LineMismatch::NotFiveFields << 1
                                 << std::string();
    // 0100 has the value 100, yet it is not how 100 is written when a line is composed. Such a
    // line can never match a composed one, however often it is tried.
    QTest::newRow("leading zero") << gbk("1#X#一车间#1.jpg#0100") << 1
                                  << LineMismatch::ScoreNotPlain << 1 << std::string("0100");
    QTest::newRow("plus sign") << gbk("1#X#一车间#1.jpg#+100") << 1 << LineMismatch::ScoreNotPlain
                               << 1 << std::string("+100");
    QTest::newRow("trailing blank") << gbk("1#X#一车间#1.jpg#100 ") << 1
                                    << LineMismatch::ScoreNotPlain << 1 << std::string("100 ");
    QTest::newRow("leading blank") << gbk("1#X#一车间#1.jpg# 100") << 1
                                   << LineMismatch::ScoreNotPlain << 1 << std::string(" 100");
    QTest::newRow("beyond 32 bits")
        << gbk("1#X#一车间#1.jpg#99999999999") << 1 << LineMismatch::ScoreNotPlain << 1
        << std::string("99999999999");
    // -0 has the value 0, which is written without a sign, so the text does not survive reading
    // and writing back.
    QTest::newRow("minus zero") << gbk("1#X#一车间#1.jpg#-0") << 1 << LineMismatch::ScoreNotPlain
                                << 1 << std::string("-0");
    QTest::newRow("empty score") << gbk("1#X#一车间#1.jpg#") << 1 << LineMismatch::ScoreNotPlain
                                 << 1 << std::string();
    // -2147483648 still fits into 32 bits and is written the same way again, so only the value
    // differs from the noted 100.
    QTest::newRow("lowest integer is plain")
        << gbk("1#X#一车间#1.jpg#-2147483648") << 1 << LineMismatch::Changed << 1
        << std::string("-2147483648");
    // The line numbers count every line, empty ones too; the current index
    // counts the non-empty ones, as the list does.
    QTest::newRow("line number counts empty lines")
        << gbk("\r\n2#Y#二车间#2.jpg#90\r\n\r\n1#X#一车间#1.jpg#0100\r\n") << 2
        << LineMismatch::ScoreNotPlain << 4 << std::string("0100");
    // One contestant on two lines: the line at the current position tells.
    const std::string twice = gbk("1#X#一车间#1.jpg#50\r\n\r\n1#X#一车间#1.jpg#0100");
    QTest::newRow("twice, current is the second")
        << twice << 2 << LineMismatch::ScoreNotPlain << 3 << std::string("0100");
    QTest::newRow("twice, current is the first")
        << twice << 1 << LineMismatch::Changed << 1 << std::string("50");
    QTest::newRow("twice, current is another's line")
        << other + twice << 1 << LineMismatch::Changed << 2 << std::string("50");
    QTest::newRow("twice, current past the end")
        << twice << 9 << LineMismatch::Changed << 1 << std::string("50");
}

void TestScoreLine::classifyMissingLine()
{
    QFETCH(std::string, fileText);
    QFETCH(int, currentIndex);
    QFETCH(orlenza::LineMismatch, kind);
    QFETCH(int, lineNumber);
    QFETCH(std::string, scoreText);
    // The noted line has the plain score 100; the rows vary the file around it.
    const orlenza::MissingLine found = orlenza::classifyMissingLine(
        fileText, gbk("1#X#一车间#1.jpg#100"), std::size_t(currentIndex));
    QCOMPARE(found.kind, kind);
    QCOMPARE(found.lineNumber, std::size_t(lineNumber));
    QCOMPARE(found.scoreText, scoreText);
}

// The result is held within 32 bits: a sum or difference beyond the range stops at the nearest
// limit instead of wrapping to the other sign.
void TestScoreLine::applyPoints_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("result");

    QTest::newRow("add") << 100 << 10 << true << 110;
    QTest::newRow("deduct") << 100 << 10 << false << 90;
    QTest::newRow("deduct below zero") << 0 << 10 << false << -10;
    QTest::newRow("add negative points") << 100 << -5 << true << 95;
    QTest::newRow("deduct negative points") << 100 << -5 << false << 105;
    QTest::newRow("no points") << 100 << 0 << true << 100;
    QTest::newRow("up to the top exactly") << int32Max - 10 << 10 << true << int32Max;
    QTest::newRow("above the top clamps") << int32Max << 1 << true << int32Max;
    QTest::newRow("below the bottom clamps") << int32Min << 1 << false << int32Min;
    // The true difference is 4294967295, which needs more than 32 bits before it can be clamped.
    QTest::newRow("max minus min clamps") << int32Max << int32Min << false << int32Max;
    QTest::newRow("min plus min clamps") << int32Min << int32Min << true << int32Min;
    // Points are subtracted as they are. Negating the lowest integer first would overflow, or
    // clamp to the highest and give -1 instead of 0.
    QTest::newRow("min minus min is exact") << int32Min << int32Min << false << 0;
    QTest::newRow("max plus min is exact") << int32Max << int32Min << true << -1;
}

void TestScoreLine::applyPoints()
{
    QFETCH(int, score);
    QFETCH(int, points);
    QFETCH(bool, add);
    QFETCH(int, result);
    QCOMPARE(orlenza::applyPoints(score, points, add), result);
}

void TestScoreLine::confirmTwiceWritesOnce()
{
    // One "加分" of 10 and two confirmations: the first finds the noted line
    // and writes 110; the second composes 120 but the file no longer holds
    // the noted line, so it stays at 110.
    const std::string unit = gbk("一车间");
    std::string file = gbk("1#X#一车间#1.jpg#100\r\n2#Y#二车间#2.jpg#90\r\n");
    std::int32_t score = 100;
    // Composed before the points are applied, since it has to equal the line that is in the file
    // now. It is kept unchanged for both confirmations.
    const std::string oldLine = orlenza::composeContestantLine("1", "X", unit, "1.jpg", score);
    QVERIFY(orlenza::oldLineIsCurrentContestant(oldLine, "1", "X", unit, "1.jpg"));

    score = orlenza::applyPoints(score, 10, true);
    auto first = orlenza::replaceContestantLine(
        file, oldLine, orlenza::composeContestantLine("1", "X", unit, "1.jpg", score));
    QCOMPARE(first.replaced, 1);
    QCOMPARE(first.text, gbk("1#X#一车间#1.jpg#110\r\n2#Y#二车间#2.jpg#90\r\n"));
    // Takes the place of writing the file, so the second confirmation sees the result of the
    // first.
    file = first.text;
    QCOMPARE(orlenza::scoreInFile(file, "1", "X", unit, "1.jpg"), std::optional<std::int32_t>(110));

    // The score in memory goes up on each call no matter what the file holds; only the comparison
    // with the noted line keeps the second change out of the file.
    score = orlenza::applyPoints(score, 10, true);
    QCOMPARE(score, 120);
    auto second = orlenza::replaceContestantLine(
        file, oldLine, orlenza::composeContestantLine("1", "X", unit, "1.jpg", score));
    // A count of 0 is the sign that nothing was written, and a caller has to look at it because
    // the returned text is complete in either case.
    QCOMPARE(second.replaced, 0);
    QCOMPARE(second.text, file);
    QCOMPARE(orlenza::scoreInFile(file, "1", "X", unit, "1.jpg"), std::optional<std::int32_t>(110));
}

// Only texts and numbers are tested, so no application object is created. moc's output for the
// class above has to be included in this source, where the class is defined.
QTEST_APPLESS_MAIN(TestScoreLine)
#include "tst_scoreline.moc"
