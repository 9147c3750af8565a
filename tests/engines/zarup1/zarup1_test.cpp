// zarup1: the built-in models, the work file, chunked scoring on both strands, and the statuses.

#include "engine_process.h"
#include "site_models.h"
#include "zarup1.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine_test::lineCount;
using engine_test::lowByte;
using engine_test::readFile;
using engine_test::runEngine;
using engine_test::TemporaryFolder;
using engine_test::writeFile;

// Half a unit in the sixth decimal.
constexpr double kSixDecimals = 5e-7;
// 23 upper-case letters with no final newline, which give two 22-letter Frur windows on each
// strand.
const std::string kFrurInput = ">temporary\nGCCTGAATCATTAAAAAAAAAAG";

// Scores a chunk with the program's own routine, Frur by default, giving one score per window: for
// Frur, n letters give n - 21 scores.
std::vector<double> scores(const std::string& chunk, const char* key = "Frur")
{
    std::vector<double> result;
    // EXPECT rather than ASSERT, so a failure still returns whatever scores were produced.
    EXPECT_EQ(zarup1::score_windows(chunk, key, result), zarup1::kSuccess);
    return result;
}

std::string profileOf(const std::vector<double>& values)
{
    std::string text;
    for (double value : values) {
        char line[64];
        // %f prints six decimals, so the expected profile and the written one can be compared as
        // text.
        std::snprintf(line, sizeof line, "%f\n", value);
        text += line;
    }
    return text;
}

TEST(Zarup1Models, KeepTheKeyTableAndItsInvariants)
{
    // The keys in the order the table keeps them; the load test shows lookups are case-sensitive.
    const char* keys[] = {"Arca", "Lrp", "Frur", "Fnr", "Narl", "Ihf", "Fis", "Crp", "E2F",
                          "HNF4", "IRF1", "ISGF3", "NFKB", "PPAR", "SF1", "SREBP", "STAT1"};
    const auto models = zarup1::builtInSiteModels();
    ASSERT_EQ(models.size(), 17u);
    int features = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const zarup1::BuiltInSiteModel& model = models[i];
        EXPECT_STREQ(model.key, keys[i]);
        EXPECT_LT(std::strlen(model.name), 40u);
        EXPECT_LE(model.intercept, 1.0);
        EXPECT_LE(model.feature_count, zarup1::kMaxFeatures);
        features += model.feature_count;
        EXPECT_EQ(model.features.size(), static_cast<std::size_t>(model.feature_count)) << model.key;
        for (std::size_t f = 0; f < model.features.size(); ++f) {
            const zarup1::model_feature& feature = model.features[f];
            EXPECT_LE(0, feature.region_start);
            EXPECT_LE(feature.region_start, feature.region_end);
            // Region starts count from 0, and the last dinucleotide that fits starts at
            // window_length - 2, for example 20 in Frur's 22-letter window.
            EXPECT_LE(feature.region_end, model.window_length - 2);
            // A region covers at most 8 start positions.
            EXPECT_LE(feature.region_end - feature.region_start + 1, 8);
            if (f > 0) {
                const zarup1::model_feature& before = model.features[f - 1];
                // Features are sorted by dinucleotide and then by region start, so no two features
                // share both.
                EXPECT_TRUE(before.dinucleotide < feature.dinucleotide ||
                            (before.dinucleotide == feature.dinucleotide && before.region_start < feature.region_start));
            }
        }
    }
    // 1296 features across all 17 models.
    EXPECT_EQ(features, 1296);
}

TEST(Zarup1Models, LoadsAModelOnlyByItsExactKey)
{
    zarup1::site_model model{};
    // Frur: a 22-letter window, 8 features, and an intercept of -1.366949.
    ASSERT_TRUE(zarup1::load_site_model("Frur", model));
    EXPECT_STREQ(model.name, "Frur.txt_22r");
    EXPECT_EQ(model.window_length, 22);
    EXPECT_EQ(model.feature_count, 8);
    EXPECT_EQ(model.intercept, -1.366949);
    EXPECT_EQ(model.features[5].dinucleotide, 8);
    EXPECT_EQ(model.features[5].weight, 1.058838);
    EXPECT_TRUE(model.features_supplied);

    // Changed case, an extra or trailing character, and the empty key all miss: only a whole,
    // exact key loads.
    for (const char* key : {"arca", "NarL", "E2F1", "", "frur", "Frurx", "Frur "}) {
        zarup1::site_model untouched{};
        // A failed load must leave the model as it was, and 99 reveals any write.
        untouched.window_length = 99;
        EXPECT_FALSE(zarup1::load_site_model(key, untouched)) << key;
        EXPECT_EQ(untouched.window_length, 99);
    }
}

TEST(Zarup1Scoring, FrurScoresItsKnownWindows)
{
    // 22 letters give exactly one window.
    EXPECT_NEAR(scores("gcctgaatcattaaaaaaaaaa")[0], 0.970755, kSixDecimals); // sum 1.029245
    EXPECT_NEAR(scores(std::string(22, 'a'))[0], -0.959844, kSixDecimals);   // only "aa" at 5..6
    // No feature's dinucleotide occurs: the score is the intercept.
    EXPECT_EQ(scores(std::string(22, 'c'))[0], -1.366949);
    // 24 letters give windows 0, 1 and 2. The n at index 22 falls in windows 1 and 2, which score
    // -1000, while window 0 covers indices 0 to 21 and keeps 0.970755.
    const std::vector<double> withN = scores("gcctgaatcattaaaaaaaaaang");
    ASSERT_EQ(withN.size(), 3u);
    EXPECT_NEAR(withN[0], 0.970755, kSixDecimals);
    EXPECT_EQ(withN[1], -1000.0);
    EXPECT_EQ(withN[2], -1000.0);
}

TEST(Zarup1Scoring, ReverseComplementsTheLettersAndMakesEverythingElseN)
{
    std::string chunk = "aacgtnx";
    // Reversing gives "xntgcaa", and complementing each letter, with x and n both becoming n,
    // gives "nnacgtt".
    zarup1::reverse_complement(chunk);
    EXPECT_EQ(chunk, "nnacgtt");
}

TEST(Zarup1Program, WritesTheStrandsTheModeAsksFor)
{
    TemporaryFolder folder;
    writeFile(folder.file("in.fa"), kFrurInput);
    // The forward block comes first, then the reverse block, with two windows each for the
    // 23-letter input.
    const std::string both = "0.970755\n-1.031279\n-1.366949\n-1.366949\n";
    // Mode "0" writes the forward strand only, "1" the reverse only, and "2" and "-7" both; " 1x"
    // acts as 1 and "abc" as 0.
    const struct {
        const char* mode;
        std::string profile;
    } cases[] = {
        {"2", both},
        {"0", "0.970755\n-1.031279\n"},
        {"1", "-1.366949\n-1.366949\n"},
        {" 1x", "-1.366949\n-1.366949\n"},
        {"abc", "0.970755\n-1.031279\n"},
        {"-7", both},
    };
    for (const auto& c : cases) {
        // The fifth argument is the work file; every case reuses the folder and overwrites p.txt.
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"in.fa", "Frur", c.mode, "p.txt", "temp.txt"}, folder);
        EXPECT_EQ(run.status, 0) << c.mode;
        EXPECT_EQ(readFile(folder.file("p.txt")), c.profile) << c.mode;
        EXPECT_EQ(run.out + run.err, "");
    }
    // The work file holds the header, then the sequence in lower case on one line, with no final
    // newline.
    EXPECT_EQ(readFile(folder.file("temp.txt")), ">temporary\ngcctgaatcattaaaaaaaaaag");
}

TEST(Zarup1Program, CleansTheInputIntoTheWorkFile)
{
    TemporaryFolder folder;
    // Lines of 70 letters, blanks, tabs and carriage returns inside the sequence, mixed case, and a
    // second record that is kept in the work file but not scored.
    std::string letters;
    // 150 letters, a fixed mix of upper- and lower-case bases.
    for (int i = 0; i < 150; ++i)
        letters.push_back("acgtACGT"[(i * 5 + i / 7) % 8]);
    std::string input = ">first record\r\n";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        input.push_back(letters[i]);
        // A break after every 70th letter gives lines of 70, 70 and 10 letters.
        if (i % 70 == 69)
            input += "\r\n";
        else if (i % 33 == 0)
            input += " \t";
    }
    // A second record made of characters that are not bases, one of them a dash.
    input += "\n>second\nRy1-\n";
    writeFile(folder.file("in.fa"), input);
    ASSERT_EQ(runEngine(ENGINE_PATH, {"in.fa", "Frur", "2", "p.txt", "work.txt"}, folder).status, 0);

    std::string lower;
    for (char c : letters)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Blanks, tabs and \r vanish, and each of the second record's four characters becomes n.
    EXPECT_EQ(readFile(folder.file("work.txt")), ">first record\n" + lower + "\n>second\nnnnn");
    std::vector<double> expected = scores(lower);
    std::string reversed = lower;
    zarup1::reverse_complement(reversed);
    std::vector<double> complementary = scores(reversed);
    // Reverse-strand scores are appended last-first, the order in which the program writes the
    // second block.
    expected.insert(expected.end(), complementary.rbegin(), complementary.rend());
    EXPECT_EQ(readFile(folder.file("p.txt")), profileOf(expected));
}

TEST(Zarup1Program, KeepsALongHeaderLineOutOfTheSequence)
{
    TemporaryFolder folder;
    // 1500 x's and an " ACGT" tail: the header must be copied whole, and its ACGT never scored.
    const std::string header = ">" + std::string(1500, 'x') + " ACGT";
    writeFile(folder.file("in.fa"), header + "\nGCCTGAATCATTAAAAAAAAAAG\n");
    ASSERT_EQ(runEngine(ENGINE_PATH, {"in.fa", "Frur", "0", "p.txt", "w.txt"}, folder).status, 0);
    EXPECT_EQ(readFile(folder.file("w.txt")), header + "\ngcctgaatcattaaaaaaaaaag");
    // The same two forward windows as the plain Frur input.
    EXPECT_EQ(readFile(folder.file("p.txt")), "0.970755\n-1.031279\n");
}

TEST(Zarup1Program, ScoresEveryWindowThatHoldsAnAmbiguousCharacterAsMinusOneThousand)
{
    TemporaryFolder folder;
    // 61 letters, with the R at index 30.
    writeFile(folder.file("in.fa"), ">s\n" + std::string(30, 'a') + "R" + std::string(30, 'c') + "\n");
    ASSERT_EQ(runEngine(ENGINE_PATH, {"in.fa", "Frur", "2", "p.txt", "w.txt"}, folder).status, 0);
    const std::string profile = readFile(folder.file("p.txt"));
    // 61 - 22 + 1 = 40 windows per strand.
    const std::size_t windows = 61 - 22 + 1;
    ASSERT_EQ(lineCount(profile), 2 * windows);
    std::size_t pos = 0;
    for (std::size_t strand = 0; strand < 2; ++strand) {
        for (std::size_t k = 0; k < windows; ++k) {
            const std::size_t end = profile.find('\n', pos);
            const std::string line = profile.substr(pos, end - pos);
            pos = end + 1;
            const bool coversR = k <= 30 && 30 < k + 22;
            // Only windows that cover the R print -1000.000000, and every other window must print
            // a real score.
            EXPECT_EQ(line == "-1000.000000", coversR) << strand << " " << k << " " << line;
        }
    }
}

// Windows on both sides of every chunk seam score what a one-piece scoring of the record gives.
TEST(Zarup1Program, ScoresAcrossChunkSeamsAsInOnePiece)
{
    TemporaryFolder folder;
    for (std::size_t length : {std::size_t{30000}, std::size_t{30001}, std::size_t{65432}}) {
        std::string letters;
        // A fixed seed makes each length produce the same letters on every run.
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            letters.push_back("acgt"[(state >> 16) % 4]);
        }
        std::string input = ">long\n";
        // Lines of 70, so 30001 letters end with a one-letter line.
        for (std::size_t i = 0; i < length; i += 70)
            input += letters.substr(i, 70) + "\n";
        writeFile(folder.file("in.fa"), input);
        ASSERT_EQ(runEngine(ENGINE_PATH, {"in.fa", "Frur", "2", "p.txt", "w.txt"}, folder).status, 0);

        // One call over the whole record, with no chunks, serves as the reference.
        std::vector<double> expected = scores(letters);
        // 22-letter windows give length - 21 scores.
        ASSERT_EQ(expected.size(), length - 22 + 1);
        std::string reversed = letters;
        zarup1::reverse_complement(reversed);
        const std::vector<double> complementary = scores(reversed);
        expected.insert(expected.end(), complementary.rbegin(), complementary.rend());
        // Compared as text, so one differing printed digit anywhere fails that length.
        EXPECT_EQ(readFile(folder.file("p.txt")), profileOf(expected)) << length;
    }
}

TEST(Zarup1Program, EndsWithTheStatusOfTheFirstFailedCheck)
{
    TemporaryFolder folder;
    writeFile(folder.file("in.fa"), kFrurInput);
    writeFile(folder.file("marker.fa"), ">");
    writeFile(folder.file("empty.fa"), "");
    writeFile(folder.file("short.fa"), ">s\n" + std::string(21, 'a'));
    writeFile(folder.file("exact.fa"), ">s\n" + std::string(22, 'a'));
    // nullptr means no profile may exist, and "" means an empty one. So the profile is created
    // before the key and length checks, and empty.fa with "Frurx" shows the key is checked before
    // the length.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* profile; // null: no profile file
    } cases[] = {
        {{"in.fa", "Frur", "2", "p.txt"}, zarup1::kWrongArguments, nullptr},
        {{"in.fa", "Frur", "2", "p.txt", "w.txt", "extra"}, zarup1::kWrongArguments, nullptr},
        {{"missing.fa", "Frur", "2", "p.txt", "w.txt"}, zarup1::kInputNotOpened, nullptr},
        {{"in.fa", "Frur", "2", "p.txt", "no/dir/w.txt"}, zarup1::kWorkFileFailed, nullptr},
        {{"marker.fa", "Frur", "2", "p.txt", "w.txt"}, zarup1::kNoHeader, nullptr},
        {{"in.fa", "Frur", "2", "no/dir/p.txt", "w.txt"}, zarup1::kProfileNotCreated, nullptr},
        {{"in.fa", "Frur", "2", "p.txt", "in.fa"}, zarup1::kWorkFileFailed, nullptr},
        {{"in.fa", "Frur", "2", "in.fa", "w.txt"}, zarup1::kProfileNotCreated, nullptr},
        {{"in.fa", "frur", "2", "p.txt", "w.txt"}, zarup1::kUnknownKey, ""},
        {{"in.fa", "Frurx", "0", "p.txt", "w.txt"}, zarup1::kUnknownKey, ""},
        {{"in.fa", "", "1", "p.txt", "w.txt"}, zarup1::kUnknownKey, ""},
        {{"short.fa", "Frur", "2", "p.txt", "w.txt"}, zarup1::kSequenceTooShort, ""},
        {{"empty.fa", "Frur", "2", "p.txt", "w.txt"}, zarup1::kSequenceTooShort, ""},
        {{"empty.fa", "Frurx", "2", "p.txt", "w.txt"}, zarup1::kUnknownKey, ""},
        {{"exact.fa", "Frur", "2", "p.txt", "w.txt"}, zarup1::kSuccess, "-0.959844\n-1.183917\n"},
    };
    for (const auto& c : cases) {
        // Removed each time, so an earlier case's profile cannot satisfy the check.
        std::filesystem::remove(folder.file("p.txt"));
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, c.arguments, folder);
        // A parent sees only the low byte of the exit code.
        EXPECT_EQ(run.status, lowByte(c.status)) << c.status;
        EXPECT_EQ(run.out + run.err, "") << c.status;
        if (c.profile)
            EXPECT_EQ(readFile(folder.file("p.txt")), c.profile) << c.status;
        else
            EXPECT_FALSE(std::filesystem::exists(folder.file("p.txt"))) << c.status;
    }
    // Naming in.fa as the work file or the profile fails without changing its bytes.
    EXPECT_EQ(readFile(folder.file("in.fa")), kFrurInput); // never its own work file or profile
    // The last case, exact.fa, leaves its sequence lower-cased in the work file with no final
    // newline.
    EXPECT_EQ(readFile(folder.file("w.txt")), ">s\naaaaaaaaaaaaaaaaaaaaaa");
    // Pins down the byte that kUnknownKey leaves in the exit status.
    EXPECT_EQ(lowByte(zarup1::kUnknownKey), 249);
}

// Every key has all of its features: a run writes both blocks, each window scored at most 1.
TEST(Zarup1Program, ScoresEveryKey)
{
    TemporaryFolder folder;
    const std::string letters = "ACGTTGCAAGCTTACGATCGGATCCATGCAAGTTCCGAATTGTGATCTAGATCACATTTAGC";
    writeFile(folder.file("in.fa"), ">s\n" + letters);
    for (const zarup1::BuiltInSiteModel& model : zarup1::builtInSiteModels()) {
        EXPECT_EQ(model.features.size(), static_cast<std::size_t>(model.feature_count)) << model.key;
        const engine_test::EngineRun run = runEngine(ENGINE_PATH, {"in.fa", model.key, "2", "p.txt", "w.txt"}, folder);
        EXPECT_EQ(run.status, 0) << model.key;
        EXPECT_EQ(run.out + run.err, "") << model.key;
        const std::string profile = readFile(folder.file("p.txt"));
        // Each strand gives letters - window_length + 1 windows, and there are two strands.
        EXPECT_EQ(lineCount(profile), 2 * (letters.size() - static_cast<std::size_t>(model.window_length) + 1))
            << model.key;
        std::istringstream lines(profile);
        for (double value; lines >> value;)
            EXPECT_LE(value, 1.0) << model.key;
    }
}

} // namespace
