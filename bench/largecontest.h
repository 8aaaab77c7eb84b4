#pragma once

#include <QString>

namespace orlenza::bench {

constexpr int kBankLines = 100000;
constexpr int kGroups = 5; // 20,000 questions in each group's pool
constexpr int kContestants = 1000;

// Writes a large contest into an empty folder: the settings and the skin of
// the demo contest in demoDirectory, a bank of kBankLines questions and
// the given number of contestants, GBK with CR LF line breaks.
void writeLargeContest(const QString &folder, const QString &demoDirectory,
                       int contestants = kContestants);

} // namespace orlenza::bench
