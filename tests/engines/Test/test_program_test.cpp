/*
 * Runs the test program as a separate process on a FASTA file and a signal file written to a
 * temporary folder, then checks the negative set it writes to neg.seq. The checks cover its header
 * and record layout, where and in how many records the signal is planted, how signal letters
 * become bases, where SQ lines break, that the shared tagged-set reader accepts the set, and that
 * bad arguments end with status 1. The seed comes through the VELMORA_TEST_SEED environment
 * variable, so runs with one seed can be compared letter for letter.
 */
#include "common/tagged_set.h"
#include "engine_process.h"

#include <gtest/gtest.h>

#include <regex>

using enginetest::runEngine;
using enginetest::TempFolder;

namespace {

const std::string kProgram = TEST_PROGRAM_PATH;
// Every output starts with these three lines; NA then gives the record count and LA the letters
// per record.
const std::string kHeaderStart = "IN \nPS \nFN TEST  \n";

struct TestRun {
    int status;
    std::string errors;
    std::string output;
};

// Arguments are passed in this order: 1000, percent, mode, input set, output, signal file,
// position. One folder serves several calls, so each call rewrites in.fa and sig.txt.
TestRun runTest(TempFolder &folder, const std::string &fasta, const std::string &signal, const std::string &percent,
            const std::string &mode, const std::string &position, const std::string &seed = "1")
{
    folder.write("in.fa", fasta);
    folder.write("sig.txt", signal);
    const auto result = runEngine(kProgram, {"1000", percent, mode, "in.fa", "neg.seq", "sig.txt", position}, folder,
                                  {"VELMORA_TEST_SEED=" + seed});
    return {result.status, result.errors, folder.read("neg.seq")};
}

// The letters of each record, from its SQ lines.
std::vector<std::string> recordLetters(const std::string &set)
{
    // Expects each SQ line to follow the SN line that opens its record. A last line without a line
    // end is still read, because end then falls back to the string's size.
    std::vector<std::string> records;
    size_t pos = 0;
    while (pos < set.size()) {
        size_t end = set.find('\n', pos);
        if (end == std::string::npos)
            end = set.size();
        const std::string line = set.substr(pos, end - pos);
        if (line.rfind("SN ", 0) == 0)
            records.emplace_back();
        else if (line.rfind("SQ ", 0) == 0)
            records.back() += line.substr(3);
        pos = end + 1;
    }
    return records;
}

// With the seed 1 the generator gives 16838, 5758, 10113, 17515, ... (the C standard's example
// generator), which the uniform draw maps to g, a, t, g.
TEST(TestProgram, FixedSeedGivesTheKnownSet)
{
    TempFolder folder;
    const TestRun run = runTest(folder, ">r\nACGTACGT\n", "acgt\n", "100", "2", "2");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Position 2 puts the signal acgt at letters 2 to 5, and the drawn letters g, a, t, g fill
    // positions 1, 6, 7 and 8 in that order.
    EXPECT_EQ(run.output, kHeaderStart + "NA 1\nLA 8\nSN 1\nSQ gacgtatg\n//");

    // A second run with the same seed must repeat the set exactly.
    const TestRun again = runTest(folder, ">r\nACGTACGT\n", "acgt\n", "100", "2", "2");
    EXPECT_EQ(again.output, run.output);
    // Only the seed differs between these two runs, 2 against 1, so differing outputs show that
    // the seed reaches the generator.
    const TestRun otherSeed = runTest(folder, ">r\n" + std::string(100, 'A') + "\n", "acgt", "100", "2", "1", "2");
    const TestRun seedOne = runTest(folder, ">r\n" + std::string(100, 'A') + "\n", "acgt", "100", "2", "1", "1");
    EXPECT_NE(otherSeed.output, seedOne.output);
}

TEST(TestProgram, OneRecordOfHundredLettersWithTheSignalFirst)
{
    TempFolder folder;
    // Mode 1 draws letters by the input's frequencies, which here are only G and C; this gives the
    // [gc] classes.
    const TestRun run = runTest(folder, ">one\n" + std::string(60, 'G') + "\n" + std::string(40, 'C') + "\n", "acgt",
                            "100", "1", "1");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Every letter is on an SQ line: the first 60 on the first, letters 61..100 on the next.
    const std::regex layout("IN \nPS \nFN TEST  \nNA 1\nLA 100\nSN 1\nSQ acgt[gc]{56}\nSQ [gc]{40}\n//");
    EXPECT_TRUE(std::regex_match(run.output, layout)) << run.output;
}

TEST(TestProgram, SignalShareCaseAndFrequencies)
{
    TempFolder folder;
    const std::string signal = "acgtacgtacgtacgtacgt";
    const std::string fourRecords = ">1\nAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n>2\nA\n>3\nA\n>4\nAAAAAAAAAAAAAAAAAAAAAAAA\n";

    // Half of four records is two, and the signal lands in the first two. Every record comes out
    // 24 letters long, although the inputs have 30, 1, 1 and 24.
    const TestRun half = runTest(folder, fourRecords, signal, "50", "2", "1");
    ASSERT_EQ(half.status, 0) << half.errors;
    const auto records = recordLetters(half.output);
    ASSERT_EQ(records.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(records[r].size(), 24u);
        EXPECT_EQ(records[r].rfind(signal, 0) == 0, r < 2) << "record " << r + 1;
    }

    // Upper-case signal letters have no meaning and come out as n; IUPAC letters resolve to bases.
    const TestRun mixed = runTest(folder, ">1\n" + std::string(10, 'A') + "\n", "AcrynN", "100", "2", "1");
    ASSERT_EQ(mixed.status, 0) << mixed.errors;
    // Letter by letter: A gives n, c stays c, r gives a or g, y gives c or t, n gives any base, N
    // gives n, and four drawn letters follow.
    EXPECT_TRUE(std::regex_match(recordLetters(mixed.output).at(0), std::regex("nc[ag][tc][acgt]n[acgt]{4}")))
        << mixed.output;

    // Letters follow the input set's frequencies in mode 1 and are uniform otherwise.
    const TestRun allA = runTest(folder, ">1\n" + std::string(200, 'A') + "\n", "", "100", "1", "1");
    EXPECT_EQ(recordLetters(allA.output).at(0), std::string(200, 'a'));
    // Lower-case input counts the same, so an all-c set yields only c.
    const TestRun allC = runTest(folder, ">1\n" + std::string(200, 'c') + "\n", "", "100", "1", "1");
    EXPECT_EQ(recordLetters(allC.output).at(0), std::string(200, 'c'));
    // Mode 2 ignores the input's letters, so even an all-A set yields each base somewhere in 200
    // letters with this seed.
    const TestRun uniform = runTest(folder, ">1\n" + std::string(200, 'A') + "\n", "", "100", "2", "1");
    const std::string letters = recordLetters(uniform.output).at(0);
    for (const char base : std::string("acgt"))
        EXPECT_NE(letters.find(base), std::string::npos) << base;
}

TEST(TestProgram, LineBreaksFollowTheSignal)
{
    TempFolder folder;
    const std::string fasta = ">1\n" + std::string(130, 'A') + "\n";
    const TestRun shortSignal = runTest(folder, fasta, "acgt", "100", "2", "1");
    // SQ lines hold 60 letters, so 130 letters break into 60, 60 and 10. The extended grammar lets
    // .* run over the header lines.
    EXPECT_TRUE(std::regex_match(shortSignal.output,
                                 std::regex(".*SN 1\nSQ [acgt]{60}\nSQ [acgt]{60}\nSQ [acgt]{10}\n//", std::regex::extended)))
        << shortSignal.output;
    // No break falls inside the planted signal.
    const TestRun longSignal = runTest(folder, fasta, std::string(70, 'g'), "100", "2", "1");
    // The first line runs to 120 letters, the 70-letter signal plus the 50 after it, and only the
    // last 10 go on.
    EXPECT_TRUE(std::regex_match(longSignal.output,
                                 std::regex(".*SN 1\nSQ g{70}[acgt]{50}\nSQ [acgt]{10}\n//", std::regex::extended)))
        << longSignal.output;
}

TEST(TestProgram, ReadersSeeEveryLetterWritten)
{
    TempFolder folder;
    // The inputs are records of 10 letters, 5 characters with a gap sign, and 90 letters; every
    // output record is 90 long.
    const TestRun run = runTest(folder, ">a\nACGTTTTTTT\n>b\nAC-GT\n>c\n" + std::string(90, 'T') + "\n", "ttgaca", "100",
                            "1", "1");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("NA 3\nLA 90\n"), std::string::npos);
    engine::TaggedSet set;
    engine::TaggedSetWindow window;
    window.start = 1;
    window.size = 90;
    // The window starts at 1 and spans 90, the full record length, so the reader sees every letter
    // written.
    ASSERT_EQ(engine::readTaggedSet(folder.file("neg.seq"), window, set).status, engine::TaggedReadStatus::Ok);
    ASSERT_EQ(set.records.size(), 3u);
    for (const auto &record : set.records) {
        // record[0] holds the length, and the next six codes pair with the planted ttgaca, whose
        // repeated letters share codes.
        EXPECT_EQ(record[0], 90);
        EXPECT_EQ(std::vector<int32_t>(record.begin() + 1, record.begin() + 7), (std::vector<int32_t>{1, 1, 2, 0, 3, 0}));
    }
}

TEST(TestProgram, FailuresEndWithStatusOne)
{
    TempFolder folder;
    folder.write("in.fa", ">1\nACGT\n");
    folder.write("sig.txt", "acgt");
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string message;
    };
    // Each case gets one thing wrong and expects its own words in the error output. The output
    // spelled ./in.fa must still be refused as the input set.
    const std::vector<Case> cases = {
        {"six arguments", {"1000", "100", "1", "in.fa", "neg.seq", "sig.txt"}, "Usage"},
        {"missing input set", {"1000", "100", "1", "none.fa", "neg.seq", "sig.txt", "1"}, "/???: "},
        {"missing signal file", {"1000", "100", "1", "in.fa", "neg.seq", "none.txt", "1"}, "none.txt"},
        {"output in a missing folder", {"1000", "100", "1", "in.fa", "no/neg.seq", "sig.txt", "1"}, "no/neg.seq"},
        {"output over the input set", {"1000", "100", "1", "in.fa", "./in.fa", "sig.txt", "1"}, "overwrite"},
        {"output over the signal file", {"1000", "100", "1", "in.fa", "sig.txt", "sig.txt", "1"}, "overwrite"},
        {"position 0", {"1000", "100", "1", "in.fa", "neg.seq", "sig.txt", "0"}, "position"},
        {"percent not a number", {"1000", "half", "1", "in.fa", "neg.seq", "sig.txt", "1"}, "whole numbers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // These runs set no seed variable.
        const auto result = runEngine(kProgram, c.args, folder);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
    // The refused overwrites must leave both inputs as written.
    EXPECT_EQ(folder.read("in.fa"), ">1\nACGT\n");
    EXPECT_EQ(folder.read("sig.txt"), "acgt");
}

} // namespace
