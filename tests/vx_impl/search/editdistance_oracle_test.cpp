// The edit-distance search against the column-by-column table it replaced: every answer, the final
// progress and position, on random and real sequences, plain and ambiguous patterns, one and several
// machine words of pattern, every budget, both directions, first-answer-only, sub-ranges and stops.
#include "editdistancereference.h"

#include <vx_impl/search/findalgorithm.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Answers = std::vector<SFindAlgorithmAnswer>;

struct Outcome {
    std::vector<std::tuple<int, int, int>> answers;
    int progress = -7;
    int position = -7;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    out << "progress " << outcome.progress << " position " << outcome.position << " answers";
    for (const auto& [pos, len, err] : outcome.answers) {
        out << " (" << pos << "," << len << "," << err << ")";
    }
    return out;
}

struct Search {
    int from;
    int to;
    std::string pattern;
    int budget;
    bool firstOnly;
    bool stopped = false;
};

template <class Find>
Outcome run(Find&& find, const std::string& text, const Search& s)
{
    // Answers left from an earlier search must be cleared (or kept when the range is too short) alike.
    Answers answers{{1, 2, 3}};
    std::atomic<bool> stop{s.stopped};
    std::atomic<int> progress{-7};
    std::atomic<int> position{-7};
    find(text.data(), s.from, s.to, static_cast<int>(text.size()), s.pattern.data(),
         static_cast<int>(s.pattern.size()), s.budget, answers, s.firstOnly, &stop, &progress, &position);
    Outcome outcome;
    for (const auto& answer : answers) {
        outcome.answers.emplace_back(answer.pos, answer.len, answer.err);
    }
    outcome.progress = progress.load();
    outcome.position = position.load();
    return outcome;
}

void expectSame(const std::string& text, const Search& s, const std::string& what)
{
    const Outcome expected = run(referenceFindAllWithErrors, text, s);
    const Outcome got = run(FindAlgorithm::findAllWithErrors, text, s);
    EXPECT_EQ(got, expected) << what << ": pattern " << s.pattern << " budget " << s.budget << " " << s.from
                             << "->" << s.to << " first only " << s.firstOnly << " stopped " << s.stopped
                             << " text length " << text.size();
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

// A copy of the pattern with a few random edits, its ambiguity codes turned into bases they stand for.
std::string variant(std::mt19937& random, const std::string& pattern, int edits)
{
    std::string copy;
    for (char letter : pattern) {
        copy += std::string("ACGT").find(letter) == std::string::npos ? "ACGT"[random() % 4] : letter;
    }
    for (int e = 0; e < edits && !copy.empty(); ++e) {
        const size_t at = random() % copy.size();
        switch (random() % 3) {
        case 0:
            copy.erase(at, 1);
            break;
        case 1:
            copy.insert(at, 1, "ACGT"[random() % 4]);
            break;
        default:
            copy[at] = "ACGT"[random() % 4];
        }
    }
    return copy;
}

std::string plant(std::mt19937& random, std::string text, const std::string& pattern, int copies, int edits)
{
    for (int c = 0; c < copies; ++c) {
        const std::string copy = variant(random, pattern, static_cast<int>(random() % (edits + 1)));
        if (copy.size() < text.size()) {
            text.replace(random() % (text.size() - copy.size()), copy.size(), copy);
        }
    }
    return text;
}

Search randomSearch(std::mt19937& random, int total, const std::string& pattern, int budget)
{
    Search s{0, total, pattern, budget, random() % 5 == 0};
    if (random() % 4 == 0) { // a part of the sequence
        const int a = static_cast<int>(random() % (total + 1));
        const int b = static_cast<int>(random() % (total + 1));
        s.from = a;
        s.to = b;
    }
    if (random() % 2 == 0) {
        std::swap(s.from, s.to);
    }
    s.stopped = random() % 50 == 0;
    return s;
}

const std::string kIupac = "ACGTRYMKSWHBVDN";

} // namespace

TEST(EditDistanceOracle, RandomSequencesEveryBudgetAndPatternLength)
{
    std::mt19937 random(20261214);
    const int lengths[] = {1, 2, 3, 5, 8, 12, 20, 31, 63, 64, 65, 100, 127, 128, 129, 200};
    const std::string alphabets[] = {"ACGT", "ACGT", "ACGTN", "AC", "ACGTRYN", "ACGTacgt\x01\xff"};
    for (int round = 0; round < 1500; ++round) {
        const int length = lengths[round % std::size(lengths)];
        const std::string pattern = randomText(random, length, round % 3 == 0 ? kIupac : "ACGT");
        const std::string& alphabet = alphabets[random() % std::size(alphabets)];
        const int total = length + static_cast<int>(random() % (round % 25 == 0 ? 20000 : 1500));
        const int budget = static_cast<int>(random() % (round % 4 == 0 ? length + 3 : length / 4 + 2));
        std::string text = plant(random, randomText(random, total, alphabet), pattern, 1 + random() % 6, budget + 1);
        expectSame(text, randomSearch(random, total, pattern, budget), "round " + std::to_string(round));
    }
}

// Repeats keep many rows within the budget for long stretches, where the rows the table fills below its
// boundary (and does not carry to the next column) decide the answers.
TEST(EditDistanceOracle, RepeatsAndLowComplexity)
{
    std::mt19937 random(37);
    const std::string units[] = {"A", "AC", "ACG", "AAT", "ACGTT", "GATTACA", "AAAAAAAAAC"};
    for (int round = 0; round < 800; ++round) {
        const std::string& unit = units[random() % std::size(units)];
        std::string text;
        const int total = 50 + static_cast<int>(random() % 3000);
        while (static_cast<int>(text.size()) < total) {
            text += random() % 7 == 0 ? randomText(random, 1 + random() % 4, "ACGT") : unit;
        }
        text.resize(total);
        const int length = 1 + static_cast<int>(random() % 140);
        std::string pattern = text.substr(random() % (total - std::min(total, length) + 1), length);
        pattern = variant(random, pattern, static_cast<int>(random() % 4));
        if (pattern.empty()) {
            pattern = unit;
        }
        if (random() % 4 == 0) {
            pattern[random() % pattern.size()] = kIupac[4 + random() % 11];
        }
        const int size = static_cast<int>(pattern.size());
        const int budget = static_cast<int>(random() % (size / 2 + 3));
        expectSame(text, randomSearch(random, total, pattern, budget), "round " + std::to_string(round));
    }
}

TEST(EditDistanceOracle, RealGenome)
{
    std::ifstream file(VX_TEST_DATA_DIR "/genbank/NC_005816.gb");
    ASSERT_TRUE(file.good());
    std::string line;
    std::string genome;
    bool inOrigin = false;
    while (std::getline(file, line)) {
        if (line.rfind("ORIGIN", 0) == 0) {
            inOrigin = true;
        } else if (line.rfind("//", 0) == 0) {
            inOrigin = false;
        } else if (inOrigin) {
            for (char letter : line) {
                if (std::isalpha(static_cast<unsigned char>(letter)) != 0) {
                    genome += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
                }
            }
        }
    }
    ASSERT_EQ(genome.size(), 9609u);
    const int total = static_cast<int>(genome.size());
    std::mt19937 random(5816);
    for (int round = 0; round < 120; ++round) {
        const int length = 4 + static_cast<int>(random() % (round % 3 == 0 ? 150 : 30));
        std::string pattern = variant(random, genome.substr(random() % (total - length), length), round % 4);
        if (round % 5 == 0) {
            pattern[random() % pattern.size()] = kIupac[4 + random() % 11];
        }
        const int budget = FindAlgorithm::maxMismatchesForPercent(static_cast<int>(pattern.size()),
                                                                  60 + static_cast<int>(random() % 40));
        Search s{0, total, pattern, budget, round % 6 == 0};
        if (round % 2 == 1) {
            std::swap(s.from, s.to);
        }
        expectSame(genome, s, "round " + std::to_string(round));
    }
}

// Long runs are scanned on many stretches side by side, 16, 32 or 64 pattern letters to a lane; every lane
// width, every budget of that scan, both directions and strands, hits in clusters and alone, at the ends
// of the sequence and next to runs of N and of bytes that are no base.
TEST(EditDistanceOracle, LongSequencesEveryLaneWidthAndBudget)
{
    struct Case {
        int length;
        int budget;
    };
    const Case cases[] = {{8, 1},  {12, 0}, {12, 2}, {16, 3}, {16, 6}, {17, 2}, {24, 4},
                          {32, 5}, {33, 1}, {40, 3}, {48, 6}, {64, 2}, {64, 6}};
    std::mt19937 random(4463);
    for (const Case& c : cases) {
        for (int round = 0; round < 4; ++round) {
            std::string pattern = randomText(random, c.length, round == 3 ? kIupac : "ACGT");
            std::string text;
            while (text.size() < 30000) {
                switch (random() % 6) {
                case 0:
                    text += "NNNNNNNNNNNNNNNNNNNNNNNN";
                    break;
                case 1:
                    text += randomText(random, 1 + random() % 40, "acgtRYN\x01\xff");
                    break;
                case 2: // a cluster of near copies
                    for (int copy = 0; copy < 12; ++copy) {
                        text += variant(random, pattern, static_cast<int>(random() % (c.budget + 2)));
                    }
                    break;
                default:
                    text += randomText(random, 200 + random() % 6000, "ACGT");
                }
            }
            text = variant(random, pattern, 0) + text + variant(random, pattern, 1);
            text = plant(random, text, pattern, 20, c.budget + 1);
            const int total = static_cast<int>(text.size());
            if (round == 2) {
                FindAlgorithm::reverseComplementPattern(pattern.data(), c.length);
            }
            const std::string what = "length " + std::to_string(c.length) + " round " + std::to_string(round);
            expectSame(text, {0, total, pattern, c.budget, false}, what);
            expectSame(text, {total, 0, pattern, c.budget, false}, what);
            expectSame(text, {0, total, pattern, c.budget, true}, what);
            expectSame(text, {total, 0, pattern, c.budget, true}, what);
            const int a = static_cast<int>(random() % total);
            const int b = static_cast<int>(random() % total);
            expectSame(text, {a, b, pattern, c.budget, round % 2 == 0}, what);
        }
    }
}

// Each stretch starts from a made-up state and joins the stretch before it once both states are equal.
// Long prefixes of the pattern that never complete keep the two apart for as many columns as the
// prefix is long, so the stretches that begin inside one are scanned again column by column.
TEST(EditDistanceOracle, StretchesWhoseStatesDoNotMeet)
{
    std::mt19937 random(50);
    const int lengths[] = {40, 64};
    for (int length : lengths) {
        const std::string pattern = randomText(random, length, "ACGT");
        for (int budget : {2, 6}) {
            std::string text;
            while (text.size() < 60000) {
                text += pattern.substr(0, length - budget - 3) + randomText(random, 30, "ACGT");
            }
            const int total = static_cast<int>(text.size());
            const std::string what = "length " + std::to_string(length) + " budget " + std::to_string(budget);
            expectSame(text, {0, total, pattern, budget, false}, what);
            expectSame(text, {total, 0, pattern, budget, false}, what);
        }
    }
}
