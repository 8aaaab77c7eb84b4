// The score write-back on an arbitrary contestants file: only whole lines
// equal to the old line change, every other byte stays.
//
// Input: one mode byte, then new line NUL old line NUL file text. Mode bit 0
// takes the old line from the file itself (line number from the upper bits),
// bit 1 composes the new line from the old line's first four fields and the
// score written as the new line's text.
#include "model/scoreline.h"
#include "model/textutil.h"

#include "fuzzcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orlenza;
using namespace orlenza::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string newLine(takePart(input));
    std::string oldLine(takePart(input));
    const std::string text(input);

    const TextList before = splitLines(text);
    if ((mode & 1) && !before.empty())
        oldLine = before[(mode >> 2) % before.size()];
    std::int32_t score = 0;
    if (mode & 2) {
        score = textToInt(newLine);
        const TextList f = splitFields(oldLine);
        newLine = composeContestantLine(fieldAt(f, 1), fieldAt(f, 2), fieldAt(f, 3), fieldAt(f, 4),
                                        score);
    }

    const ScoreReplacement result = replaceContestantLine(text, oldLine, newLine);

    if (oldLine.empty()) {
        check(result.replaced == 0, "an empty old line replaced something");
        check(result.text == text, "an empty old line changed the text");
        return 0;
    }

    // Line by line: each old line is either kept as it was or, when it
    // equals the old line, becomes the new line's lines.
    TextList newParts = splitLines(newLine);
    if (newParts.empty())
        newParts.emplace_back();
    // The empty text is no lines at all, and also a single empty line.
    const TextList after = result.text.empty() && !before.empty() ? TextList { std::string() }
                                                                  : splitLines(result.text);
    std::size_t a = 0;
    int matches = 0;
    for (const std::string &line : before) {
        if (line == oldLine) {
            ++matches;
            for (const std::string &part : newParts) {
                check(a < after.size() && after[a] == part, "a replaced line differs");
                ++a;
            }
        } else {
            check(a < after.size() && after[a] == line, "a kept line differs");
            ++a;
        }
    }
    check(a == after.size(), "the line count differs");
    check(result.replaced == matches, "the count of replaced lines is wrong");
    if (matches == 0)
        check(result.text == text, "no match but the text changed");

    // Why no line matched: only "nothing missing" when a line matched, and
    // a line found for the contestant is one of the file's, with its score.
    const MissingLine why = classifyMissingLine(text, oldLine, mode >> 4);
    check((why.kind == LineMismatch::None) == (matches > 0), "a match classified wrongly");
    if (why.kind != LineMismatch::None && why.kind != LineMismatch::Removed) {
        check(why.lineNumber >= 1 && why.lineNumber <= before.size(), "a line number outside");
        const TextList found = splitFields(before[why.lineNumber - 1]);
        check(why.scoreText == fieldAt(found, 5), "the score text is not the line's");
        check((why.kind == LineMismatch::NotFiveFields) == (found.size() != 5),
              "five fields classified wrongly");
    }

    if (mode & 2) {
        const TextList f = splitFields(oldLine);
        const TextList composed = splitFields(newLine);
        check(composed.size() == 5, "a composed line does not have five fields");
        for (std::size_t n = 1; n <= 4; ++n)
            check(composed[n - 1] == fieldAt(f, n), "a composed line changed a field");
        check(composed[4] == decimalText(score), "a composed line holds another score");
        if (matches > 0) {
            const auto found = scoreInFile(result.text, fieldAt(f, 1), fieldAt(f, 2), fieldAt(f, 3),
                                           fieldAt(f, 4));
            check(found.has_value(), "the written contestant is not found in the file");
        }
    }
    return 0;
}
