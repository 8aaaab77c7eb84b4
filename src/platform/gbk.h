#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// GBK is the encoding of every data file; the widgets speak Unicode. The
// conversion is glibc's iconv (decoding as GB18030, GBK's superset), which,
// unlike a lenient decoder, reports bad bytes and characters GBK cannot hold.
namespace orlenza::gbk {

// Decodes GBK bytes for display; a byte sequence that is not GBK shows as
// U+FFFD and decoding goes on after it.
QString decode(std::string_view bytes);

// Encodes a text as GBK; nullopt when it holds a character GBK cannot hold.
std::optional<std::string> encode(const QString &text);

// encode() for texts the program itself writes (names, keys), which GBK
// always holds.
std::string encodeKnown(const QString &text);

// GBK bytes to UTF-8 (file names on disk are UTF-8).
std::string toUtf8(std::string_view bytes);

} // namespace orlenza::gbk
