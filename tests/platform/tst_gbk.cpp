/*
 * Checks a text codec in both directions, from bytes to QString and back. One test walks the whole
 * code space and proves that decoding loses nothing; the others pin single mappings, because a
 * round trip alone would also pass with two codes swapped. Tests with a _data function run once
 * per row, and their QFETCH types and names must match the columns declared there. Refusal is
 * checked as an empty optional from encode and an empty string from encodeKnown.
 */
#include "platform/gbk.h"

#include <QSet>
#include <QTest>

#include <string>

using namespace orlenza;

namespace {

QString hex(const std::string &bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' '));
}

} // namespace

// GBK <-> Unicode: one mapping for both directions, bad bytes shown as
// U+FFFD, characters outside GBK refused.
class TestGbk : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeRoundTrips();
    void knownCodes_data();
    void knownCodes();
    void noBreakSpaceIsABlank();
    void bytesThatAreNotGbk_data();
    void bytesThatAreNotGbk();
    void charactersOutsideGbk_data();
    void charactersOutsideGbk();
};

// Every single byte below 0x80, the byte 0x80 and every lead and trail byte
// pair decode to one character each, no two to the same, and encode back to
// the same bytes.
void TestGbk::everyCodeRoundTrips()
{
    QSet<QString> seen;
    int codes = 0;
    // A failing QVERIFY2 returns from this lambda only, so the loops go on to the next code. The
    // failed code is not counted, which also makes the total below fall short.
    auto check = [&](const std::string &bytes) {
        const QString text = gbk::decode(bytes);
        // Counted in code points, since a character beyond U+FFFF takes two QChars.
        QVERIFY2(text.toUcs4().size() == 1, qPrintable(hex(bytes)));
        QVERIFY2(text != QStringLiteral("\uFFFD"), qPrintable(hex(bytes)));
        QVERIFY2(!seen.contains(text), qPrintable(hex(bytes) + " decodes like another code"));
        seen.insert(text);
        const std::optional<std::string> back = gbk::encode(text);
        QVERIFY2(back, qPrintable(hex(bytes) + " is refused by the encoder"));
        QVERIFY2(*back == bytes, qPrintable(hex(bytes) + " encodes as " + hex(*back)));
        ++codes;
    };
    for (int b = 0x01; b <= 0x80; ++b)
        check(std::string(1, char(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                check({ char(lead), char(trail) });
    // 126 lead bytes (0x81 to 0xFE) times 190 trail bytes (0x40 to 0xFE without 0x7F) make 23,940
    // pairs; the single bytes 0x01 to 0x80 add 128.
    QCOMPARE(codes, 0x80 + 23940);

    // The same codes inside a longer text, next to ASCII.
    std::string all;
    // The 0x80 stands right before the next lead byte: a decoder that took it for a lead would
    // swallow that byte and lose step with the pairs.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                all += { char(lead), char(trail), '#', '\x80' };
    QCOMPARE(gbk::encode(gbk::decode(all)), std::optional(all));
}

void TestGbk::knownCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << "1#a \t\r\n" << QByteArray("1#a \t\r\n");
    QTest::newRow("common character") << "中文" << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("euro sign, 0x80") << "€" << QByteArray("\x80");
    QTest::newRow("rare name character in FE50-FEA0") << "䥇" << QByteArray("\xFE\x85");
    QTest::newRow("user-defined AAA1") << "\uE000" << QByteArray("\xAA\xA1");
    QTest::newRow("user-defined FEFE") << "\uE4C5" << QByteArray("\xFE\xFE");
    // The user-defined rows AA to AF and F8 to FE hold 13 × 94 = 1,222 (0x4C6) codes from U+E000
    // on, so FEFE ends at U+E4C5 and A140 opens the next run at U+E4C6.
    QTest::newRow("user-defined A140") << "\uE4C6" << QByteArray("\xA1\x40");
    QTest::newRow("A2E3, not a second euro sign") << "\uE76C" << QByteArray("\xA2\xE3");
    QTest::newRow("ideographic space") << "\u3000" << QByteArray("\xA1\xA1");
}

void TestGbk::knownCodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::string raw(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(gbk::decode(raw), text);
    QCOMPARE(gbk::encode(text), std::optional(raw));
}

// GBK has no no-break space: pasted text that holds one is written with a
// plain blank in its place, not refused.
void TestGbk::noBreakSpaceIsABlank()
{
    QCOMPARE(gbk::encode(QStringLiteral("\u00A0a\u00A0中\u00A0\u00A0")),
             std::optional(std::string(" a \xD6\xD0  ")));
    QCOMPARE(gbk::encodeKnown(QStringLiteral("\u00A0")), std::string(" "));
}

void TestGbk::bytesThatAreNotGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    QTest::newRow("0xFF") << QByteArray("a\xFF"
                                        "b")
                          << "a\uFFFDb";
    QTest::newRow("lead byte at the end") << QByteArray("\xD6\xD0\xD6") << "中\uFFFD";
    // Only the lead byte is replaced; 0x7F is then read again as a character of its own. In the
    // next row 0xFF is bad by itself too, hence two marks.
    QTest::newRow("trail 0x7F") << QByteArray("\x81\x7F") << "\uFFFD\x7F";
    QTest::newRow("trail 0xFF") << QByteArray("\x81\xFF") << "\uFFFD\uFFFD";
    QTest::newRow("lead before a line end") << QByteArray("\xB0\r\n") << "\uFFFD\r\n";
    // 0x30 is below the trail range, so each 0x81 is bad alone and each 0x30 stays the digit 0.
    QTest::newRow("four-byte GB18030 code") << QByteArray("\x81\x30\x81\x30") << "\uFFFD0\uFFFD0";
}

void TestGbk::bytesThatAreNotGbk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString text = gbk::decode(std::string(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(text, shown);
    // What was shown as U+FFFD cannot be written as it was: refused.
    QVERIFY(!gbk::encode(text));
}

void TestGbk::charactersOutsideGbk_data()
{
    QTest::addColumn<QString>("text");
    // One character outside GBK refuses the whole text, even though the two before it could be
    // written.
    QTest::newRow("emoji") << "加油\U0001F600";
    // The byte 0x80 belongs to the euro sign, so U+0080 must not be passed through as that byte.
    QTest::newRow("four-byte GB18030: U+0080") << "a\u0080";
    QTest::newRow("four-byte GB18030: U+3400") << "\u3400";
    QTest::newRow("four-byte GB18030: CJK extension B") << "\U00020000";
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) + "a";
    QTest::newRow("replacement character") << "\uFFFD";
}

void TestGbk::charactersOutsideGbk()
{
    QFETCH(QString, text);
    QCOMPARE(gbk::encode(text), std::nullopt);
    QCOMPARE(gbk::encodeKnown(text), std::string());
}

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
