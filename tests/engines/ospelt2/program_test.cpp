// ospelt2 run as the plug-in runs it: in a folder of its own, judged by its exit status, its
// standard output and the files it leaves there.

#include "fasta_reader.h"
#include "output_files.h"
#include "repeat_statistics.h"
#include "scans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ospelt2;

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// status is the program's exit code, or -1 if it did not exit normally; output is everything it
// wrote on standard output.
struct Outcome {
    int status;
    std::string output;
};

// Gives each test a fresh folder under the system temporary directory, named after suite, test and
// process id, and removes it afterwards; remove_all in SetUp clears what an interrupted earlier
// run left.
class Ospelt2Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path()
            / (std::string("ospelt2_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path file(const std::string &name) const { return m_folder / name; }
    std::string read(const std::string &name) const { return readFile(file(name)); }
    bool exists(const std::string &name) const { return fs::exists(file(name)); }

    // Runs the program at OSPELT2_PATH with the folder as working directory, so relative names in
    // arguments and the result files resolve there; standard output goes to .stdout, which is read
    // back and deleted, while standard error stays the test's own.
    Outcome run(const std::vector<std::string> &arguments) const
    {
        const fs::path output = m_folder / ".stdout";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(m_folder.c_str()) != 0)
                ::_exit(127);
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            std::vector<char *> argv{const_cast<char *>(OSPELT2_PATH)};
            for (const std::string &argument : arguments)
                argv.push_back(const_cast<char *>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(OSPELT2_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(output)};
        fs::remove(output);
        return outcome;
    }

    fs::path m_folder;
};

// One planted pair of each kind, 12 letters each, between runs of N (which match nothing):
// direct at 0 and 68, symmetric (mirror) at 17 and 85, complementary at 34 and 102, inverted
// (reverse complement) at 51 and 119.
const std::string EveryKind = ">planted\n"
                              "acgttgcaatgc" "nnnnn" "gattacaggctt" "nnnnn" "ccatgagtcaag" "nnnnn"
                              "tgcagcatcctg" "nnnnn\n"
                              "acgttgcaatgc" "nnnnn" "ttcggacattag" "nnnnn" "ggtactcagttc" "nnnnn"
                              "caggatgctgca" "nnnnn\n";

// EveryKind, used by most tests below, has two lines of 68 letters each, four 12-letter motifs
// each followed by five n, making the 136-letter sequence the reports speak of.
TEST_F(Ospelt2Run, NoArgumentsPrintsTheHint)
{
    const Outcome outcome = run({});
    EXPECT_EQ(outcome.status, 0);
    // With no arguments the program prints a one-line hint and still exits with 0.
    EXPECT_EQ(outcome.output, "No parameters in command line. In console: Type .exe -h for help\n");
}

TEST_F(Ospelt2Run, UsageTextThenTheRunGoesOn)
{
    writeFile(file("in.seq"), EveryKind);
    // -h and -? each print the usage text, hence it appears twice, and neither stops the run:
    // in.seq is still analysed with -x10.
    const Outcome outcome = run({"-h", "in.seq", "-x10", "-?"});
    const std::string usage = "Decompose utility\n"
                              "Use .exe filename.ext [switches]\n"
                              "These switches available\n"
                              "<Switches>\n"
                              "   -c[disc]: set search&comparsion methods (-cdisc default)\n"
                              "      Letter d,i,s,c means these search methods:\n"
                              "      Direct, Inverse, Symmetry & Complementary search methods\n"
                              "   -fXX set frame size (50 default)\n"
                              "   -tXX set slide step (50 default)\n"
                              "   -h or -?: show this text\n"
                              "   -m(9|6): set count method\n"
                              "-m2 (two files (two genomes) comparison\n"
                              "-m1 one file (repeats in one genome itself)\n"
                              "For Repeat search only:\n"
                              " -w paramter for Excel (100-1000) to show repeat density along chromosome\n"
                              " -x - min number of exact matches \n"
                              "Example: .exe filename.seq -m1 -d -i -w1000\n"
                              "Example: .exe filename.seq -m1 -d -x25\n"
                              "Example: .exe filename.seq filename2.seq -m2 -d -i -x25\n"
                              "Attention: input data must be in FASTA format\n";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, usage + usage);
    // In one-sequence runs a repeat-table row reads the later copy's start, the earlier copy's
    // start, the length and the kind, where 1 is direct, 2 symmetric, 3 complementary and 4
    // inverted, as EveryKindOfRepeatWithItsFiles shows.
    EXPECT_EQ(read("repeat_table.txt"), "68\t0\t12\t1\t0\t\n");
}

TEST_F(Ospelt2Run, SwitchValuesAreClamped)
{
    writeFile(file("in.seq"), EveryKind);
    struct Case {
        std::vector<std::string> switches;
        std::string header; // first three lines of the report
    };
    // Rebuilds the first three report lines from frame size, slide step, mismatches and minimum
    // length.
    const auto header = [](int frame, int step, int mismatches, int minimum) {
        return "Frame length:" + std::to_string(frame) + "\nSlide step:" + std::to_string(step)
            + "\nUser-defined (Mismatch in repeat)=" + std::to_string(mismatches)
            + " bp  Min seq.length=" + std::to_string(minimum) + " bp\n";
    };
    // Defaults are frame 10000000, step 2, no mismatches and minimum 20. -x is clamped to 10
    // through 11000000, and -xabc gives 10; -y is clamped to 0 through 10999999; -f has a floor of
    // 5 and -t of 1, both capped at 11000000. Upper-case switch letters act like lower-case ones,
    // and of two -x values the last one wins.
    const std::vector<Case> cases = {
        {{}, header(10000000, 2, 0, 20)},
        {{"-X25"}, header(10000000, 2, 0, 25)},
        {{"-x5"}, header(10000000, 2, 0, 10)},
        {{"-xabc"}, header(10000000, 2, 0, 10)},
        {{"-x99999999"}, header(10000000, 2, 0, 11000000)},
        {{"-y-3"}, header(10000000, 2, 0, 20)},
        {{"-y99999999"}, header(10000000, 2, 10999999, 20)},
        {{"-f2", "-t0"}, header(5, 1, 0, 20)},
        {{"-F99999999", "-T99999999"}, header(11000000, 11000000, 0, 20)},
        {{"-x30", "-x12"}, header(10000000, 2, 0, 12)},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {"in.seq"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(read("in.seq.out_table2").substr(0, c.header.size()), c.header) << c.switches.front();
    }
}

TEST_F(Ospelt2Run, HistogramStepOfZeroAndBelowZero)
{
    writeFile(file("in.seq"), EveryKind);
    ASSERT_EQ(run({"in.seq", "-x10", "-w-4"}).status, 0);
    const std::string density = read("repeat_density.txt");
    EXPECT_EQ(std::count(density.begin(), density.end(), '\n'), 136); // one window per letter
    EXPECT_EQ(density.substr(0, 8), "0\t1\t1\t0\n");

    // Step 0: no coverage statistics at all, and every distance bin starts at 0.
    const Outcome outcome = run({"in.seq", "-x10", "-w0", "-d", "-s", "-c", "-i"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read("repeat_density.txt"), "");
    EXPECT_FALSE(exists("add_table1.txt"));
    const std::string report = read("in.seq.out_table2");
    // Every bin is labelled 0, so the first row is empty and the row with all four repeats, one of
    // each kind, is the last before the long-fragment table.
    EXPECT_NE(report.find("---------- Distance D. S. C. I. -------------\n0\t0\t0\t0\t0\t0\n"), std::string::npos);
    EXPECT_NE(report.find("0\t4\t1\t1\t1\t1\n------- Distance (Fragment>20)"), std::string::npos);
}

TEST_F(Ospelt2Run, EveryKindOfRepeatWithItsFiles)
{
    writeFile(file("in.seq"), EveryKind);
    // -y0 allows no mismatches and -w1000 asks for a 1000-letter density step, which is cut to the
    // sequence length of 136.
    const Outcome outcome = run({"in.seq", "-x10", "-y0", "-w1000", "-m1", "-d", "-s", "-i", "-c"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "");
    // One row per kind: direct 0 and 68, symmetric 17 and 85, complementary 34 and 102, inverted
    // 51 and 119, as planted.
    EXPECT_EQ(read("repeat_table.txt"), "68\t0\t12\t1\t0\t\n"
                                        "85\t17\t12\t2\t0\t\n"
                                        "102\t34\t12\t3\t0\t\n"
                                        "119\t51\t12\t4\t0\t\n");
    EXPECT_EQ(read("repeat_density.txt"), "Seq.length=136 Corrected histogram step (param) from 1000 to 136\n"
                                          "0\t96\t96\t0\n");
    // Eight copies of 12 letters cover 96 of 136 letters, 70.588%; one copy per kind is 48
    // letters, 35.29%, and each kind's 12 letters are 8.82%. The MULTIREPEATS values 29.41 and
    // 70.59 are 40/136 and 96/136.
    EXPECT_EQ(read("add_table1.txt"), "Total seqlen=136,param(histogram step)=136, countrep=4\n"
                                      "covered by non-overlaped (one side) countbpfixed=96, %=70.588\n"
                                      "covered by repeats by type (0)Total (1)dir (2)sym (3)comp (4) inv\n"
                                      "                              48\t12\t12\t12\t12\n"
                                      "corresponding percent \t35.29\t8.82\t8.82\t8.82\t8.82\n"
                                      "MULTIREPEATS part\n"
                                      "\t29.41\t70.59\t0.00\n");
    const std::string report = read("in.seq.out_table2");
    const std::string expectedStart = "Frame length:10000000\nSlide step:2\n"
                                      "User-defined (Mismatch in repeat)=0 bp  Min seq.length=10 bp\n"
                                      "fill seq. 136 bp\n"
                                      "Rep-s  Dir Sym Com Inv = Total\n"
                                      "Table: \t1\t1\t1\t1 (4)\n"
                                      "Overlapped repeats (Compression): \t2\t2\t2\t2 (8)\n"
                                      "------ Special statistics ------------\n"
                                      "Maximal Repeats = 12 (type) Direct  :\n"
                                      "\t12\t12\t12\t12\n";
    EXPECT_EQ(report.substr(0, expectedStart.size()), expectedStart);
    // Spot checks: four components of mean length 12, with 3.87 and 0.32 equal to ln 48 and ln 48
    // / 12; with distance bins of 1000 all four pairs fall in bin 0.
    for (const char *line : {"\n12\t4\t\t1\t1\t1\t1\n", "\nComplexity = number of components 4.00\n",
                             "\nMean component length 12.00\n", "\nLogarithm length 3.87\n",
                             "\nRelation constant log (N) / Mean  0.32\n", "\nTotal   \t4\t48\t12.000\n",
                             "\nDirect  \t1\t12\t12.000\n", "\ntotal_comp[2]=1\n",
                             "\n---------- Distance D. S. C. I. -------------\n0\t4\t1\t1\t1\t1\n1000\t0\t0\t0\t0\t0\n",
                             "\n----- Average distance ----\nAver:\t68\t0\t0\t0\t0\nDisp:\t0.00\t0.00\t0.00\t0.00\t0.00\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }

    // The whole report, checked once by hand against the layout and kept as it stands.
    ASSERT_EQ(run({"in.seq", "-x10", "-d", "-s", "-i", "-c", "-re"}).status, 0);
    EXPECT_EQ(read("in.seq.out_table2"), readFile(fs::path(OSPELT2_GOLDEN_DIR) / "every_kind.out_table2"));
}

TEST_F(Ospelt2Run, DirectRepeatsNeedMoreThanXLettersBeforeThem)
{
    // g followed by acgttgcaat twice: the pair at 1 and 11 of length 10 is reported. Without the
    // leading g the pair sits at 0 and 10, the later copy has exactly 10 letters before it, and
    // nothing is reported.
    writeFile(file("a.seq"), "gacgttgcaatacgttgcaat\n");
    ASSERT_EQ(run({"a.seq", "-x10", "-m1", "-d"}).status, 0);
    EXPECT_EQ(read("repeat_table.txt"), "11\t1\t10\t1\t0\t\n");
    writeFile(file("b.seq"), "acgttgcaatacgttgcaat\n");
    ASSERT_EQ(run({"b.seq", "-x10", "-m1", "-d"}).status, 0);
    EXPECT_EQ(read("repeat_table.txt"), "");
}

TEST_F(Ospelt2Run, BadInputFailsAndLeavesNoEarlierResults)
{
    writeFile(file("empty.seq"), "");
    writeFile(file("header.seq"), ">only a header\n");
    writeFile(file("in.seq"), EveryKind);
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    // The cases cover a missing first or second input, inputs with no letters even after a header,
    // the unrecognised methods -m3 and -m-1, and an -a alphabet of 12 distinct letters where 11 is
    // the limit.
    const std::vector<Case> cases = {
        {{"missing.seq", "-m1"}, "File open error\n"},
        {{"empty.seq"}, "No sequence in input file\n"},
        {{"header.seq"}, "No sequence in input file\n"},
        {{"in.seq", "-m3"}, "Method is not defined/not recognised from command line\n"},
        {{"in.seq", "-m-1"}, "Method is not defined/not recognised from command line\n"},
        {{"in.seq", "-aabcdefghijkl"}, "Alphabet too large: 12 letter codes, at most 11\n"},
        {{"in.seq", "missing.seq", "-m2"}, "File open error\n"},
    };
    // Stale result files are planted first, so each case shows that a failing run exits with 1,
    // prints its message, removes repeat_table.txt and add_table1.txt and leaves
    // repeat_density.txt absent or empty.
    for (const Case &c : cases) {
        for (const char *name : {"repeat_table.txt", "repeat_density.txt", "add_table1.txt"})
            writeFile(file(name), "stale\n");
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.arguments.front();
        EXPECT_EQ(outcome.output, c.output) << c.arguments.front();
        EXPECT_FALSE(exists("repeat_table.txt")) << c.arguments.front();
        EXPECT_FALSE(exists("add_table1.txt")) << c.arguments.front();
        EXPECT_TRUE(!exists("repeat_density.txt") || read("repeat_density.txt").empty()) << c.arguments.front();
    }
}

TEST_F(Ospelt2Run, InputNamedAsAResultIsKept)
{
    writeFile(file("in.seq"), EveryKind);
    const struct {
        std::vector<std::string> arguments;
        const char *input;
    } cases[] = {
        {{"repeat_table.txt", "-m1"}, "repeat_table.txt"},
        {{"./add_table1.txt", "-m1"}, "./add_table1.txt"},
        {{"in.seq", "repeat_density.txt", "-m2"}, "repeat_density.txt"},
    };
    for (const auto &c : cases) {
        // The input is named like a result file, even with ./ in front; the run is refused with
        // status 1 and the input keeps its content.
        writeFile(file(c.input), EveryKind);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.input;
        EXPECT_EQ(outcome.output, "Input file " + std::string(c.input) + " would be overwritten by the results\n");
        EXPECT_EQ(read(c.input), EveryKind);
        fs::remove(file(c.input));
    }
}

TEST_F(Ospelt2Run, UnwritableReportFails)
{
    writeFile(file("in.seq"), EveryKind);
    // A directory at the report's path makes opening the report fail.
    fs::create_directory(file("in.seq.out_table2"));
    const Outcome outcome = run({"in.seq"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "File open error\n");
}

TEST_F(Ospelt2Run, LongPathsAndNames)
{
    const std::string folder(150, 'd');
    const std::string name = std::string(120, 'n') + ".seq";
    fs::create_directories(file(folder));
    writeFile(file(folder) / name, EveryKind);
    // A 150-character folder, a 124-character file name, a 300-character -o value and a
    // 43-character -a value must still run cleanly, with the report written next to the input.
    const Outcome outcome = run({folder + "/" + name, "-x10", "-o" + std::string(300, 'm'), "-a" + std::string(40, 'a') + "tgc"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(fs::exists(file(folder) / (name + ".out_table2")));
    EXPECT_EQ(read("repeat_table.txt"), "68\t0\t12\t1\t0\t\n");
}

TEST_F(Ospelt2Run, ComplementFunctionAndUnknownSwitches)
{
    writeFile(file("in.seq"), EveryKind);
    // -zab gives no usable complement, so the default tacg is kept with a warning; -q is unknown
    // and gets its own warning.
    EXPECT_EQ(run({"in.seq", "-zab", "-q"}).output,
              "Bad complementary function defined in command line. Use default: tacg\n"
              "Command line key not recognised. Please, check program parameters!\n");
    // The alphabet acgu is refused with the default complement tacg but accepted silently together
    // with -zugca.
    EXPECT_EQ(run({"in.seq", "-aacgu"}).output, "Bad complementary function\n");
    EXPECT_EQ(run({"in.seq", "-aacgu", "-zugca"}).output, "");
    // With "acgt" and "tgca" the complement pairs are the same as with the defaults.
    ASSERT_EQ(run({"in.seq", "-x10", "-c", "-aacgt", "-ztgca"}).status, 0);
    // Only -c is asked for, so only the complementary pair at 34 and 102 is listed.
    EXPECT_EQ(read("repeat_table.txt"), "102\t34\t12\t3\t0\t\n");
}

TEST_F(Ospelt2Run, RowsOfEveryRecordButStatisticsOfTheLast)
{
    // The first record's repeat lies beyond the end of the second record.
    std::string first = ">one\n";
    for (int i = 0; i < 30; ++i)
        first += "nnnnn";
    first += "acgttgcaatgcnnnnnacgttgcaatgc\n";
    // Record one is 150 n followed by a direct pair at 150 and 167; record two is 27 letters with
    // a complementary pair at 0 and 15.
    writeFile(file("in.seq"), first + ">two\nggtactcagttcnnnccatgagtcaag\n");
    const Outcome outcome = run({"in.seq", "-x10", "-d", "-c"});
    EXPECT_EQ(outcome.status, 0);
    // Both records' rows are listed, but add_table1.txt describes only the last record: length 27,
    // step cut to 27, one repeat covering 24 letters in its two copies.
    EXPECT_EQ(read("repeat_table.txt"), "167\t150\t12\t1\t0\t\n15\t0\t12\t3\t0\t\n");
    const std::string summary = read("add_table1.txt");
    EXPECT_EQ(summary.substr(0, summary.find('\n')), "Total seqlen=27,param(histogram step)=27, countrep=1");
    EXPECT_NE(summary.find("countbpfixed=24,"), std::string::npos);
}

TEST_F(Ospelt2Run, TwoSequencesWithRunningStatistics)
{
    const std::string segment = "gattacaggcttacgttgcaatgcccatga";
    // a is 45 letters with the 30-letter segment at 10; b has the segment at 5.
    writeFile(file("a.seq"), ">a\nnnnnnnnnnn" + segment + "nnnnn\n");
    writeFile(file("b.seq"), ">b\nnnnnn" + segment + "nnnnnnnnnn\n");
    const Outcome outcome = run({"a.seq", "b.seq", "-m2", "-d", "-re", "-x20"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read("repeat_table.txt"), "10\t5\t30\t1\t0\t\n");
    // With -m2 the results are named after both inputs: out1_ holds the report and out2_ the
    // running statistics.
    const std::string report = read("a.seq.in__b.seq.out1_");
    const std::string header = "user_min_level(min length)=0 user_max_level(segment to show seq.)=20\n"
                               "FRAME_LEN=10000000, DIST(segm.to show in profile)=1000\n"
                               "by2: Composed BASE file:a.seq\n BY file:b.seq\n";
    EXPECT_EQ(report.substr(0, header.size()), header);
    // One item of length 30 gives range [30;30] and average 30, and no dispersion line is printed.
    EXPECT_NE(report.find("10\t5\t30\t1\t0\t\nCounted items:1\nRange:[30;30]\nAverage:30.000000\nRep-s"),
              std::string::npos);
    EXPECT_EQ(report.find("Dispersion"), std::string::npos);
    EXPECT_NE(report.find("Table: \t1\t0\t0\t0 (1)\nCompr: "), std::string::npos);
    const std::string statistics = read("a.seq.in__b.seq.out2_");
    EXPECT_EQ(statistics.substr(0, statistics.find('\n')), "Seq.length=45 Corrected histogram step (param) from 1000 to 45");
    // 30 covered letters out of 45 give part 0.667.
    EXPECT_NE(statistics.find("countbp=30, part=0.667\n"), std::string::npos);
}

// ---- pieces driven directly ------------------------------------------------------------------

std::vector<int> codes(const std::string &alphabet, const std::string &text)
{
    // Feeds text through a FastaReader over a temporary file and collects every code until
    // EndOfInput, EndOfHeader markers included.
    FastaReader reader(alphabet);
    std::FILE *file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    reader.setFile(file);
    std::vector<int> result;
    for (int code; (code = reader.nextCode()) != FastaReader::EndOfInput;)
        result.push_back(code);
    std::fclose(file);
    return result;
}

TEST(FastaReader, HeadersCommentsAndSkippedBytes)
{
    const int H = FastaReader::EndOfHeader;
    struct Case {
        std::string text;
        std::vector<int> codes;
    };
    // With alphabet atgc the codes are a 0, t 1, g 2, c 3, and 4 for ambiguity letters such as N
    // or R. A slash skips the rest of its line, a line opening with > or < yields one EndOfHeader,
    // case is ignored, and spaces, digits, CR and unknown letters such as x are skipped.
    const std::vector<Case> cases = {
        {"acgt/acgt\nacgt\n", {0, 3, 2, 1, 0, 3, 2, 1}},
        {">head/er\nac\n", {H, 0, 3}},
        {"a/c>g\nt", {0, 1}},
        {"<x\r\nA 1C\r\n", {H, 0, 3}},
        {"aNxRt\n>h\n>h2\ng", {0, 4, 4, 1, H, H, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes("atgc", c.text), c.codes) << c.text;
}

TEST(FastaReader, AlphabetGroupsAndAmbiguityCode)
{
    // Letters in brackets share one code, so [ag]tc has three codes with a and g both 0.
    FastaReader grouped("[ag]tc");
    EXPECT_EQ(grouped.alphabetSize(), 3);
    EXPECT_EQ(grouped.codeOf('a'), 0);
    EXPECT_EQ(grouped.codeOf('G'), 0);
    EXPECT_EQ(grouped.codeOf('t'), 1);
    EXPECT_EQ(grouped.codeOf('n'), -1); // ambiguity letters only with four codes
    FastaReader plain("atgc");
    EXPECT_EQ(plain.codeOf('N'), 4);
    EXPECT_EQ(plain.codeOf('y'), 4);
    EXPECT_EQ(plain.codeOf('x'), -1);
    LetterMaps maps(4);
    EXPECT_TRUE(plain.complementFunction("tacg", maps));
    // tacg maps a to t, t to a, g to c and c to g, that is 1 0 3 2 by code, while the ambiguity
    // code 4 gets 255.
    EXPECT_EQ(std::vector<int>(maps.complement.begin(), maps.complement.begin() + 5), (std::vector<int>{1, 0, 3, 2, 255}));
    EXPECT_FALSE(FastaReader("acgu").complementFunction("tacg", maps));
}

TEST(FastaReader, RecordsAreReadWholeWhateverTheirLength)
{
    // Longer than the 11,000,000 letters of the old buffers: one record, positions never restart.
    const std::size_t length = 11000005;
    std::FILE *file = std::tmpfile();
    std::fputs(">long\n", file);
    const std::string line(1000, 'g');
    for (std::size_t written = 0; written < length; written += line.size())
        std::fwrite(line.data(), 1, std::min(line.size(), length - written), file);
    std::fputs("\n>next\nac\n", file);
    std::rewind(file);
    FastaReader reader("atgc");
    reader.setFile(file);
    Sequence buffer;
    int n = -1;
    // The first call stops at the first header with no letters read; the second returns the whole
    // 11000005-letter record with NoMatch just past its end; the third returns the two letters of
    // the last record with EndOfInput.
    EXPECT_EQ(reader.readSequence(buffer, n), FastaReader::EndOfHeader);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(reader.readSequence(buffer, n), FastaReader::EndOfHeader);
    EXPECT_EQ(n, static_cast<int>(length));
    EXPECT_EQ(buffer[n], NoMatch);
    EXPECT_EQ(reader.readSequence(buffer, n), FastaReader::EndOfInput);
    EXPECT_EQ(n, 2);
    std::fclose(file);
}

std::string densityOf(int seqlen, int step)
{
    Settings settings;
    const LetterMaps maps(4);
    RunState run(settings, maps);
    // A record of seqlen + 1 elements, all code 0, analysed with a fresh RunState.
    LastRecord record{Sequence(static_cast<std::size_t>(seqlen) + 1, 0), seqlen, 1};
    std::FILE *density = std::tmpfile();
    const fs::path folder = fs::temp_directory_path() / ("ospelt2_density_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The working directory is switched to a private folder for the call and restored afterwards,
    // so any file written by a relative name lands in a folder that is then removed.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    analyse_repeat_table(run, record, seqlen, seqlen, step, density);
    fs::current_path(previous);
    fs::remove_all(folder);
    // After the writes ftell gives the file's size, so the text is sized to it, read back from the
    // start and cut to what fread returned.
    std::string text(static_cast<std::size_t>(std::ftell(density)), '\0');
    std::rewind(density);
    text.resize(std::fread(text.data(), 1, text.size(), density));
    std::fclose(density);
    return text;
}

TEST(CoverageStatistics, WindowsAndStepCorrection)
{
    // Windows start at 0 and then every step letters: 1000 by 300 gives 0, 300, 600 and 900; a
    // step above the length, 900 for 500, is cut to the length with a note.
    EXPECT_EQ(densityOf(1000, 1000), "0\t0\t0\t0\n");
    EXPECT_EQ(densityOf(1000, 300), "0\t0\t0\t0\n300\t0\t0\t0\n600\t0\t0\t0\n900\t0\t0\t0\n");
    EXPECT_EQ(densityOf(500, 900), "Seq.length=500 Corrected histogram step (param) from 900 to 500\n0\t0\t0\t0\n");
    // A step of 50 on 3200000 letters is raised to 99, with a note as the first line.
    const std::string corrected = densityOf(3200000, 50);
    EXPECT_EQ(corrected.substr(0, corrected.find('\n') + 1),
              "Seq.length=3200000 Corrected histogram step (param) from 50 to 99\n");
    // Windows of 99 letters: 32,324 of them, the last one short.
    EXPECT_EQ(std::count(corrected.begin(), corrected.end(), '\n'), 1 + 32324);
    // The last window starts at 32323 × 99 = 3199977 and holds the remaining 23 letters.
    EXPECT_EQ(corrected.substr(corrected.size() - 15), "\n3199977\t0\t0\t0\n");
}

std::string specialStatisticsOf(const RepeatStatistics &statistics)
{
    std::FILE *file = std::tmpfile();
    statistics.specialStatistics(file);
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

TEST(RepeatStatistics, NoRepeatsPrintFiniteZeros)
{
    // A fresh RepeatStatistics with step 1000 and nothing recorded must print zeros and empty
    // total_comp lines, never nan or inf.
    const std::string text = specialStatisticsOf(RepeatStatistics(1000));
    const std::string start = "Maximal Repeats = 0 (type) Direct  :\n\t0\t0\t0\t0\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\ntotal_comp[0]=\ntotal_comp[1]=\n"), std::string::npos);
    EXPECT_NE(text.find("\nLogarithm length 0.00\nRelation constant log (N) / Mean  0.00\n"), std::string::npos);
    EXPECT_NE(text.find("\nTotal   \t0.0\t0.0000\t0.0000\n"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

TEST(RepeatStatistics, LongerListAndDistanceBins)
{
    RepeatStatistics statistics(10);
    // A return of 0 means the repeat was counted; a negative distance gives -1.
    EXPECT_EQ(statistics.recordRepeatStatistics(150, 1, 31), 0);  // bin 3
    EXPECT_EQ(statistics.recordRepeatStatistics(150, 0, 200), 0); // type 0 counts as 1; bin 10
    EXPECT_EQ(statistics.recordRepeatStatistics(30, 4, -1), -1);
    const std::string text = specialStatisticsOf(statistics);
    // The two repeats of length 150 share one row in the longer-components list with count 2, both
    // counted as direct.
    EXPECT_NE(text.find("2 -- sorted -------------Longer components\n150\t2\t\t2\t0\t0\t0\n\nUnsorted"),
              std::string::npos);
    // Distance 31 with step 10 fills the row labelled 30; distance 200 lands in the last row,
    // labelled 100.
    EXPECT_NE(text.find("\n30\t1\t1\t0\t0\t0\n"), std::string::npos);
    EXPECT_NE(text.find("\n100\t1\t1\t0\t0\t0\n------- Distance"), std::string::npos);

    // With a step of 0 a distance of 0 takes the first bin and any other the last.
    RepeatStatistics noStep(0);
    noStep.recordRepeatStatistics(30, 2, 0);
    noStep.recordRepeatStatistics(30, 2, 7);
    const std::string zero = specialStatisticsOf(noStep);
    // Both repeats are of type 2; distance 0 takes the first row and distance 7 the last, both
    // labelled 0.
    EXPECT_NE(zero.find("-------------\n0\t1\t0\t1\t0\t0\n"), std::string::npos);
    EXPECT_NE(zero.find("\n0\t1\t0\t1\t0\t0\n----- Check total length"), std::string::npos);
}

} // namespace
