// The line and field rules on arbitrary bytes: every split must give back
// its input when joined again, and the integer rule must be stable.
#include "model/textutil.h"

#include "fuzzcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orlenza;
using namespace orlenza::fuzz;

namespace {

std::size_t countCrLf(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find("\r\n"); pos != std::string_view::npos;
         pos = text.find("\r\n", pos + 2))
        ++n;
    return n;
}

void checkLine(std::string_view line)
{
    const TextList fields = splitFields(line);
    if (line.empty()) {
        check(fields.empty(), "the empty line gives fields");
        return;
    }
    std::size_t hashes = 0;
    for (char c : line)
        hashes += c == '#';
    check(fields.size() == hashes + 1, "k '#' do not give k + 1 fields");
    check(joinTexts(fields, "#") == line, "fields joined with '#' differ from the line");
    // lineField and fieldAt agree, including the field past the last one.
    for (std::size_t n = 0; n <= fields.size() + 1 && n < 64; ++n)
        check(lineField(line, n) == fieldAt(fields, n), "lineField differs from fieldAt");
    check(fieldAt(fields, 0).empty(), "field 0 is not empty");
}

void checkNumber(std::string_view text)
{
    const std::int32_t value = textToInt(text);
    const std::string decimal = decimalText(value);
    check(textToInt(decimal) == value, "textToInt(decimalText(v)) != v");
    check(decimalText(textToInt(decimal)) == decimal, "decimalText is not stable");
    // Leading blanks never change the value.
    check(textToInt(" \t" + std::string(text)) == value, "leading blanks change the value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const TextList lines = splitLines(text);
    if (text.empty()) {
        check(lines.empty(), "the empty text gives lines");
    } else {
        check(lines.size() == countCrLf(text) + 1, "k CR LF do not give k + 1 lines");
        check(joinTexts(lines, "\r\n") == text, "lines joined with CR LF differ from the text");
    }

    const TextList records = splitRecordLines(text);
    std::size_t nonEmpty = 0, r = 0;
    for (const std::string &line : lines) {
        if (line.empty())
            continue;
        ++nonEmpty;
        check(r < records.size() && records[r] == line, "records differ from the non-empty lines");
        ++r;
    }
    check(records.size() == nonEmpty, "record count differs from the non-empty line count");

    for (const std::string &line : lines) {
        check(line.find("\r\n") == std::string::npos, "a line holds CR LF");
        checkLine(line);
    }
    checkLine(text);

    checkNumber(text);
    for (const std::string &field : splitFields(text))
        checkNumber(field);
    // A minus sign before a run of digits negates it (INT32_MAX stands for
    // every value beyond the range, so its negation is the lower limit).
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        const std::int32_t value = textToInt(text);
        const std::int32_t negated = textToInt("-" + std::string(text));
        check(value == INT32_MAX ? negated <= -INT32_MAX : negated == -value,
              "a minus sign does not negate");
    }
    return 0;
}
