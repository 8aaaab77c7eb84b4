/*
 * Builds, finds and replaces one contestant's line in the text of the contestants file, working on
 * strings passed in and keeping no state between calls. A contestant is recognised by the first
 * four fields, whatever the score in the fifth. Replacement compares whole lines instead, so when
 * it reports no replaced line, classifyMissingLine can tell why from the same text and old line.
 */
#include "model/scoreline.h"

#include "model/records.h"

namespace orlenza {

namespace {

// Must be the pair that splitLines cuts at, or rejoining the pieces would alter the file's line
// ends.
constexpr std::string_view lineBreak = "\r\n";

// A field the line lacks reads as empty, so "7#Li#A" matches an empty photo.
bool startsWithContestant(const TextList &fields, const std::string &number,
                          const std::string &name, const std::string &unit,
                          const std::string &photo)
{
    return fieldAt(fields, ContestantField::Number) == number
        && fieldAt(fields, ContestantField::Name) == name
        && fieldAt(fields, ContestantField::Unit) == unit
        && fieldAt(fields, ContestantField::Photo) == photo;
}

} // namespace

std::string composeContestantLine(const std::string &number, const std::string &name,
                                  const std::string &unit, const std::string &photo,
                                  std::int32_t score)
{
    return joinTexts({ number, name, unit, photo, decimalText(score) }, "#");
}

ScoreReplacement replaceContestantLine(const std::string &fileText, const std::string &oldLine,
                                       const std::string &newLine)
{
    ScoreReplacement result;
    // Every piece is kept, empty ones too, so joining them again with CR LF
    // gives back the text as read (the empty text gives no pieces and joins
    // to the empty text).
    TextList lines = splitLines(fileText);
    // A text ending in CR LF has an empty last piece, which an empty oldLine would otherwise match
    // and overwrite.
    if (!oldLine.empty()) {
        for (auto &line : lines) {
            if (line == oldLine) {
                line = newLine;
                ++result.replaced;
            }
        }
    }
    result.text = joinTexts(lines, lineBreak);
    return result;
}

bool oldLineIsCurrentContestant(const std::string &oldLine, const std::string &number,
                                const std::string &name, const std::string &unit,
                                const std::string &photo)
{
    return !oldLine.empty()
        && startsWithContestant(splitFields(oldLine), number, name, unit, photo);
}

std::optional<std::int32_t> scoreInFile(const std::string &fileText, const std::string &number,
                                        const std::string &name, const std::string &unit,
                                        const std::string &photo)
{
    for (const auto &line : splitRecordLines(fileText)) {
        const TextList fields = splitFields(line);
        // A line with six fields is passed over and the search goes on; one with four still
        // matches, and its absent score reads as 0.
        if (fields.size() <= kContestantFieldCount
            && startsWithContestant(fields, number, name, unit, photo))
            return textToInt(fieldAt(fields, ContestantField::Score));
    }
    return std::nullopt;
}

std::size_t findContestantAgain(const TextList &before, std::size_t index, const TextList &after,
                                const std::string &number, const std::string &name,
                                const std::string &unit, const std::string &photo)
{
    const auto theirs = [&](const std::string &line) {
        return startsWithContestant(splitFields(line), number, name, unit, photo);
    };
    // The line at `index` counts only while it is still the contestant's.
    const bool known = index >= 1 && index <= before.size() && theirs(before[index - 1]);
    const std::string *const was = known ? &before[index - 1] : nullptr;
    // The 1-based place in `after` of the line of the same rank among the
    // lines that match, else of the last one; 0 when none matches.
    const auto sameRank = [&](const auto &matches) -> std::size_t {
        // With matches at 2 and 5 and index 5 the rank is 1: matches at 3 and 6 in `after` then
        // give 6, a lone match at 3 gives 3. Without a known line the rank stays 0, which takes
        // the first match.
        std::size_t rank = 0;
        for (std::size_t i = 0; known && i + 1 < index; ++i)
            rank += matches(before[i]) ? 1 : 0;
        std::size_t seen = 0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!matches(after[i]))
                continue;
            if (seen++ == rank)
                return i + 1;
            last = i + 1;
        }
        return last;
    };
    // A 0 from this pass falls through to the wider search, which counts the rank afresh among all
    // lines of the contestant.
    if (was) {
        if (const std::size_t at = sameRank([&](const std::string &l) { return l == *was; }))
            return at;
    }
    return sameRank(theirs);
}

MissingLine classifyMissingLine(std::string_view fileText, const std::string &oldLine,
                                std::size_t currentIndex)
{
    const TextList old = splitFields(oldLine);
    const TextList lines = splitLines(fileText);
    std::size_t chosen = 0; // 1-based line number of the contestant's line looked at
    std::size_t record = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == oldLine)
            return {};
        if (lines[i].empty())
            continue;
        ++record;
        // The first match is provisional and gives way only to one at currentIndex. The scan runs
        // on regardless, since an equal line further down means nothing is missing.
        if ((chosen == 0 || record == currentIndex)
            && startsWithContestant(splitFields(lines[i]), fieldAt(old, ContestantField::Number),
                                    fieldAt(old, ContestantField::Name),
                                    fieldAt(old, ContestantField::Unit),
                                    fieldAt(old, ContestantField::Photo)))
            chosen = i + 1;
    }
    if (chosen == 0)
        return { LineMismatch::Removed, 0, std::string() };
    const TextList fields = splitFields(lines[chosen - 1]);
    // Changed stands unless a test below overrides it, the field count going first. "007" reads as
    // 7, whose text "7" differs, so it becomes ScoreNotPlain.
    MissingLine result { LineMismatch::Changed, chosen, fieldAt(fields, ContestantField::Score) };
    if (fields.size() != kContestantFieldCount)
        result.kind = LineMismatch::NotFiveFields;
    else if (decimalText(textToInt(result.scoreText)) != result.scoreText)
        result.kind = LineMismatch::ScoreNotPlain;
    return result;
}

std::int32_t applyPoints(std::int32_t score, std::int32_t points, bool add)
{
    // Widened first: 2147483647 + 10 would overflow 32 bits, but here gives 2147483657, clamped to
    // 2147483647.
    const std::int64_t s = score;
    const std::int64_t p = points;
    return clampToInt32(add ? s + p : s - p);
}

} // namespace orlenza
