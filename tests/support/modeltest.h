#pragma once

// What the data-file tests share: std::string and text lists as Qt Test data
// and in failure messages, GBK bytes from the UTF-8 literals of a test, and
// whole files written and read as bytes.

#include "model/textutil.h"
#include "platform/gbk.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    const auto bytes = gbk::encode(QString::fromUtf8(utf8));
    if (!bytes)
        qFatal("text not convertible to GBK");
    return *bytes;
}

// A file's whole contents, written and read as bytes.
inline void putFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    QVERIFY(out.good());
}

inline std::string fileBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace orlenza::test
