#include "model/questionpool.h"

#include "model/records.h"

#include <string_view>
#include <unordered_set>

namespace orlenza {

TextList groupItems(const TextList &bankLines)
{
    TextList items;
    items.reserve(bankLines.size());
    for (const auto &line : bankLines)
        items.push_back(lineField(line, QuestionField::Group));
    return items;
}

std::vector<std::size_t> duplicatePositions(const TextList &items)
{
    // std::string compares and hashes its bytes, so the set matches byte for
    // byte, as the pool does.
    std::unordered_set<std::string> seen;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!seen.insert(items[i]).second)
            positions.push_back(i);
    }
    return positions;
}

TextList removeDuplicates(const TextList &items)
{
    // The items that duplicatePositions does not name, in order: one rule
    // for what counts as a repeat.
    const std::vector<std::size_t> repeats = duplicatePositions(items);
    TextList distinct;
    distinct.reserve(items.size() - repeats.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (next < repeats.size() && repeats[next] == i) {
            ++next;
            continue;
        }
        distinct.push_back(items[i]);
    }
    return distinct;
}

TextList buildPool(const TextList &bankLines, const std::string &group)
{
    TextList pool;
    for (const auto &line : bankLines) {
        if (lineFieldView(line, QuestionField::Group) != group)
            continue;
        // The first eight fields joined by "#", a missing one as the empty text.
        const std::string_view rest(line);
        std::string entry;
        entry.reserve(line.size() + kQuestionFieldCount);
        std::size_t start = 0;
        bool more = !rest.empty();
        for (std::size_t n = 1; n <= kQuestionFieldCount; ++n) {
            if (n > 1)
                entry += '#';
            if (!more)
                continue;
            const std::size_t pos = rest.find('#', start);
            if (pos == std::string_view::npos) {
                entry += rest.substr(start);
                more = false;
            } else {
                entry += rest.substr(start, pos - start);
                start = pos + 1;
            }
        }
        pool.push_back(std::move(entry));
    }
    return pool;
}

bool removeDrawnLine(TextList &bankLines, const std::string &number, const std::string &group)
{
    // Both the number and the group must match: question numbers are often
    // counted afresh in every group, and a match on the number alone would
    // take another group's question out of the bank and leave the drawn one
    // in it, to be drawn again.
    for (std::size_t i = bankLines.size(); i-- > 0;) {
        const std::string_view line(bankLines[i]);
        if (lineFieldView(line, QuestionField::Number) == number
            && lineFieldView(line, QuestionField::Group) == group) {
            bankLines.erase(bankLines.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

} // namespace orlenza
