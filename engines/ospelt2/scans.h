#pragma once

#include "fasta_reader.h"
#include "repeat_statistics.h"
#include "repeat_table.h"
#include "settings.h"

#include <array>
#include <cstdio>

namespace ospelt2 {

// How the one-sequence scan looks for earlier copies. Both give the same rows.
enum class SearchMethod {
    // The longer-word index for every exact search, the W-letter word index where mismatches
    // are allowed.
    Fastest,
    // The W-letter word index for every search.
    WordIndexOnly,
};

// Everything one run gathers: the table, its statistics and the per-type counters (index = type).
struct RunState {
    RunState(const Settings &settings, const LetterMaps &maps)
        : settings(settings), maps(maps), statistics(settings.histogramStep)
    {
    }

    const Settings &settings;
    const LetterMaps &maps;
    RepeatTable table;
    RepeatStatistics statistics;
    RunningStatistics running;
    std::array<int, 5> added{};
    std::array<int, 5> contained{};
    SearchMethod searchMethod = SearchMethod::Fastest;
};

// The record that the statistics of the output files are computed on.
struct LastRecord {
    Sequence letters;
    int length = 0;
    int number = 0; // records with letters, counted from 1; 0 when there was none
};

// Method 1: every record of the input on its own. Writes the report and fills the table.
LastRecord searchOneSequence(FastaReader &reader, std::FILE *report, RunState &run);

// The scan of one sequence of `length` letters (followed by a NoMatch byte) and the clean-up
// of the table after it; rows are tagged with `record`.
void scanOneSequence(const unsigned char *letters, int length, int record, RunState &run);

// Method 2: every record of the input against the whole second file.
struct TwoSequenceResult {
    LastRecord first;
    Sequence second;
    int secondLength = 0;
};
TwoSequenceResult searchTwoSequences(std::FILE *second, FastaReader &reader, std::FILE *input, std::FILE *report,
                                     RunState &run);

} // namespace ospelt2
