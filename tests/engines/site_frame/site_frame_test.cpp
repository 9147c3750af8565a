// The frame of vxm_cons and vx_cons, driven with a test model set whose site score names the window it
// was given, so windows, strands, skipping and the profile layout can be checked letter by letter.

#include "engine_process.h"
#include "site_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using engine_test::lineCount;
using engine_test::readFile;
using engine_test::TemporaryFolder;
using engine_test::writeFile;

// Site type t has windows of t + 2 letters. A window of three letters scores the number it spells in
// base 5 (A 0, C 1, G 2, T 3, N 4) divided by 100, so "ACG" prints " 0.070". Site type 7 scores every
// window -0.0004; site type 8 has no weights yet.
class NamingModels final : public site_frame::SiteModels {
public:
    // Types 1 to 8 give windows of 3 to 10 letters; combine_models reads only the first three.
    int windowLength(int siteType) const override { return siteType + 2; }
    // Only type 8 reports missing weights, which run turns into kModelsNotSupplied.
    std::string missingModels(int siteType) const override { return siteType == 8 ? "model 1 (test)" : ""; }
    double combine_models(int siteType, const char* window) const override
    {
        if (siteType == 7)
            return -0.0004;
        // Worked values: CGT is 1*25 + 2*5 + 3 = 38, printed " 0.380"; NAC is 4*25 + 0 + 1 = 101,
        // printed " 1.010"; for type 2, TTT gives 93 plus 1, printed " 1.930".
        int number = 0;
        for (int i = 0; i < 3; ++i)
            number = number * 5 + static_cast<int>(std::string_view("ACGTN").find(window[i]));
        return number / 100.0 + (siteType - 1); // types above 1 show which type was chosen
    }
};

const NamingModels kModels;
// The models object is defined first so it exists when the engine is built; both are globals so
// runFrame can reach them.
const site_frame::Engine kEngine{"test_engine", false, kModels};

struct ReadOutcome {
    // What readSequence returned; trace holds everything it wrote to its trace file.
    bool ok;
    std::string sequence;
    std::string trace;
};

ReadOutcome readText(const std::string& text)
{
    // Both streams are temporary files; the input is rewound after writing so readSequence reads
    // from the start, and the trace is rewound before it is read back.
    std::FILE* in = std::tmpfile();
    std::FILE* trace = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    ReadOutcome outcome;
    outcome.ok = site_frame::readSequence(in, outcome.sequence, trace);
    std::rewind(trace);
    for (int c = std::getc(trace); c != EOF; c = std::getc(trace))
        outcome.trace.push_back(static_cast<char>(c));
    std::fclose(in);
    std::fclose(trace);
    return outcome;
}

int runFrame(std::initializer_list<const char*> arguments)
{
    // argv[0] is the engine name, as on a real command line.
    std::vector<const char*> argv{"test_engine"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return site_frame::run(static_cast<int>(argv.size()), argv.data(), kEngine);
}

// The trace holds one entry per line read after the header, each after a line feed; the header
// does not appear, and the sequence keeps no line ends or carriage returns. Input with no record
// at all is not ok.
TEST(SiteFrameReading, TracesEveryReadOfTheSequenceLines)
{
    const std::string line70(70, 'A');
    struct Case {
        const char* name;
        std::string text;
        std::string sequence;
        std::string trace;
    };
    // For example, 70 letters plus the line feed are traced as len_line=71.
    const Case cases[] = {
        {"lines ending with line feeds", ">seq\n" + line70 + "\nACGTAC\n", line70 + "ACGTAC",
         "\n len_line=71\n len_line=7\n len_line=1"},
        {"last line without line feed", ">seq\n" + line70 + "\nACGTAC", line70 + "ACGTAC",
         "\n len_line=71\n len_line=6"},
        {"carriage returns before line feeds", ">seq\r\nACGT\r\nAC\r\n", "ACGTAC",
         "\n len_line=5\n len_line=3\n len_line=1"},
        {"second record not read", ">one\nACGT\n>two\nTTTT\n", "ACGT", "\n len_line=5"},
        {"header alone", ">seq\n", "", "\n len_line=0"},
        {"empty lines keep nothing", ">seq\nAC\n\nGT\n", "ACGT",
         "\n len_line=3\n len_line=1\n len_line=3\n len_line=1"},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome = readText(c.text);
        EXPECT_TRUE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.sequence, c.sequence) << c.name;
        EXPECT_EQ(outcome.trace, c.trace) << c.name;
    }
    EXPECT_FALSE(readText("").ok);
}

TEST(SiteFrameReading, KeepsLongLinesAndLongHeadersWhole)
{
    // A 40000-letter line comes back whole in one read, traced as 40001; a 40000-character header
    // is skipped without spilling into the sequence.
    const std::string letters(40000, 'G');
    const ReadOutcome longLine = readText(">seq\n" + letters + "\n");
    EXPECT_EQ(longLine.sequence, letters);
    EXPECT_EQ(longLine.trace, "\n len_line=40001\n len_line=1");

    const ReadOutcome longHeader = readText(">" + std::string(40000, 'x') + "\nACGT\n");
    EXPECT_EQ(longHeader.sequence, "ACGT");
}

// Both cases map alike, U becomes T, the listed ambiguity letters become N, and everything else
// (digits, blanks, punctuation, other letters) is dropped without taking a position. The reverse
// complement reverses the direct string and swaps A with T and C with G, keeping N: ANNNNC becomes
// GNNNNT.
TEST(SiteFrameLetters, MapsEveryCharacterAsTheTableSays)
{
    struct Case {
        const char* sequence;
        const char* direct;
        const char* reverseComplement;
    };
    const Case cases[] = {
        {"ACGTU", "ACGTT", "AACGT"},
        {"acgtu", "ACGTT", "AACGT"},
        {"KMNRSWXYkmnrswxy", "NNNNNNNNNNNNNNNN", "NNNNNNNNNNNNNNNN"},
        // B, D, H and V stand for bases: they keep their place as N.
        {"aBdHvC", "ANNNNC", "GNNNNT"},
        {"A1 -\tC.G\rT*EFIJLOPQZ", "ACGT", "ACGT"},
    };
    for (const Case& c : cases) {
        const site_frame::ScorableLetters letters = site_frame::scorableLetters(c.sequence);
        EXPECT_EQ(letters.direct, c.direct) << c.sequence;
        EXPECT_EQ(letters.reverseComplement, c.reverseComplement) << c.sequence;
    }
}

TEST(SiteFrameScan, WritesTheDirectBlockThenTheComplementaryBlockAlongTheDirectStrand)
{
    TemporaryFolder folder;
    const std::string profile = folder.file("profile.prf");
    // Windows ACG, CGT, GTN; their reverse complements CGT, ACG, NAC. The blank and the digit take no
    // position; the V is an N.
    ASSERT_EQ(site_frame::scan_strands(kModels, 1, "AC G7TV", profile.c_str()), 1);
    EXPECT_EQ(readFile(profile), " 0.070\n 0.380\n 0.690\n 0.380\n 0.070\n 1.010\n");

    // Appending: a second run adds a second pair of blocks after the first.
    ASSERT_EQ(site_frame::scan_strands(kModels, 1, "acgu", profile.c_str()), 1);
    EXPECT_EQ(readFile(profile), " 0.070\n 0.380\n 0.690\n 0.380\n 0.070\n 1.010\n 0.070\n 0.380\n 0.380\n 0.070\n");
}

TEST(SiteFrameScan, FormatsEveryLineInSixCharacters)
{
    TemporaryFolder folder;
    const std::string profile = folder.file("p");
    // Ten letters with windows of nine give two windows per strand, four lines; -0.0004 rounds to
    // -0.000 and keeps its sign within six characters.
    ASSERT_EQ(site_frame::scan_strands(kModels, 7, std::string(10, 'A'), profile.c_str()), 1);
    EXPECT_EQ(readFile(profile), "-0.000\n-0.000\n-0.000\n-0.000\n");
    // Type 2 on TTTT gives one window per strand: TTT scores 0.93 + 1 = 1.930 and its complement
    // AAAA 0 + 1 = 1.000.
    ASSERT_EQ(site_frame::scan_strands(kModels, 2, "TTTT", profile.c_str()), 1);
    EXPECT_EQ(readFile(profile), "-0.000\n-0.000\n-0.000\n-0.000\n 1.930\n 1.000\n");
}

// Windows of one letter, each letter scoring a value whose printed form is easy to get wrong: exact
// binary ties, values that round away from their neighbours, and the ends of the range.
class OneLetterModels final : public site_frame::SiteModels {
public:
    // 0.0625 and -1.4375 fall exactly halfway at three decimals; -2.0 and 1.9995 sit near the
    // edges of what fits in six characters.
    static double value(char letter)
    {
        switch (letter) {
        case 'A': return 0.0625;
        case 'C': return -1.4375;
        case 'G': return -2.0;
        case 'T': return 1.9995;
        default: return 0.0005;
        }
    }
    int windowLength(int) const override { return 1; }
    std::string missingModels(int) const override { return {}; }
    double combine_models(int, const char* window) const override { return value(window[0]); }
};

TEST(SiteFrameScan, FormatsScoresAsPrintfDoes)
{
    TemporaryFolder folder;
    const std::string profile = folder.file("p");
    const std::string sequence = "ACGTN";
    ASSERT_EQ(site_frame::scan_strands(OneLetterModels(), 1, sequence, profile.c_str()), 1);
    std::string expected;
    // The expected profile is built with snprintf itself: the direct letters, then the complement
    // of each letter in direct order (TGCAN), since a one-letter window is its own reverse.
    for (const std::string& letters : {sequence, std::string("TGCAN")}) {
        for (char letter : letters) {
            char line[16];
            std::snprintf(line, sizeof line, "%6.3f\n", OneLetterModels::value(letter));
            expected += line;
        }
    }
    EXPECT_EQ(readFile(profile), expected);
    // Both exact ties print with an even last digit: 0.0625 as 0.062 and -1.4375 as -1.438.
    EXPECT_EQ(expected.substr(0, 14), " 0.062\n-1.438\n");
}

// Windows are scored in batches; both blocks must still run along the direct strand across batches.
TEST(SiteFrameScan, KeepsTheWindowOrderAcrossScoringBatches)
{
    TemporaryFolder folder;
    const std::string profile = folder.file("p");
    std::string sequence;
    for (std::size_t i = 0; i < 10001; ++i)
        sequence.push_back("ACGTN"[(i * i + i / 7) % 5]);
    ASSERT_EQ(site_frame::scan_strands(OneLetterModels(), 1, sequence, profile.c_str()), 1);
    std::string expected;
    for (bool complement : {false, true}) {
        for (char letter : sequence) {
            // With one-letter windows the complementary block is the complement of each direct
            // letter, in the same order.
            const char scored = complement ? "TGCAN"[std::string("ACGTN").find(letter)] : letter;
            char line[16];
            std::snprintf(line, sizeof line, "%6.3f\n", OneLetterModels::value(scored));
            expected += line;
        }
    }
    EXPECT_EQ(readFile(profile), expected);
}

TEST(SiteFrameScan, EndsWithoutLinesWhenTheWindowIsLongerThanTheScorableLetters)
{
    TemporaryFolder folder;
    const std::string fresh = folder.file("fresh.prf");
    // Type 4 needs windows of 6, but ACGT-A has only 5 scorable letters once the dash is dropped;
    // the profile is still created, empty.
    EXPECT_EQ(site_frame::scan_strands(kModels, 4, "ACGT-A", fresh.c_str()), site_frame::kTooFewScorableLetters);
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(readFile(fresh), "");

    const std::string kept = folder.file("kept.prf");
    writeFile(kept, " 0.100\n");
    // A profile that already exists is left as it was when there is no window to score.
    EXPECT_EQ(site_frame::scan_strands(kModels, 4, "ACGTA", kept.c_str()), site_frame::kTooFewScorableLetters);
    EXPECT_EQ(readFile(kept), " 0.100\n");

    // Six letters give one window per strand, two lines after the one kept: three.
    EXPECT_EQ(site_frame::scan_strands(kModels, 4, "ACGTAC", kept.c_str()), 1);
    EXPECT_EQ(lineCount(readFile(kept)), 3u);
    // A folder cannot be opened as the profile.
    EXPECT_EQ(site_frame::scan_strands(kModels, 1, "ACG", folder.path().c_str()), site_frame::kProfileNotWritten);
}

TEST(SiteFrameRun, CoversSequencesBeyondThirtyTwoThousandLetters)
{
    TemporaryFolder folder;
    std::string fasta = ">long\n";
    const std::size_t letters = 45000;
    // 45000 letters in lines of 70; with windows of 3 each strand gives 44998 lines, each six
    // characters plus a line feed.
    for (std::size_t i = 0; i < letters; ++i) {
        fasta.push_back("ACGT"[(i * 7 + i / 3) % 4]);
        if (i % 70 == 69)
            fasta.push_back('\n');
    }
    writeFile(folder.file("long.fa"), fasta);
    const std::string profile = folder.file("long.prf");
    ASSERT_EQ(runFrame({folder.file("long.fa").c_str(), "1", profile.c_str()}), site_frame::kSuccess);
    const std::string written = readFile(profile);
    EXPECT_EQ(lineCount(written), 2 * (letters - 3 + 1));
    EXPECT_EQ(written.size(), 7 * lineCount(written));
}

TEST(SiteFrameRun, ChecksItsInputsInOrderAndLeavesTheProfileUntouched)
{
    TemporaryFolder folder;
    const std::string good = folder.file("good.fa");
    const std::string shortSequence = folder.file("short.fa");
    const std::string headerOnly = folder.file("header.fa");
    const std::string empty = folder.file("empty.fa");
    writeFile(good, ">good\n" + std::string(24, 'A') + "\n");
    writeFile(shortSequence, ">short\n" + std::string(23, 'A') + "\n");
    writeFile(headerOnly, ">header\n");
    writeFile(empty, "");
    const std::string profile = folder.file("p.prf");
    const std::string missing = folder.file("missing.fa");
    struct Case {
        std::vector<const char*> arguments;
        int status;
    };
    // The cases follow the order of the checks: argument count, a readable non-empty record,
    // length (23 letters refused, 24 accepted), profile name, site type, models. The short record
    // with type 0 and an empty name still reports kSequenceTooShort, so length comes before name
    // and type.
    const Case cases[] = {
        {{}, site_frame::kTooFewArguments},
        {{good.c_str(), "1"}, site_frame::kTooFewArguments},
        {{missing.c_str(), "1", profile.c_str()}, site_frame::kNoSequence},
        {{empty.c_str(), "1", profile.c_str()}, site_frame::kNoSequence},
        {{headerOnly.c_str(), "1", profile.c_str()}, site_frame::kSequenceTooShort},
        {{shortSequence.c_str(), "1", profile.c_str()}, site_frame::kSequenceTooShort},
        {{shortSequence.c_str(), "0", ""}, site_frame::kSequenceTooShort},
        {{good.c_str(), "0", ""}, site_frame::kNoProfileName},
        {{good.c_str(), "0", profile.c_str()}, site_frame::kUnknownSiteType},
        {{good.c_str(), "9", profile.c_str()}, site_frame::kUnknownSiteType},
        {{good.c_str(), "abc", profile.c_str()}, site_frame::kUnknownSiteType},
        {{good.c_str(), "", profile.c_str()}, site_frame::kUnknownSiteType},
        {{good.c_str(), "-1", profile.c_str()}, site_frame::kUnknownSiteType},
        {{good.c_str(), "8", profile.c_str()}, site_frame::kModelsNotSupplied},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"test_engine"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(site_frame::run(static_cast<int>(argv.size()), argv.data(), kEngine), c.status)
            << (c.arguments.size() > 1 ? c.arguments[1] : "");
        // No failing case may create the profile.
        EXPECT_FALSE(std::filesystem::exists(profile));
    }
}

TEST(SiteFrameRun, ReadsTheSiteTypeAsTheLowEightBitsOfALeadingNumber)
{
    TemporaryFolder folder;
    const std::string fasta = folder.file("s.fa");
    writeFile(fasta, ">s\n" + std::string(24, 'A') + "\n");
    struct Case {
        const char* argument;
        std::size_t windowLength;
    };
    // 257 & 0xFF is 1, window 3; leading blanks and plus signs are accepted and trailing text
    // ignored; -250 keeps the low byte 6, window 8. A fourth argument does not stop the run.
    const Case cases[] = {{"1", 3}, {"257", 3}, {" 3", 5}, {"3x", 5}, {"+6", 8}, {"-250", 8}};
    for (const Case& c : cases) {
        const std::string profile = folder.file(std::string("p") + c.argument);
        EXPECT_EQ(runFrame({fasta.c_str(), c.argument, profile.c_str(), "ignored"}), site_frame::kSuccess) << c.argument;
        // Two lines per window: 24 letters with windows of 8 give 2 * 17 = 34.
        EXPECT_EQ(lineCount(readFile(profile)), 2 * (24 - c.windowLength + 1)) << c.argument;
    }
}

// The profile is appended to: named like the sequence, by name or through a link, it would grow the
// sequence file, so it is refused and the file kept.
TEST(SiteFrameRun, RefusesAProfileThatIsTheSequenceFile)
{
    TemporaryFolder folder;
    const std::string fasta = folder.file("s.fa");
    const std::string text = ">s\n" + std::string(30, 'C') + "\n";
    writeFile(fasta, text);
    const std::string alias = folder.file("alias.fa");
    std::filesystem::create_symlink(fasta, alias);
    // The same file named three ways: its path, a symbolic link to it, and a path through "/./";
    // each is refused and the sequence file keeps its text.
    for (const std::string& profile : {fasta, alias, folder.path().string() + "/./s.fa"}) {
        EXPECT_EQ(runFrame({fasta.c_str(), "1", profile.c_str()}), site_frame::kProfileNotWritten) << profile;
        EXPECT_EQ(readFile(fasta), text);
    }
}

TEST(SiteFrameRun, ReportsAProfileThatCannotBeWritten)
{
    TemporaryFolder folder;
    const std::string fasta = folder.file("s.fa");
    writeFile(fasta, ">s\n" + std::string(30, 'C') + "\n");
    // A profile in a folder that does not exist is reported the same way as one naming the
    // sequence file.
    const std::string profile = folder.file("no/such/folder/p.prf");
    EXPECT_EQ(runFrame({fasta.c_str(), "1", profile.c_str()}), site_frame::kProfileNotWritten);
}

} // namespace
