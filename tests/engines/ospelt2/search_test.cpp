// The repeat table and the one-sequence scan against the literal quadratic algorithms: the
// containment test that scans every row, the removal passes that compare every pair of rows,
// and the scan that finds every repeat through the W-letter word index alone.

#include "exact_search.h"
#include "fasta_reader.h"
#include "output_files.h"
#include "repeat_index.h"
#include "repeat_table.h"
#include "scans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ospelt2;

namespace {

// A row covers another only when both have the same type and each of its two intervals, pos1 to
// end1 and pos2 to end2, encloses the other's; equal rows cover each other.
bool covers(const RepeatRow &outer, const RepeatRow &inner)
{
    return outer.type == inner.type && outer.pos1 <= inner.pos1 && outer.end1() >= inner.end1()
        && outer.pos2 <= inner.pos2 && outer.end2() >= inner.end2();
}

// The table operations exactly as first written: every query scans the rows, every removal
// pass compares every pair.
struct QuadraticTable {
    // Rows in insertion order; every comparison with RepeatTable goes row by row, so the removal
    // passes must keep the survivors in their old order.
    std::vector<RepeatRow> rows;

    // Scans newest first and stops at the first row of the same type, at least as long, that
    // covers the query; the order only changes how soon it stops, not the answer. A row equal to
    // one already stored counts as contained.
    bool isContained(const RepeatRow &row) const
    {
        for (auto a = rows.rbegin(); a != rows.rend(); ++a) {
            if (a->type == row.type && a->length >= row.length && covers(*a, row))
                return true;
        }
        return false;
    }
    // Looser than isContained: one of the two intervals enclosing the query's is enough, still
    // with the same type and a length at least the query's.
    bool isContainedEither(const RepeatRow &row) const
    {
        for (auto a = rows.rbegin(); a != rows.rend(); ++a) {
            if (a->type != row.type || a->length < row.length)
                continue;
            const bool first = a->pos1 <= row.pos1 && a->end1() >= row.end1();
            const bool second = a->pos2 <= row.pos2 && a->end2() >= row.end2();
            if (first || second)
                return true;
        }
        return false;
    }
    // removed needs one flag per row; unmarked rows are kept in their old order and the return
    // value is how many were dropped.
    int compact(const std::vector<char> &removed)
    {
        std::vector<RepeatRow> kept;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!removed[i])
                kept.push_back(rows[i]);
        }
        const int count = static_cast<int>(rows.size() - kept.size());
        rows = kept;
        return count;
    }
    // An earlier row removes each later row it covers when strictly longer, so equal lengths
    // survive. Marks take effect only in compact, so a row already marked can still mark later
    // rows in the same pass.
    int removeContainedLater()
    {
        std::vector<char> removed(rows.size(), 0);
        for (std::size_t a = 0; a < rows.size(); ++a) {
            for (std::size_t b = a + 1; b < rows.size(); ++b) {
                if (rows[a].length > rows[b].length && covers(rows[a], rows[b]))
                    removed[b] = 1;
            }
        }
        return compact(removed);
    }
    // The reverse of the pass above: a later, strictly longer covering row removes the earlier
    // one. The removed[a] check only skips further covers calls once a is marked; a marked b can
    // still mark.
    int removeContainedEarlier()
    {
        std::vector<char> removed(rows.size(), 0);
        for (std::size_t a = 0; a < rows.size(); ++a) {
            for (std::size_t b = a + 1; b < rows.size(); ++b) {
                if (rows[b].length > rows[a].length && !removed[a] && covers(rows[b], rows[a]))
                    removed[a] = 1;
            }
        }
        return compact(removed);
    }
    // A later row with the same length and type whose pos1 and pos2 are the earlier row's swapped
    // is dropped, so the first of each mirrored pair stays: {50,10,20,1} followed by {10,50,20,1}
    // drops the second.
    int removeMirrorDuplicates()
    {
        std::vector<char> removed(rows.size(), 0);
        for (std::size_t a = 0; a < rows.size(); ++a) {
            for (std::size_t b = a + 1; b < rows.size(); ++b) {
                const RepeatRow &ra = rows[a], &rb = rows[b];
                if (rb.length == ra.length && rb.type == ra.type && rb.pos2 == ra.pos1 && rb.pos1 == ra.pos2)
                    removed[b] = 1;
            }
        }
        return compact(removed);
    }
};

// Both positions fall in 0..span, the length in 1..maxLength and the type in 1..4; the fifth
// field, which the scan fills with a mismatch count, is zero.
RepeatRow randomRow(std::mt19937 &random, int span, int maxLength)
{
    std::uniform_int_distribution<int> position(0, span), length(1, maxLength), type(1, 4);
    return {position(random), position(random), length(random), type(random), 0};
}

// Rows near each other, often on one line, often inside each other, with exact and mirrored twins.
std::vector<RepeatRow> randomRows(std::mt19937 &random, int count)
{
    std::vector<RepeatRow> rows;
    std::uniform_int_distribution<int> pick(0, 9), shift(-3, 3);
    // A span of 10 to 209 keeps positions close together, so covering, overlapping and equal rows
    // are common.
    const int span = 10 + static_cast<int>(random() % 200);
    while (static_cast<int>(rows.size()) < count) {
        // The first row is always fresh, since every other kind copies an existing row. Of pick's
        // ten values, 0 to 3 make a fresh row, 4 to 6 a shifted copy (4 moves both positions by
        // the same amount), 7 the mirror with swapped positions, 8 a copy grown by one letter on
        // each side, and 9 an exact duplicate.
        const int kind = rows.empty() ? 0 : pick(random);
        if (kind < 4) {
            rows.push_back(randomRow(random, span, 1 + span / 4));
            continue;
        }
        RepeatRow row = rows[random() % rows.size()];
        if (kind < 7) {
            // abs folds the shift to 0..3, so shifted copies only move right.
            const int d1 = std::abs(shift(random));
            const int d2 = kind == 4 ? d1 : std::abs(shift(random));
            row.pos1 += d1;
            row.pos2 += d2;
            // Shortening by the larger shift, give or take three, usually leaves the copy inside
            // its source; the outer max keeps the length at least 1.
            row.length = std::max(1, row.length - std::max(d1, d2) + shift(random));
        } else if (kind == 7) {
            std::swap(row.pos1, row.pos2);
        } else if (kind == 8) {
            // Positions are clamped at zero, so a row already at 0 grows only to the right.
            row.pos1 = std::max(0, row.pos1 - 1);
            row.pos2 = std::max(0, row.pos2 - 1);
            row.length += 2;
        }
        rows.push_back(row);
    }
    return rows;
}

// Sizes first, then each row in order; ASSERT stops at the first difference and the message names
// its index.
void expectSameRows(const RepeatTable &table, const QuadraticTable &oracle)
{
    ASSERT_EQ(table.size(), static_cast<int>(oracle.rows.size()));
    for (int i = 0; i < table.size(); ++i)
        ASSERT_EQ(table.rows()[i], oracle.rows[i]) << "row " << i;
}

TEST(RepeatTableAgainstQuadraticOracle, ContainmentAndRemovalPassesOnRandomTables)
{
    std::mt19937 random(20240611);
    // Each round builds 1 to 120 rows. Every row is queried before it is added, so both
    // containment tests are checked against all earlier rows, including exact and mirrored twins.
    for (int round = 0; round < 300; ++round) {
        const std::vector<RepeatRow> rows = randomRows(random, 1 + static_cast<int>(random() % 120));
        RepeatTable table;
        QuadraticTable oracle;
        for (const RepeatRow &row : rows) {
            ASSERT_EQ(table.isContained(row), oracle.isContained(row)) << "round " << round;
            ASSERT_EQ(table.isContainedEither(row), oracle.isContainedEither(row)) << "round " << round;
            // A refused row would leave the two tables out of step, so acceptance is asserted for
            // every row.
            ASSERT_TRUE(table.addRepeat(row, 1));
            oracle.rows.push_back(row);
        }
        // The passes run in the same order on both sides and the rows are compared after each one,
        // since each pass works on what the previous one left.
        ASSERT_EQ(table.removeContainedLater(), oracle.removeContainedLater());
        expectSameRows(table, oracle);
        ASSERT_EQ(table.removeContainedEarlier(), oracle.removeContainedEarlier());
        expectSameRows(table, oracle);
        ASSERT_EQ(table.removeMirrorDuplicates(), oracle.removeMirrorDuplicates());
        expectSameRows(table, oracle);
        // After the passes the index must still answer for the rows that remain.
        for (int probe = 0; probe < 20; ++probe) {
            // Probes are drawn independently of the table, with positions up to 200 and lengths up
            // to 50, so some hit stored rows and some miss.
            const RepeatRow row = randomRow(random, 200, 50);
            ASSERT_EQ(table.isContained(row), oracle.isContained(row));
            ASSERT_EQ(table.isContainedEither(row), oracle.isContainedEither(row));
        }
    }
}

// Call the rows R0 to R5. removeContainedLater drops R1: R0 is longer (20 against 10), its starts
// 50 and 10 lie at or before R1's 52 and 12, and 50+20 and 10+20 reach past 52+10 and 12+10.
// removeContainedEarlier drops R3, covered by the longer R4 after it. removeMirrorDuplicates drops
// R5, the mirror of R0 and of its twin R2, leaving R0, R2 and R4.
TEST(RepeatTable, RemovalKeepsEqualLengthsAndTheOrderOfTheRest)
{
    RepeatTable table;
    // Equal rows never remove each other by containment; a strictly longer one removes the
    // shorter whichever comes first.
    for (const RepeatRow &row : {RepeatRow{50, 10, 20, 1, 0}, RepeatRow{52, 12, 10, 1, 0}, RepeatRow{50, 10, 20, 1, 0},
                                 RepeatRow{90, 30, 5, 3, 0}, RepeatRow{89, 29, 7, 3, 0}, RepeatRow{10, 50, 20, 1, 0}})
        ASSERT_TRUE(table.addRepeat(row, 1));
    EXPECT_EQ(table.removeContainedLater(), 1);
    EXPECT_EQ(table.removeContainedEarlier(), 1);
    EXPECT_EQ(table.removeMirrorDuplicates(), 1);
    const std::vector<RepeatRow> expected = {{50, 10, 20, 1, 0}, {50, 10, 20, 1, 0}, {89, 29, 7, 3, 0}};
    EXPECT_EQ(table.rows(), expected);
}

TEST(RepeatTable, ExchangeSortKeepsItsOrderOfEqualValues)
{
    RepeatTable table;
    // The rows differ only in pos1; pos2 numbers them 1 to 5 in insertion order, so the expected
    // pos2 list shows where each row ended up, ties included.
    const std::vector<RepeatRow> rows = {{5, 1, 10, 1, 0}, {3, 2, 10, 1, 0}, {5, 3, 10, 1, 0}, {1, 4, 10, 1, 0},
                                         {3, 5, 10, 1, 0}};
    for (const RepeatRow &row : rows)
        ASSERT_TRUE(table.addRepeat(row, 1));
    table.sortRepeats(0);
    // i=0: 5/3 swap -> [3,5,5,1,3]; 3/1 swap -> [1,5,5,3,3]; i=1: 5/3 swap at j=3 -> [1,3,5,5,3];
    // i=2: 5/3 swap at j=4 -> [1,3,3,5,5] with the pos2 values showing the order of ties.
    std::vector<int> pos2;
    for (const RepeatRow &row : table.rows())
        pos2.push_back(row.pos2);
    EXPECT_EQ(pos2, (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST(RepeatTable, FullTableRefusesTheNextRow)
{
    RepeatTable table;
    // Every slot is filled with rows that differ in pos1; the next row is then refused and the
    // size stays at Capacity.
    for (int i = 0; i < RepeatTable::Capacity; ++i)
        ASSERT_TRUE(table.addRepeat({i, 0, 1, 1, 0}, 1));
    EXPECT_FALSE(table.addRepeat({0, 1, 1, 1, 0}, 1));
    EXPECT_EQ(table.size(), RepeatTable::Capacity);
}

// ---- the one-sequence scan -------------------------------------------------------------------

struct ScanCase {
    Sequence letters; // followed by NoMatch
    // The letter count, without the trailing NoMatch.
    int length;
};

// Swaps code 0 with 1 and 2 with 3; it is indexed only with codes below 4, and code 4 is kept as
// it is.
const char Complement[] = {1, 0, 3, 2};

// Random letters with planted copies of every kind, some mutated, some tandem, a few N.
ScanCase repetitiveSequence(std::mt19937 &random, int length)
{
    std::uniform_int_distribution<int> letter(0, 3), percent(0, 99);
    std::vector<unsigned char> s;
    while (static_cast<int>(s.size()) < length) {
        // Of percent's hundred values, 0 to 39 add one random letter (code 4 two times in a
        // hundred); the rest copy 8 to 37 earlier letters: 40 to 54 reversed, 55 to 64
        // complemented, 65 to 79 complemented and reversed, 80 to 99 unchanged.
        const int kind = percent(random);
        // The first 30 letters are always single letters, which keeps s.size() - 8 positive for
        // the modulo below.
        if (kind < 40 || s.size() < 30) {
            s.push_back(static_cast<unsigned char>(percent(random) < 2 ? 4 : letter(random)));
            continue;
        }
        const int copyLength = 8 + static_cast<int>(random() % 30);
        const int from = static_cast<int>(random() % (s.size() - 8));
        // The end is clipped at the current size, so a copy starting near the end is shorter than
        // copyLength.
        std::vector<unsigned char> copy(s.begin() + from, s.begin() + std::min<std::size_t>(from + copyLength, s.size()));
        if (kind < 55)
            std::reverse(copy.begin(), copy.end());
        if (kind >= 55 && kind < 80) {
            for (auto &c : copy)
                c = c < 4 ? static_cast<unsigned char>(Complement[c]) : c;
        }
        if (kind >= 65 && kind < 80)
            std::reverse(copy.begin(), copy.end());
        // Three copies in ten get one letter replaced by a random one, which may equal the old
        // letter.
        if (percent(random) < 30 && !copy.empty())
            copy[random() % copy.size()] = static_cast<unsigned char>(letter(random));
        // One copy in ten is written three times in a row, giving tandem repeats.
        const int copies = percent(random) < 10 ? 3 : 1;
        for (int c = 0; c < copies; ++c)
            s.insert(s.end(), copy.begin(), copy.end());
    }
    // The last insertion can overshoot; resize cuts the sequence back to exactly length letters
    // before NoMatch is appended.
    s.resize(length);
    ScanCase result{s, length};
    result.letters.push_back(NoMatch);
    return result;
}

ScanCase lowComplexitySequence(std::mt19937 &random, int length)
{
    // A unit of 1 to 4 letters repeated over the whole length, with about one letter in 50
    // replaced by a random code below 4, so the scan meets long runs of overlapping repeats.
    const int period = 1 + static_cast<int>(random() % 4);
    std::vector<unsigned char> unit;
    for (int i = 0; i < period; ++i)
        unit.push_back(static_cast<unsigned char>(random() % 4));
    ScanCase result{{}, length};
    for (int i = 0; i < length; ++i)
        result.letters.push_back(random() % 50 == 0 ? static_cast<unsigned char>(random() % 4) : unit[i % period]);
    result.letters.push_back(NoMatch);
    return result;
}

// The scan exactly as first written: the W-letter word index for every search, the quadratic
// containment test and removal passes.
struct OracleScan {
    // Both references must outlive the scan; compare keeps the objects on its stack.
    const Settings &settings;
    const LetterMaps &maps;
    QuadraticTable table;
    // Counters indexed by row type; with types 1 to 4, slot 0 stays zero.
    std::array<int, 5> added{}, contained{};

    // A row covered by one already stored is only counted; otherwise it is stored and counted as
    // added. RunState keeps the same two counters, which compare checks.
    void take(const RepeatRow &row)
    {
        if (table.isContained(row)) {
            ++contained[row.type];
        } else {
            table.rows.push_back(row);
            ++added[row.type];
        }
    }

    // For each position p the index holds only positions 0 to p-1, because addPosition(p) comes
    // after the searches, so every row pairs p with an earlier position. Each search loop restarts
    // at f.position + 1 to find every earlier match in turn and stops at the first result shorter
    // than minLength. The table and counters carry over between records.
    void scan(const unsigned char *s, int n)
    {
        const int x = settings.minLength;
        RepeatIndex index(maps.alphabetSize);
        index.setSequence(s, n);
        index.reset(0, n);
        index.setMismatches(settings.mismatches);
        for (int p = 0; p < n; ++p) {
            const unsigned char *u = s + p;
            const int r = n - p;
            if (settings.direct) {
                // The direct search runs only while x + q < p and the complementary one while 1 +
                // q < p; the reversed types try every q below p.
                for (int q = 0; x < n && x + q < p;) {
                    const SearchResult f = index.findDirect(u, p, r, maps.identity, q, x);
                    if (f.length < x)
                        break;
                    // pos1 is the later position p and pos2 the earlier match, with its mismatch
                    // count.
                    take({p, f.position, f.length, Direct, f.mismatches});
                    q = f.position + 1;
                }
            }
            if (settings.complementary) {
                for (int q = 0; x < n && 1 + q < p;) {
                    const SearchResult f = index.findComplementary(u, p, r, maps.complement, q, x);
                    if (f.length < x)
                        break;
                    take({p, f.position, f.length, Complementary, f.mismatches});
                    q = f.position + 1;
                }
            }
            for (const int type : {Symmetric, Inverted}) {
                if (!(type == Symmetric ? settings.symmetric : settings.inverted))
                    continue;
                for (int q = 0; q < p;) {
                    const SearchResult f =
                        index.findReversed(u, p, r, type == Symmetric ? maps.identity : maps.complement, q, x);
                    if (f.length < x)
                        break;
                    // For the reversed types f.position is taken as the far end of the match, so
                    // the start is f.position - f.length + 1: a match ending at 40 with length 12
                    // starts at 29. Mismatches are stored as zero.
                    take({p, f.position - f.length + 1, f.length, type, 0});
                    q = f.position + 1;
                }
            }
            index.addPosition(p);
        }
        // The passes run in this order, with removeContainedLater a second time after mirror
        // duplicates are gone; the rows RunState ends with must equal the result.
        table.removeContainedLater();
        table.removeContainedEarlier();
        table.removeMirrorDuplicates();
        table.removeContainedLater();
    }
};

class ScanAgainstOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes out of each other's folders. Changing
        // into the folder sends any file written by relative name there, and TearDown restores the
        // previous directory before removing it.
        m_folder = std::filesystem::temp_directory_path() / ("ospelt2_scan_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // Both scans over the same records; the rows, their order and the counters must agree, and
    // with no mismatches the table must pass the self-checks of the output step.
    void compare(const std::vector<ScanCase> &records, Settings settings, SearchMethod method, const std::string &what)
    {
        // A four-letter alphabet, shared by both scans.
        const LetterMaps maps(4);
        RunState run(settings, maps);
        run.searchMethod = method;
        // The oracle starts with an empty table and zeroed counters and, like run, keeps them
        // across the records.
        OracleScan oracle{settings, maps, {}, {}, {}};
        int number = 0;
        for (const ScanCase &record : records) {
            ++number;
            // Records are numbered from 1 and go through both scans in the same order.
            scanOneSequence(record.letters.data(), record.length, number, run);
            oracle.scan(record.letters.data(), record.length);
        }
        ASSERT_EQ(run.added, oracle.added) << what;
        ASSERT_EQ(run.contained, oracle.contained) << what;
        expectSameRows(run.table, oracle.table);
        // Only tables found without mismatches go to the output step's self-checks, on the last
        // record; the density output goes to a temporary file that fclose deletes.
        if (settings.mismatches == 0) {
            LastRecord last{records.back().letters, records.back().length, number};
            std::FILE *density = std::tmpfile();
            EXPECT_NO_THROW(analyse_repeat_table(run, last, last.length, last.length, 10, density)) << what;
            std::fclose(density);
        }
    }

    std::filesystem::path m_folder, m_previous;
};

TEST_F(ScanAgainstOracle, RandomRepetitiveSequencesGiveTheSameTable)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Settings settings;
        // The four switches cycle with different periods, so the rounds mix the search kinds:
        // round 0 turns complementary off, round 1 direct, round 2 symmetric, and every odd round
        // inverted. One round in four allows 1 to 3 mismatches.
        settings.direct = round % 5 != 1;
        settings.complementary = round % 3 != 0;
        settings.symmetric = round % 4 != 2;
        settings.inverted = round % 2 == 0;
        settings.minLength = 10 + static_cast<int>(random() % 6);
        settings.mismatches = round % 4 == 3 ? 1 + static_cast<int>(random() % 3) : 0;
        std::vector<ScanCase> records;
        // Every seventh round scans two records, so both scans run twice on one state.
        const int count = round % 7 == 0 ? 2 : 1;
        for (int r = 0; r < count; ++r) {
            // Every sixth round uses a low-complexity record of 20 to 269 letters; the others are
            // 20 to 919 letters long.
            const bool lowComplexity = round % 6 == 5;
            const int length = 20 + static_cast<int>(random() % (lowComplexity ? 250 : 900));
            records.push_back(lowComplexity ? lowComplexitySequence(random, length) : repetitiveSequence(random, length));
        }
        // Both search methods must reproduce the oracle exactly, the word index alone as well as
        // the fastest.
        for (const SearchMethod method : {SearchMethod::Fastest, SearchMethod::WordIndexOnly})
            compare(records, settings, method, "round " + std::to_string(round));
        // A failed ASSERT inside compare only leaves compare, so the loop checks for it and stops
        // at the first failing round.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ScanAgainstOracle, MismatchesOnGenomeSizedWordTablesGiveTheSameTable)
{
    // Long enough for the block tables of the search with mismatches to be used.
    std::mt19937 random(11);
    for (int round = 0; round < 6; ++round) {
        Settings settings;
        settings.direct = true;
        settings.complementary = round % 2 == 1;
        // Minimum lengths 16, 19, 22, 25, 28 and 31 with mismatches 1, 2, 3 repeating;
        // complementary searches run on the odd rounds only.
        settings.minLength = 16 + 3 * round;
        settings.mismatches = 1 + round % 3;
        // If applies turned false for these settings, the round would not reach the block tables,
        // so the test stops instead of passing without them.
        ASSERT_TRUE(MismatchSearch::applies(4, 40000, settings.minLength, settings.mismatches));
        compare({repetitiveSequence(random, 40000)}, settings, SearchMethod::Fastest, "round " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

TEST(RepeatIndex, MismatchExtensionEndsWithTheLastMatchingLetter)
{
    // Two copies equal but for one inner letter, followed by a second difference: with y = 1 the
    // repeat ends before the second difference and carries one mismatch.
    const std::string text = "ttttttttttttacgtacgtcaggtgcaagttgga" "acgtacgtcatgtgcaagtcgga";
    FastaReader reader("atgc");
    Sequence s;
    for (const char c : text)
        s.push_back(static_cast<unsigned char>(reader.codeOf(static_cast<unsigned char>(c))));
    const int n = static_cast<int>(s.size());
    s.push_back(NoMatch);
    const LetterMaps maps(4);
    RepeatIndex index(4);
    index.setSequence(s.data(), n);
    index.reset(0, n);
    index.setMismatches(1);
    // The second copy starts at 35, after twelve t letters and the 23-letter first copy that
    // begins at 12. The copies differ at offsets 10 and 19, so with one mismatch allowed the match
    // ends after offset 18: 19 letters found at 12, one mismatch.
    const int later = 35;
    // Only positions before 35 enter the index, as in the scan, so the search can find only the
    // first copy.
    for (int p = 0; p < later; ++p)
        index.addPosition(p);
    const SearchResult found = index.findDirect(s.data() + later, later, n - later, maps.identity, 0, 10);
    EXPECT_EQ(found.position, 12);
    EXPECT_EQ(found.length, 19);
    EXPECT_EQ(found.mismatches, 1);
}

} // namespace
