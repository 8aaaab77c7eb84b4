/*
 * Checks how data text is cut at CR LF into lines and at "#" into fields, how a field is fetched
 * by its position, and how integers are read, written and clamped. In most tests a _data slot
 * fills a table of inputs and the slot of the same name runs once for each row. A few tests
 * compare functions with one another instead of with fixed results: split against join, fetch
 * against split, write against read. One test follows a contestants text through the whole chain,
 * from records to fields to a number. The tests share only the constants at the top, so none
 * depends on another having run.
 */
#include "model/textutil.h"

#include "support/modeltest.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <string>

using orlenza::TextList;

namespace {

// The data files are GBK; these are the GBK bytes of the names used below.
const std::string kWorkshop1 = "\xD2\xBB\xB3\xB5\xBC\xE4"; // 一车间
const std::string kWorkshop2 = "\xB6\xFE\xB3\xB5\xBC\xE4"; // 二车间
const std::string kSubjective = "\xD6\xF7\xB9\xDB\xCC\xE2"; // 主观题
const std::string kShortAnswer = "\xBC\xF2\xB4\xF0\xCC\xE2"; // 简答题
const std::string kGroup1 = "\xB5\xDA\xD2\xBB\xD7\xE9"; // 第一组

// Splits into five fields, "1", "X", the workshop, "1.jpg" and "100". It must stay below
// kWorkshop1: these strings are built at start-up in the order they are written.
const std::string kContestant1 = "1#X#" + kWorkshop1 + "#1.jpg#100";
const std::string kContestant2 = "2#Y#" + kWorkshop2 + "#2.jpg#90";

// The ends of the 32-bit range, where textToInt and clampToInt32 are expected to stop instead of
// wrapping round.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

} // namespace

class TestTextUtil : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds private slots by name and pairs splitLines_data with splitLines through the
    // suffix. Rename both halves together, or the test loses its rows and its QFETCH calls find no
    // data.
    void splitLines_data();
    void splitLines();
    void splitRecordLines_data();
    void splitRecordLines();
    void splitFields_data();
    void splitFields();
    void contestantFileRecords();
    void fieldAtPastTheEnd();
    void lineFieldMatchesSplitFields_data();
    void lineFieldMatchesSplitFields();
    void joinTextsUndoesSplitFields_data();
    void joinTextsUndoesSplitFields();
    void textToInt_data();
    void textToInt();
    void decimalText_data();
    void decimalText();
    void decimalTextRoundTrip_data();
    void decimalTextRoundTrip();
    void clampToInt32_data();
    void clampToInt32();
};

void TestTextUtil::splitLines_data()
{
    // Columns come before rows. The name and the type given here must match the QFETCH in the test
    // slot, and the values of a row follow the column order.
    QTest::addColumn<std::string>("text");
    QTest::addColumn<TextList>("lines");

    // Empty text is the special case: it gives no line at all, while otherwise n CR LF pairs give
    // n + 1 lines.
    QTest::newRow("empty text") << std::string() << TextList {};
    QTest::newRow("one line") << std::string("abc") << TextList { "abc" };
    QTest::newRow("two contestants, no final CR LF")
        << kContestant1 + "\r\n" + kContestant2 << TextList { kContestant1, kContestant2 };
    // Two pairs give three lines, so the final CR LF leaves an empty one at the end.
    // splitRecordLines is the variant that drops it.
    QTest::newRow("two contestants, final CR LF") << kContestant1 + "\r\n" + kContestant2 + "\r\n"
                                                  << TextList { kContestant1, kContestant2, "" };
    QTest::newRow("LF-only file is one line") << kContestant1 + "\n" + kContestant2
            + "\n" << TextList { kContestant1 + "\n" + kContestant2 + "\n" };
    QTest::newRow("CR LF alone gives two empty lines")
        << std::string("\r\n") << TextList { "", "" };
    QTest::newRow("two pairs in a row enclose an empty line")
        << std::string("a\r\n\r\nb") << TextList { "a", "", "b" };
    // The first CR is followed by another CR, so it is no pair and stays in "a\r". The cut falls
    // at the second CR with its LF.
    QTest::newRow("lone CR before a pair stays")
        << std::string("a\r\r\nb") << TextList { "a\r", "b" };
    QTest::newRow("lone CR and lone LF are ordinary")
        << std::string("a\rb\nc") << TextList { "a\rb\nc" };
    QTest::newRow("LF CR is no pair") << std::string("a\n\rb") << TextList { "a\n\rb" };
    QTest::newRow("leading CR LF") << std::string("\r\nx") << TextList { "", "x" };
    // The explicit lengths are needed because a std::string built from a bare literal would stop
    // at the NUL. The six bytes are a, NUL, b, CR, LF and c.
    QTest::newRow("NUL is an ordinary byte")
        << std::string("a\0b\r\nc", 6) << TextList { std::string("a\0b", 3), "c" };
}

void TestTextUtil::splitLines()
{
    QFETCH(std::string, text);
    QFETCH(TextList, lines);
    QCOMPARE(orlenza::splitLines(text), lines);
}

void TestTextUtil::splitRecordLines_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<TextList>("lines");

    QTest::newRow("empty text") << std::string() << TextList {};
    QTest::newRow("final CR LF adds no record") << kContestant1 + "\r\n" + kContestant2 + "\r\n"
                                                << TextList { kContestant1, kContestant2 };
    // splitLines would give four empty lines for these three pairs. All of them are dropped, so
    // the list itself is empty.
    QTest::newRow("only line ends") << std::string("\r\n\r\n\r\n") << TextList {};
    QTest::newRow("empty lines in between and at the start")
        << std::string("\r\na\r\n\r\nb") << TextList { "a", "b" };
    // Only empty lines go: a line of blanks or a lone "#" is still a record.
    QTest::newRow("blank line kept") << std::string("a\r\n \r\nb") << TextList { "a", " ", "b" };
    QTest::newRow("lone # kept") << std::string("#\r\n") << TextList { "#" };
    // The line in front of the pair holds one CR, so it is not empty and counts as a record.
    QTest::newRow("lone CR line kept") << std::string("\r\r\nb") << TextList { "\r", "b" };
    QTest::newRow("LF-only file is one record") << std::string("a\nb\n") << TextList { "a\nb\n" };
}

void TestTextUtil::splitRecordLines()
{
    QFETCH(std::string, text);
    QFETCH(TextList, lines);
    QCOMPARE(orlenza::splitRecordLines(text), lines);
}

void TestTextUtil::splitFields_data()
{
    QTest::addColumn<std::string>("line");
    QTest::addColumn<TextList>("fields");

    // As with lines, empty input gives an empty list and not one empty field. A lone "#" already
    // gives two fields.
    QTest::newRow("empty line") << std::string() << TextList {};
    QTest::newRow("no #") << std::string("abc") << TextList { "abc" };
    QTest::newRow("contestant") << kContestant1
                                << TextList { "1", "X", kWorkshop1, "1.jpg", "100" };
    // An empty field keeps its place. If it were dropped, the workshop would move from position 3
    // to 2 and the later fields would shift with it.
    QTest::newRow("empty second field")
        << "1##" + kWorkshop1 + "#1.jpg#100" << TextList { "1", "", kWorkshop1, "1.jpg", "100" };
    QTest::newRow("blanks around # are kept")
        << "1 # X # " + kWorkshop1 + " # 1.jpg # 100"
        << TextList { "1 ", " X ", " " + kWorkshop1 + " ", " 1.jpg ", " 100" };
    QTest::newRow("# at both ends") << std::string("#a#") << TextList { "", "a", "" };
    QTest::newRow("lone #") << std::string("#") << TextList { "", "" };
    QTest::newRow("only #s") << std::string("###") << TextList { "", "", "", "" };
    QTest::newRow("six fields") << kContestant1 + "#extra"
                                << TextList { "1", "X", kWorkshop1, "1.jpg", "100", "extra" };
    QTest::newRow("question") << "3#" + kSubjective + "#" + kShortAnswer + "#" + kGroup1
            + "#20#60#Q#A" << TextList { "3",  kSubjective, kShortAnswer, kGroup1,
                                         "20", "60",        "Q",          "A" };
    // No escape exists: a "#" in the question text cuts it, the answer
    // moves to field 9.
    QTest::newRow("question text holding #")
        << "3#" + kSubjective + "#" + kShortAnswer + "#" + kGroup1 + "#20#60#Q1#Q2#A"
        << TextList { "3", kSubjective, kShortAnswer, kGroup1, "20", "60", "Q1", "Q2", "A" };
    // Each contestant has four "#", eight in all, hence nine fields. The LF does not separate
    // anything, so the score of the first and the number of the second merge into "100\n2".
    QTest::newRow("LF-only contestants file: nine fields")
        << kContestant1 + "\n" + kContestant2
        << TextList { "1", "X", kWorkshop1, "1.jpg", "100\n2", "Y", kWorkshop2, "2.jpg", "90" };
}

void TestTextUtil::splitFields()
{
    QFETCH(std::string, line);
    QFETCH(TextList, fields);
    QCOMPARE(orlenza::splitFields(line), fields);
}

// The whole path a contestants file takes: lines, then fields of each.
void TestTextUtil::contestantFileRecords()
{
    const TextList lines = orlenza::splitRecordLines(kContestant1 + "\r\n" + kContestant2 + "\r\n");
    // QCOMPARE leaves the function when it fails, so lines[1] below is not reached with fewer than
    // two records.
    QCOMPARE(lines.size(), std::size_t(2));
    const TextList second = orlenza::splitFields(lines[1]);
    QCOMPARE(second.size(), std::size_t(5));
    QCOMPARE(orlenza::fieldAt(second, 1), std::string("2"));
    QCOMPARE(orlenza::fieldAt(second, 3), kWorkshop2);
    QCOMPARE(orlenza::textToInt(orlenza::fieldAt(second, 5)), 90);
}

void TestTextUtil::fieldAtPastTheEnd()
{
    // A position outside the list gives an empty string, the same result as a field that is
    // present but empty. A caller that must tell the two apart has to look at the size of the
    // list.
    const TextList fields { "1", "X" };
    QCOMPARE(orlenza::fieldAt(fields, 1), std::string("1"));
    QCOMPARE(orlenza::fieldAt(fields, 2), std::string("X"));
    QCOMPARE(orlenza::fieldAt(fields, 3), std::string());
    QCOMPARE(orlenza::fieldAt(fields, 1000), std::string());
    QCOMPARE(orlenza::fieldAt(fields, 0), std::string()); // fields count from 1
    QCOMPARE(orlenza::fieldAt(TextList {}, 1), std::string());
}

void TestTextUtil::lineFieldMatchesSplitFields_data()
{
    // There is no column for expected values: the test works them out with splitFields and
    // fieldAt. It therefore proves agreement only, and the tables for splitFields hold the actual
    // results.
    QTest::addColumn<std::string>("line");

    QTest::newRow("empty") << std::string();
    QTest::newRow("no #") << std::string("abc");
    QTest::newRow("lone #") << std::string("#");
    QTest::newRow("# at both ends") << std::string("#a#");
    QTest::newRow("empty fields") << "1##" + kWorkshop1 + "#1.jpg#100";
    QTest::newRow("short line") << std::string("1#X");
    QTest::newRow("trailing #") << std::string("1#X#");
    QTest::newRow("blanks") << std::string(" 1 # X ");
    QTest::newRow("question") << "3#" + kSubjective + "#" + kShortAnswer + "#" + kGroup1
            + "#20#60#Q#A";
}

void TestTextUtil::lineFieldMatchesSplitFields()
{
    QFETCH(std::string, line);
    // For "1#X#" this gives three fields, so n runs from 0 to 5. The expected values are "", "1",
    // "X", "", "", "", where position 3 is a real empty field and 0, 4 and 5 lie outside the list.
    const TextList fields = orlenza::splitFields(line);
    // Every position up to two past the last field, and position 0.
    for (std::size_t n = 0; n <= fields.size() + 2; ++n)
        QCOMPARE(orlenza::lineField(line, n), orlenza::fieldAt(fields, n));
}

void TestTextUtil::joinTextsUndoesSplitFields_data()
{
    QTest::addColumn<std::string>("line");

    QTest::newRow("contestant") << kContestant1;
    QTest::newRow("empty fields") << std::string("1##x#");
    QTest::newRow("lone #") << std::string("#");
    QTest::newRow("no #") << std::string("abc");
}

void TestTextUtil::joinTextsUndoesSplitFields()
{
    QFETCH(std::string, line);
    // "1##x#" splits into "1", "", "x", "" and the three separators put it together again. This
    // works only because splitFields keeps empty fields; without them the result would be "1#x".
    QCOMPARE(orlenza::joinTexts(orlenza::splitFields(line), "#"), line);
    // The same holds for splitLines with CR LF. splitRecordLines could not replace it here, since
    // the empty lines it drops cannot be restored.
    QCOMPARE(orlenza::joinTexts(orlenza::splitLines(line + "\r\n" + line), "\r\n"),
             line + "\r\n" + line);
}

// The rows fix these rules: skip leading blanks and tabs, take at most one sign, then read digits
// up to the first other character. Without a digit the result is 0, so a caller cannot tell bad
// text from a real "0".
void TestTextUtil::textToInt_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << std::string("100") << 100;
    QTest::newRow("negative") << std::string("-20") << -20;
    QTest::newRow("zero") << std::string("0") << 0;
    QTest::newRow("minus zero") << std::string("-0") << 0;
    QTest::newRow("empty") << std::string() << 0;
    QTest::newRow("letters") << std::string("abc") << 0;
    QTest::newRow("digits after letters") << std::string("a12") << 0;
    // The text is not worked out as a sum: reading ends at the "+", which gives 100 and not 110.
    QTest::newRow("stops at +") << std::string("100+10") << 100;
    QTest::newRow("leading zeros") << std::string("007") << 7;
    QTest::newRow("fraction") << std::string("12.5") << 12;
    QTest::newRow("trailing letters") << std::string("60s") << 60;
    QTest::newRow("plus sign") << std::string("+5") << 5;
    // Blanks are skipped before the sign but not after it, so no digit is found.
    QTest::newRow("blank after sign") << std::string("- 5") << 0;
    QTest::newRow("sign only") << std::string("-") << 0;
    QTest::newRow("two signs") << std::string("--5") << 0;
    QTest::newRow("blanks and tab before") << std::string(" \t-20") << -20;
    QTest::newRow("trailing blank") << std::string("20 ") << 20;
    QTest::newRow("blank inside digits") << std::string("1 000") << 1;
    QTest::newRow("CR before") << std::string("\r5") << 0; // only blanks and tabs are skipped
    QTest::newRow("max exact") << std::string("2147483647") << kMax;
    // The magnitude 2147483648 is one more than kMax, so building the positive number in 32 bits
    // and negating it afterwards would overflow.
    QTest::newRow("min exact") << std::string("-2147483648") << kMin;
    QTest::newRow("one past max") << std::string("2147483648") << kMax;
    QTest::newRow("one past min") << std::string("-2147483649") << kMin;
    QTest::newRow("far past max") << std::string("99999999999") << kMax;
    QTest::newRow("far past min") << std::string("-99999999999") << kMin;
    // These 30 digits do not fit into 64 bits either. The limit has to take effect while digits
    // are being read, not after a conversion to a 64-bit number.
    QTest::newRow("past 64 bits") << std::string("123456789012345678901234567890") << kMax;
    QTest::newRow("past 64 bits, negative")
        << std::string("-123456789012345678901234567890") << kMin;
    // The text is long but its value small, so the number of digits alone must not decide that a
    // number is out of range.
    QTest::newRow("many leading zeros") << std::string("-0000000000000000000000000000042") << -42;
}

void TestTextUtil::textToInt()
{
    QFETCH(std::string, text);
    QFETCH(int, value);
    QCOMPARE(orlenza::textToInt(text), value);
}

void TestTextUtil::decimalText_data()
{
    // The type of a row value must equal that of its column, hence the qint64(...) around the
    // plain numbers below.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<std::string>("text");

    QTest::newRow("positive") << qint64(100) << std::string("100");
    QTest::newRow("negative") << qint64(-20) << std::string("-20");
    QTest::newRow("zero") << qint64(0) << std::string("0");
    QTest::newRow("one digit") << qint64(7) << std::string("7");
    QTest::newRow("max") << qint64(kMax) << std::string("2147483647");
    QTest::newRow("min") << qint64(kMin) << std::string("-2147483648");
}

void TestTextUtil::decimalText()
{
    QFETCH(qint64, value);
    QFETCH(std::string, text);
    QCOMPARE(orlenza::decimalText(value), text);
}

void TestTextUtil::decimalTextRoundTrip_data()
{
    QTest::addColumn<int>("value");

    // Only 32-bit values can make the round trip, because textToInt clamps to that range. The
    // opposite direction does not hold: "007" reads as 7 and is written as "7".
    for (int v : { 0, 1, -1, 100, -20, 90, 1000000, kMax, kMax - 1, kMin, kMin + 1 })
        QTest::addRow("%d", v) << v;
}

// Whatever is written back as a score reads back as the same integer.
void TestTextUtil::decimalTextRoundTrip()
{
    QFETCH(int, value);
    QCOMPARE(orlenza::textToInt(orlenza::decimalText(value)), value);
}

void TestTextUtil::clampToInt32_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("clamped");

    QTest::newRow("inside") << qint64(-20) << -20;
    QTest::newRow("max") << qint64(kMax) << kMax;
    QTest::newRow("min") << qint64(kMin) << kMin;
    // The cast comes before the addition, because kMax + 1 in 32 bits would overflow. The input is
    // 2147483648 and the result 2147483647; a plain cut to 32 bits would typically give kMin
    // instead.
    QTest::newRow("above") << qint64(kMax) + 1 << kMax;
    QTest::newRow("below") << qint64(kMin) - 1 << kMin;
    // Cutting off the upper half would typically turn this value into -1 and the int64 minimum
    // into 0, so these two rows tell clamping from truncation.
    QTest::newRow("int64 max") << std::numeric_limits<qint64>::max() << kMax;
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << kMin;
}

void TestTextUtil::clampToInt32()
{
    QFETCH(qint64, value);
    QFETCH(int, clamped);
    QCOMPARE(orlenza::clampToInt32(value), clamped);
}

// Makes a main() without an application object, which is enough as no test here needs an event
// loop. The .moc include has to follow because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestTextUtil)
#include "tst_textutil.moc"
