/*
 * Writes the run's reports after checking each table row against the letters. writeRepeatTable
 * dumps every row; analyse_repeat_table handles one record of a single-sequence run and
 * analyseTwoSequences a pair of sequences. Each selects the rows of its record, verifies them
 * through checkOneSequenceRow or checkTwoSequenceRow (which end the run through fail on letters
 * that differ inside a copy or an end that could still extend), then builds per-position coverage
 * and writes totals, per-type length sums and windowed depth counts. Files go through createFile
 * and closeFile, so an open or write error also ends the run.
 */
#include "output_files.h"

#include "failure.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ospelt2 {

namespace {

// Fixed names in the working directory; each run truncates and rewrites them.
const char *const RepeatTableName = "repeat_table.txt";
const char *const AddTableName = "add_table1.txt";

std::FILE *createFile(const char *name, const char *mode)
{
    // Never returns null; a failed open ends the run.
    std::FILE *file = std::fopen(name, mode);
    if (!file)
        fail("File open error\n");
    return file;
}

void closeFile(std::FILE *file)
{
    // The error flag is read before fclose, since the stream cannot be queried afterwards; both an
    // earlier write error and a failing final flush end the run.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed)
        fail("File write error\n");
}

// Letters of the two copies of a row: the later copy read forwards, the earlier copy in the
// order and under the map that the row's type pairs with it.
struct RowLetters {
    const unsigned char *first;
    const unsigned char *second;
    const LetterMaps &maps;
    RepeatRow row;

    unsigned char later(int64_t j) const { return first[row.pos1 + j]; }
    unsigned char earlier(int64_t j) const
    {
        // Mirrored types read the earlier copy from its end: with pos2=10 and length 5, j=0 reads
        // position 14 and j=4 reads position 10.
        const bool mirrored = row.type == Symmetric || row.type == Inverted;
        const bool complemented = row.type == Complementary || row.type == Inverted;
        const unsigned char letter = second[mirrored ? row.pos2 + row.length - 1 - j : row.pos2 + j];
        return complemented ? maps.complement[letter] : letter;
    }
    // Index of the first differing letter, or -1.
    int64_t firstDifference() const
    {
        for (int64_t j = 0; j < row.length; ++j) {
            if (later(j) != earlier(j))
                return j;
        }
        return -1;
    }
    int64_t differences() const
    {
        // Used only to report the real difference count of a row whose recorded mismatches are too
        // many.
        int64_t count = 0;
        for (int64_t j = 0; j < row.length; ++j)
            count += later(j) != earlier(j);
        return count;
    }
};

// Coverage counts of one sequence: positions with coverage 0, 1, 2 or more.
struct Coverage {
    // Number of row copies covering each position of the record.
    std::vector<int32_t> depth;
    explicit Coverage(int length) : depth(static_cast<std::size_t>(length), 0) {}

    // Clipped to the record: start=-2, length 5 on 10 positions raises only positions 0..2.
    void add(int64_t start, int length)
    {
        // Rows are checked against their own record only; never write outside this one.
        const int64_t from = std::max<int64_t>(start, 0);
        const int64_t to = std::min<int64_t>(start + length, static_cast<int64_t>(depth.size()));
        for (int64_t i = from; i < to; ++i)
            ++depth[i];
    }
    std::array<int, 3> counts(int64_t from, int64_t to) const
    {
        std::array<int, 3> result{};
        // Depths of 2 or more share the last bucket: depths 0, 3, 1 give {1, 1, 1}. Needs 0 <=
        // from <= to <= depth.size().
        for (int64_t i = from; i < to; ++i)
            ++result[std::min(depth[i], 2)];
        return result;
    }
};

void checkOneSequenceRow(const RunState &run, const unsigned char *s, int seqlen, int seqlen2, int i,
                         const RepeatRow &row)
{
    const int A = run.maps.alphabetSize;
    const int pos1 = row.pos1, pos2 = row.pos2, len = row.length, type = row.type;
    if (pos2 < 0)
        fail("analyse_repeat_table:bad bug - reverted repeat processing - tablerep[i][1]=%i<0! ,i=%i "
             "(pos1=%i,pos2=%i,len=%i,orient=%i)\n",
             pos2, i, pos1, pos2, len, type);
    // Sums are taken in 64 bits so pos plus length cannot overflow int.
    if (int64_t(pos1) + len > int64_t(seqlen) + 1)
        fail("analyse_repeat_table:bug - repeat i=%i out of seqlen %i+%i>seqlen=%i)\n", i, pos1, len, seqlen);
    if (int64_t(pos2) + len > int64_t(seqlen2) + 1)
        fail("analyse_repeat_table:bug 2 - repeat i=%i out of seqlen2 %i+%i>seqlen=%i)\n", i, pos2, len, seqlen2);

    // Both copies lie in the same buffer in a single-sequence run.
    const RowLetters letters{s, s, run.maps, row};
    const int64_t j = letters.firstDifference();
    // Indexed by row type, with slot 0 unused; the type check below keeps the index in range.
    const char *inside[] = {nullptr,
                            "analyse_repeat_table:bug inside: rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i "
                            "(pos1=%i,pos2=%i,len=%i,orient=%i)\n",
                            "analyse_repeat_table:bug SYM inside: rep[i][j]!=SYM prorotyperep[i][len-1-j] j=%i ,i=%i "
                            "(pos1=%i,pos2=%i,len=%i,orient=%i)\n",
                            "bug COMPLEM inside: rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i "
                            "(pos1=%i,pos2=%i,len=%i,orient=%i)\n",
                            "bug INV - rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n"};
    // Rows of any other type skip every letter check.
    if (type < Direct || type > Inverted)
        return;
    if (j >= 0)
        fail(inside[type], int(j), i, pos1, pos2, len, type);

    const auto &comp = run.maps.complement;
    // Only a real alphabet letter counts as agreement, so the ambiguity code and NoMatch never
    // make an end extendable.
    const auto same = [A](unsigned char a, unsigned char b) { return a < A && a == b; };
    // The right end is checked only when both copies have a letter after them.
    const bool rightOpen = int64_t(pos1) + len < seqlen && int64_t(pos2) + len < seqlen2;
    // The left end is checked only when the earlier copy ends more than one position before the
    // later starts: pos2=0, len=5 checks pos1=7 (5 < 6) but not pos1=6.
    const bool apart = int64_t(pos2) + len < int64_t(pos1) - 1;
    const char *const tail = " !!! seqlen=%i - rep[i][j]!=prorotype[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n";
    // Prepends the type's head to the shared tail and fills its seven fields.
    const auto endFault = [&](const char *head) {
        const std::string format = std::string(head) + tail;
        fail(format.c_str(), seqlen, len, i, pos1, pos2, len, type);
    };
    const char *const leftEnd = "analyse_repeat_table:bug left end (shorter)";
    // Each case asks whether the pair of letters just outside the row would still agree under the
    // type's pairing; if so the row stopped short. For mirrored types the letter after the later
    // copy pairs with the one before the earlier copy.
    switch (type) {
    case Direct:
        if (rightOpen && same(s[pos1 + len], s[pos2 + len]))
            endFault("analyse_repeat_table:bug right end shorter");
        if (pos1 > 0 && pos2 > 0 && apart && same(s[pos1 - 1], s[pos2 - 1]))
            endFault(leftEnd);
        break;
    case Symmetric:
        if (int64_t(pos1) + len < seqlen && pos2 > 0 && same(s[pos1 + len], s[pos2 - 1]))
            endFault("analyse_repeat_table:bug end (shorter SYM)");
        if (pos1 > 0 && int64_t(pos2) + len < seqlen2 && apart && same(s[pos1 - 1], s[pos2 + len]))
            endFault(leftEnd);
        break;
    case Complementary:
        if (rightOpen && same(s[pos1 + len], comp[s[pos2 + len]]))
            endFault("bug COMPLEM right end shorter");
        if (pos1 > 0 && pos2 > 0 && apart && same(s[pos1 - 1], comp[s[pos2 - 1]]))
            endFault("bug COMPLEM left end (shorter)");
        break;
    case Inverted:
        if (int64_t(pos1) + len < seqlen && pos2 > 0 && same(s[pos1 + len], comp[s[pos2 - 1]]))
            endFault("bug end (shorter INV)");
        if (pos1 > 0 && int64_t(pos2) + len < seqlen2 && apart && same(s[pos1 - 1], comp[s[pos2 + len]]))
            endFault("bug left end (shorter INV)");
        break;
    }
}

} // namespace

void writeRepeatTable(const RepeatTable &table)
{
    std::FILE *file = createFile(RepeatTableName, "wb");
    for (const RepeatRow &row : table.rows())
        put(file, "%i\t%i\t%i\t%i\t%i\t\n", row.pos1, row.pos2, row.length, row.type, row.mismatches);
    closeFile(file);
}

int analyse_repeat_table(const RunState &run, const LastRecord &record, int seqlen, int seqlen2, int w,
                         std::FILE *density)
{
    // Returns -1 without writing anything when a length or the step is not positive.
    if (seqlen <= 0 || seqlen2 <= 0 || w < 1)
        return -1;
    const int floorStep = seqlen / 32000;
    // Example: seqlen=100000 makes floorStep 3; w=1 becomes max(1, 2)=2. With seqlen=500 and
    // w=1000, w becomes 500.
    if (w > seqlen || w < floorStep) {
        put(density, "Seq.length=%i Corrected histogram step (param) from %i to", seqlen, w);
        // One less than the quotient, as the plug-in's readers have always seen it.
        w = std::max(std::max(std::min(w, seqlen), 1), floorStep - 1);
        put(density, " %i\n", w);
    }

    const RepeatTable &table = run.table;
    const unsigned char *s = record.letters.data();
    std::vector<int> rows;
    // Row indices are kept, not copies, so check messages report a row's place in the whole table.
    for (int i = 0; i < table.size(); ++i) {
        if (table.recordOf(i) == record.number)
            rows.push_back(i);
    }
    // The letter and end checks run only in exact runs.
    if (run.settings.mismatches == 0) {
        for (const int i : rows)
            checkOneSequenceRow(run, s, seqlen, seqlen2, i, table.rows()[i]);
    }

    Coverage coverage(seqlen);
    std::array<long long, 5> lengthSums{};
    for (const int i : rows) {
        const RepeatRow &row = table.rows()[i];
        coverage.add(row.pos1, row.length);
        // Both copies go into the same coverage, so overlapping rows or a copy overlapping its
        // partner raise the depth to 2.
        coverage.add(row.pos2, row.length);
        // Rows of other types still count toward coverage but not toward the length sums.
        if (row.type >= Direct && row.type <= Inverted) {
            lengthSums[row.type] += row.length;
            lengthSums[0] += row.length;
        }
    }
    const std::array<int, 3> whole = coverage.counts(0, seqlen);
    const int covered = whole[1] + whole[2];

    std::FILE *summary = createFile(AddTableName, "w");
    put(summary, "Total seqlen=%i,param(histogram step)=%i, countrep=%i\n", seqlen, w, static_cast<int>(rows.size()));
    // seqlen is positive here, so the percentages never divide by zero.
    put(summary, "covered by non-overlaped (one side) countbpfixed=%i, %%=%.3f\n", covered, covered * 100.0 / seqlen);
    put(summary, "covered by repeats by type (0)Total (1)dir (2)sym (3)comp (4) inv\n");
    put(summary, "                              %lld\t%lld\t%lld\t%lld\t%lld\n", lengthSums[0], lengthSums[1],
        lengthSums[2], lengthSums[3], lengthSums[4]);
    put(summary, "corresponding percent ");
    for (const long long sum : lengthSums)
        put(summary, "\t%.2f", sum * 100.0 / seqlen);
    put(summary, "\n");
    put(summary, "MULTIREPEATS part\n");
    // Percentages of positions at depth 0, 1 and 2 or more; they sum to 100.
    for (const int count : whole)
        put(summary, "\t%.2f", count * 100.0 / seqlen);
    put(summary, "\n");
    closeFile(summary);

    // The last window may be shorter: seqlen=10, w=4 gives windows at 0, 4 and 8, the last
    // covering 8..9.
    for (int64_t start = 0; start < seqlen; start += w) {
        const std::array<int, 3> window = coverage.counts(start, std::min<int64_t>(start + w, seqlen));
        // Columns: window start, covered positions, positions at depth 1, positions at depth 2 or
        // more.
        put(density, "%i\t%i\t%i\t%i\n", static_cast<int>(start), window[1] + window[2], window[1], window[2]);
    }
    return 0;
}

namespace {

// The later copy is read from the first sequence and the earlier from the second; unlike the
// single-sequence check, the left end needs no gap between the copies.
void checkTwoSequenceRow(const RunState &run, const TwoSequenceResult &sequences, int i, const RepeatRow &row)
{
    const int A = run.maps.alphabetSize;
    const int y = run.settings.mismatches;
    const int seqlen = sequences.first.length;
    const int seqlen2 = sequences.secondLength;
    const unsigned char *s1 = sequences.first.letters.data();
    const unsigned char *s2 = sequences.second.data();
    const int pos1 = row.pos1, pos2 = row.pos2, len = row.length, type = row.type;
    if (pos2 < 0)
        fail("bad bug - reverted repeat processing - tablerep[i][1]=%i<0! ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n",
             pos2, i, pos1, pos2, len, type);
    if (len < 1)
        fail("bad bug 2 - repeat length <1  =%i \n", len);
    if (int64_t(pos1) + len > int64_t(seqlen) + 1)
        fail("bug - repeat i=%i out of seqlen %i+%i>seqlen=%i)\n", i, pos1, len, seqlen);
    if (int64_t(pos2) + len > int64_t(seqlen2) + 1)
        fail("bug 2 - repeat i=%i out of seqlen2 %i+%i>seqlen=%i)\n", i, pos2, len, seqlen2);
    if (type < Direct || type > Inverted)
        return;

    const RowLetters letters{s1, s2, run.maps, row};
    if (y > 0) {
        // Integer percentage against y + 1: y=5, len=40 and 3 mismatches give 300/40=7, above 6,
        // so the run ends.
        if (int64_t(row.mismatches) * 100 / len > int64_t(y) + 1) {
            std::printf("Large non-exact - bug user_min_level=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i "
                        "non-exact=%i)\n",
                        y, i, pos1, pos2, len, type, row.mismatches);
            const char *name = type == Direct ? "DIR" : (type == Symmetric ? "SYM" : "COMPLEM");
            fail("bug non-exact k=%i %s [i][j] j=%i,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n",
                 static_cast<int>(letters.differences()), name, len, i, pos1, pos2, len, type);
        }
        // With mismatches allowed, only Symmetric and Complementary rows go on to the end checks.
        if (type != Symmetric && type != Complementary)
            return;
    } else {
        // In an exact run any recorded mismatch ends the run before the letters are compared.
        if (row.mismatches != 0)
            fail("Non-exact in exact - bug j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i non-exact=%i)\n", len, i,
                 pos1, pos2, len, type, row.mismatches);
        const char *inside[] = {
            nullptr,
            "bug inside: rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n",
            "bug SYM inside: rep[i][j]!=SYM prorotyperep[i][len-1-j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n",
            "bug COMPLEM inside: rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n",
            "bug INV - rep[i][j]!=prorotyperep[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n"};
        const int64_t j = letters.firstDifference();
        if (j >= 0)
            fail(inside[type], static_cast<int>(j), i, pos1, pos2, len, type);
    }

    const auto &comp = run.maps.complement;
    const auto same = [A](unsigned char a, unsigned char b) { return a < A && a == b; };
    // Separate flags per sequence, since the two lengths differ.
    const bool rightOpen1 = int64_t(pos1) + len < seqlen;
    const bool rightOpen2 = int64_t(pos2) + len < seqlen2;
    const char *const tail = " !!! seqlen=%i - rep[i][j]!=prorotype[i][j] j=%i ,i=%i (pos1=%i,pos2=%i,len=%i,orient=%i)\n";
    const auto message = [&](const char *head) { return std::string(head) + tail; };
    const auto endFault = [&](const char *head) { fail(message(head).c_str(), seqlen, len, i, pos1, pos2, len, type); };
    switch (type) {
    case Direct:
        if (rightOpen1 && rightOpen2 && same(s1[pos1 + len], s2[pos2 + len]))
            endFault("bug right end shorter");
        if (pos1 > 0 && pos2 > 0 && same(s1[pos1 - 1], s2[pos2 - 1]))
            endFault("bug left end (shorter)");
        break;
    case Symmetric:
        if (rightOpen1 && pos2 > 0 && same(s1[pos1 + len], s2[pos2 - 1]))
            endFault("bug end (shorter SYM)");
        if (pos1 > 0 && rightOpen2 && same(s1[pos1 - 1], s2[pos2 + len]))
            endFault("bug left end (shorter)");
        break;
    case Complementary:
        if (rightOpen1 && rightOpen2 && same(s1[pos1 + len], comp[s2[pos2 + len]]))
            endFault("bug COMPLEM right end shorter");
        if (pos1 > 0 && pos2 > 0 && same(s1[pos1 - 1], comp[s2[pos2 - 1]]))
            endFault("bug COMPLEM left end (shorter)");
        break;
    case Inverted:
        if (rightOpen1 && pos2 > 0 && same(s1[pos1 + len], comp[s2[pos2 - 1]]))
            endFault("bug end (shorter INV)");
        // The one end fault that is only reported.
        if (pos1 > 0 && rightOpen2 && same(s1[pos1 - 1], comp[s2[pos2 + len]]))
            std::printf(message("bug left end (shorter INV)").c_str(), seqlen, len, i, pos1, pos2, len, type);
        break;
    }
}

} // namespace

// Writes into the caller's statistics file; unlike the single-sequence report, the step is only
// clamped to seqlen.
int analyseTwoSequences(const RunState &run, const TwoSequenceResult &sequences, int w, std::FILE *statistics)
{
    const int seqlen = sequences.first.length;
    const int seqlen2 = sequences.secondLength;
    if (seqlen < 1 || seqlen2 < 1 || w < 1)
        return -1;
    if (w > seqlen) {
        put(statistics, "Seq.length=%i Corrected histogram step (param) from %i to", seqlen, w);
        w = seqlen;
        put(statistics, " %i\n", w);
    }

    const RepeatTable &table = run.table;
    std::vector<int> rows;
    for (int i = 0; i < table.size(); ++i) {
        // Rows are matched by the first sequence's record number.
        if (table.recordOf(i) == sequences.first.number)
            rows.push_back(i);
    }
    for (const int i : rows)
        checkTwoSequenceRow(run, sequences, i, table.rows()[i]);

    Coverage first(seqlen);
    // pos1 counts on the first sequence and pos2 on the second, so each copy raises the depth only
    // in its own sequence.
    Coverage second(seqlen2);
    std::array<long long, 5> lengthSums{};
    for (const int i : rows) {
        const RepeatRow &row = table.rows()[i];
        first.add(row.pos1, row.length);
        second.add(row.pos2, row.length);
        if (row.type >= Direct && row.type <= Inverted) {
            lengthSums[row.type] += row.length;
            lengthSums[0] += row.length;
        }
    }
    const std::array<int, 3> whole1 = first.counts(0, seqlen);
    const std::array<int, 3> whole2 = second.counts(0, seqlen2);
    const int covered1 = whole1[1] + whole1[2];
    const int covered2 = whole2[1] + whole2[2];

    put(statistics, "Total seqlen=%i,param(histogram step)=%i, countrep=%i\n", seqlen, w, static_cast<int>(rows.size()));
    // A fraction of seqlen here, not a percentage.
    put(statistics, "covered by all overlapped repeats countbp=%i, part=%.3f\n", covered1, double(covered1) / seqlen);
    put(statistics, "Second. Seqlen2=%i\n", seqlen2);
    put(statistics, "Second seq. by all overlapp.reps countbp2=%i, part=%.3f\n", covered2, double(covered2) / seqlen2);
    put(statistics, "Estimate-all repeats by type (0)Total (1)dir (2)sym (3)comp (4) inv\n");
    put(statistics, "                              %lld\t%lld\t%lld\t%lld\t%lld\n", lengthSums[0], lengthSums[1],
        lengthSums[2], lengthSums[3], lengthSums[4]);
    put(statistics, "\n");

    const auto windows = [&](const Coverage &coverage, int length) {
        for (int64_t start = 0; start < length; start += w) {
            const std::array<int, 3> window = coverage.counts(start, std::min<int64_t>(start + w, length));
            // Columns: window start, covered, uncovered, depth 1, depth 2 or more.
            put(statistics, "%i\t%i\t%i\t%i\t%i\n", static_cast<int>(start), window[1] + window[2], window[0],
                window[1], window[2]);
        }
    };
    put(statistics, "MULTIREPEATS (countbpmany[i], sum=1)\n");
    for (const int count : whole1)
        put(statistics, "\t%.3f", double(count) / seqlen);
    put(statistics, "\n");
    put(statistics, "------ Multirep count (in histogram)---------- (countbpmany[j]) ----\n");
    windows(first, seqlen);
    put(statistics, "-------------------------------------\n");
    put(statistics, "Second sequence MULTIREPEATS (countbpmany2[i], sum=1)\n");
    for (const int count : whole2)
        put(statistics, "\t%.3f", double(count) / seqlen2);
    put(statistics, "\n");
    put(statistics, "------ Multirep count seq.2 (in histogram)---------- (countbpmany2[j]) ----\n");
    windows(second, seqlen2);
    put(statistics, "-- End 2 -----------------------------------\n");
    return 0;
}

} // namespace ospelt2
