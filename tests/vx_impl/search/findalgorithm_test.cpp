/*
 * Checks FindAlgorithm's one-letter comparison, its percent-to-budget rule, the next-match search
 * on the sequence and in translation, and error-tolerant find-all with its answer merging. Strand
 * handling and the progress, position and stop flag are checked too. Most tests compare the
 * program with small oracles defined here: a window-by-window mismatch scan, a window-by-window
 * translation and a whole-against-whole edit distance. WarningLog keeps one static list that each
 * new WarningLog clears, so a test counts only the assertion lines written since it began. A
 * FindAlgorithm object keeps state between calls, as the compareWithAmbiguity checks show, and
 * each test builds its own.
 */
#include "standardcodetable.h"

#include <vx_impl/search/findalgorithm.h>

#include <openapi/dnatable.h>
#include <util_dna/proteintableimpl.h>

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Answers = std::vector<SFindAlgorithmAnswer>;

// The four plain bases come first, then the eleven ambiguity codes. So kIupac[4 + random() % 11]
// picks a code, and find(letter) >= 4 holds for codes and for letters absent from the string.
const std::string kIupac = "ACGTRYMKSWHBVDN";

// Collects the warning lines the searches write, so a test can tell whether an invariant broke.
class WarningLog {
public:
    // Clears what earlier logs collected and routes every Qt message here. It keeps the replaced
    // handler so the destructor can put it back.
    WarningLog()
    {
        lines().clear();
        previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(previous); }

    // A function-local static, since handle is a plain function with no instance to reach.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> collected;
        return collected;
    }

    int assertionCount() const
    {
        return static_cast<int>(std::count_if(lines().begin(), lines().end(),
                                              [](const std::string& line) { return line.rfind("ASSERT:", 0) == 0; }));
    }

private:
    // Records every message type, not only warnings.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines().push_back(message.toStdString());
    }

    QtMessageHandler previous;
};

// The next-match budget as the search dialog documents it: the nearest whole number to
// (100 - percent) x length / 100, exact halves rounded down.
int documentedBudget(int length, int percent)
{
    // Adding 49 rounds a fraction above one half up and an exact half down. Length 10 at 95% gives
    // 99 / 100 = 0, at 85% gives 199 / 100 = 1, and length 12 at 84% gives 241 / 100 = 2.
    return ((100 - percent) * length + 49) / 100;
}

std::string reverseComplement(std::string bases)
{
    DNATable::reverseComplement(bases.data(), static_cast<unsigned>(bases.size()));
    return bases;
}

std::string randomText(std::mt19937& random, int length, const std::string& alphabet)
{
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text(length, 'A');
    for (char& letter : text) {
        letter = alphabet[pick(random)];
    }
    return text;
}

// Edit distance of the whole pattern against the whole stretch, with a letter rule.
template <class Match>
int editDistance(const std::string& pattern, const std::string& stretch, Match&& match)
{
    // Global distance kept in one rolling row. row[j] starts as j, the cost of j text letters
    // against an empty pattern. diagonal carries the previous row's value at j - 1 before it is
    // overwritten.
    std::vector<int> row(stretch.size() + 1);
    for (size_t j = 0; j <= stretch.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (size_t i = 1; i <= pattern.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= stretch.size(); ++j) {
            const int above = row[j];
            // The three moves are a left-out pattern letter, an extra text letter, and a match or
            // substitution. match gets the pattern letter first, so one-way rules such as X stay
            // one-way.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (match(pattern[i - 1], stretch[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[stretch.size()];
}

bool nucleotideMatch(char patternLetter, char textLetter)
{
    // One letter compared with no mismatch allowed: the same rule the search applies letter by
    // letter.
    return FindAlgorithm::compareWithMismatches(&patternLetter, &textLetter, 1, 0);
}

bool aminoMatch(char patternLetter, char textLetter)
{
    // X in the pattern stands for any amino acid, one way only, as MismatchAndAminoBudgets expects
    // of compareAminoWithMismatches.
    return patternLetter == textLetter || patternLetter == 'X';
}

// Forward, it tries starts from from up to to - m; backward, from from - m down to to, so no
// window passes the higher bound. It returns the passing start nearest from, or -1. A range
// shorter than the pattern tries nothing.
int naiveNext(const std::string& text, int from, int to, const std::string& pattern, int budget)
{
    const int m = static_cast<int>(pattern.size());
    if (from < to) {
        for (int s = from; s <= to - m; ++s) {
            if (FindAlgorithm::compareWithMismatches(pattern.data(), text.data() + s, m, budget)) {
                return s;
            }
        }
    } else {
        for (int s = from - m; s >= to; --s) {
            if (FindAlgorithm::compareWithMismatches(pattern.data(), text.data() + s, m, budget)) {
                return s;
            }
        }
    }
    return -1;
}

// The translated next-match search as written out: copy each window, reverse-complement it for the other
// strand, translate it and compare.
int naiveNextInTranslation(StandardCodeTable& table, const std::string& text, int from, int to, bool complement,
                           const std::string& pattern, int budget)
{
    // Three bases per amino acid, so a two-letter pattern reads six-base windows. Each window is
    // cut from the direct strand before it is turned, so start positions stay direct-strand
    // positions.
    const int window = 3 * static_cast<int>(pattern.size());
    auto test = [&](int s) {
        std::string copy = text.substr(s, window);
        if (complement) {
            copy = reverseComplement(copy);
        }
        std::string amino(pattern.size(), ' ');
        table.translate(copy.data(), window, amino.data(), 0);
        return FindAlgorithm::compareAminoWithMismatches(pattern.data(), amino.data(),
                                                         static_cast<int>(pattern.size()), budget);
    };
    if (from < to) {
        for (int s = from; s <= to - window; ++s) {
            if (test(s)) {
                return s;
            }
        }
    } else {
        for (int s = from - window; s >= to; --s) {
            if (test(s)) {
                return s;
            }
        }
    }
    return -1;
}

int findNext(FindAlgorithm& algorithm, const std::string& text, int from, int to, const std::string& pattern,
             int percent)
{
    // With no stop, progress or position targets, the search covers the whole range.
    return algorithm.findPatternNext(text.data(), from, to, static_cast<int>(text.size()), pattern.data(),
                                     static_cast<int>(pattern.size()), percent, nullptr, nullptr, nullptr);
}

Answers findWithErrors(const std::string& text, int from, int to, const std::string& pattern, int budget,
                       bool firstOnly = false)
{
    Answers answers;
    FindAlgorithm::findAllWithErrors(text.data(), from, to, static_cast<int>(text.size()), pattern.data(),
                                     static_cast<int>(pattern.size()), budget, answers, firstOnly, nullptr, nullptr,
                                     nullptr);
    return answers;
}

} // namespace

// The pattern letter comes first. An ambiguity code covers the bases it stands for, a plain base
// never covers a code in the text, case counts, and N does not cover U.
TEST(FindAlgorithmCompare, MatchTableFollowsIupacCodesOneWay)
{
    struct Case {
        char pattern;
        char text;
        bool matches;
    };
    const Case cases[] = {
        {'A', 'A', true},  {'R', 'A', true},  {'R', 'G', true},  {'R', 'C', false}, {'A', 'R', false},
        {'N', 'T', true},  {'N', 'N', true},  {'T', 'N', false}, {'B', 'A', false}, {'D', 'T', true},
        {'a', 'A', false}, {'a', 'a', true},  {'N', 'U', false}, {'R', 'r', false}, {'r', 'a', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindAlgorithm::compareWithMismatches(&c.pattern, &c.text, 1, 0), c.matches)
            << c.pattern << " vs " << c.text;
    }
}

TEST(FindAlgorithmCompare, HighBytesMatchOnlyThemselves)
{
    // Bytes above 0x7f match only the same byte, and N does not cover them.
    const std::string text = "AC\xC8\xFFT";
    EXPECT_TRUE(FindAlgorithm::compareWithMismatches("AC\xC8\xFFT", text.data(), 5, 0));
    EXPECT_FALSE(FindAlgorithm::compareWithMismatches("ACN\xFFT", text.data(), 5, 0));
    EXPECT_FALSE(FindAlgorithm::compareWithMismatches("AC\xC9\xFFT", text.data(), 5, 0));

    FindAlgorithm algorithm(nullptr);
    const std::string genome = "TT\x80\xC8\xFF\x80GA\xC8\xFF";
    EXPECT_EQ(findNext(algorithm, genome, 0, 10, "\xC8\xFF", 100), 3);
    // Backward from 10 the search meets the copy at 8 before the one at 3.
    EXPECT_EQ(findNext(algorithm, genome, 10, 0, "\xC8\xFF", 100), 8);
    EXPECT_EQ(findNext(algorithm, genome, 0, 10, "N\xFF", 100), -1);
    // \x80GA occurs exactly at 5, so with budget 1 some answer must report it there with no error.
    const Answers answers = findWithErrors(genome, 0, 10, "\x80GA", 1);
    EXPECT_TRUE(std::any_of(answers.begin(), answers.end(),
                            [](const SFindAlgorithmAnswer& a) { return a.pos == 5 && a.len == 3 && a.err == 0; }));
}

TEST(FindAlgorithmCompare, MismatchAndAminoBudgets)
{
    // ACGT against AGGA differs at C/G and at T/A: two mismatches, within a budget of 2 but not 1.
    EXPECT_TRUE(FindAlgorithm::compareWithMismatches("ACGT", "AGGA", 4, 2));
    EXPECT_FALSE(FindAlgorithm::compareWithMismatches("ACGT", "AGGA", 4, 1));
    EXPECT_TRUE(FindAlgorithm::compareAminoWithMismatches("MXKL", "MAKL", 4, 0));
    EXPECT_FALSE(FindAlgorithm::compareAminoWithMismatches("MAKL", "MXKL", 4, 0));
    EXPECT_TRUE(FindAlgorithm::compareAminoWithMismatches("MAKL", "MXKL", 4, 1));

    FindAlgorithm algorithm(nullptr);
    EXPECT_TRUE(algorithm.compareWithAmbiguity("RCGT", "ACGT", 4)); // a fresh object compares through the table
    // After one next-match search the same comparison fails, so compareWithAmbiguity depends on
    // what the search left in the object.
    findNext(algorithm, "TTTTACGT", 0, 8, "ACGT", 100);
    EXPECT_FALSE(algorithm.compareWithAmbiguity("RCGT", "ACGT", 4));
    EXPECT_TRUE(algorithm.compareWithAmbiguity("ACGTACGTACGTACGTA", "ACGTACGTACGTACGTA", 17));
}

TEST(FindAlgorithmBudget, MaxMismatchesForPercent)
{
    struct Case {
        int length;
        int percent;
        int budget;
    };
    // Unlike documentedBudget, these give 1 for length 10 at both 95% and 100%.
    // NextMatchBudgetRoundsHalvesDown expects no one-mismatch hit at those percents, so next-match
    // budgets are expected from documentedBudget instead.
    const Case cases[] = {{10, 95, 1}, {10, 85, 1}, {20, 90, 2}, {10, 100, 1}, {12, 84, 2}, {4, 75, 1}, {30, 50, 15}};
    for (const Case& c : cases) {
        EXPECT_EQ(FindAlgorithm::maxMismatchesForPercent(c.length, c.percent), c.budget)
            << c.percent << "% of " << c.length;
    }
}

TEST(FindAlgorithmBudget, NextMatchBudgetRoundsHalvesDown)
{
    FindAlgorithm algorithm(nullptr);
    const std::string pattern10 = "ACGTACGTAC";
    // CC against GT at offsets 2 and 3 of the window is one mismatch once the IUPAC rule is
    // ignored... only position 6 differs: C against G.
    const std::string text10 = "GGGGACCTACGTACGGGG"; // pattern10 at 4 with one mismatch
    EXPECT_EQ(findNext(algorithm, text10, 0, 18, pattern10, 95), -1); // 0.5 mismatch rounds down to 0
    EXPECT_EQ(findNext(algorithm, text10, 0, 18, pattern10, 85), 4);  // 1.5 rounds down to 1
    EXPECT_EQ(findNext(algorithm, text10, 0, 18, pattern10, 100), -1);

    const std::string pattern20 = "ACGTACGTACGTACGTACGT";
    std::string twoOff = pattern20;
    twoOff[3] = 'A';
    twoOff[11] = 'A';
    std::string threeOff = twoOff;
    threeOff[19] = 'A';
    // Twenty letters at 90% allow (200 + 49) / 100 = 2 mismatches, so two differences pass and
    // three do not.
    EXPECT_EQ(findNext(algorithm, "GG" + twoOff, 0, 22, pattern20, 90), 2);
    EXPECT_EQ(findNext(algorithm, "GG" + threeOff, 0, 22, pattern20, 90), -1);
}

TEST(FindAlgorithmNext, WorkedExamples)
{
    FindAlgorithm algorithm(nullptr);
    struct Case {
        std::string text;
        int from;
        int to;
        std::string pattern;
        int percent;
        int expected;
    };
    // At 75% a four-letter pattern gets (100 + 49) / 100 = 1 mismatch, enough for the text's R,
    // which a plain A never covers. Backward from 7, no window may pass 7, so starts run from 3
    // down and the first to pass is 0.
    const Case cases[] = {
        {"TTTACGTTTT", 0, 10, "ACGT", 100, 3},
        {"TTTACGTTTT", 10, 0, "ACGT", 100, 3},
        {"TTTACGTTTT", 0, 10, "RCGT", 100, 3},
        {"TTTRCGTTTT", 0, 10, "ACGT", 100, -1},
        {"TTTRCGTTTT", 0, 10, "ACGT", 75, 3},
        {"TTTRCGTTTT", 10, 0, "ACGT", 75, 3},
        // N stands for any base in both directions and at every percent.
        {"TTACGTTT", 0, 8, "ACNT", 100, 2},
        {"TTACGTTT", 8, 0, "ACNT", 100, 2},
        {"TTACGTTT", 8, 0, "ACNT", 90, 2},
        // The range is one base shorter than the pattern.
        {"ACGTACG", 3, 7, "ACGTA", 100, -1},
        {"ACGTACG", 7, 3, "ACGTA", 100, -1},
        // Ranges take the lower bound and exclude the higher one.
        {"ACGTACGT", 1, 8, "ACGT", 100, 4},
        {"ACGTACGT", 7, 0, "ACGT", 100, 0},
        {"ACGTACGT", 8, 4, "ACGT", 100, 4},
        {"ACGTACGT", 4, 4, "ACGT", 100, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findNext(algorithm, c.text, c.from, c.to, c.pattern, c.percent), c.expected)
            << c.text << " " << c.from << "->" << c.to << " " << c.pattern << " " << c.percent;
    }
}

TEST(FindAlgorithmNext, RefusesEmptySequencesAndRangesOutside)
{
    FindAlgorithm algorithm(nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> progress{-5};
    std::atomic<int> position{-5};
    const std::string text = "ACGT";
    // Total 0, a start below 0, an end past total, an empty pattern and a null text are each
    // refused with -1 before progress or position is written.
    EXPECT_EQ(algorithm.findPatternNext(text.data(), -1, 0, 0, "A", 1, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), -1, 4, 4, "A", 1, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 0, 5, 4, "A", 1, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 0, 4, 4, "", 0, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(algorithm.findPatternNext(nullptr, 0, 4, 4, "A", 1, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(progress.load(), -5);
    EXPECT_EQ(position.load(), -5);

    StandardCodeTable table;
    FindAlgorithm translating(&table);
    EXPECT_EQ(translating.findPatternNextInTranslation(text.data(), 0, 0, 0, false, "X", 1, 100, nullptr, nullptr,
                                                       nullptr),
              -1);
    EXPECT_EQ(translating.findPatternNextInTranslation(text.data(), 0, 9, 4, false, "X", 1, 100, nullptr, nullptr,
                                                       nullptr),
              -1);

    // Each refused find-all, direct or translated (its end 9 lies past total 4), returns before
    // clearing. So the placeholder answer survives all three calls.
    Answers answers{{7, 7, 7}};
    FindAlgorithm::findAllWithErrors(text.data(), -1, 3, 4, "AC", 2, 1, answers, false, nullptr, nullptr, nullptr);
    FindAlgorithm::findAllWithErrors(text.data(), 0, 0, 0, "AC", 2, 1, answers, false, nullptr, nullptr, nullptr);
    translating.findAllWithErrorsInTranslation(text.data(), 0, 9, 4, "M", 1, false, 1, answers, false, nullptr,
                                               nullptr, nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].pos, 7);
}

TEST(FindAlgorithmNext, ReportPointsOfShortRanges)
{
    // Under 1000 bases the step is 0: forwards the one report point is the first candidate, so a set stop
    // flag is seen there; backwards there is none and the search runs to its match.
    FindAlgorithm algorithm(nullptr);
    std::string text(500, 'C');
    text.replace(250, 4, "ACGT");
    std::atomic<bool> stop{true};
    std::atomic<int> progress{0};
    std::atomic<int> position{0};
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 0, 500, 500, "ACGT", 4, 100, &stop, &progress, &position), -1);
    EXPECT_EQ(position.load(), 0);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 500, 0, 500, "ACGT", 4, 100, &stop, &progress, &position), 250);
    EXPECT_EQ(position.load(), 500);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 0, 500, 500, "ACGT", 4, 100, nullptr, &progress, &position),
              250);
}

// Each round compares the next-match search with naiveNext under documentedBudget. The texts mix
// lowercase letters, N and a high byte, the ranges run both ways, and half the rounds pass a stop
// flag. The round then checks that repeated forward searches list every passing window.
TEST(FindAlgorithmNext, AgreesWithNaiveSearchOnRandomText)
{
    std::mt19937 random(1234);
    FindAlgorithm algorithm(nullptr);
    const std::string alphabets[] = {"ACGT", kIupac, "ACGTacgtN\xC8"};
    const int percents[] = {100, 95, 90, 80, 70, 60, 40};
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string& alphabet = alphabets[round % 3];
        const int total = 20 + static_cast<int>(random() % (round % 10 == 0 ? 6000 : 300));
        const std::string text = randomText(random, total, alphabet);
        const int length = 1 + static_cast<int>(random() % 14);
        std::string pattern = randomText(random, length, round % 2 == 0 ? "ACGT" : kIupac);
        if (round % 4 == 0) {
            pattern = reverseComplement(pattern);
        }
        const int percent = percents[random() % std::size(percents)];
        int from = static_cast<int>(random() % (total + 1));
        int to = static_cast<int>(random() % (total + 1));
        if (round % 5 == 0) {
            from = 0;
            to = total;
        }
        const int budget = documentedBudget(length, percent);
        // With a stop flag given (never set) the scan is cut at the report points.
        std::atomic<bool> stop{false};
        std::atomic<int> progress{-1};
        std::atomic<int> position{-1};
        const bool reporting = round % 2 == 0;
        EXPECT_EQ(algorithm.findPatternNext(text.data(), from, to, total, pattern.data(), length, percent,
                                            reporting ? &stop : nullptr, &progress, &position),
                  naiveNext(text, from, to, pattern, budget))
            << "round " << round;
        // Progress is checked only when the range can hold the pattern; shorter ranges are left
        // unchecked.
        if (std::abs(to - from) >= length) {
            EXPECT_GE(progress.load(), 0);
            EXPECT_LE(progress.load(), 100);
        }
        ++compared;

        // Find-all restarts one base after each hit: every hit of the oracle, in order.
        std::vector<int> expected;
        for (int s = 0; s + length <= total; ++s) {
            if (FindAlgorithm::compareWithMismatches(pattern.data(), text.data() + s, length, budget)) {
                expected.push_back(s);
            }
        }
        std::vector<int> found;
        for (int start = 0;;) {
            const int hit = findNext(algorithm, text, start, total, pattern, percent);
            if (hit < 0) {
                break;
            }
            found.push_back(hit);
            // Restarting one base after each hit lets overlapping windows both be found, such as
            // AA at 0 and at 1 in AAA.
            start = hit + 1;
        }
        EXPECT_EQ(found, expected) << "round " << round;
    }
    EXPECT_EQ(compared, 300);
}

TEST(FindAlgorithmStrands, PatternComplementKeepsAmbiguityCodes)
{
    struct Case {
        std::string pattern;
        std::string complement;
    };
    const Case cases[] = {
        {"AGGAGGWGAT", "ATCWCCTCCT"}, {"GGRGGYRRAT", "ATYYRCCYCC"}, {"RYKMBVDHSWN", "NWSDHBVKMRY"},
        {"A", "T"},                   {"", ""},                     {"AC-\xC8X", "X\xC8-GT"},
    };
    // Codes turn into the code for the complementary set: R and Y swap, as do K and M, B and V, D
    // and H, while S, W and N stay. Other bytes, here -, 0xC8 and X, are only moved by the
    // reversal.
    for (const Case& c : cases) {
        std::string turned = c.pattern;
        FindAlgorithm::reverseComplementPattern(turned.data(), static_cast<int>(turned.size()));
        EXPECT_EQ(turned, c.complement) << c.pattern;
    }
}

// The hits of the turned pattern on a text are the hits of the pattern on the text's complementary strand,
// code for code; turning codes into N would find more.
TEST(FindAlgorithmStrands, ComplementaryStrandHitsMirrorTheDirectOnes)
{
    std::mt19937 random(36);
    FindAlgorithm algorithm(nullptr);
    for (int round = 0; round < 200; ++round) {
        const std::string text = randomText(random, 400, "ACGT");
        const std::string pattern = randomText(random, 2 + static_cast<int>(random() % 6), kIupac);
        const int total = static_cast<int>(text.size());
        const int length = static_cast<int>(pattern.size());
        std::string turned = pattern;
        FindAlgorithm::reverseComplementPattern(turned.data(), length);

        std::vector<int> onComplement;
        for (int start = 0;;) {
            const int hit = findNext(algorithm, text, start, total, turned, 100);
            if (hit < 0) {
                break;
            }
            onComplement.push_back(hit);
            start = hit + 1;
        }
        const std::string mirror = reverseComplement(text);
        std::vector<int> expected;
        for (int start = 0;;) {
            const int hit = findNext(algorithm, mirror, start, total, pattern, 100);
            if (hit < 0) {
                break;
            }
            // A window at hit on the mirrored text covers the same bases as the window at total -
            // hit - length on the original; with total 400 and length 5, hit 10 maps to 385.
            // Mirrored hits arrive in falling order, hence the sort.
            expected.push_back(total - hit - length);
            start = hit + 1;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(onComplement, expected) << pattern;
    }
}

TEST(FindAlgorithmTranslation, WorkedExamples)
{
    StandardCodeTable table;
    FindAlgorithm algorithm(&table);
    auto next = [&](const std::string& text, int from, int to, bool complement, const std::string& pattern,
                    int percent) {
        return algorithm.findPatternNextInTranslation(text.data(), from, to, static_cast<int>(text.size()), complement,
                                                      pattern.data(), static_cast<int>(pattern.size()), percent,
                                                      nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(next("CCATGGCC", 0, 8, false, "M", 100), 2);
    EXPECT_EQ(next("CCATGGCC", 8, 0, false, "M", 100), 2);
    // X matches any codon, so the first full window, at 0, is the answer. From 5 one window
    // remains, and from 6 only two bases do.
    EXPECT_EQ(next("CCATGGCC", 0, 8, false, "X", 100), 0);
    EXPECT_EQ(next("CCATGGCC", 5, 8, false, "X", 100), 5);
    EXPECT_EQ(next("CCATGGCC", 6, 8, false, "X", 100), -1);
    // CAT read on the other strand is ATG.
    EXPECT_EQ(next("GGCATGG", 0, 7, true, "M", 100), 2);
    // ATG GCC = M A; on the other strand GGC CAT = G H.
    EXPECT_EQ(next("TTATGGCCTT", 0, 10, false, "MA", 100), 2);
    EXPECT_EQ(next("TTATGGCCTT", 0, 10, true, "GH", 100), 2);
    EXPECT_EQ(next("TTATGGCCTT", 10, 0, true, "GH", 100), 2);
    EXPECT_EQ(next("TTATGGCCTT", 0, 10, true, "HG", 100), -1);
    // At 50% a two-letter pattern allows (100 + 49) / 100 = 1 mismatch, so MA passes for MK.
    EXPECT_EQ(next("TTATGGCCTT", 0, 10, false, "MK", 50), 2);
}

TEST(FindAlgorithmTranslation, AgreesWithWindowByWindowTranslation)
{
    std::mt19937 random(99);
    StandardCodeTable standard;
    ProteinTableImpl programTable;
    const std::string aminoLetters = "ACDEFGHIKLMNPQRSTVWY*X";
    for (int round = 0; round < 200; ++round) {
        // The test's own table and the program's: the search may use any of the table's translations.
        ProteinTable& table = round % 2 == 0 ? static_cast<ProteinTable&>(standard) : programTable;
        FindAlgorithm algorithm(&table);
        const int total = 20 + static_cast<int>(random() % (round % 10 == 0 ? 3000 : 400));
        const std::string text = randomText(random, total, round % 3 == 0 ? "ACGTN" : "ACGT");
        const int length = 1 + static_cast<int>(random() % 4);
        std::string pattern = randomText(random, length, aminoLetters);
        if (round % 4 < 2) {
            // A pattern taken from the text, so that hits exist.
            const int at = static_cast<int>(random() % (total - 3 * length + 1));
            // Translates the window at at with the standard table, so at least one direct-strand
            // window matches when the range reaches it.
            standard.translate(text.data() + at, 3 * length, pattern.data(), 0);
        }
        const bool complement = random() % 2 == 0;
        const int percent = round % 3 == 0 ? 100 : 60;
        const int from = static_cast<int>(random() % (total + 1));
        const int to = round % 4 == 0 ? total : static_cast<int>(random() % (total + 1));
        // The oracle always uses the test's table, so with the program's table the search is
        // expected to give the same translations on these texts.
        const int expected =
            naiveNextInTranslation(standard, text, from, to, complement, pattern, documentedBudget(length, percent));
        EXPECT_EQ(algorithm.findPatternNextInTranslation(text.data(), from, to, total, complement, pattern.data(),
                                                         length, percent, nullptr, nullptr, nullptr),
                  expected)
            << "round " << round;
    }
}

TEST(FindAlgorithmErrors, WorkedExamples)
{
    struct Case {
        std::string text;
        int from;
        int to;
        std::string pattern;
        int budget;
        bool firstOnly;
        std::vector<std::array<int, 3>> expected;
    };
    const std::string twoCopies = "TTACGTTTTTTTTTACGTTT"; // ACGT at 2 and 14, twelve bases apart
    // In CCACGGTCC the stretch ACGGT holds ACGT with one extra G: one error over five bases. The
    // two copies in twoCopies lie 12 + 12 = 24 apart in start and end, beyond budget 1, so they
    // stay separate. Backward searches list the higher copy first, and first-only keeps the first
    // answer in scan direction.
    const Case cases[] = {
        {"TTTACGTTTT", 0, 10, "ACGT", 1, false, {{3, 4, 0}}},
        {"CCACGGTCC", 0, 9, "ACGT", 1, false, {{2, 5, 1}}},
        {twoCopies, 0, 20, "ACGT", 1, false, {{2, 4, 0}, {14, 4, 0}}},
        {twoCopies, 0, 20, "ACGT", 1, true, {{2, 4, 0}}},
        {twoCopies, 20, 0, "ACGT", 1, false, {{14, 4, 0}, {2, 4, 0}}},
        {twoCopies, 20, 0, "ACGT", 1, true, {{14, 4, 0}}},
        {"TTTTTTTT", 0, 8, "ACGT", 1, false, {}},
    };
    for (const Case& c : cases) {
        const Answers answers = findWithErrors(c.text, c.from, c.to, c.pattern, c.budget, c.firstOnly);
        std::vector<std::array<int, 3>> got;
        for (const auto& answer : answers) {
            got.push_back({answer.pos, answer.len, answer.err});
        }
        EXPECT_EQ(got, c.expected) << c.text << " " << c.from << "->" << c.to << " first only " << c.firstOnly;
    }
}

TEST(FindAlgorithmErrors, AnswersAlignAndCoverExactOccurrences)
{
    WarningLog log;
    std::mt19937 random(77);
    for (int round = 0; round < 300; ++round) {
        const int total = 30 + static_cast<int>(random() % (round % 10 == 0 ? 5000 : 300));
        const int length = 2 + static_cast<int>(random() % 10);
        const bool plain = round % 3 != 0;
        const std::string pattern = randomText(random, length, plain ? "ACGT" : kIupac);
        std::string text = randomText(random, total, round % 5 == 0 ? "ACGTN" : "ACGT");
        for (int copy = 0; copy < 4; ++copy) {
            // Plant copies, some with an edit, so that hits exist.
            std::string planted = pattern;
            // Odd copies lose one letter so that some hits need a gap. Codes become A, which a
            // code may not cover, so a planted copy of a coded pattern is not always a hit.
            if (copy % 2 == 1) {
                planted.erase(random() % planted.size(), 1);
            }
            for (char& letter : planted) {
                if (kIupac.find(letter) >= 4) {
                    letter = 'A';
                }
            }
            text.replace(random() % (total - planted.size()), planted.size(), planted);
        }
        const int budget = 1 + static_cast<int>(random() % 3);
        const bool backward = round % 2 == 1;
        const int from = backward ? total : 0;
        const int to = backward ? 0 : total;
        const Answers answers = findWithErrors(text, from, to, pattern, budget, round % 7 == 0);
        for (const auto& answer : answers) {
            ASSERT_GE(answer.len, 1);
            ASSERT_GE(answer.pos, 0);
            ASSERT_LE(answer.pos + answer.len, total);
            EXPECT_LE(answer.err, budget);
            // The reported error count may exceed the best distance for the stretch but never fall
            // below it.
            EXPECT_LE(editDistance(pattern, text.substr(answer.pos, answer.len), nucleotideMatch), answer.err)
                << "round " << round << " answer at " << answer.pos;
        }
        // Coverage is checked only for plain patterns and full searches; first-only rounds keep at
        // most one answer.
        if (!plain || round % 7 == 0) {
            continue;
        }
        for (int s = 0; s + length <= total; ++s) {
            if (text.compare(s, length, pattern) != 0) {
                continue;
            }
            // An exact occurrence lies inside an answer, or was merged into an exact one close by.
            const bool covered = std::any_of(answers.begin(), answers.end(), [&](const SFindAlgorithmAnswer& a) {
                const bool inside = a.pos <= s && s + length <= a.pos + a.len;
                // Two exact hits of equal length shifted by d differ by d at both start and end,
                // 2d in all. So with budget 2, an occurrence one base from an exact answer may
                // have been merged into it.
                const bool mergedNearby = a.err == 0 && 2 * std::abs(a.pos - s) <= budget;
                return inside || mergedNearby;
            });
            EXPECT_TRUE(covered) << "round " << round << " exact occurrence at " << s;
        }
    }
    // All rounds together must write no assertion line.
    EXPECT_EQ(log.assertionCount(), 0);
}

TEST(FindAlgorithmErrors, AssertionLinesForBadArguments)
{
    WarningLog log;
    Answers answers;
    FindAlgorithm::findAllWithErrors("ACGT", 0, 4, 4, "", 0, 1, answers, false, nullptr, nullptr, nullptr);
    // Lines accumulate from the log's construction. An empty pattern writes one ASSERT line naming
    // the failed condition, and a zero budget writes the next.
    ASSERT_EQ(WarningLog::lines().size(), 1u);
    EXPECT_EQ(WarningLog::lines()[0].rfind("ASSERT: \"search_string_len>=1\" in FindAlgorithm (", 0), 0u);
    FindAlgorithm::findAllWithErrors("ACGT", 0, 4, 4, "AC", 2, 0, answers, false, nullptr, nullptr, nullptr);
    ASSERT_EQ(WarningLog::lines().size(), 2u);
    EXPECT_EQ(WarningLog::lines()[1].rfind("ASSERT: \"max_err> 0\"", 0), 0u);

    StandardCodeTable table;
    FindAlgorithm algorithm(&table);
    // The translated search writes its own line for a zero budget, with its condition spelled
    // differently.
    algorithm.findAllWithErrorsInTranslation("ACGTACGT", 0, 8, 8, "T", 1, false, 0, answers, false, nullptr, nullptr,
                                             nullptr);
    ASSERT_EQ(WarningLog::lines().size(), 3u);
    EXPECT_EQ(WarningLog::lines()[2].rfind("ASSERT: \"max_err>0\"", 0), 0u);
}

TEST(FindAlgorithmErrors, MergeFrameAnswersKeepsTheOneNearestTheStart)
{
    WarningLog log;
    // All three answers end up as one. Without the flag the lowest start, 5, is kept although 9
    // has fewer errors; with the flag, 9 is kept.
    Answers answers{{5, 6, 1}, {9, 6, 0}, {20, 6, 1}};
    FindAlgorithm::mergeFrameAnswers(answers, false);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].pos, 5);

    answers = {{5, 6, 1}, {9, 6, 0}};
    FindAlgorithm::mergeFrameAnswers(answers, true);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].pos, 9);
    EXPECT_EQ(log.assertionCount(), 0);

    // An empty list writes one assertion line and stays empty.
    answers.clear();
    FindAlgorithm::mergeFrameAnswers(answers, false);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(log.assertionCount(), 1);
}

TEST(FindAlgorithmTranslatedErrors, FindsPeptidesInEveryFrameAndStrand)
{
    StandardCodeTable table;
    FindAlgorithm algorithm(&table);
    // MKW = ATG AAA TGG; planted in frame 1 of the direct strand and, reverse-complemented, at 40.
    std::string text(60, 'C');
    // Start 7 is frame 1, since 7 % 3 is 1.
    text.replace(7, 9, "ATGAAATGG");
    text.replace(40, 9, reverseComplement("ATGAAATGG"));
    auto search = [&](int from, int to, bool complement, bool firstOnly) {
        Answers answers;
        algorithm.findAllWithErrorsInTranslation(text.data(), from, to, 60, "MKW", 3, complement, 1, answers,
                                                 firstOnly, nullptr, nullptr, nullptr);
        return answers;
    };
    const Answers direct = search(0, 60, false, false);
    ASSERT_FALSE(direct.empty());
    EXPECT_TRUE(std::any_of(direct.begin(), direct.end(),
                            [](const SFindAlgorithmAnswer& a) { return a.pos == 7 && a.len == 9 && a.err == 0; }));
    // Answers on the other strand are given in direct-strand positions: the turned copy spans
    // bases 40 to 48.
    const Answers other = search(0, 60, true, false);
    EXPECT_TRUE(std::any_of(other.begin(), other.end(),
                            [](const SFindAlgorithmAnswer& a) { return a.pos == 40 && a.len == 9 && a.err == 0; }));
    const Answers otherBackward = search(60, 0, true, false);
    EXPECT_TRUE(std::any_of(otherBackward.begin(), otherBackward.end(),
                            [](const SFindAlgorithmAnswer& a) { return a.pos == 40 && a.len == 9 && a.err == 0; }));
    // Answers come out sorted by start, even from a backward scan.
    for (const Answers& answers : {direct, other, otherBackward}) {
        EXPECT_TRUE(std::is_sorted(answers.begin(), answers.end(),
                                   [](const auto& a, const auto& b) { return a.pos < b.pos; }));
    }
    EXPECT_EQ(search(0, 60, false, true).size(), 1u);
    EXPECT_EQ(search(60, 0, true, true).size(), 1u);
}

TEST(FindAlgorithmTranslatedErrors, AnswersAlignToTheTranslation)
{
    WarningLog log;
    std::mt19937 random(4242);
    StandardCodeTable table;
    ProteinTableImpl programTable;
    for (int round = 0; round < 200; ++round) {
        FindAlgorithm algorithm(round % 2 == 0 ? static_cast<ProteinTable*>(&table) : &programTable);
        const int total = 30 + static_cast<int>(random() % (round % 10 == 0 ? 6000 : 400));
        const std::string text = randomText(random, total, round % 4 == 0 ? "ACGTN" : "ACGT");
        const int length = 1 + static_cast<int>(random() % 5);
        std::string pattern(length, ' ');
        const int at = static_cast<int>(random() % (total - 3 * length + 1));
        // The pattern is translated from the text with the standard table, so hits exist; every
        // third round, one letter is then replaced.
        table.translate(text.data() + at, 3 * length, pattern.data(), 0);
        if (round % 3 == 0) {
            pattern[random() % length] = "ACDEFGHIKLMNPQRSTVWYX"[random() % 21];
        }
        const bool complement = random() % 2 == 0;
        const bool backward = random() % 2 == 0;
        const int budget = 1 + static_cast<int>(random() % 2);
        Answers answers;
        algorithm.findAllWithErrorsInTranslation(text.data(), backward ? total : 0, backward ? 0 : total, total,
                                                 pattern.data(), length, complement, budget, answers, round % 5 == 0,
                                                 nullptr, nullptr, nullptr);
        if (round % 5 == 0) {
            EXPECT_LE(answers.size(), 1u);
        }
        for (const auto& answer : answers) {
            // Answers span whole codons, at least one.
            ASSERT_GE(answer.len, 3);
            ASSERT_EQ(answer.len % 3, 0);
            ASSERT_GE(answer.pos, 0);
            ASSERT_LE(answer.pos + answer.len, total);
            std::string amino(answer.len / 3, ' ');
            if (complement) {
                // Other-strand answers are checked by translating the complement of their stretch.
                table.translateComplement(text.data() + answer.pos, answer.len, amino.data(), 0);
            } else {
                table.translate(text.data() + answer.pos, answer.len, amino.data(), 0);
            }
            EXPECT_LE(editDistance(pattern, amino, aminoMatch), answer.err) << "round " << round;
        }
    }
    EXPECT_EQ(log.assertionCount(), 0);
}

TEST(FindAlgorithmTranslatedErrors, PresetStopKeepsEarlyAnswersInPositionOrder)
{
    StandardCodeTable table;
    FindAlgorithm algorithm(&table);
    // 60000 bases: the step is 60, so each frame first looks at the flag about 60 bases in. WWW (TGG x 3)
    // in frames 2, 0 and 1 inside that stretch, and once more far beyond it.
    std::string text(60000, 'C');
    text.replace(2, 9, "TGGTGGTGG");
    text.replace(21, 9, "TGGTGGTGG");
    text.replace(37, 9, "TGGTGGTGG");
    text.replace(30000, 9, "TGGTGGTGG");
    std::atomic<bool> stop{true};
    std::atomic<int> progress{0};
    std::atomic<int> position{0};
    Answers answers;
    algorithm.findAllWithErrorsInTranslation(text.data(), 0, 60000, 60000, "WWW", 3, false, 1, answers, false, &stop,
                                             &progress, &position);
    std::vector<int> starts;
    for (const auto& answer : answers) {
        starts.push_back(answer.pos);
    }
    // The three early answers from different frames come back in start order: 2, 21, 37.
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    EXPECT_TRUE(std::find(starts.begin(), starts.end(), 2) != starts.end());
    EXPECT_TRUE(std::find(starts.begin(), starts.end(), 21) != starts.end());
    EXPECT_TRUE(std::find(starts.begin(), starts.end(), 37) != starts.end());
    // Nothing past the first report points is reached, so the copy at 30000 is never found.
    EXPECT_TRUE(std::none_of(starts.begin(), starts.end(), [](int start) { return start > 100; }));
}

TEST(FindAlgorithmLongSequences, ProgressStaysAPercentageBeyond21Mb)
{
    // 100 x position overflows 32 bits above 21.4 Mb.
    const int total = 22'000'000;
    const std::string text(total, 'A');
    std::atomic<bool> stop{false};
    std::atomic<int> progress{-1};
    std::atomic<int> position{-1};

    FindAlgorithm algorithm(nullptr);
    EXPECT_EQ(algorithm.findPatternNext(text.data(), 0, total, total, "C", 1, 100, &stop, &progress, &position), -1);
    EXPECT_GE(progress.load(), 99);
    EXPECT_LE(progress.load(), 100);
    // The position must come within a five-hundredth of the end, 44000 bases, so the scan reached
    // its last report points.
    EXPECT_GT(position.load(), total - total / 500);

    Answers answers;
    FindAlgorithm::findAllWithErrors(text.data(), 0, total, total, "CG", 2, 1, answers, false, &stop, &progress,
                                     &position);
    // The same total for the find-all, whose progress must also stay a percentage.
    EXPECT_TRUE(answers.empty());
    EXPECT_GE(progress.load(), 99);
    EXPECT_LE(progress.load(), 100);
}

// A second thread sets the stop flag once the search has passed a fiftieth of the sequence and notes the
// position published by then. While a report point is still ahead of that position, the search must see
// the flag there and give up before the one hit at the very end. (A machine too loaded to run the second
// thread in time leaves nothing to check, never a false failure.)
class Stopper {
public:
    Stopper(std::atomic<bool>& stop, std::atomic<int>& position, int total)
        : stop(stop), position(position)
    {
        // Resets the flag and position before the thread starts, so a value left by an earlier
        // search cannot set the flag at once.
        stop = false;
        position = 0;
        thread = std::thread([this, total] {
            // Spins until the search publishes a position past total / 50, then sets the flag and
            // notes the position seen.
            while (this->position.load() < total / 50) {
                std::this_thread::yield();
            }
            this->stop = true;
            positionAtStop = this->position.load();
        });
    }

    // Joining before the read makes the thread's write to positionAtStop visible here.
    int join()
    {
        thread.join();
        return positionAtStop;
    }

private:
    std::atomic<bool>& stop;
    std::atomic<int>& position;
    std::thread thread;
    int positionAtStop = 0;
};

TEST(FindAlgorithmStop, StopFromAnotherThreadEndsTheSearches)
{
    const int total = 16'000'000;
    // 16000 bases per report point; the last one, at 15984000, lies before the hit at 15999992.
    const int step = total / 1000;
    const int lastReportPoint = 999 * step;
    std::string text(total, 'A');
    text.replace(total - 8, 8, "CGCGCGCG"); // the only hit, at the very end
    std::atomic<bool> stop{false};
    std::atomic<int> progress{0};
    std::atomic<int> position{0};

    FindAlgorithm algorithm(nullptr);
    Stopper stopper(stop, position, total);
    const int hit = algorithm.findPatternNext(text.data(), 0, total, total, "CGCGCGCG", 8, 100, &stop, &progress,
                                              &position);
    int seen = stopper.join();
    if (seen < lastReportPoint) {
        EXPECT_EQ(hit, -1);
        // The position may pass what the stopper saw by at most one step: the report point where
        // the flag was found.
        EXPECT_LE(position.load(), seen + step);
    }

    Answers answers;
    Stopper secondStopper(stop, position, total);
    // A budget of 1 keeps near copies in the all-A text from becoming answers, so only the planted
    // end would give one.
    FindAlgorithm::findAllWithErrors(text.data(), 0, total, total, "CGCGCGCG", 8, 1, answers, false, &stop,
                                     &progress, &position);
    seen = secondStopper.join();
    if (seen < lastReportPoint) {
        EXPECT_TRUE(answers.empty());
        EXPECT_LE(position.load(), seen + step);
    }

    // Frame by frame: the flag ends the first frame's scan, the other two end at their first report point.
    StandardCodeTable table;
    FindAlgorithm translating(&table);
    Stopper thirdStopper(stop, position, total);
    translating.findAllWithErrorsInTranslation(text.data(), 0, total, total, "RAR", 3, false, 1, answers, false,
                                               &stop, &progress, &position);
    seen = thirdStopper.join();
    // Checked only when the stopper fired during the first frame's scan. The last position
    // published is then under 2 x 16000, from an early report point of a later frame.
    if (seen >= total / 50 && seen < lastReportPoint - 3) {
        EXPECT_TRUE(answers.empty());
        EXPECT_LT(position.load(), 2 * step);
    }
}
