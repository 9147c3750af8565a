/*
 * Tests the viewer engine, which scores every anchor position of a sequence by the motifs found in
 * windows placed relative to it; it also checks the profile pieces directly. Fixture writes the
 * sequence, the parameter file, the training set and the motif file, then runs the engine with a
 * sixth argument, the limit. out.txt holds "Forward", its score lines, then "Reverse" and its own
 * lines. Expected scores are log10 sums worked by hand: each fixed letter at uniform frequency
 * adds 0.602060 to the printed value, for example 3 letters give 1.806180.
 */
#include "engine_process.h"
#include "motif_profile.h"

#include <gtest/gtest.h>

#include <random>

using enginetest::runEngine;
using enginetest::TempFolder;

namespace {

const std::string kProgram = TENSEL_VIEWER_PATH;

// Three training records of ten letters; motif 1 TTG in -4..0 of the anchor, motif 2 CA in 1..5.
// With uniform frequencies every fixed letter counts log10(0.25):
//   TTG alone:   records 1 and 2 fix 3 letters          -> 1.806180
//   CA alone:    record 1 fixes 2 letters               -> 1.204120
//   both:        record 1 fixes 5, record 2 fixes 3     -> 3.010300
const std::string kTraining =
    "IN \nPS \nFN TEST  \nNA 3\nLA 10\nSN 1\nSQ ttgaacaggg\nSN 2\nSQ attgaccccc\nSN 3\nSQ gggggggggg\n//";
// The third line gives the number of motifs; four lines follow for each motif, the last being its
// window, which is -4..0 for TTG and 1..5 for CA.
const std::string kMotifs = "motifs\nof the site\n2\n3 0\nTTG\n1 2\n-4 0\n2 0\nCA\n1 2\n1 5\n";

// Writes nine lines, each a value then a tab and its name (the limit-file line uses a space);
// win_start 1, win_size 10, real_freq 0 and confidence 0.5 stay fixed.
std::string parameters(int seqStart, int complement, int step, int randomLimit = 0, const std::string &limitFile = "none")
{
    return std::to_string(seqStart) + "\tseq_start\n" + std::to_string(complement) + "\tcomplement\n1\twin_start\n"
           + "10\twin_size\n0\treal_freq\n" + std::to_string(step) + "\tstep\n" + std::to_string(randomLimit)
           + "\trandom_seq_limit\n" + limitFile + " the limit set\n0.5\tconfidence\n";
}

struct Fixture {
    TempFolder folder;
    Fixture(const std::string &sequence, const std::string &params, const std::string &motifs = kMotifs,
            const std::string &training = kTraining)
    {
        folder.write("s.seq", sequence);
        folder.write("t.ini", params);
        folder.write("t.db", training);
        folder.write("t.mot", motifs);
    }
    // The limit defaults to "0"; a negative limit raises every printed value by its size.
    enginetest::RunResult run(const std::string &limit = "0")
    {
        return runEngine(kProgram, {"s.seq", "t.ini", "out.txt", "t.db", "t.mot", limit}, folder);
    }
    // Keeps only newline-terminated lines; any text after the last newline is dropped.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string text = folder.read("out.txt");
        size_t pos = 0;
        for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
            result.push_back(text.substr(pos, end - pos));
        return result;
    }
};

// Each copy of the line is followed by its own newline.
std::string repeat(const std::string &line, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += line + "\n";
    return result;
}

TEST(TenselViewer, ScoresWorkedOutByHand)
{
    // Forward anchors 5, 8, 11: TTG at 1 in 1..5 for anchor 5, nothing later. Reverse complement
    // CCCCCCTGTCAA, anchors 12, 9, 6: nothing, then CA at 10 for anchors 9 and 6.
    Fixture f(">seq one\nTTGACA\nGGGGGG\n", parameters(5, 0, 3));
    const auto result = f.run();
    ASSERT_EQ(result.status, 0) << result.errors;
    // Index 0 is "Forward"; anchor 5 follows four leading lines, and each anchor's value is
    // written step (3) times.
    EXPECT_EQ(f.folder.read("out.txt"), "Forward\n" + repeat("0.000000", 4) + repeat("1.806180", 3)
                                            + repeat("-0.000000", 6) + "Reverse\n" + repeat("0.000000", 4)
                                            + repeat("-0.000000", 3) + repeat("1.204120", 6));

    // The limit is added to each window's own value: motif-free windows give the limit alone
    // rather than carrying the last value on.
    const auto limited = f.run("-0.5");
    ASSERT_EQ(limited.status, 0) << limited.errors;
    const auto lines = f.lines();
    // 1.806180 minus the limit -0.5 gives 2.306180, and windows without a motif give 0 minus -0.5,
    // which is 0.500000.
    EXPECT_EQ(lines[5], "2.306180");
    EXPECT_EQ(lines[8], "0.500000");
    EXPECT_EQ(lines[11], "0.500000");
}

TEST(TenselViewer, BothMotifsInOneWindow)
{
    Fixture f(">s\nTTGAACAGGG\n", parameters(5, 0, 1));
    ASSERT_EQ(f.run().status, 0);
    // 5 fixed letters in record 1 and 3 in record 2 give 3.010300.
    EXPECT_EQ(f.lines()[5], "3.010300");  // anchor 5: TTG at 1, CA at 6
}

TEST(TenselViewer, LinesFollowTheSequencePositions)
{
    // step 3 on ten letters from anchor 1: anchors 1, 4, 7, 10 on each strand, each written 3 times.
    Fixture f(">s\nACGTACGTAC\n", parameters(1, 0, 3));
    ASSERT_EQ(f.run().status, 0);
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "Forward");
    EXPECT_EQ(lines[13], "Reverse");

    // Letters other than A, C, G and T keep their place; the header gives none.
    Fixture n(">header ACGT\nNNRYTTGA\nCA\n", parameters(1, 0, 1));
    ASSERT_EQ(n.run().status, 0);
    EXPECT_EQ(n.lines().size(), 22u);
}

TEST(TenselViewer, ReverseComplementOnlyWithComplementOn)
{
    Fixture off(">s\nCAAGGGGGGGGG\n", parameters(5, 0, 1));
    ASSERT_EQ(off.run().status, 0);
    // TTG appears only on the reverse strand here, so with complement off the window counts
    // nothing.
    EXPECT_EQ(off.lines()[5], "-0.000000");
    Fixture on(">s\nCAAGGGGGGGGG\n", parameters(5, 1, 1));
    ASSERT_EQ(on.run().status, 0);
    EXPECT_EQ(on.lines()[5], "1.806180");
}

TEST(TenselViewer, ImpossiblePositionsGiveFiniteScores)
{
    // The motif letter '-' accepts only a sequence N, which leaves no base possible there: it
    // counts -99 (single precision) beside log10(0.25) for the T.
    const std::string motifs = "x\nx\n1\n2 0\nT-\n1 2\n-4 0\n";
    const std::string training = "IN \nNA 1\nLA 10\nSN 1\nSQ tnaaaaaaaa\n//";
    Fixture f(">s\nTNAAAAAAAA\n", parameters(5, 0, 1), motifs, training);
    ASSERT_EQ(f.run().status, 0);
    // The two letters give -(-99 + log10 0.25); in single precision this prints 99.602058 rather
    // than 99.602060.
    EXPECT_EQ(f.lines()[5], "99.602058");
    EXPECT_EQ(f.folder.read("out.txt").find("inf"), std::string::npos);
}

TEST(TenselViewer, RejectedInputsEndWithStatusOne)
{
    struct Case {
        const char *name;
        std::string params;
        std::string motifs;
        std::string training;
        bool removeSequence;
    };
    // The cases take 31 letters and 401 motifs as over the limits.
    const std::string motifOf31 = "x\nx\n1\n31 0\n" + std::string(31, 'A') + "\n1 2\n0 5\n";
    std::string manyMotifs = "x\nx\n401\n";
    for (int k = 0; k < 401; ++k)
        manyMotifs += "1 0\nA\n1 2\n0 5\n";
    const std::vector<Case> cases = {
        {"step 0 would never advance", parameters(5, 0, 0), kMotifs, kTraining, false},
        {"seq_start 0", parameters(0, 0, 1), kMotifs, kTraining, false},
        {"a parameter file of eight lines", "5\n0\n1\n10\n0\n1\n0\nnone\n", kMotifs, kTraining, false},
        {"a motif of 31 letters", parameters(5, 0, 1), motifOf31, kTraining, false},
        {"401 motifs", parameters(5, 0, 1), manyMotifs, kTraining, false},
        {"a motif file shifted by an extra first line", parameters(5, 0, 1), "extra\n" + kMotifs, kTraining, false},
        {"no motif", parameters(5, 0, 1), "x\nx\n0\n", kTraining, false},
        {"a motif without its window", parameters(5, 0, 1), "x\nx\n1\n2 0\nCA\n1 2\n5\n", kTraining, false},
        {"more records than announced", parameters(5, 0, 1), kMotifs,
         "IN \nNA 1\nLA 4\nSN 1\nSQ acgt\nSN 2\nSQ acgt\n//", false},
        {"a missing limit set", parameters(5, 0, 1, 1, "absent.seq"), kMotifs, kTraining, false},
        {"a missing sequence", parameters(5, 0, 1), kMotifs, kTraining, true},
        {"seq_start beyond the sequence", parameters(12, 0, 1), kMotifs, kTraining, false},
        {"a step longer than the sequence", parameters(1, 0, 11), kMotifs, kTraining, false},
        {"a huge step", parameters(1, 0, 2000000000), kMotifs, kTraining, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the 10-letter ACGTACGTAC, so seq_start 12 and step 11 lie just beyond
        // the 11 and 10 that ScanMayReachTheSequenceEnd accepts.
        Fixture f(">s\nACGTACGTAC\n", c.params, c.motifs, c.training);
        if (c.removeSequence)
            std::filesystem::remove(f.folder.file("s.seq"));
        const auto result = f.run();
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.errors.empty());
        // A rejected input must leave no score file behind.
        EXPECT_FALSE(f.folder.exists("out.txt"));
    }

    Fixture f(">s\nACGT\n", parameters(5, 0, 1));
    // Only five arguments, without the limit.
    EXPECT_EQ(runEngine(kProgram, {"s.seq", "t.ini", "out.txt", "t.db", "t.mot"}, f.folder).status, 1);
    for (const char *missing : {"t.ini", "t.mot", "t.db"}) {
        Fixture g(">s\nACGT\n", parameters(5, 0, 1));
        std::filesystem::remove(g.folder.file(missing));
        EXPECT_EQ(g.run().status, 1) << missing;
        EXPECT_FALSE(g.folder.exists("out.txt"));
    }

    // A sound limit set is read and changes nothing in the scores.
    Fixture limited(">seq one\nTTGACA\nGGGGGG\n", parameters(5, 0, 3, 1, "t.db"));
    ASSERT_EQ(limited.run().status, 0);
    EXPECT_EQ(limited.lines()[5], "1.806180");
}

TEST(TenselViewer, ScanMayReachTheSequenceEnd)
{
    // Padding up to the last position and a step of the whole sequence are still sound.
    Fixture f(">s\nACGTACGTAC\n", parameters(11, 0, 10));
    const auto result = f.run();
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(f.lines().size(), 22u);
}

// The score file named like any input, by name or through a link, is refused and the input is kept.
TEST(TenselViewer, ScoresNeverOverwriteAnInput)
{
    for (const char *input : {"s.seq", "t.ini", "t.db", "t.mot", "limit.db", "alias.seq"}) {
        SCOPED_TRACE(input);
        // The limit file and the link are created for every case, so each name in the loop exists
        // before the run.
        Fixture f(">s\nACGTACGTAC\n", parameters(1, 0, 1, 1, "limit.db"));
        f.folder.write("limit.db", kTraining);
        std::filesystem::create_symlink("s.seq", f.folder.file("alias.seq"));
        const std::string before = f.folder.read(input);
        const auto result = runEngine(kProgram, {"s.seq", "t.ini", input, "t.db", "t.mot", "0"}, f.folder);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find("overwrite"), std::string::npos) << result.errors;
        EXPECT_EQ(f.folder.read(input), before);
    }
}

// The scan's cursors and the per-mask values must give exactly what the direct evaluation gives.
TEST(MotifProfile, ScannerAndCacheMatchTheDirectEvaluation)
{
    std::mt19937 random(12345);
    const auto randomSequence = [&](int length) {
        // Slot 0 is a header, so letter codes start at index 1 and anchors count from 1; about one
        // letter in ten is N.
        viewer::CodedSequence s(1, engine::kCodeEmpty);
        for (int i = 0; i < length; ++i)
            s.push_back(random() % 10 == 0 ? engine::kCodeN : static_cast<int32_t>(random() % 4));
        return s;
    };
    const char *letters = "ACGTRYMKWSBVHDN";
    for (int round = 0; round < 20; ++round) {
        // Motifs of 0 to 4 letters, plain ACGT in odd rounds and all 15 codes in even ones; each
        // reverse_codes is the complement of codes read backwards.
        std::vector<viewer::MotifRecord> motifs(1 + random() % 6);
        for (auto &m : motifs) {
            m.length = static_cast<int>(random() % 5);
            for (int i = 0; i < m.length; ++i)
                m.codes[i] = engine::letterCode(letters[random() % (round % 2 ? 4 : 15)]);
            for (int i = 0; i < m.length; ++i)
                m.reverse_codes[i] = engine::kComplement[static_cast<size_t>(m.codes[m.length - 1 - i])];
            m.from = static_cast<int>(random() % 21) - 10;
            // to ranges from from - 2 to from + 12, so some windows are empty.
            m.to = m.from + static_cast<int>(random() % 15) - 2;
        }
        engine::TaggedSet training;
        for (int r = 0; r < 5; ++r) {
            viewer::CodedSequence s = randomSequence(30);
            // Slot 0 of each training record is set to its length, 30.
            s[0] = 30;
            training.records.push_back(s);
        }
        viewer::ViewerParams params;
        params.seq_start = 15;
        params.complement = round % 3 == 0 ? 0 : 1;
        const viewer::HitTable hits = viewer::build_hit_table(motifs, training, params);
        const viewer::BaseFrequencies frequencies = viewer::background_frequencies(training, round % 2 == 0);
        viewer::CombinationCache cache(training, hits, motifs, frequencies);

        const viewer::CodedSequence sequence = randomSequence(200);
        // Both scan directions are checked: descending anchors run 200, 200 - step, and so on,
        // down toward 1.
        for (const bool descending : {false, true}) {
            const int step = 1 + round % 4;
            viewer::MotifWindowScanner scanner(motifs, sequence, params.complement == 1, descending);
            for (int k = 0; k * step < 200; ++k) {
                const long long anchor = descending ? 200 - k * step : 1 + k * step;
                viewer::MotifMask direct;
                viewer::MotifMask scanned;
                const int directCount = viewer::window_motif_mask(motifs, sequence, anchor, params.complement == 1, direct);
                ASSERT_EQ(scanner.mask(anchor, scanned), directCount) << "round " << round << " anchor " << anchor;
                ASSERT_EQ(scanned, direct);
                // The cached value must equal the direct one exactly, not only approximately.
                EXPECT_EQ(cache.value(scanned),
                          viewer::combination_log_probability(training, direct, hits, motifs, frequencies));
            }
        }
    }
}

} // namespace
