/*
 * Cuts texts into lines and fields, joins them again, and converts between decimal text and
 * integers. Both line splitters share one cutting loop and differ only in whether empty pieces are
 * kept. Splitting and joining mirror each other, so a text cut by splitLines and joined with CR LF
 * comes back byte for byte.
 */
#include "model/textutil.h"

#include <limits>

namespace orlenza {

namespace {

// `keep` decides which pieces enter the list: "a", CR LF, CR LF, "b" gives "a", "", "b" when all
// are kept, and "a", "b" without the empty ones.
template<typename Keep>
TextList cutAtCrLf(std::string_view text, Keep keep)
{
    TextList lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find("\r\n", start);
        const std::string_view piece = text.substr(
            start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
        if (keep(piece))
            lines.emplace_back(piece);
        if (pos == std::string_view::npos)
            break;
        // After a final CR LF this equals the text's length; the next pass then finds no pair and
        // takes the empty last piece.
        start = pos + 2;
    }
    return lines;
}

} // namespace

TextList splitLines(std::string_view text)
{
    return cutAtCrLf(text, [](std::string_view) { return true; });
}

TextList splitRecordLines(std::string_view text)
{
    return cutAtCrLf(text, [](std::string_view piece) { return !piece.empty(); });
}

TextList splitFields(std::string_view line)
{
    TextList fields;
    if (line.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = line.find('#', start);
        if (pos == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, pos - start));
        start = pos + 1;
    }
    return fields;
}

const std::string &fieldAt(const TextList &fields, std::size_t n)
{
    // Static, so the reference returned for an absent field stays valid. Otherwise the reference
    // points into `fields` and lasts only as long as that element does.
    static const std::string empty;
    if (n == 0 || n > fields.size())
        return empty;
    return fields[n - 1];
}

std::string_view lineFieldView(std::string_view line, std::size_t n)
{
    if (n == 0 || line.empty())
        return {};
    std::size_t start = 0;
    // Steps over n - 1 "#" signs; running out of them means the field is absent, which reads the
    // same as an empty one.
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t pos = line.find('#', start);
        if (pos == std::string_view::npos)
            return {};
        start = pos + 1;
    }
    const std::size_t end = line.find('#', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string lineField(std::string_view line, std::size_t n)
{
    return std::string(lineFieldView(line, n));
}

std::string joinTexts(const TextList &parts, std::string_view separator)
{
    // Counts one separator too many, which only reserves slightly more than needed.
    std::size_t size = 0;
    for (const auto &p : parts)
        size += p.size() + separator.size();
    std::string joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Depends on position, not content, so an empty last part still leaves a trailing
        // separator: "a" and "" joined by "#" give "a#".
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

std::int32_t textToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude, held wide and saturated just past the largest int32, so
    // that "-2147483648" gives the lowest value and anything longer clamps.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Cannot overflow: the magnitude is at most 2147483648 before each step, and ten times
        // that plus 9 fits easily in 64 bits.
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit)
            magnitude = limit; // saturate; the sign decides the limit below
    }
    return clampToInt32(negative ? -magnitude : magnitude);
}

std::string decimalText(std::int64_t value)
{
    return std::to_string(value);
}

std::int32_t clampToInt32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    // Both limits have been tested by now, so the cast keeps the value exactly.
    return static_cast<std::int32_t>(value);
}

} // namespace orlenza
