#include "model/scoreline.h"

#include "model/records.h"

namespace orlenza {

namespace {

constexpr std::string_view lineBreak = "\r\n";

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
        if (fields.size() <= kContestantFieldCount
            && startsWithContestant(fields, number, name, unit, photo))
            return textToInt(fieldAt(fields, ContestantField::Score));
    }
    return std::nullopt;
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
    MissingLine result { LineMismatch::Changed, chosen, fieldAt(fields, ContestantField::Score) };
    if (fields.size() != kContestantFieldCount)
        result.kind = LineMismatch::NotFiveFields;
    else if (decimalText(textToInt(result.scoreText)) != result.scoreText)
        result.kind = LineMismatch::ScoreNotPlain;
    return result;
}

std::int32_t applyPoints(std::int32_t score, std::int32_t points, bool add)
{
    const std::int64_t s = score;
    const std::int64_t p = points;
    return clampToInt32(add ? s + p : s - p);
}

} // namespace orlenza
