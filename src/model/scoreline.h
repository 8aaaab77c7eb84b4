#pragma once

#include "model/textutil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The contestant's line as the scoring writes it back into the contestants
// file, and the replacement of that line in the file's text.
namespace orlenza {

// number#name#unit#photo#score, the score as its decimal text: always five
// fields.
std::string composeContestantLine(const std::string &number, const std::string &name,
                                  const std::string &unit, const std::string &photo,
                                  std::int32_t score);

// The outcome of a replacement: the new file text and how many lines changed.
struct ScoreReplacement
{
    std::string text;
    int replaced = 0;
};

// Replaces every whole line (cut at CR LF) of the file text that equals
// oldLine byte for byte by newLine; an empty oldLine replaces nothing. Every
// other byte stays as it was, every CR LF and a final CR LF included, so with
// no match the text comes back unchanged.
ScoreReplacement replaceContestantLine(const std::string &fileText, const std::string &oldLine,
                                       const std::string &newLine);

// Whether the noted line belongs to the current contestant: it is not empty
// and its first four fields are the contestant's number, name, unit and photo.
bool oldLineIsCurrentContestant(const std::string &oldLine, const std::string &number,
                                const std::string &name, const std::string &unit,
                                const std::string &photo);

// The score that the file holds for a contestant: field 5, as an integer, of
// the first non-empty line whose first four fields are the contestant's and
// that has at most five fields. None when no line is the contestant's.
std::optional<std::int32_t> scoreInFile(const std::string &fileText, const std::string &number,
                                        const std::string &name, const std::string &unit,
                                        const std::string &photo);

// Where the current contestant stands once the contestant lines have been
// read again: `before` are the lines as last read and `index` the
// contestant's 1-based place in them; number, name, unit and photo say who
// the contestant is. Their line as it stood is looked for first, byte for
// byte, then a line of theirs with another score (one written back, or
// changed outside). Of equal lines the one of the same rank is taken (the
// second copy stays the second copy), else the last, so lines added or
// removed elsewhere move nobody else into their place. 0 when no line of
// `after` is theirs.
std::size_t findContestantAgain(const TextList &before, std::size_t index, const TextList &after,
                                const std::string &number, const std::string &name,
                                const std::string &unit, const std::string &photo);

// Why a write-back found no line equal to the noted one.
enum class LineMismatch {
    None, // a line equals the noted line: nothing is missing
    Removed, // no line of the file is the contestant's
    Changed, // the contestant's line holds another score
    NotFiveFields, // the contestant's line has fewer or more than five fields
    ScoreNotPlain, // its score is not the plain decimal text of an integer
};

struct MissingLine
{
    LineMismatch kind = LineMismatch::None;
    std::size_t lineNumber = 0; // 1-based over every line of the file; 0 when removed
    std::string scoreText; // field 5 of that line as written
};

// Classifies why no line of the file text equals the noted (non-empty) old
// line. The contestant's lines are those whose first four fields are the old
// line's; of them the one at currentIndex (1-based over the non-empty lines,
// as the contestant list counts them) is looked at when it is theirs, else
// the first.
MissingLine classifyMissingLine(std::string_view fileText, const std::string &oldLine,
                                std::size_t currentIndex);

// The score plus (add) or minus the points. A result beyond the signed 32-bit
// range gives the nearest limit instead of wrapping round.
std::int32_t applyPoints(std::int32_t score, std::int32_t points, bool add);

} // namespace orlenza
