// vx_cons: the consensus models on the windows whose scores are known, the read trace and the statuses.

#include "consensus_models.h"
#include "engine_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include <sstream>
#include <string>

namespace {

using engine_test::lowByte;
using engine_test::readFile;
using engine_test::runEngine;
using engine_test::TemporaryFolder;
using engine_test::writeFile;

// Half a unit in the sixth decimal, so EXPECT_NEAR accepts any value that rounds to the six
// decimals written beside it.
constexpr double kSixDecimals = 5e-7;

// A window of N letters with the given letters at the given positions (counted from 1).
std::string window(std::size_t length, std::initializer_list<std::pair<int, char>> letters)
{
    // Positions left unset stay 'N', a letter the tests below treat as matching no term.
    std::string text(length, 'N');
    for (const auto& [position, letter] : letters)
        text[static_cast<std::size_t>(position - 1)] = letter;
    return text;
}

double score(int siteType, std::size_t model, const std::string& text)
{
    // Site type and model index are used as given, so callers keep the type between 1 and 8 and
    // the index below that type's model count; the text must hold at least a whole window.
    return vx_cons::model_score(vx_cons::consensusSiteType(siteType).models[model], text.c_str());
}

TEST(ConsensusModels, SiteTypesHoldTheirModelsInTheirWindows)
{
    // Both arrays are indexed by t - 1, so entry 0 belongs to site type 1.
    const int windowLengths[] = {13, 24, 19, 18, 15, 18, 15, 14};
    const std::size_t modelCounts[] = {4, 5, 5, 4, 4, 4, 4, 5};
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(vx_cons::consensusSiteType(t).windowLength, windowLengths[t - 1]) << t;
        EXPECT_EQ(vx_cons::consensusSiteType(t).models.size(), modelCounts[t - 1]) << t;
    }
}

TEST(ConsensusModels, GivenModelsReachTheirKnownScores)
{
    const std::string lowest = window(13, {{3, 'G'}, {4, 'C'}, {5, 'A'}, {6, 'G'}, {9, 'G'}});
    const std::string highest = window(24, {{2, 'A'}, {3, 'A'}, {4, 'A'}, {5, 'T'}, {6, 'G'}, {7, 'T'}, {8, 'G'},
                                            {9, 'A'}, {10, 'T'}, {16, 'T'}, {17, 'C'}, {18, 'A'}, {19, 'C'}, {22, 'A'}});
    // Model 0 of type 1 has offset 1.534 and divisor 1.083 (see the N-window test). All T gives
    // (2.408 - 1.534) / 1.083 = 0.807018, and the lowest window gives (-1.120 - 1.534) / 1.083 =
    // -2.450600.
    EXPECT_NEAR(score(1, 0, std::string(13, 'T')), 0.807018, kSixDecimals); // sum 2.408
    EXPECT_NEAR(score(1, 0, lowest), -2.450600, kSixDecimals);               // sum -1.120
    // Type 2 model 0 divides by 0.368, and its all-N score of -2.269022 puts the offset at 0.835,
    // so the highest window gives (1.500 - 0.835) / 0.368 = 1.807065.
    EXPECT_NEAR(score(2, 0, highest), 1.807065, kSixDecimals);               // sum 1.500, all 14 terms
    EXPECT_NEAR(score(2, 0, std::string(24, 'N')), -2.269022, kSixDecimals);
    // Compared exactly: the stored value is the double nearest 1 / 1.083, which the model
    // multiplies by instead of dividing by 1.083.
    EXPECT_EQ(vx_cons::consensusSiteType(1).models[0].reciprocalDivisor, 0.9233610341643583);
}

TEST(ConsensusModels, OnlyThePositionsThatTermsReadChangeAScore)
{
    // Any 24-letter type-2 window serves; its score is the reference that every changed copy must
    // match exactly.
    const std::string base = "CAATTGTGATAGGCCTCACATACG";
    const double baseScore = score(2, 0, base);
    for (char letter : std::string("ACGTN")) {
        std::string changed = base;
        // No term of model 0 reads these positions, so writing A, C, G, T or N into all of them
        // leaves the sum, and so the score, unchanged.
        for (int position : {1, 11, 12, 13, 14, 15, 20, 21, 23, 24})
            changed[static_cast<std::size_t>(position - 1)] = letter;
        EXPECT_EQ(score(2, 0, changed), baseScore) << changed;
    }
    // W at 2 takes A or T alike; C there matches nothing.
    std::string other = base;
    other[1] = 'T';
    EXPECT_EQ(score(2, 0, other), baseScore);
    other[1] = 'C';
    // Losing the 0.070 term at position 2 lowers the score by 0.070 / 0.368, about 0.190.
    EXPECT_NEAR(score(2, 0, other), baseScore - 0.070 / 0.368, kSixDecimals);
}

// No term matches N, so every model scores -offset / divisor; the site score is their clamped mean.
TEST(ConsensusModels, WindowsOfNLettersScoreFromTheOffsetsAlone)
{
    for (int t = 1; t <= 8; ++t) {
        const vx_cons::ConsensusSiteType& siteType = vx_cons::consensusSiteType(t);
        const std::string text(static_cast<std::size_t>(siteType.windowLength), 'N');
        double total = 0;
        for (const vx_cons::ConsensusModel& model : siteType.models)
            total += std::clamp(-model.offset * model.reciprocalDivisor, -2.0, 2.0);
        // A tolerance of 1e-12 rather than exact equality, because the test may add the clamped
        // scores in a different order than the program does.
        EXPECT_NEAR(vx_cons::combine_models(siteType, text.c_str()), total / static_cast<double>(siteType.models.size()),
                    1e-12)
            << t;
    }
    // -1.534 / 1.083 = -1.416436, model 0 of type 1 with no term matched.
    EXPECT_NEAR(score(1, 0, std::string(13, 'N')), -1.534 / 1.083, kSixDecimals);
}

TEST(ConsensusProgram, TracesItsReadsOfTheSequenceLines)
{
    TemporaryFolder folder;
    // One 70-letter line and one 6-letter line, each ending in a newline.
    writeFile(folder.file("s.fa"), ">s\n" + std::string(70, 'A') + "\nACGTAC\n");
    const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"s.fa", "1", "p.prf"}, folder);
    // Each trace counts one line's bytes, break included: 70 letters plus '\n' give 71, and
    // "ACGTAC\n" gives 7.
    EXPECT_EQ(run.out, "\n len_line=71\n len_line=7\n len_line=1");

    writeFile(folder.file("missing-break.fa"), ">s\n" + std::string(30, 'A'));
    // With no final break, the last line counts only its 30 letters.
    EXPECT_EQ(runEngine(ENGINE_PATH, {"missing-break.fa", "0", "p.prf"}, folder).out, "\n len_line=30");
    // With one argument the program writes no trace at all.
    EXPECT_EQ(runEngine(ENGINE_PATH, {"s.fa"}, folder).out, "");
}

TEST(ConsensusProgram, EndsWithTheStatusOfTheFirstFailedCheck)
{
    TemporaryFolder folder;
    writeFile(folder.file("s.fa"), ">s\n" + std::string(30, 'A') + "\n");
    writeFile(folder.file("empty.fa"), "");
    writeFile(folder.file("short.fa"), ">s\nACGTACGTACGTACGTACGTACG\n");
    const struct {
        std::vector<std::string> arguments;
        int status;
        int lowByte;
    } cases[] = {
        {{"s.fa", "1"}, site_frame::kTooFewArguments, 23},
        {{"empty.fa", "1", "p.prf"}, site_frame::kNoSequence, 20},
        {{"short.fa", "1", "p.prf"}, site_frame::kSequenceTooShort, 19},
        {{"s.fa", "1", ""}, site_frame::kNoProfileName, 16},
        {{"s.fa", "abc", "p.prf"}, site_frame::kUnknownSiteType, 31},
    };
    // Each case trips one check, and the run must end there before any profile is created.
    for (const auto& c : cases) {
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, c.arguments, folder);
        // A parent sees only the low byte of an exit code, so each status is compared through
        // lowByte, and the case's literal pins down that byte.
        EXPECT_EQ(run.status, c.lowByte) << c.status;
        EXPECT_EQ(lowByte(c.status), c.lowByte);
        EXPECT_EQ(run.err, "");
        // A failed check never leaves a profile behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(folder.file("p.prf")));
    }
}

TEST(ConsensusProgram, RefusesToAppendTheProfileToItsSequence)
{
    TemporaryFolder folder;
    const std::string text = ">s\n" + std::string(30, 'A') + "\n";
    writeFile(folder.file("s.fa"), text);
    // "./s.fa" names the input through a different string, so comparing the argument strings alone
    // would not catch it.
    const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"s.fa", "1", "./s.fa"}, folder);
    EXPECT_EQ(run.status, lowByte(site_frame::kProfileNotWritten));
    EXPECT_NE(run.err.find("overwrite"), std::string::npos) << run.err;
    // After the refusal the input must be unchanged, byte for byte.
    EXPECT_EQ(readFile(folder.file("s.fa")), text);
}

// Every site type has all of its terms: a run writes two full blocks of site scores.
TEST(ConsensusProgram, ScoresEverySiteType)
{
    TemporaryFolder folder;
    const std::size_t letters = 40;
    writeFile(folder.file("s.fa"), ">s\nACGTTGCAAGCTTACGATCGGATCCATGCAAGTTCCGAAT\n");
    const vx_cons::ConsensusSiteModels models;
    for (int t = 1; t <= 8; ++t) {
        // An empty string means no model of type t is missing terms.
        EXPECT_EQ(models.missingModels(t), "") << t;
        const std::string profile = "p" + std::to_string(t) + ".prf";
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"s.fa", std::to_string(t), profile}, folder);
        EXPECT_EQ(run.status, 0) << t;
        EXPECT_EQ(run.err, "") << t;
        const std::string text = readFile(folder.file(profile));
        // 40 letters and type 1's 13-letter window give 28 windows, and the two blocks make 56
        // lines.
        const std::size_t windows = letters - static_cast<std::size_t>(models.windowLength(t)) + 1;
        // Every line is 7 bytes, a 6-character value plus its separator, so type 1 fills 56 × 7 =
        // 392 bytes.
        ASSERT_EQ(text.size(), 2 * windows * 7) << t;
        for (std::size_t line = 0; line < 2 * windows; ++line) {
            // Parses only the first 6 characters of each 7-byte line.
            const double value = std::stod(text.substr(line * 7, 6));
            // Site scores are clamped means, so any value outside [-2, 2] points to a broken
            // format or model.
            EXPECT_TRUE(value >= -2 && value <= 2) << t << " " << value;
        }
    }
}

// The lac promoter's CRP site (with the ten letters around it) reaches the threshold at which the
// intergenic background of E. coli gives one hit in 10 kb; the same letters shuffled do not.
TEST(ConsensusProgram, FindsAKnownCrpSiteButNotItsShuffledLetters)
{
    constexpr double kCrpThreshold = 0.866; // data/sites/README.md, vx_cons, site type 2
    TemporaryFolder folder;
    // Both sequences hold the same 42 letters; only their order differs.
    writeFile(folder.file("lac.fa"), ">lac\nGGGGTGCCTAATGAGTGAGCTAACTCACATTAATTGCGTTGC\n");
    writeFile(folder.file("shuffled.fa"), ">shuffled\nGGACGGATTGGTTGCCGATTGTCAACTAAGGAATCCTTGCAT\n");
    const auto best = [&](const std::string& input) {
        // Removed first, so that no value can be read from an earlier run's profile.
        std::filesystem::remove(folder.file("p.prf"));
        EXPECT_EQ(runEngine(ENGINE_PATH, {input, "2", "p.prf"}, folder).status, 0);
        std::istringstream lines(readFile(folder.file("p.prf")));
        // Starts at -2, the lowest possible site score, so the first value read is never lower
        // than the start.
        double top = -2;
        // Reads every number in both blocks, so the best score may come from either block.
        for (double value; lines >> value;)
            top = std::max(top, value);
        return top;
    };
    EXPECT_GT(best("lac.fa"), kCrpThreshold);
    EXPECT_LT(best("shuffled.fa"), kCrpThreshold);
}

} // namespace

// The program scores through per-position tables, several windows at a time: every score must be the
// models' own, to the last bit, on windows of every letter mix (N and stray bytes included).
TEST(ConsensusScoreTables, GiveTheModelsOwnScoresToTheLastBit)
{
    const vx_cons::ConsensusSiteModels models;
    // A fixed seed makes any failing window the same on every run.
    std::mt19937 random(37);
    // The mixes run from pure bases to skewed sets, N, and bytes that are not letters ('x' and
    // 0x01).
    const std::string alphabets[] = {"ACGT", "ACGTN", "AAAT", "GGCCN", "ACGTNx\x01"};
    for (int siteType = 1; siteType <= 8; ++siteType) {
        const auto& type = vx_cons::consensusSiteType(siteType);
        const std::size_t length = static_cast<std::size_t>(type.windowLength);
        for (const std::string& alphabet : alphabets) {
            // 3000 + length letters give 3001 overlapping windows.
            std::string letters(3000 + length, 'A');
            for (char& letter : letters)
                letter = alphabet[random() % alphabet.size()];
            const std::size_t count = letters.size() - length + 1;
            std::vector<double> batch(count);
            // Scores every window in one call over the unbroken letters, writing window w's score
            // to batch[w].
            models.combine_windows(siteType, letters.data(), count, batch.data());
            for (std::size_t w = 0; w < count; ++w) {
                const std::string window = letters.substr(w, length);
                const double own = vx_cons::combine_models(type, window.c_str());
                const double single = models.combine_models(siteType, window.c_str());
                // memcmp requires identical bits, which is stricter than ==, since == treats 0.0
                // and -0.0 as equal.
                ASSERT_EQ(std::memcmp(&own, &single, sizeof own), 0) << "type " << siteType << " " << window;
                // ASSERT stops at the first mismatch, so one fault cannot flood the log with
                // thousands of failures.
                ASSERT_EQ(std::memcmp(&own, &batch[w], sizeof own), 0) << "type " << siteType << " " << window;
            }
        }
    }
}
