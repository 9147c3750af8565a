#pragma once

// The frame shared by the site-profile engines vxm_cons and vx_cons: command line, sequence reading,
// site-type dispatch, windows on both strands and the profile file. Each engine plugs in its own model
// set through SiteModels; everything else is the same for both.

#include <cstdio>
#include <string>
#include <string_view>

namespace site_frame {

// main returns these; a parent process on Linux sees their low eight bits (-1001 arrives as 23).
enum ExitStatus : int {
    kSuccess = 0,
    kTooFewArguments = -1001,
    kNoSequence = -1004,
    kSequenceTooShort = -1005,
    kNoProfileName = -1008,
    kProfileNotWritten = -1010,
    kModelsNotSupplied = -1011,
    kUnknownSiteType = -4321,
    kTooFewScorableLetters = -9999,
};

inline constexpr int kSiteTypeCount = 8;
// Counted over every character kept, scorable or not: the longest window of any site type.
inline constexpr std::size_t kMinimumSequenceLength = 24;

// The model set of one engine for site types 1 to 8.
class SiteModels {
public:
    virtual ~SiteModels() = default;
    virtual int windowLength(int siteType) const = 0;
    // Names the models of the type whose weights are not supplied yet; empty when the type can be scored.
    virtual std::string missingModels(int siteType) const = 0;
    // Site score of one window: window[0] to window[L - 1] hold positions 1 to L, each A, C, G, T or N.
    virtual double combine_models(int siteType, const char* window) const = 0;
    // The site scores of `count` windows that start one letter after another, the first at `first`:
    // what combine_models gives for each. Engines may score several windows at once.
    virtual void combine_windows(int siteType, const char* first, std::size_t count, double* scores) const
    {
        for (std::size_t i = 0; i < count; ++i)
            scores[i] = combine_models(siteType, first + i);
    }
};

struct Engine {
    const char* programName;
    bool traceReads; // vx_cons reports every read of the sequence lines on standard output
    const SiteModels& models;
};

// Reads the first record of a FASTA stream after its header line: the characters of its lines without
// the line breaks (a carriage return before a line feed belongs to the line break). Reading stops at a
// line that begins with '>'. With a trace stream, writes "\n len_line=%d" for every read line and for
// the read that meets the end of the file. False when the stream holds no line at all.
bool readSequence(std::FILE* in, std::string& sequence, std::FILE* trace);

// The window letters of the scorable characters of a sequence, in order, and their complements in
// reverse order: A, C, G, T (U as T) in either case keep their letter; B, D, H, K, M, N, R, S, V, W, X
// and Y become N; every other character is skipped and takes no position.
struct ScorableLetters {
    std::string direct;
    std::string reverseComplement;
};
ScorableLetters scorableLetters(std::string_view sequence);

// Appends the direct block, then the complementary block, one "%6.3f" line per window, to the profile
// file (created when absent). Returns 1; kTooFewScorableLetters when the sequence has fewer scorable
// letters than the window (the profile is then created but left as it was); kProfileNotWritten when
// the profile cannot be opened or written.
int scan_strands(const SiteModels& models, int siteType, std::string_view sequence, const char* profilePath);

// The whole run of an engine: what main returns.
int run(int argc, const char* const* argv, const Engine& engine);

} // namespace site_frame
