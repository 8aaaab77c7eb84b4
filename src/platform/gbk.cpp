#include "platform/gbk.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iconv.h>
#include <unordered_map>
#include <vector>

namespace orlenza::gbk {

namespace {

constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kLastLead = 0xFE;
constexpr int kTrailsPerLead = 190; // 0x40-0x7E and 0x80-0xFE
constexpr int kCodeCount = (kLastLead - kFirstLead + 1) * kTrailsPerLead; // 23,940
constexpr unsigned char kEuroByte = 0x80;
constexpr char32_t kEuro = 0x20AC;
constexpr char32_t kReplacement = 0xFFFD;
// GBK has no no-break space; pasted web text is full of it, and a blank is
// what it means there.
constexpr char32_t kNoBreakSpace = 0x00A0;

bool isLead(unsigned char b)
{
    return b >= kFirstLead && b <= kLastLead;
}

// The trail byte's place among the 190 trails of a lead, or -1.
int trailIndex(unsigned char b)
{
    if (b >= 0x40 && b <= 0x7E)
        return b - 0x40;
    if (b >= 0x80 && b <= 0xFE)
        return b - 0x80 + 63;
    return -1;
}

// The GBK table: each double-byte code with its character as glibc's GB18030
// decoder gives it (GB18030 is a one-to-one superset of GBK), and the reverse.
// GB18030 also gives the euro sign to A2E3; code page 936 has it at 0x80, so
// A2E3 takes the private-use character that code page 936 gives it instead,
// which GB18030 holds only as a four-byte code.
class Table
{
public:
    Table()
        : m_fromBmp(0x10000, 0)
    {
        add(kEuroByte, kEuro);
        iconv_t cd = iconv_open("UTF-32LE", "GB18030");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return; // no code beyond ASCII and 0x80 then: nothing is misread
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const std::uint16_t code = std::uint16_t(lead << 8 | trail);
                char32_t c = code == 0xA2E3 ? char32_t(0xE76C) : decodeOne(cd, code);
                if (c != 0 && !encodes(c)) // a second code for one character would not round-trip
                    add(code, c);
            }
        }
        iconv_close(cd);
    }

    // The character of a double-byte code, 0 when there is none.
    char32_t character(unsigned char lead, unsigned char trail) const
    {
        const int t = trailIndex(trail);
        if (!isLead(lead) || t < 0)
            return 0;
        return m_toChar[(lead - kFirstLead) * kTrailsPerLead + t];
    }

    // The code of a character beyond ASCII (one byte 0x80 or two bytes), 0
    // when GBK has none.
    std::uint16_t code(char32_t c) const
    {
        if (c < 0x10000)
            return m_fromBmp[c];
        const auto it = m_fromSupplementary.find(c);
        return it == m_fromSupplementary.end() ? 0 : it->second;
    }

private:
    bool encodes(char32_t c) const { return code(c) != 0; }

    void add(std::uint16_t code, char32_t c)
    {
        if (code > 0xFF) {
            const int t = trailIndex(code & 0xFF);
            m_toChar[((code >> 8) - kFirstLead) * kTrailsPerLead + t] = c;
        }
        if (c < 0x10000)
            m_fromBmp[c] = code;
        else
            m_fromSupplementary.emplace(c, code);
    }

    static char32_t decodeOne(iconv_t cd, std::uint16_t code)
    {
        char in[2] = { char(code >> 8), char(code & 0xFF) };
        unsigned char out[8];
        char *src = in;
        char *dst = reinterpret_cast<char *>(out);
        size_t srcLeft = sizeof in;
        size_t dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0
            || sizeof out - dstLeft != 4)
            return 0;
        return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
            | char32_t(out[3]) << 24;
    }

    std::array<char32_t, kCodeCount> m_toChar {};
    std::vector<std::uint16_t> m_fromBmp;
    std::unordered_map<char32_t, std::uint16_t> m_fromSupplementary;
};

const Table &table()
{
    static const Table t; // built once, on first use
    return t;
}

void append(QString &out, char32_t c)
{
    if (c < 0x10000) {
        out += QChar(char16_t(c));
    } else {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    }
}

} // namespace

QString decode(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // ASCII is the same in GBK: no conversion needed (scores, numbers).
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    const Table &gbk = table();
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(char16_t(b));
        } else if (b == kEuroByte) {
            append(out, kEuro);
        } else if (char32_t c = i + 1 < bytes.size()
                       ? gbk.character(b, static_cast<unsigned char>(bytes[i + 1]))
                       : 0) {
            append(out, c);
            ++i;
        } else {
            append(out, kReplacement);
        }
    }
    return out;
}

std::optional<std::string> encode(const QString &text)
{
    std::string out;
    if (text.isEmpty())
        return out;
    const Table &gbk = table();
    out.reserve(std::size_t(text.size()) * 2);
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        char32_t c = view[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(view[i].unicode(), view[i + 1].unicode());
            ++i;
        }
        if (c == kNoBreakSpace)
            c = ' ';
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const std::uint16_t code = gbk.code(c); // 0 for a lone surrogate too
        if (code == 0)
            return std::nullopt;
        if (code > 0xFF)
            out += char(code >> 8);
        out += char(code & 0xFF);
    }
    return out;
}

std::string encodeKnown(const QString &text)
{
    return encode(text).value_or(std::string());
}

std::string toUtf8(std::string_view bytes)
{
    return decode(bytes).toStdString();
}

} // namespace orlenza::gbk
