#pragma once

// What the data-file tests share: std::string and text lists as Qt Test data
// and in failure messages, and GBK bytes from the UTF-8 literals of a test.

#include "textutil.h"

#include <QtTest>

#include <iconv.h>

#include <string>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(orlenza::TextList)

namespace QTest {
template<>
inline char *toString(const std::string &s)
{
    return toPrettyCString(s.data(), qsizetype(s.size()));
}
template<>
inline char *toString(const orlenza::TextList &list)
{
    QByteArray out = "{";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ", ";
        char *item = toPrettyCString(list[i].data(), qsizetype(list[i].size()));
        out += item;
        delete[] item;
    }
    out += "} (" + QByteArray::number(qsizetype(list.size())) + " items)";
    return qstrdup(out.constData());
}
} // namespace QTest

namespace orlenza::test {

// The contest files hold GBK; the literals of the tests are UTF-8.
inline std::string gbk(const char *utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        qFatal("no UTF-8 to GBK conversion");
    std::string in(utf8);
    std::string out(in.size() * 2 + 4, '\0');
    char *ip = in.data();
    std::size_t il = in.size();
    char *op = out.data();
    std::size_t ol = out.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        qFatal("text not convertible to GBK");
    out.resize(out.size() - ol);
    return out;
}

} // namespace orlenza::test
