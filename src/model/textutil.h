#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The line and field rules of the contest data files. Texts are GBK bytes;
// "#", CR and LF never occur inside a GBK two-byte character, so every split
// works on the raw bytes.
namespace orlenza {

using TextList = std::vector<std::string>;

// Cuts a text at every CR LF pair. The empty text gives no lines; any other
// text with k pairs gives k + 1 lines, so a final CR LF gives an empty last
// line. A lone CR or LF is an ordinary byte.
TextList splitLines(std::string_view text);

// splitLines without the empty lines: the record lists the console works on
// (contestants, question bank) hold one record per non-empty line.
TextList splitRecordLines(std::string_view text);

// Cuts a line at every "#". The empty line gives no fields; k "#" give k + 1
// fields; nothing is trimmed.
TextList splitFields(std::string_view line);

// Field n (counted from 1) of a field list; a field past the last one reads as
// the empty text.
const std::string &fieldAt(const TextList &fields, std::size_t n);

// Field n of a line, split on the fly.
std::string lineField(std::string_view line, std::size_t n);
// The same without a copy: a view into the line (for scans over a whole bank).
std::string_view lineFieldView(std::string_view line, std::size_t n);

// Joins texts with a separator between each two of them.
std::string joinTexts(const TextList &parts, std::string_view separator);

// Text to integer, one rule for every caller: leading blanks and tabs are
// skipped, then an optional "+" or "-" and the longest run of decimal digits
// that follows are taken. No digits give 0; a value beyond the signed 32-bit
// range gives the nearest limit. "100+10" -> 100, "007" -> 7, "12.5" -> 12,
// "abc" -> 0, "99999999999" -> 2147483647.
std::int32_t textToInt(std::string_view text);

// Decimal text of an integer: no leading zeros, "-" before a negative value.
std::string decimalText(std::int64_t value);

// A 64-bit sum or difference brought back into the signed 32-bit range by
// taking the nearest limit.
std::int32_t clampToInt32(std::int64_t value);

} // namespace orlenza
