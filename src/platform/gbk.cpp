#include "gbk.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace orlenza::gbk {

namespace {

// An open conversion kept for the thread's life: opening one costs more than
// converting a short text.
class Converter
{
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return m_cd;
    }

private:
    iconv_t m_cd;
};

// One iconv conversion; stops at the first sequence it cannot convert when
// `lossy` is false, replaces it (one byte skipped) when it is true.
std::optional<std::string> convert(Converter &converter, std::string_view in,
                                   const std::string &replacement, bool lossy)
{
    if (!converter.valid())
        return std::nullopt;
    iconv_t cd = converter.get();
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    bool failed = false;
    while (srcLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ (not convertible) or EINVAL (cut off at the end).
        if (!lossy) {
            failed = true;
            break;
        }
        out += replacement;
        ++src;
        --srcLeft;
    }
    if (failed)
        return std::nullopt;
    return out;
}

} // namespace

QString decode(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // ASCII is the same in GBK: no conversion needed (scores, numbers).
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    thread_local Converter fromGbk("UTF-8", "GB18030");
    const auto utf8 = convert(fromGbk, bytes, "\xEF\xBF\xBD", true);
    return utf8 ? QString::fromUtf8(utf8->data(), qsizetype(utf8->size())) : QString();
}

std::optional<std::string> encode(const QString &text)
{
    if (text.isEmpty())
        return std::string();
    const QByteArray utf8 = text.toUtf8();
    thread_local Converter toGbk("GBK", "UTF-8");
    return convert(toGbk, std::string_view(utf8.constData(), size_t(utf8.size())), {}, false);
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
