// vxm_cons: the weight-matrix models on the windows whose scores are known, and the program's statuses.

#include "engine_process.h"
#include "matrix_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

using engine_test::lowByte;
using engine_test::readFile;
using engine_test::runEngine;
using engine_test::TemporaryFolder;
using engine_test::writeFile;

// Half a unit in the sixth decimal, so a value matches when it rounds to the six decimals written.
constexpr double kSixDecimals = 5e-7;

// Models of site type 1 in their order: nucleotide, class M/K, R/Y, W/S, adjacent M/K, R/Y, W/S, gapped M/K, ...
const vxm_cons::MatrixModel& typeOneModel(std::size_t index)
{
    // The index follows the model order listed above, so index 0 is type 1's nucleotide matrix.
    return vxm_cons::matrixSiteType(1).models[index];
}

double typeOneScore(std::size_t index, const std::string& window)
{
    // 13 is type 1's window length, so the window string must hold at least 13 letters.
    return vxm_cons::model_score(typeOneModel(index), 13, window.c_str());
}

std::string withN(std::string window, int position)
{
    // Positions count from 1, so position 7 writes window[6].
    window[static_cast<std::size_t>(position - 1)] = 'N';
    return window;
}

std::string printed(double siteScore)
{
    char text[32];
    // %6.3f rounds to three decimals in a field at least six wide, the same width the profile test
    // parses from each line.
    std::snprintf(text, sizeof text, "%6.3f", siteScore);
    return text;
}

TEST(MatrixModels, SiteTypesHoldTheirModelsInTheirWindows)
{
    const int windowLengths[] = {13, 24, 19, 18, 15, 18, 15, 14};
    // Indexed by t - 1; type 1's ten models follow the order listed at typeOneModel.
    const std::size_t modelCounts[] = {10, 11, 11, 10, 10, 9, 10, 11};
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(vxm_cons::matrixSiteType(t).windowLength, windowLengths[t - 1]) << t;
        EXPECT_EQ(vxm_cons::matrixSiteType(t).models.size(), modelCounts[t - 1]) << t;
    }
}

TEST(MatrixModels, TypeOneMatricesScoreTheirWindows)
{
    const std::string allT(13, 'T');
    const std::string allA(13, 'A');
    struct Case {
        std::size_t model;
        std::string window;
        double score;
    };
    // Offsets and divisors come from the N test: model 0 gives (5.456 - 4.661) / 1.436 = 0.553621
    // and -4.661 / 1.436 = -3.245822; model 1 gives (5.500 - 7.396) / 0.813 = -2.332103; model 4
    // gives (4.318 - 4.008) / 0.912 = 0.339912; and model 7 gives (1.998 - 3.650) / 0.830 =
    // -1.990361.
    const Case cases[] = {
        {0, allT, 0.553621},              // S = 5.456
        {0, "TTTGTTAATTAAT", 1.662256},   // S = 7.048
        {0, std::string(13, 'N'), -3.245822},
        {1, allA, -2.332103},             // S = 5.500
        {1, "GTTGGGAAAAAAA", 1.849938},   // S = 8.900
        {4, allT, 0.339912},              // S = 4.318
        {7, allA, -1.990361},             // S = 1.998
    };
    for (const Case& c : cases)
        EXPECT_NEAR(typeOneScore(c.model, c.window), c.score, kSixDecimals) << c.model << " " << c.window;
    // The reciprocal of the divisor is multiplied, not the divisor divided.
    EXPECT_EQ(typeOneModel(0).reciprocalDivisor, 0.6963788300835655);
}

TEST(MatrixModels, AnNCancelsEveryTermThatReadsIt)
{
    const std::string allT(13, 'T');
    const std::string allA(13, 'A');
    struct Case {
        std::size_t model;
        std::string window;
        // The N's terms are taken out of the sum; for example, N at position 7 drops model 0's
        // column-7 term, leaving 5.456 - 0.091.
        double sum; // the window sum, less the thousandths of the terms that read the N
        double offset;
        double divisor;
    };
    // Pair models lose every pair that holds the N. Adjacent model 4 loses (6, 7) and (7, 8) at
    // position 7 but only (1, 2) at position 1. Gapped model 7 pairs positions two apart, so
    // position 13 appears only in (11, 13).
    const Case cases[] = {
        {0, withN(allT, 7), 5.456 - 0.091, 4.661, 1.436},         // its own column
        {1, withN(allA, 13), 5.500 - 0.550, 7.396, 0.813},        // class M at 13
        {4, withN(allT, 7), 4.318 - 0.182 - 0.091, 4.008, 0.912}, // pairs (6, 7) and (7, 8)
        {4, withN(allT, 1), 4.318 - 0.500, 4.008, 0.912},         // only pair (1, 2)
        {7, withN(allA, 7), 1.998 - 0.045 - 0.409, 3.650, 0.830}, // pairs (5, 7) and (7, 9)
        {7, withN(allA, 13), 1.998 - 0.364, 3.650, 0.830},        // only pair (11, 13)
    };
    // Each case must equal (sum - offset) / divisor; for the first, that is (5.365 - 4.661) /
    // 1.436 = 0.490251.
    for (const Case& c : cases)
        EXPECT_NEAR(typeOneScore(c.model, c.window), (c.sum - c.offset) / c.divisor, kSixDecimals)
            << c.model << " " << c.window;
}

TEST(MatrixModels, TypeFiveIgnoresItsZeroPositions)
{
    // Type 5's nucleotide matrix, scored over its 15-letter window.
    const vxm_cons::MatrixModel& nucleotide = vxm_cons::matrixSiteType(5).models[0];
    const std::string window = "ACTGAAGCGTTACGG";
    const double score = vxm_cons::model_score(nucleotide, 15, window.c_str());
    for (char letter : std::string("ACGTN")) {
        std::string changed = window;
        // These positions carry no weight, so rewriting all of them with A, C, G, T or N leaves
        // the score exactly the same.
        for (int position : {1, 7, 10, 12, 13, 14})
            changed[static_cast<std::size_t>(position - 1)] = letter;
        EXPECT_EQ(vxm_cons::model_score(nucleotide, 15, changed.c_str()), score) << changed;
    }
    std::string other = window;
    // Position 2 does carry weight: swapping its C for A must move the score, which shows the
    // model is not simply ignoring every position.
    other[1] = 'A';
    EXPECT_NE(vxm_cons::model_score(nucleotide, 15, other.c_str()), score);
}

// N has no row, so every model scores -offset / divisor; the site score is their clamped mean.
TEST(MatrixModels, WindowsOfNLettersScoreFromTheOffsetsAlone)
{
    for (int t = 1; t <= 8; ++t) {
        const vxm_cons::MatrixSiteType& siteType = vxm_cons::matrixSiteType(t);
        const std::string window(static_cast<std::size_t>(siteType.windowLength), 'N');
        double total = 0;
        for (const vxm_cons::MatrixModel& model : siteType.models) {
            // With no row read, the sum is 0, so the score is (0 - offset) times the stored
            // reciprocal.
            const double alone = -model.offset * model.reciprocalDivisor;
            // Compared exactly: the model's all-N score must be this very product.
            EXPECT_EQ(vxm_cons::model_score(model, siteType.windowLength, window.c_str()), alone);
            // Each model is clamped to [-2, 2] before averaging, as in the site score.
            total += std::clamp(alone, -2.0, 2.0);
        }
        // The mean of the clamped scores over every model; 1e-12 allows for a different order of
        // addition.
        EXPECT_NEAR(vxm_cons::combine_models(siteType, window.c_str()), total / static_cast<double>(siteType.models.size()),
                    1e-12)
            << t;
    }
    // -3.245822 prints as "-3.246" in the six-character field.
    EXPECT_EQ(printed(typeOneScore(0, std::string(13, 'N'))), "-3.246");
}

TEST(MatrixProgram, EndsWithTheStatusOfTheFirstFailedCheck)
{
    TemporaryFolder folder;
    // 30 letters, more than type 1's 13-letter window.
    writeFile(folder.file("s.fa"), ">s\n" + std::string(30, 'A') + "\n");
    // A header line with no sequence after it.
    writeFile(folder.file("header.fa"), ">s\n");
    // Each case stops at a single check. No arguments and two arguments both fail the argument
    // count; a missing file gives kNoSequence; an empty profile name gives kNoProfileName; "9" is
    // beyond the eight site types.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{}, site_frame::kTooFewArguments},
        {{"s.fa", "1"}, site_frame::kTooFewArguments},
        {{"missing.fa", "1", "p.prf"}, site_frame::kNoSequence},
        {{"header.fa", "1", "p.prf"}, site_frame::kSequenceTooShort},
        {{"s.fa", "1", ""}, site_frame::kNoProfileName},
        {{"s.fa", "9", "p.prf"}, site_frame::kUnknownSiteType},
    };
    // Every failure must exit with its status's low byte, print nothing to either stream, and
    // leave no profile.
    for (const auto& c : cases) {
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, c.arguments, folder);
        EXPECT_EQ(run.status, lowByte(c.status)) << c.status;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(std::filesystem::exists(folder.file("p.prf")));
    }
    // Pins down the byte that kTooFewArguments leaves in the exit status.
    EXPECT_EQ(lowByte(site_frame::kTooFewArguments), 23);
}

TEST(MatrixProgram, RefusesToAppendTheProfileToItsSequence)
{
    TemporaryFolder folder;
    const std::string text = ">s\n" + std::string(30, 'A') + "\n";
    writeFile(folder.file("s.fa"), text);
    // "./s.fa" and "s.fa" name one file through different strings, so the refusal cannot rest on
    // the spelling of the path.
    const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"s.fa", "1", "./s.fa"}, folder);
    EXPECT_EQ(run.status, lowByte(site_frame::kProfileNotWritten));
    EXPECT_NE(run.err.find("overwrite"), std::string::npos) << run.err;
    // After the refusal the input keeps its exact bytes.
    EXPECT_EQ(readFile(folder.file("s.fa")), text);
}

// Every site type has all of its weights: a run writes two full blocks of site scores.
TEST(MatrixProgram, ScoresEverySiteType)
{
    TemporaryFolder folder;
    const std::size_t letters = 40;
    writeFile(folder.file("s.fa"), ">s\nACGTTGCAAGCTTACGATCGGATCCATGCAAGTTCCGAAT\n");
    const vxm_cons::MatrixSiteModels models;
    for (int t = 1; t <= 8; ++t) {
        // An empty string means no model of type t is missing weights.
        EXPECT_EQ(models.missingModels(t), "") << t;
        const std::string profile = "p" + std::to_string(t) + ".prf";
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"s.fa", std::to_string(t), profile}, folder);
        EXPECT_EQ(run.status, 0) << t;
        // A successful run writes nothing to stdout or stderr.
        EXPECT_EQ(run.out + run.err, "") << t;
        const std::string text = readFile(folder.file(profile));
        // For type 1, 40 letters and a 13-letter window give 28 windows.
        const std::size_t windows = letters - static_cast<std::size_t>(models.windowLength(t)) + 1;
        // Two blocks of 7-byte lines, 2 × 28 × 7 = 392 bytes for type 1.
        ASSERT_EQ(text.size(), 2 * windows * 7) << t;
        for (std::size_t line = 0; line < 2 * windows; ++line) {
            // The first 6 bytes of each line hold the value.
            const double value = std::stod(text.substr(line * 7, 6));
            // A value outside [-2, 2] cannot be a clamped mean.
            EXPECT_TRUE(value >= -2 && value <= 2) << t << " " << value;
        }
    }
}

// The lac promoter's CRP site (with the ten letters around it) reaches the threshold at which the
// intergenic background of E. coli gives one hit in 10 kb; the same letters shuffled do not.
TEST(MatrixProgram, FindsAKnownCrpSiteButNotItsShuffledLetters)
{
    // Below vx_cons's 0.866, because each program's threshold belongs to its own scoring.
    constexpr double kCrpThreshold = 0.574; // data/sites/README.md, vxm_cons, site type 2
    TemporaryFolder folder;
    writeFile(folder.file("lac.fa"), ">lac\nGGGGTGCCTAATGAGTGAGCTAACTCACATTAATTGCGTTGC\n");
    writeFile(folder.file("shuffled.fa"), ">shuffled\nGGACGGATTGGTTGCCGATTGTCAACTAAGGAATCCTTGCAT\n");
    const auto best = [&](const std::string& input) {
        // Removed first, so the shuffled run cannot be judged by the lac run's profile.
        std::filesystem::remove(folder.file("p.prf"));
        EXPECT_EQ(runEngine(ENGINE_PATH, {input, "2", "p.prf"}, folder).status, 0);
        std::istringstream lines(readFile(folder.file("p.prf")));
        // -2 is the floor of the site scores.
        double top = -2;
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
TEST(MatrixScoreTables, GiveTheModelsOwnScoresToTheLastBit)
{
    const vxm_cons::MatrixSiteModels models;
    // A fixed seed makes any failing window reappear on every run.
    std::mt19937 random(37);
    // The mixes include N and two bytes that are not letters, 'x' and 0x01, which the tables must
    // score exactly as the models do.
    const std::string alphabets[] = {"ACGT", "ACGTN", "AAAT", "GGCCN", "ACGTNx\x01"};
    for (int siteType = 1; siteType <= 8; ++siteType) {
        const auto& type = vxm_cons::matrixSiteType(siteType);
        const std::size_t length = static_cast<std::size_t>(type.windowLength);
        for (const std::string& alphabet : alphabets) {
            // 3000 + length letters give 3001 overlapping windows.
            std::string letters(3000 + length, 'A');
            for (char& letter : letters)
                letter = alphabet[random() % alphabet.size()];
            const std::size_t count = letters.size() - length + 1;
            std::vector<double> batch(count);
            // Scores every window in one pass over the letters, writing window w's score to
            // batch[w].
            models.combine_windows(siteType, letters.data(), count, batch.data());
            for (std::size_t w = 0; w < count; ++w) {
                const std::string window = letters.substr(w, length);
                const double own = vxm_cons::combine_models(type, window.c_str());
                const double single = models.combine_models(siteType, window.c_str());
                // Compared bit for bit, because == would let 0.0 match -0.0.
                ASSERT_EQ(std::memcmp(&own, &single, sizeof own), 0) << "type " << siteType << " " << window;
                ASSERT_EQ(std::memcmp(&own, &batch[w], sizeof own), 0) << "type " << siteType << " " << window;
            }
        }
    }
}
