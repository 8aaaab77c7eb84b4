#pragma once

#include "model/textutil.h"

#include <cstddef>
#include <string>
#include <vector>

// The question groups and the pool of the chosen group, worked out from the
// question-bank lines in memory. Group names and question numbers are matched
// byte for byte: no trimming, no case folding.
namespace orlenza {

// The group field of every bank line, in bank order, duplicates kept:
// what the group list holds before it is thinned.
TextList groupItems(const TextList &bankLines);

// The distinct texts in the order of their first occurrence
// (X, Y, X, Z, Y -> X, Y, Z).
TextList removeDuplicates(const TextList &items);

// The 0-based positions, ascending, of the items whose text already stands in
// an earlier item: the items that removeDuplicates drops. Lets a list box be
// thinned in place by deleting these positions from the last to the first.
std::vector<std::size_t> duplicatePositions(const TextList &items);

// The pool of a group: for each bank line whose field 4 equals the group, its
// fields 1 to 8 joined again with "#". A field past the end of a short line
// reads as empty, so every entry splits into exactly eight fields; fields
// after the eighth are left out.
TextList buildPool(const TextList &bankLines, const std::string &group);

// Takes a drawn question out of the bank lines: removes the last line whose
// field 1 is the question number and whose field 4 is the question's group.
// Returns whether a line was removed.
bool removeDrawnLine(TextList &bankLines, const std::string &number, const std::string &group);

} // namespace orlenza
