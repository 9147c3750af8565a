#pragma once

#include "scans.h"

#include <cstdio>

namespace ospelt2 {

// repeat_table.txt: every row of the table, in table order.
void writeRepeatTable(const RepeatTable &table);

// Method 1: checks the rows of the last record (when no mismatches were allowed), then writes
// the coverage summary add_table1.txt and the coverage windows into the density file.
// Returns -1, writing nothing, when a length or the step is below 1.
int analyse_repeat_table(const RunState &run, const LastRecord &record, int seqlen, int seqlen2, int step,
                         std::FILE *density);

// Method 2: the same checks and coverage for both sequences, into the statistics file.
int analyseTwoSequences(const RunState &run, const TwoSequenceResult &sequences, int step, std::FILE *statistics);

} // namespace ospelt2
