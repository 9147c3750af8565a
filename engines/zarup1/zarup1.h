#pragma once

// zarup1: scores every window of the first record of a FASTA file against one built-in site model, on
// the direct and on the complementary strand, in chunks of bounded size, and writes the profile.

#include <string>
#include <string_view>
#include <vector>

namespace zarup1 {

// main returns these; a parent process on Linux sees their low eight bits (-1 arrives as 255).
enum ExitStatus : int {
    kSuccess = 0,
    kWrongArguments = -1,
    kInputNotOpened = -2,
    kWorkFileFailed = -3,
    kProfileNotCreated = -4,
    kNoHeader = -5,
    kUnknownKey = -7,
    kSequenceTooShort = -8,
    kModelNotSupplied = -9,
    kProfileNotWritten = -10,
};

inline constexpr std::size_t kChunkLetters = 30000;
inline constexpr double kScoreWithN = -1000.0;

// Writes the cleaned copy of the input: each record's header line as read, then its letters on one
// line in lower case (a, c, g, t, n; every other letter, digit or sign as n; blanks and line breaks
// dropped), a line break before every header but the first. Returns 1 or the failure status.
int clean_sequence_file(const char* inputPath, const char* workPath);

// The letters in reverse order, a and t exchanged, c and g exchanged, everything else n.
void reverse_complement(std::string& chunk);

// One score per window of the chunk, from the first window to the last. Returns kSuccess, or the status
// that ends the program: unknown key, a model whose features are not supplied, a chunk shorter than
// the window.
int score_windows(std::string_view chunk, const char* key, std::vector<double>& scores);

// The whole run: what main returns.
int run(int argc, const char* const* argv);

} // namespace zarup1
