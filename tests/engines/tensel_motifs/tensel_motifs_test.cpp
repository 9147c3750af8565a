/*
 * Tests the motif-finding engine by running it as a separate process in a temporary folder, and
 * checks its binomial tail functions directly. The helpers build a positive FASTA set with TTGACA
 * planted at a known position and a negative set in the tagged layout (IN, PS, FN, NA, LA, then
 * SN/SQ pairs, closed by "//"). They turn an Options value into the engine's 22 arguments and
 * split the output files into lines. Each test writes its inputs, runs the engine, and then checks
 * the exit status, the error text, and temp.tmp, pos.tmp and 1.oli. Every random set comes from a
 * fixed seed, so the letters and the expected numbers are the same on every run.
 */
#include "engine_process.h"
#include "motif_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <map>
#include <set>
#include <sstream>

using enginetest::runEngine;
using enginetest::TempFolder;

namespace {

const std::string kProgram = TENSEL_MOTIFS_PATH;
// The engine's exact error text when nothing is accepted; tests compare it whole, so any change in
// wording must be made here too.
const std::string kNoMotifs = "No motifs were found, try to decrease Minimal binomial probability (up to 0) or "
                              "Minimal share of sequences with olig (up to 0).";

// Picks each letter as random() % 4 into "ACGT"; mt19937 yields 32-bit values and 2^32 is
// divisible by 4, so every letter is equally likely.
std::string randomLetters(std::mt19937 &random, size_t length)
{
    std::string s;
    for (size_t i = 0; i < length; ++i)
        s += "ACGT"[random() % 4];
    return s;
}

// True when either string occurs anywhere in s; callers pass TTGACA and TGTCAA, a word and its
// reverse complement.
bool holdsEither(const std::string &s, const std::string &a, const std::string &b)
{
    return s.find(a) != std::string::npos || s.find(b) != std::string::npos;
}

// Random letters (free of the planted word and its reverse complement) with the word at a
// position counted from 1.
std::string planted(std::mt19937 &random, size_t length, const std::string &word, size_t position)
{
    // Draws again until no TTGACA or TGTCAA appears outside the planted copy; the two words
    // checked are fixed whatever word is planted. With an empty word, the position is never used.
    for (;;) {
        std::string s = randomLetters(random, length);
        if (!word.empty())
            s.replace(position - 1, word.size(), word);
        // The planted copy is masked with N before the search, so only the random letters are
        // tested; for position 10 and six letters, indices 9 to 14 become N.
        std::string rest = s;
        if (!word.empty())
            rest.replace(position - 1, word.size(), std::string(word.size(), 'N'));
        if (!holdsEither(rest, "TTGACA", "TGTCAA"))
            return s;
    }
}

// Builds a negative set with NA and LA taken from the arguments. Its records hold neither TTGACA
// nor TGTCAA, and their letters are lowercased by shifting each one from 'A' to 'a'.
std::string negativeSet(std::mt19937 &random, int records, int length)
{
    std::string text = "IN \nPS \nFN TEST  \nNA " + std::to_string(records) + "\nLA " + std::to_string(length) + "\n";
    for (int r = 1; r <= records; ++r) {
        std::string letters = planted(random, static_cast<size_t>(length), "", 0);
        for (char &c : letters)
            c = static_cast<char>(c - 'A' + 'a');
        text += "SN " + std::to_string(r) + "\nSQ " + letters + "\n";
    }
    return text + "//";
}

// Values are kept as strings so that malformed ones such as "one" can be passed unchanged; each
// field maps to a fixed slot in arguments().
struct Options {
    std::string length = "6";
    std::string mismatches = "1";
    std::string share = "50";
    std::string exponent = "3";
    std::string windowStart = "1";
    std::string windowSize = "30";
    std::string overwrite = "0";
    std::string complementary = "0";
    std::string maxNegative = "20";
    std::string variant = "0";
};

// Tests replace entries by index (counted from 0: 2, 7, 8, 9, 12, 16, 18, 20, 21), so the order of
// this list must not change. Slots 7 and 8 name the input sets, 9 the code file, and 20 and 21 the
// positions and summary files.
std::vector<std::string> arguments(const Options &o)
{
    return {o.length,   o.mismatches, o.share, o.exponent,      o.windowStart, o.windowSize, "2",
            "pos.fa",   "neg.seq",    "1.oli", "0",             "0",           "14",         o.overwrite,
            o.complementary, "0",     "0",     o.maxNegative,   "20",          o.variant,    "pos.tmp",
            "temp.tmp"};
}

// Splits on '\n'; a last line without a newline is still kept, and a trailing newline adds no
// empty line.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Twelve records of 30 letters with TTGACA at position 10, and a negative set without it.
void writePlantedSets(TempFolder &folder)
{
    // The negative set is drawn from the same generator after the positives, so any change to the
    // positive loop also changes the negative letters.
    std::mt19937 random(2024);
    std::string fasta;
    for (int r = 1; r <= 12; ++r)
        fasta += ">r" + std::to_string(r) + "\n" + planted(random, 30, "TTGACA", 10) + "\n";
    folder.write("pos.fa", fasta);
    folder.write("neg.seq", negativeSet(random, 20, 30));
}

TEST(TenselMotifs, FindsThePlantedMotif)
{
    TempFolder folder;
    writePlantedSets(folder);
    const auto result = runEngine(kProgram, arguments(Options{}), folder);
    ASSERT_EQ(result.status, 0) << result.errors;

    // Default code probabilities 0.25: P = q^12 with q = 1 - (1 - 0.25^6)^(30 - 6 + 1).
    const double q = 1 - std::pow(1 - std::pow(0.25, 6), 25);
    char values[100];
    // %lf prints six decimals, which is what allows exact string comparison with the engine's
    // lines.
    std::snprintf(values, sizeof values, "1.000000 0.000000 %lf", 12 * std::log10(q));
    const auto summary = lines(folder.read("temp.tmp"));
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary[0], std::string("TTGACA ") + values);
    EXPECT_EQ(lines(folder.read("1.oli")).at(0), std::string("1 1 2 0 3 0 ") + values);

    const auto positions = lines(folder.read("pos.tmp"));
    for (int r = 1; r <= 12; ++r) {
        // Each pos.tmp line ends with the fields that the co-occurrence test parses as row,
        // strand, record and position; here row 1, strand 0, record r and position 10.
        const std::string line = std::string("TTGACA ") + values + " 1 0 " + std::to_string(r) + " 10";
        EXPECT_NE(std::find(positions.begin(), positions.end(), line), positions.end()) << line;
    }
    // Every accepted motif is a different one.
    std::set<std::string> motifs;
    // The first six characters are the motif; set insertion returns false on a repeat.
    for (const auto &line : summary)
        EXPECT_TRUE(motifs.insert(line.substr(0, 6)).second) << line;
}

TEST(TenselMotifs, BothStrandsAndTheirPositions)
{
    // Odd records carry the reverse complement TGTCAA at 5 and are shorter than the window; even
    // records carry TTGACA at 10.
    TempFolder folder;
    std::mt19937 random(77);
    std::string fasta;
    for (int r = 1; r <= 12; ++r)
        fasta += ">r" + std::to_string(r) + "\n"
                 + (r % 2 ? planted(random, 24, "TGTCAA", 5) : planted(random, 30, "TTGACA", 10)) + "\n";
    folder.write("pos.fa", fasta);
    folder.write("neg.seq", negativeSet(random, 20, 30));
    Options options;
    options.complementary = "1";
    options.variant = "1";
    const auto result = runEngine(kProgram, arguments(options), folder);
    ASSERT_EQ(result.status, 0) << result.errors;

    const auto summary = lines(folder.read("temp.tmp"));
    ASSERT_FALSE(summary.empty());
    // Each strand form is planted in six records, so either form may come first.
    const std::string top = summary[0].substr(0, 6);
    ASSERT_TRUE(top == "TTGACA" || top == "TGTCAA") << summary[0];
    EXPECT_EQ(summary[0].substr(6, 9), " 1.000000");
    const auto codes = lines(folder.read("1.oli"));
    // With variant 1, the second line of 1.oli is expected to give the number of summary rows.
    EXPECT_EQ(codes.at(0), "1");
    EXPECT_EQ(codes.at(1), std::to_string(summary.size()));

    // Each record lists the top motif once, on the strand where it lies, at its forward start.
    const std::string backwards(top.rbegin(), top.rend());
    for (int r = 1; r <= 12; ++r) {
        // True when top is the word planted on this record's forward strand, which is TTGACA in
        // even records and TGTCAA in odd ones.
        const bool forward = (top == "TTGACA") == (r % 2 == 0);
        const std::string start = r % 2 ? " 5" : " 10";
        const std::string tail = " 1 " + std::string(forward ? "0 " : "1 ") + std::to_string(r) + start;
        int found = 0;
        for (const auto &line : lines(folder.read("pos.tmp")))
            if (line.rfind(forward ? top : backwards, 0) == 0 && line.size() > tail.size()
                && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                ++found;
        EXPECT_EQ(found, 1) << "record " << r;
    }
}

TEST(TenselMotifs, OverwritingKeepsThePositionsOfTheSetAsRead)
{
    TempFolder folder;
    writePlantedSets(folder);
    // Both runs share the folder and read the same sets; the second run's outputs replace the
    // first.
    ASSERT_EQ(runEngine(kProgram, arguments(Options{}), folder).status, 0);
    const std::string summary = folder.read("temp.tmp");
    const std::string positions = folder.read("pos.tmp");

    // Here every motif is accepted in the first cycle, so overwriting their occurrences with N
    // changes nothing found; the positions file still lists every occurrence.
    Options options;
    options.overwrite = "1";
    ASSERT_EQ(runEngine(kProgram, arguments(options), folder).status, 0);
    EXPECT_EQ(folder.read("temp.tmp"), summary);
    EXPECT_EQ(folder.read("pos.tmp"), positions);
    // Record 12 with strand 0 at position 10 must still be listed after overwriting.
    EXPECT_NE(positions.find(" 1 0 12 10\n"), std::string::npos);
}

// Motifs picked in one cycle must not share their starts in too many records: with TTGACA in two
// records of three and TTGGCA in the rest, degenerate variants such as TGNCAN start where TGRCAN
// does.
TEST(TenselMotifs, CooccurringMotifsAreDropped)
{
    TempFolder folder;
    std::mt19937 random(8);
    // Rejects any draw that contains TTG, so the only TTG in a record is the planted one.
    // replace(9, 6) puts the word at position 10: TTGACA where r % 3 is nonzero (8 records) and
    // TTGGCA in records 3, 6, 9 and 12.
    const auto free = [&](size_t length) {
        for (;;) {
            const std::string s = randomLetters(random, length);
            if (s.find("TTG") == std::string::npos)
                return s;
        }
    };
    std::string fasta;
    for (int r = 1; r <= 12; ++r)
        fasta += ">r" + std::to_string(r) + "\n" + free(30).replace(9, 6, r % 3 ? "TTGACA" : "TTGGCA") + "\n";
    folder.write("pos.fa", fasta);
    // Built inline, not with negativeSet, so that the negative records are also free of TTG.
    std::string negative = "IN \nPS \nFN TEST  \nNA 20\nLA 30\n";
    for (int r = 1; r <= 20; ++r) {
        std::string letters = free(30);
        for (char &c : letters)
            c = static_cast<char>(c - 'A' + 'a');
        negative += "SN " + std::to_string(r) + "\nSQ " + letters + "\n";
    }
    folder.write("neg.seq", negative + "//");

    // The starts (record and position) of each motif, from the positions file.
    using Starts = std::set<std::pair<int, int>>;
    // Sets the share (slot 2) to 30, slot 16 to 0, and slot 18 to the given co-occurrence limit.
    // order gets the summary rows in the order they appear, so each call needs its own vector.
    const auto run = [&](const std::string &maxCooccurrence, std::vector<std::string> &order) {
        std::vector<std::string> args = arguments(Options{});
        args[2] = "30";
        args[16] = "0";
        args[18] = maxCooccurrence;
        EXPECT_EQ(runEngine(kProgram, args, folder).status, 0);
        std::map<std::string, Starts> starts;
        for (const auto &line : lines(folder.read("temp.tmp")))
            order.push_back(line.substr(0, 6));
        for (const auto &line : lines(folder.read("pos.tmp"))) {
            std::istringstream fields(line);
            std::string motif;
            double share = 0;
            int row = 0, strand = 0, record = 0, position = 0;
            // share is read three times only to skip the three numeric fields that come before the
            // row.
            fields >> motif >> share >> share >> share >> row >> strand >> record >> position;
            starts[motif].insert({record, position});
        }
        return starts;
    };
    std::vector<std::string> strict;
    std::vector<std::string> loose;
    const auto strictStarts = run("20", strict);
    const auto looseStarts = run("101", loose);
    ASSERT_FALSE(strict.empty());
    // The first motif accepted has nothing before it to clash with, so both limits must agree on
    // it.
    EXPECT_EQ(strict[0], loose[0]);

    // Every motif that only the loose run accepts shares its starts, in at least a fifth of the
    // records, with a motif accepted before it.
    int dropped = 0;
    for (size_t r = 0; r < loose.size(); ++r) {
        if (std::find(strict.begin(), strict.end(), loose[r]) != strict.end())
            continue;
        ++dropped;
        bool shares = false;
        for (size_t t = 0; t < r && !shares; ++t) {
            std::set<int> records;
            for (const auto &start : looseStarts.at(loose[r]))
                if (looseStarts.at(loose[t]).count(start))
                    records.insert(start.first);
            // Integer percent of 12 records: 3 shared records give 300 / 12 = 25, which passes 20;
            // 2 give 16, which does not.
            shares = records.size() * 100 / 12 >= 20;
        }
        EXPECT_TRUE(shares) << loose[r];
    }
    EXPECT_GT(dropped, 0);
    // The keys count the distinct motifs that have positions; the strict run may not list more
    // than the loose one.
    EXPECT_LE(strictStarts.size(), looseStarts.size());
}

TEST(TenselMotifs, NothingFoundEndsWithStatusOne)
{
    TempFolder folder;
    writePlantedSets(folder);
    Options strict;
    // An exponent of 1000 is expected to leave no motif at all, so temp.tmp is never created.
    strict.exponent = "1000";
    const auto none = runEngine(kProgram, arguments(strict), folder);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.errors, kNoMotifs);
    EXPECT_FALSE(folder.exists("temp.tmp"));

    // Rows were formed but all withdrawn for their negative share: the files exist, empty.
    Options withdrawn;
    // The negative limit is set to -1 so that every formed row is withdrawn; 1.oli still gets its
    // "1" line and a row count of 0.
    withdrawn.maxNegative = "-1";
    withdrawn.variant = "1";
    const auto empty = runEngine(kProgram, arguments(withdrawn), folder);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.errors, kNoMotifs);
    EXPECT_EQ(folder.read("temp.tmp"), "");
    EXPECT_EQ(folder.read("pos.tmp"), "");
    EXPECT_EQ(folder.read("1.oli"), "1\n0\n");
}

TEST(TenselMotifs, RejectedInputs)
{
    TempFolder folder;
    writePlantedSets(folder);
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string message;
    };
    // The captureless lambdas convert to this function pointer; each case starts from the defaults
    // with one field changed.
    const auto with = [](void (*change)(Options &)) {
        Options o;
        change(o);
        return arguments(o);
    };
    std::vector<std::string> shortLine = arguments(Options{});
    shortLine.pop_back();
    std::vector<std::string> badCodes = arguments(Options{});
    // Slot 12, which holds "14" by default, is the one changed for this case.
    badCodes[12] = "16";
    std::vector<std::string> missingPositive = arguments(Options{});
    missingPositive[7] = "absent.fa";
    std::vector<std::string> missingNegative = arguments(Options{});
    missingNegative[8] = "absent.seq";
    std::vector<std::string> unwritable = arguments(Options{});
    unwritable[20] = "no/pos.tmp";
    const std::vector<Case> cases = {
        {"21 arguments", shortLine, "22 arguments"},
        {"motif length 0", with([](Options &o) { o.length = "0"; }), "motif length"},
        {"motif length 18", with([](Options &o) { o.length = "18"; }), "motif length"},
        {"negative exponent", with([](Options &o) { o.exponent = "-1"; }), "up to 0"},
        {"window start 0", with([](Options &o) { o.windowStart = "0"; }), "window"},
        {"window size 0", with([](Options &o) { o.windowSize = "0"; }), "window"},
        {"mismatches not a number", with([](Options &o) { o.mismatches = "one"; }), "argument 2"},
        {"17 codes tried", badCodes, "codes tried"},
        {"missing positive set", missingPositive, "/???: "},
        {"missing negative set", missingNegative, "argv_9: "},
        {"unwritable position file", unwritable, "no/pos.tmp"},
    };
    // Every case uses the same valid sets, so only the changed argument can cause the failure.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runEngine(kProgram, c.args, folder);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}

// Every output named like one of the sets, by name or through a link, is refused before anything is
// written, and the set stays as it was.
TEST(TenselMotifs, OutputsNeverOverwriteTheSets)
{
    TempFolder folder;
    writePlantedSets(folder);
    // The link target is relative, so it resolves to pos.fa inside the folder; alias.fa tests
    // refusal through a link rather than by name.
    std::filesystem::create_symlink("pos.fa", folder.file("alias.fa"));
    const std::string positive = folder.read("pos.fa");
    const std::string negative = folder.read("neg.seq");
    const struct {
        int argument; // counted from 0
        const char *name;
    } cases[] = {{9, "pos.fa"}, {9, "./neg.seq"}, {20, "neg.seq"}, {21, "alias.fa"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = arguments(Options{});
        args[static_cast<size_t>(c.argument)] = c.name;
        const auto result = runEngine(kProgram, args, folder);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find("overwrite"), std::string::npos) << result.errors;
        EXPECT_EQ(folder.read("pos.fa"), positive);
        EXPECT_EQ(folder.read("neg.seq"), negative);
    }
}

TEST(TenselMotifs, WindowMustFitTheSets)
{
    TempFolder folder;
    // The last record decides, however long the earlier ones are.
    folder.write("pos.fa", ">1\n" + std::string(40, 'A') + "\n>2\nACGTACGTAC\nGTACG\n");
    folder.write("neg.seq", "IN \nNA 0\nLA 40\n//");
    Options options;
    options.windowSize = "20";
    auto result = runEngine(kProgram, arguments(options), folder);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "Start position + Window size exceeds the average length of sequences analysed (1 + 20 > 15)\n");

    folder.write("pos.fa", ">1\n" + std::string(40, 'A') + "\n");
    // With a 40-letter positive set and LA 12, the message reports 12.
    folder.write("neg.seq", "IN \nNA 0\nLA 12\n//");
    result = runEngine(kProgram, arguments(options), folder);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "Start position + Window size exceeds the average length of sequences analysed (1 + 20 > 12)\n");

    // Doubled for both strands, a window this large would not fit an int.
    options.windowSize = "1500000000";
    options.complementary = "1";
    result = runEngine(kProgram, arguments(options), folder);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "Start position + Window size exceeds the average length of sequences analysed "
                             "(1 + 1500000000 > 40)\n");
    // Options are reset so that the final case changes only the negative set.
    options = Options{};
    options.windowSize = "20";

    // NA announces 1 record but two follow.
    folder.write("neg.seq", "IN \nNA 1\nLA 40\nSN 1\nSQ acgt\nSN 2\nSQ acgt\n//");
    result = runEngine(kProgram, arguments(options), folder);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("more records"), std::string::npos) << result.errors;
}

TEST(BinomialTails, AgreeWithTheDirectSum)
{
    // Sums C(n, a) q^a (1 - q)^(n - a) in log form with lgamma, so large coefficients such as
    // those for n = 300 do not overflow.
    const auto direct = [](int k, int n, double q) {
        double sum = 0;
        for (int a = k; a <= n; ++a)
            sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(a + 1.0) - std::lgamma(n - a + 1.0) + a * std::log(q)
                            + (n - a) * std::log(1 - q));
        return sum;
    };
    for (const auto &[k, n, q] : std::vector<std::tuple<int, int, double>>{
             {1, 1, 0.5}, {3, 10, 0.25}, {12, 12, 0.006}, {40, 300, 0.1}, {0, 5, 0.3}, {6, 5, 0.3}}) {
        EXPECT_NEAR(motifs::binomial_tail(k, n, q), direct(k, n, q), 1e-12 * std::max(1.0, direct(k, n, q)))
            << k << " " << n << " " << q;
    }
    // Percent steps are exact for 0.25 and 0.75, so the tabulated form agrees there; elsewhere it
    // truncates to the percent below.
    EXPECT_NEAR(motifs::binomial_tail_tabulated(5, 20, 0.25), motifs::binomial_tail(5, 20, 0.25), 1e-12);
    const auto mixed = [](int k, int n, double logP, double logQ) {
        double sum = 0;
        for (int a = k; a <= n; ++a)
            sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(a + 1.0) - std::lgamma(n - a + 1.0) + a * logP
                            + (n - a) * logQ);
        return sum;
    };
    // For q = 0.257, the tabulated form matches a sum using 0.25 for each success and 0.74 for
    // each failure, since 0.743 also drops to the percent below.
    EXPECT_NEAR(motifs::binomial_tail_tabulated(5, 20, 0.257), mixed(5, 20, std::log(0.25), std::log(0.74)), 1e-12);
    // The table reaches the limit itself; beyond it the tail is 1.
    EXPECT_GE(motifs::binomial_tail(1, motifs::kTrialLimit, 0.5), 0.99);
    EXPECT_EQ(motifs::binomial_tail(1, motifs::kTrialLimit + 1, 0.5), 1.0);
}

} // namespace
