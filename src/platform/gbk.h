#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// GBK is the encoding of every data file; the widgets speak Unicode. One
// table, built once from glibc's iconv, serves both directions, so every byte
// sequence that decodes to a character encodes back to the same bytes: the
// single byte 0x80 (the euro sign of code page 936) and all 23,940
// double-byte codes, the user-defined areas included. Bytes that are not GBK
// decode to U+FFFD; a character the table lacks (an emoji, a character that
// needs four bytes in GB18030) is refused, never written.
namespace orlenza::gbk {

// Decodes GBK bytes for display; a byte that does not start a GBK character
// shows as U+FFFD and decoding goes on with the next byte.
QString decode(std::string_view bytes);

// Encodes a text as GBK; nullopt when it holds a character GBK cannot hold.
// A no-break space (U+00A0), which GBK lacks, is written as a plain space.
std::optional<std::string> encode(const QString &text);

// encode() for texts the program itself writes (names, keys), which GBK
// always holds.
std::string encodeKnown(const QString &text);

// GBK bytes to UTF-8 (file names on disk are UTF-8).
std::string toUtf8(std::string_view bytes);

} // namespace orlenza::gbk
