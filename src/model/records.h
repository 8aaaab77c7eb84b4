#pragma once

#include "model/textutil.h"

#include <cstddef>
#include <string>
#include <string_view>

// The field positions of the two record kinds of the data files, counted
// from 1 as the files are read: a contestant line of data/选手.txt and a
// question line of data/题库.txt. Code names a field by these, never by its
// number.
namespace orlenza {

enum class ContestantField : std::size_t {
    Number = 1,
    Name,
    Unit, // unit or post
    Photo, // file name in 选手照片
    Score,
};
inline constexpr std::size_t kContestantFieldCount = 5;

enum class QuestionField : std::size_t {
    Number = 1,
    Kind, // "客观题" marks an objective question
    Type,
    Group,
    Points,
    TimeLimit, // seconds
    Question,
    Answer,
};
inline constexpr std::size_t kQuestionFieldCount = 8;

inline const std::string &fieldAt(const TextList &fields, ContestantField f)
{
    return fieldAt(fields, static_cast<std::size_t>(f));
}

inline const std::string &fieldAt(const TextList &fields, QuestionField f)
{
    return fieldAt(fields, static_cast<std::size_t>(f));
}

inline std::string lineField(std::string_view line, ContestantField f)
{
    return lineField(line, static_cast<std::size_t>(f));
}

inline std::string_view lineFieldView(std::string_view line, QuestionField f)
{
    return lineFieldView(line, static_cast<std::size_t>(f));
}

inline std::string lineField(std::string_view line, QuestionField f)
{
    return lineField(line, static_cast<std::size_t>(f));
}

} // namespace orlenza
