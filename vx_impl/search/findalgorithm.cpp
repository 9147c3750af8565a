#include "findalgorithm.h"

#include "automatonlanes_p.h"

#include <openapi/proteintable.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <source_location>
#include <string>
#include <utility>

namespace {

// Broken invariants are logged and the search goes on, as everywhere in the program.
void check(bool holds, const char* condition, std::source_location where = std::source_location::current())
{
    if (!holds) {
        qWarning("ASSERT: \"%s\" in %s (%d)", condition, "FindAlgorithm", static_cast<int>(where.line()));
    }
}

// Rows are pattern letters, columns text letters, both by unsigned byte value, so every byte has an entry:
// sequence files and the records of loaded feature files may hold any byte, and a byte that is no letter
// matches only itself.
struct MatchTable {
    std::array<std::array<unsigned char, 256>, 256> matches{};
};

struct AmbiguityCode {
    char code;
    const char* bases;
};

constexpr AmbiguityCode kAmbiguityCodes[] = {
    {'R', "AG"},  {'Y', "CT"},  {'M', "AC"},  {'K', "GT"},  {'S', "CG"},  {'W', "AT"},
    {'H', "ACT"}, {'B', "CGT"}, {'V', "ACG"}, {'D', "AGT"}, {'N', "ACGT"},
};

constexpr MatchTable buildMatchTable()
{
    MatchTable table;
    for (int letter = 0; letter < 256; ++letter) {
        table.matches[letter][letter] = 1;
    }
    for (const AmbiguityCode& code : kAmbiguityCodes) {
        for (const char* base = code.bases; *base != 0; ++base) {
            table.matches[static_cast<unsigned char>(code.code)][static_cast<unsigned char>(*base)] = 1;
        }
    }
    return table;
}

constexpr MatchTable kMatchTable = buildMatchTable();

using PatternComplements = std::array<char, 256>;

constexpr PatternComplements buildPatternComplements()
{
    PatternComplements table{};
    for (int letter = 0; letter < 256; ++letter) {
        table[letter] = static_cast<char>(letter);
    }
    constexpr const char* pairs[] = {"AT", "CG", "RY", "KM", "BV", "DH"};
    for (const char* pair : pairs) {
        table[static_cast<unsigned char>(pair[0])] = pair[1];
        table[static_cast<unsigned char>(pair[1])] = pair[0];
    }
    return table;
}

constexpr PatternComplements kPatternComplements = buildPatternComplements();

// A code and its complement must stand for complementary base sets, or a search of the complementary
// strand would find other hits than the same search on the reverse-complemented sequence.
constexpr bool complementsMatchTheirBases()
{
    for (const AmbiguityCode& code : kAmbiguityCodes) {
        const char complement = kPatternComplements[static_cast<unsigned char>(code.code)];
        for (const char* base = code.bases; *base != 0; ++base) {
            const char paired = kPatternComplements[static_cast<unsigned char>(*base)];
            if (kMatchTable.matches[static_cast<unsigned char>(complement)][static_cast<unsigned char>(paired)] == 0) {
                return false;
            }
        }
    }
    return true;
}
static_assert(complementsMatchTheirBases());

constexpr unsigned char uchar(char letter)
{
    return static_cast<unsigned char>(letter);
}

bool isPlainBase(unsigned char letter)
{
    return letter == 'A' || letter == 'C' || letter == 'G' || letter == 'T';
}

// The candidate scanner relies on this: beyond itself, a pattern letter matches only plain bases.
constexpr bool offDiagonalOnlyPlainBases()
{
    for (int row = 0; row < 256; ++row) {
        for (int column = 0; column < 256; ++column) {
            const bool plain = column == 'A' || column == 'C' || column == 'G' || column == 'T';
            if (row != column && kMatchTable.matches[row][column] != 0 && !plain) {
                return false;
            }
        }
    }
    return true;
}
static_assert(offDiagonalOnlyPlainBases());

bool matches(char patternLetter, char textLetter)
{
    return kMatchTable.matches[static_cast<unsigned char>(patternLetter)][static_cast<unsigned char>(textLetter)] != 0;
}

bool aminoMatches(char patternLetter, char textLetter)
{
    return patternLetter == textLetter || patternLetter == 'X';
}

// Any letter but the four plain bases may match more than itself (N included: it stands for any base).
bool holdsAmbiguity(const char* pattern, int length)
{
    for (int i = 0; i < length; ++i) {
        if (!isPlainBase(static_cast<unsigned char>(pattern[i]))) {
            return true;
        }
    }
    return false;
}

// 0.01 held in single precision: exact halves fall just below .5 and round down (95 % of 10 letters allows
// no mismatch in a next-match search).
constexpr double kPercentUnit = 0.01f;

int clampBudget(double budget)
{
    return static_cast<int>(std::clamp(budget, -1.0, 1.0e9));
}

int nextMatchBudget(int length, int percent)
{
    const long long units = (100LL - percent) * length;
    return clampBudget(std::trunc(static_cast<double>(units) * kPercentUnit + 0.5));
}

bool validRange(const char* text, int from, int to, int total)
{
    return text != nullptr && total > 0 && from >= 0 && to >= 0 && from <= total && to <= total;
}

void put(std::atomic<int>* target, int value)
{
    if (target != nullptr) {
        target->store(value, std::memory_order_relaxed);
    }
}

bool stopRequested(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

int percentOf(long long part, int total, bool rounded)
{
    const double share = static_cast<double>(std::llabs(part)) * 100.0 / total;
    return static_cast<int>(std::trunc(rounded ? share + 0.5 : share));
}

// Walks the candidates of a next-match search from `first` to `last` (either direction) and hands runs of
// them to `scan`, stopping at each report point to publish the position and progress and to look at the
// stop flag. A report point is met only when a candidate equals it, so one that lies outside the
// candidates (or behind the first one) never comes.
template <class Scan>
int scanWithReports(int first, int last, int from, int step, int total, bool roundProgress,
                    const std::atomic<bool>* stop, std::atomic<int>* progress, std::atomic<int>* position,
                    bool reports, Scan&& scan)
{
    const int direction = first <= last ? 1 : -1;
    long long reportPoint = static_cast<long long>(from) + step;
    int current = first;
    auto ahead = [&](long long point) {
        return direction > 0 ? point >= current && point <= last : point <= current && point >= last;
    };
    while (direction > 0 ? current <= last : current >= last) {
        if (!reports || !ahead(reportPoint)) {
            return scan(current, last);
        }
        const int point = static_cast<int>(reportPoint);
        if (point != current) {
            const int hit = scan(current, point - direction);
            if (hit >= 0) {
                return hit;
            }
        }
        put(position, point);
        if (stopRequested(stop)) {
            return -1;
        }
        put(progress, percentOf(static_cast<long long>(point) - first, total, roundProgress));
        if (step == 0) {
            reports = false;
        }
        reportPoint += step;
        current = point;
    }
    return -1;
}

// Tests runs of consecutive nucleotide candidates against one pattern through the match table, many at a
// time: per pattern letter one pass over the run that the compiler turns into vector code. Answers are the
// same as compareWithMismatches gives candidate by candidate.
class CandidateScanner {
public:
    CandidateScanner(const char* pattern, int length, int budget)
        : pattern(pattern), length(length), budget(budget)
    {
        letters.reserve(length);
        for (int i = 0; i < length; ++i) {
            const auto code = static_cast<unsigned char>(pattern[i]);
            const auto& row = kMatchTable.matches[code];
            Letter letter{code, row['A'], row['C'], row['G'], row['T'], false};
            letter.ambiguous = (letter.a + letter.c + letter.g + letter.t) > (isPlainBase(code) ? 1 : 0);
            letters.push_back(letter);
        }
        counts.resize(kLargestRun);
    }

    // The first candidate from `first` to `last` (inclusive, either direction) that matches, or -1.
    int find(const char* text, int first, int last)
    {
        if (budget < 0) {
            return -1;
        }
        const auto* bases = reinterpret_cast<const unsigned char*>(text);
        const bool forward = first <= last;
        int run = kSmallestRun;
        int current = first;
        while (forward ? current <= last : current >= last) {
            const int low = forward ? current : std::max(last, current - run + 1);
            const int high = forward ? std::min(last, current + run - 1) : current;
            const int hit = findInRun(bases, low, high - low + 1, forward);
            if (hit >= 0) {
                return hit;
            }
            current = forward ? high + 1 : low - 1;
            run = std::min(run * 2, kLargestRun);
        }
        return -1;
    }

private:
    struct Letter {
        unsigned char code;
        unsigned char a, c, g, t; // matches these plain bases in the text
        bool ambiguous;           // matches more than itself
    };

    // Runs grow from small so that a caller who restarts after every hit (find-all on dense hits) pays
    // for little more than the distance to the next hit.
    static constexpr int kSmallestRun = 64;
    static constexpr int kLargestRun = 4096;
    // Counts are bytes, kept at most budget + 1 every few letters, so they never wrap.
    static constexpr int kLettersPerClamp = 8;
    static constexpr int kLargestVectorBudget = 200;

    int findInRun(const unsigned char* bases, int low, int count, bool forward)
    {
        if (budget > kLargestVectorBudget) {
            for (int k = 0; k < count; ++k) {
                const int candidate = forward ? low + k : low + count - 1 - k;
                if (FindAlgorithm::compareWithMismatches(pattern, reinterpret_cast<const char*>(bases) + candidate,
                                                         length, budget)) {
                    return candidate;
                }
            }
            return -1;
        }
        if (!countMismatches(bases + low, count)) {
            return -1;
        }
        const unsigned char limit = static_cast<unsigned char>(budget);
        if (forward) {
            for (int k = 0; k < count; ++k) {
                if (counts[k] <= limit) {
                    return low + k;
                }
            }
        } else {
            for (int k = count - 1; k >= 0; --k) {
                if (counts[k] <= limit) {
                    return low + k;
                }
            }
        }
        return -1;
    }

    // Fills counts[k] with the mismatches of the candidate at run + k (capped above the budget); false
    // when no candidate of the run can stay within the budget any more.
    bool countMismatches(const unsigned char* run, int count)
    {
        unsigned char* __restrict tally = counts.data();
        std::fill_n(tally, count, 0);
        const auto cap = static_cast<unsigned char>(budget + 1);
        for (int i = 0; i < length; ++i) {
            const unsigned char* __restrict text = run + i;
            const Letter& letter = letters[i];
            const unsigned char code = letter.code;
            if (!letter.ambiguous) {
                for (int k = 0; k < count; ++k) {
                    tally[k] += text[k] != code;
                }
            } else {
                const unsigned char a = letter.a, c = letter.c, g = letter.g, t = letter.t;
                for (int k = 0; k < count; ++k) {
                    const unsigned char x = text[k];
                    const unsigned char hit =
                        (x == code) | ((x == 'A') & a) | ((x == 'C') & c) | ((x == 'G') & g) | ((x == 'T') & t);
                    tally[k] += hit ^ 1;
                }
            }
            if (i % kLettersPerClamp == kLettersPerClamp - 1 && i + 1 < length) {
                unsigned char lowest = cap;
                for (int k = 0; k < count; ++k) {
                    tally[k] = std::min(tally[k], cap);
                    lowest = std::min(lowest, tally[k]);
                }
                if (lowest == cap) {
                    return false;
                }
            }
        }
        return true;
    }

    const char* pattern;
    int length;
    int budget;
    std::vector<Letter> letters;
    std::vector<unsigned char> counts;
};

// The amino-acid letters of consecutive codons of one reading frame on one strand, in the order of their
// bases. A frame is translated in batches through the table's own translate calls into a reused buffer,
// so every codon is translated once per search.
class CodonLetters {
public:
    CodonLetters(const ProteinTable& table, const char* text, bool complement)
        : table(table), text(text), complement(complement)
    {
    }

    // The letters of `count` codons, the first starting at base `first`, each three bases after the last.
    const char* translate(int first, int count)
    {
        letters.resize(count);
        if (!complement) {
            table.translate(text + first, 3 * count, letters.data(), 0);
        } else {
            // translateComplement reads the stretch from its end, so its letters come last codon first.
            reversed.resize(count);
            table.translateComplement(text + first, 3 * count, reversed.data(), 0);
            std::reverse_copy(reversed.begin(), reversed.end(), letters.begin());
        }
        return letters.data();
    }

private:
    const ProteinTable& table;
    const char* text;
    bool complement;
    std::vector<char> letters;
    std::vector<char> reversed;
};

// Tests runs of consecutive windows of 3 x length bases for a translated next-match search. On the
// complementary strand the translation of a window reads its codons last to first, so the pattern is
// compared reversed against the codons in base order.
class TranslatedScanner {
public:
    TranslatedScanner(const ProteinTable& table, const char* text, bool complement, const char* pattern, int length,
                      int budget)
        : length(length), budget(budget), pattern(pattern, length)
    {
        if (complement) {
            std::reverse(this->pattern.begin(), this->pattern.end());
        }
        for (int frame = 0; frame < 3; ++frame) {
            frames.emplace_back(table, text, complement);
        }
    }

    int find(int first, int last)
    {
        const bool forward = first <= last;
        int run = kSmallestRun;
        int current = first;
        while (forward ? current <= last : current >= last) {
            const int low = forward ? current : std::max(last, current - run + 1);
            const int high = forward ? std::min(last, current + run - 1) : current;
            const int hit = findInRun(low, high, forward);
            if (hit >= 0) {
                return hit;
            }
            current = forward ? high + 1 : low - 1;
            run = std::min(run * 2, kLargestRun);
        }
        return -1;
    }

private:
    static constexpr int kSmallestRun = 64;
    static constexpr int kLargestRun = 16384;

    int findInRun(int low, int high, bool forward)
    {
        const char* letters[3] = {nullptr, nullptr, nullptr};
        for (int frame = 0; frame < 3 && low + frame <= high; ++frame) {
            const int start = low + frame;
            letters[frame] = frames[frame].translate(start, (high - start) / 3 + length);
        }
        const int count = high - low + 1;
        for (int k = 0; k < count; ++k) {
            const int offset = forward ? k : count - 1 - k;
            if (FindAlgorithm::compareAminoWithMismatches(pattern.data(), letters[offset % 3] + offset / 3, length,
                                                          budget)) {
                return low + offset;
            }
        }
        return -1;
    }

    int length;
    int budget;
    std::string pattern;
    std::vector<CodonLetters> frames;
};

// The two columns of the edit-distance table. Only the rows that can still stay within the budget are
// computed (the active rows, the next one, and a run of pattern letters left out while that stays within
// the budget), so the work per text position follows the budget rather than the pattern length.
//
// A cell holds the fewest edits with which the pattern's first letters end at the current text position,
// and the scan index where that alignment begins. It is packed into one number, errors above offset, so
// that one comparison ranks cells as the searches rank them: fewer errors first, then the longer alignment
// (the smaller offset forwards, the larger backwards). Cells equal in both are the same cell.
class EditColumns {
public:
    EditColumns(int length, int budget, bool backward)
        : length(length), backward(backward), withinBudget((static_cast<Cell>(budget) + 1) << kErrorShift),
          previous(length), current(length)
    {
    }

    // The column of the first text letter: the first pattern letter costs `firstError`, each further one
    // is left out.
    void start(int firstError, int offset)
    {
        for (int i = 0; i < length; ++i) {
            previous[i] = pack(firstError + i, offset);
        }
        active = 0;
        while (active < length && previous[active] < withinBudget) {
            ++active;
        }
    }

    // Computes the column of the text letter at scan index `j`; `letterMatches(i)` tells whether pattern
    // letter i matches it. Returns the last row computed.
    template <class LetterMatches>
    int advance(int j, int firstRowMismatch, LetterMatches&& letterMatches)
    {
        const bool firstMatches = letterMatches(0);
        current[0] = pack(firstMatches ? 0 : firstRowMismatch, j);
        lastGood = firstMatches ? 0 : -1;
        int row = 1;
        for (; row < active; ++row) {
            const Cell leftOut = current[row - 1] + kOneError;
            const Cell inserted = previous[row] + kOneError;
            const Cell diagonal = previous[row - 1] + (letterMatches(row) ? 0 : kOneError);
            const Cell best = std::min(leftOut, std::min(inserted, diagonal));
            current[row] = best;
            if (best < withinBudget) {
                lastGood = row;
            }
        }
        int last = row - 1;
        if (row < length) {
            // The row below the active ones: its right neighbour in the previous column was not computed.
            const Cell diagonal = previous[row - 1] + (letterMatches(row) ? 0 : kOneError);
            const Cell best = std::min(diagonal, current[row - 1] + kOneError);
            current[row] = best;
            if (best < withinBudget) {
                lastGood = row;
            }
            last = row;
            while (last + 1 < length && current[last] + kOneError < withinBudget) {
                current[last + 1] = current[last] + kOneError;
                ++last;
            }
        }
        return last;
    }

    // A column whose every cell lies beyond the budget, standing at scan index `offset`.
    void startBeyondBudget(int offset)
    {
        std::fill(previous.begin(), previous.end(), withinBudget | pack(0, offset));
        active = 0;
    }

    // Overrides the active row count of the next column (the rows computed in full).
    void setActive(int count) { active = count; }

    bool withinBudgetAt(int row) const { return current[row] < withinBudget; }
    int errorsAt(int row) const { return static_cast<int>(current[row] >> kErrorShift); }
    int offsetAt(int row) const
    {
        const auto low = static_cast<int>(current[row] & kOffsetMask);
        return backward ? kOffsetMask - low : low;
    }

    void finishColumn()
    {
        std::swap(previous, current);
        active = lastGood + 1;
    }

private:
    using Cell = std::uint64_t;
    static constexpr int kErrorShift = 32;
    static constexpr Cell kOneError = Cell{1} << kErrorShift;
    static constexpr int kOffsetMask = 0x7fffffff;

    Cell pack(int errors, int offset) const
    {
        return (static_cast<Cell>(errors) << kErrorShift) |
               static_cast<Cell>(backward ? kOffsetMask - offset : offset);
    }

    int length;
    bool backward;
    Cell withinBudget; // cells below it hold at most the budget's errors
    std::vector<Cell> previous;
    std::vector<Cell> current;
    int active = 0;
    int lastGood = -1;
};

// The error counts of the column-by-column table above, found bit-parallel: for short patterns with a
// small budget by the automaton described at runAutomatonColumns, otherwise 64 pattern letters per machine word
// by Myers' bit-vector method (a column is held as the differences between neighbouring rows, one bit
// each for +1 and -1, and the next column follows from word additions and shifts).
//
// The column-by-column table does not compute every cell: a column computes its rows up to the boundary
// (one past the last row of the previous column that stayed within the budget), and the rows it fills
// above the boundary by leaving pattern letters out are not carried to the next column. The scan
// reproduces that exactly. Cells beyond the budget never need telling apart (any two such values lead to
// the same hits), so a column may be computed as in the full table and its rows above the boundary then
// replaced by the filled ones (each one more than the row below): rows up to the boundary never depend on
// rows above it, and the filled rows are what the table itself holds there, or beyond the budget alike.
// Blocks of 64 rows wholly above the boundary are not computed at all.
//
// The scan gives no offsets: at a hit the table itself is rebuilt over the few columns that an alignment
// within the budget can span, with the boundaries the scan recorded (see EditHitOffsets).
class BitEditScan {
public:
    BitEditScan(const std::string& letters, int budget)
        : length(static_cast<int>(letters.size())), budget(budget), blocks((length + 63) / 64),
          letterMasks(static_cast<size_t>(256) * blocks, 0), plus(blocks, ~Word{0}), minus(blocks, 0)
    {
        // Beyond itself a pattern letter matches plain bases only (offDiagonalOnlyPlainBases).
        for (int row = 0; row < length; ++row) {
            const auto letter = static_cast<unsigned char>(letters[row]);
            for (const unsigned char byte : {letter, uchar('A'), uchar('C'), uchar('G'), uchar('T')}) {
                if (matches(letters[row], static_cast<char>(byte))) {
                    letterMasks[static_cast<size_t>(byte) * blocks + row / 64] |= Word{1} << (row % 64);
                    if (automaton) {
                        topDownMasks[byte] |= Word{1} << (63 - row);
                    }
                }
            }
        }
    }

    // The column of the first text letter: with `firstMatches` rows 0, 1, 2... hold 0, 1, 2... errors,
    // without it every row lies beyond the budget.
    void start(bool firstMatches)
    {
        if (automaton) {
            for (int errors = 0; errors <= budget; ++errors) {
                levels[errors] = firstMatches ? lowBits(errors) : 0;
            }
            lastGood = firstMatches ? std::min(budget, length - 1) : -1;
            return;
        }
        std::fill(plus.begin(), plus.end(), ~Word{0});
        std::fill(minus.begin(), minus.end(), 0);
        top = 0;
        if (firstMatches) {
            plus[0] = ~Word{1};
            lastGood = std::min(budget, length - 1);
            lastGoodErrors = lastGood;
            nextFill = -1;
        } else {
            // Rows 0, 1, 2... at 1, 2, 3... errors stand for a column beyond the budget, as long as the
            // next column fills every row above row 0 (no letter match may carry over from this one).
            lastGood = 0;
            lastGoodErrors = 1;
            nextFill = 0;
        }
    }

    // Computes the columns of scan steps `first` to `last` (inclusive), the text letter of step s at
    // text[base + stride * (s - first)], and records each column's active row count (the rows the table
    // computes in full: one past the previous column's last row within the budget) in `actives` at
    // s & actives.size() - 1. Stops after the first column that ends a hit of the whole pattern and
    // returns its step, with the hit's errors in `hitErrors`; returns last + 1 when there is none.
    int run(const unsigned char* text, long long base, int stride, int first, int last, std::vector<int>& actives,
            int& hitErrors)
    {
        if (automaton) {
            switch (budget) {
            case 0: return runAutomaton<0>(text, base, stride, first, last, actives, hitErrors);
            case 1: return runAutomaton<1>(text, base, stride, first, last, actives, hitErrors);
            case 2: return runAutomaton<2>(text, base, stride, first, last, actives, hitErrors);
            case 3: return runAutomaton<3>(text, base, stride, first, last, actives, hitErrors);
            case 4: return runAutomaton<4>(text, base, stride, first, last, actives, hitErrors);
            case 5: return runAutomaton<5>(text, base, stride, first, last, actives, hitErrors);
            default: return runAutomaton<kLargestAutomatonBudget>(text, base, stride, first, last, actives, hitErrors);
            }
        }
        if (blocks == 1 && nextFill < 0) {
            return runOneWord(text, base, stride, first, last, actives, hitErrors);
        }
        const int ringMask = static_cast<int>(actives.size()) - 1;
        for (int s = first; s <= last; ++s) {
            actives[s & ringMask] = lastGood + 1;
            const int hit = advance(text[base + static_cast<long long>(stride) * (s - first)]);
            if (hit >= 0) {
                hitErrors = hit;
                return s;
            }
            if (blocks == 1 && s < last) {
                return run(text, base + static_cast<long long>(stride) * (s + 1 - first), stride, s + 1, last,
                           actives, hitErrors);
            }
        }
        return last + 1;
    }

private:
    using Word = std::uint64_t;

    static Word lowBits(int lastBit) { return lastBit >= 63 ? ~Word{0} : (Word{2} << lastBit) - 1; }
    static int bitAt(const std::vector<Word>& words, int row)
    {
        return static_cast<int>((words[row >> 6] >> (row & 63)) & 1);
    }

    // One column, any number of blocks. Returns the errors of the pattern's last row when the column ends
    // a hit, else -1.
    int advance(unsigned char letter)
    {
        const int boundary = std::min(lastGood + 1, length - 1);
        const int boundaryBlock = boundary >> 6;
        if (boundaryBlock > top) {
            plus[boundaryBlock] = ~Word{0}; // entered from below: filled rows
            minus[boundaryBlock] = 0;
        }
        top = boundaryBlock;
        // The boundary row's errors in the previous column.
        int errors = lastGoodErrors;
        if (boundary > lastGood) {
            errors += bitAt(plus, boundary) - bitAt(minus, boundary);
        }
        const int fillAbove = nextFill >= 0 ? nextFill : boundary;
        nextFill = -1;

        const Word* masks = &letterMasks[static_cast<size_t>(letter) * blocks];
        int carry = 0; // horizontal difference entering the block from the row below it
        for (int b = 0; b <= top; ++b) {
            Word eq = masks[b];
            const Word pv = plus[b];
            const Word mv = minus[b];
            const Word xv = eq | mv;
            if (carry < 0) {
                eq |= 1;
            }
            const Word xh = (((eq & pv) + pv) ^ pv) | eq;
            Word ph = mv | ~(xh | pv);
            Word mh = pv & xh;
            if (b == top) {
                const int bit = boundary - 64 * b;
                errors += static_cast<int>((ph >> bit) & 1) - static_cast<int>((mh >> bit) & 1);
            }
            const int out = static_cast<int>(ph >> 63) - static_cast<int>(mh >> 63);
            ph = (ph << 1) | (carry > 0 ? 1 : 0);
            mh = (mh << 1) | (carry < 0 ? 1 : 0);
            Word newPlus = mh | ~(xv | ph);
            Word newMinus = ph & xv;
            if (b == top) {
                const Word kept = lowBits(fillAbove - 64 * b);
                newPlus |= ~kept;
                newMinus &= kept;
            }
            plus[b] = newPlus;
            minus[b] = newMinus;
            carry = out;
        }
        if (fillAbove < boundary) { // the boundary row itself was filled
            errors = 0;
            for (int row = 0; row <= boundary; ++row) {
                errors += bitAt(plus, row) - bitAt(minus, row);
            }
        }
        return finishColumn(boundary, errors, [&](int row) { return bitAt(plus, row) - bitAt(minus, row); });
    }

    // Above the boundary the last row is reached by leaving the remaining pattern letters out; then the
    // last row within the budget is looked for from the boundary down (row 0 stands for "none").
    template <class Difference>
    int finishColumn(int boundary, int errors, Difference&& difference)
    {
        const int lastRowErrors = errors + (length - 1 - boundary);
        int row = boundary;
        while (row > 0 && errors > budget) {
            errors -= difference(row);
            --row;
        }
        lastGood = row;
        lastGoodErrors = errors;
        return lastRowErrors <= budget ? lastRowErrors : -1;
    }

    // The same for a pattern of at most 64 letters, the column held in registers.
    int runOneWord(const unsigned char* text, long long base, int stride, int first, int last,
                   std::vector<int>& actives, int& hitErrors)
    {
        const int ringMask = static_cast<int>(actives.size()) - 1;
        int* ring = actives.data();
        const Word* masks = letterMasks.data();
        Word pv = plus[0];
        Word mv = minus[0];
        int good = lastGood;
        int goodErrors = lastGoodErrors;
        const int lastRow = length - 1;
        const unsigned char* letter = text + base;
        int found = last + 1;
        for (int s = first; s <= last; ++s, letter += stride) {
            ring[s & ringMask] = good + 1;
            const int boundary = std::min(good + 1, lastRow);
            int errors = goodErrors + (boundary > good ? static_cast<int>((pv >> boundary) & 1) -
                                                             static_cast<int>((mv >> boundary) & 1)
                                                       : 0);
            const Word eq = masks[*letter];
            const Word xv = eq | mv;
            const Word xh = (((eq & pv) + pv) ^ pv) | eq;
            const Word ph = mv | ~(xh | pv);
            const Word mh = pv & xh;
            errors += static_cast<int>((ph >> boundary) & 1) - static_cast<int>((mh >> boundary) & 1);
            const Word phShifted = ph << 1;
            const Word kept = lowBits(boundary);
            pv = ((mh << 1) | ~(xv | phShifted)) | ~kept;
            mv = (phShifted & xv) & kept;
            const int lastRowErrors = errors + (lastRow - boundary);
            int row = boundary;
            while (row > 0 && errors > budget) {
                errors -= static_cast<int>((pv >> row) & 1) - static_cast<int>((mv >> row) & 1);
                --row;
            }
            good = row;
            goodErrors = errors;
            if (lastRowErrors <= budget) {
                hitErrors = lastRowErrors;
                found = s;
                break;
            }
        }
        plus[0] = pv;
        minus[0] = mv;
        lastGood = good;
        lastGoodErrors = goodErrors;
        return found;
    }

    // For a pattern of at most 64 letters and a small budget, the column is held another way: one word
    // per error count e, with the rows whose cell holds at most e errors (the bit-parallel automaton of
    // Wu and Manber). The last row within the budget is then the highest bit of one word, and the rows of
    // the previous column beyond that row are simply left out of the next one.
    template <int Budget>
    int runAutomatonColumns(const unsigned char* text, long long base, int stride, int first, int last,
                            std::vector<int>& actives, int& hitErrors)
    {
        const int ringMask = static_cast<int>(actives.size()) - 1;
        int* ring = actives.data();
        const Word* masks = letterMasks.data();
        const int lastRow = length - 1;
        std::array<Word, Budget + 1> level;
        std::copy_n(levels.begin(), Budget + 1, level.begin());
        int good = lastGood;
        const unsigned char* letter = text + base;
        int found = last + 1;
        for (int s = first; s <= last; ++s, letter += stride) {
            ring[s & ringMask] = good + 1;
            const Word kept = lowBits(std::max(good, 0));
            const int boundary = std::min(std::max(good + 1, 1), lastRow);
            const Word eq = masks[*letter];
            Word fewerBefore = 0; // the previous column's rows at one error fewer
            Word fewerNow = 0;    // this column's rows at one error fewer
            for (int e = 0; e <= Budget; ++e) {
                const Word before = level[e] & kept;
                Word now = ((before << 1) | 1) & eq; // letter matched
                if (e > 0) {
                    // letter replaced, text letter left out, pattern letter left out
                    now |= (fewerBefore << 1) | fewerBefore | (fewerNow << 1) | 1;
                }
                level[e] = now;
                fewerBefore = before;
                fewerNow = now;
            }
            const Word candidates = level[Budget] & lowBits(boundary) & ~Word{1};
            good = candidates != 0 ? 63 - std::countl_zero(candidates) : 0;
            if (((level[Budget] >> lastRow) & 1) != 0) {
                int errors = 0;
                while (((level[errors] >> lastRow) & 1) == 0) {
                    ++errors;
                }
                hitErrors = errors;
                found = s;
                break;
            }
        }
        std::copy_n(level.begin(), Budget + 1, levels.begin());
        lastGood = good;
        return found;
    }

    // Long runs of the automaton go to stretches side by side (AutomatonLanes), in batches. Each lane of a
    // batch owns a stretch of columns; every lane but the first starts `warmUp` columns ahead of its
    // stretch from a made-up state, and its state counts as true once it equals, at the column before its
    // stretch, the state of the lane before (which scanned that column in its own stretch): equal states
    // give equal columns from there on. On real genomes the states meet within a few times the budget
    // columns; a lane that has not met by then is scanned again column by column.
    //
    // The lanes only tell where the hits are: from `check` columns before the stretch that holds the first
    // one, the stretch is scanned again column by column from a true state, and so are the last `check`
    // columns of a batch without a hit. That records the active row counts of at least the `check`
    // columns before each hit and before the end of the run, more than a hit's offsets are rebuilt from.
    template <int Budget>
    int runAutomaton(const unsigned char* text, long long base, int stride, int first, int last,
                     std::vector<int>& actives, int& hitErrors)
    {
        return laneVectorBytes() == 64 ? runAutomaton<Budget, 64>(text, base, stride, first, last, actives, hitErrors)
                                       : runAutomaton<Budget, 32>(text, base, stride, first, last, actives, hitErrors);
    }

    template <int Budget, int Bytes>
    int runAutomaton(const unsigned char* text, long long base, int stride, int first, int last,
                     std::vector<int>& actives, int& hitErrors)
    {
        if (length <= 16) {
            return runInLanes<std::uint16_t, Budget, Bytes>(text, base, stride, first, last, actives, hitErrors);
        }
        if (length <= 32) {
            return runInLanes<std::uint32_t, Budget, Bytes>(text, base, stride, first, last, actives, hitErrors);
        }
        return runInLanes<std::uint64_t, Budget, Bytes>(text, base, stride, first, last, actives, hitErrors);
    }

    template <class Lane, int Budget, int Bytes>
    int runInLanes(const unsigned char* text, long long base, int stride, int first, int last,
                   std::vector<int>& actives, int& hitErrors)
    {
        constexpr int lanes = AutomatonLanes<Lane, Budget, Bytes>::kLanes;
        const int check = length + Budget + 2;
        const int warmUp = 3 * Budget + 20;
        auto scanColumns = [&](int low, int high) {
            return runAutomatonColumns<Budget>(text, base + static_cast<long long>(stride) * (low - first), stride, low,
                                               high, actives, hitErrors);
        };
        // Hits close together (repeats, short patterns, many ambiguity codes) are found column by column
        // before a batch is set up, over twice the distance at which the last run met its hit; after that,
        // batches grow from the smallest one.
        const int lead =
            static_cast<int>(std::min<long long>(columnsBeforeLanes, static_cast<long long>(last) - first + 1));
        const int led = scanColumns(first, first + lead - 1);
        if (led < first + lead) {
            columnsBeforeLanes = std::clamp(2 * (led - first + 1), kColumnsBeforeLanes, kMostColumnsBeforeLanes);
            return led;
        }
        columnsBeforeLanes = kColumnsBeforeLanes;
        const long long shortest = check + 1;
        std::optional<AutomatonLanes<Lane, Budget, Bytes>> automata;
        long long stretch = shortest;
        for (int s = first + lead; s <= last; stretch = std::min(stretch * 2, kLongestStretch)) {
            const long long fits = (static_cast<long long>(last) - s + 1 - warmUp) / lanes;
            if (fits < shortest) {
                return scanColumns(s, last);
            }
            // No short batch at the end: the run's last columns go to the lanes with the others.
            const int used = static_cast<int>(fits - stretch < 2 * stretch ? fits : stretch);
            if (!automata) {
                std::array<Lane, 256> masks;
                for (int byte = 0; byte < 256; ++byte) {
                    masks[byte] = static_cast<Lane>(topDownMasks[byte] >> (64 - LaneRows<Lane>::kWidth));
                }
                automata.emplace(masks, length - 1);
            }
            const int end = s + warmUp + lanes * used - 1;
            const int found =
                runBatch(*automata, text, base, stride, first, s, used, warmUp, check, actives, hitErrors);
            if (found <= end) {
                if (found - first < kMostColumnsBeforeLanes / 2) {
                    columnsBeforeLanes = std::max(kColumnsBeforeLanes, 2 * (found - first + 1));
                }
                return found;
            }
            s = end + 1;
        }
        return last + 1;
    }

    // One batch from column `from`: lane p scans the columns from + p * stretch + t for t below warmUp +
    // stretch. Returns the first hit, or the batch's last column + 1 with the state after it.
    template <class Lane, int Budget, int Bytes>
    int runBatch(AutomatonLanes<Lane, Budget, Bytes>& automata, const unsigned char* text, long long base, int stride,
                 int first, int from, int stretch, int warmUp, int check, std::vector<int>& actives, int& hitErrors)
    {
        using State = typename AutomatonLanes<Lane, Budget, Bytes>::State;
        using Rows = LaneRows<Lane>;
        constexpr int lanes = AutomatonLanes<Lane, Budget, Bytes>::kLanes;
        const int steps = warmUp + stretch;
        const int end = from + warmUp + lanes * stretch - 1;
        auto startOf = [&](int lane) { return from + lane * stretch; }; // warm-up included

        const std::array<Word, kLargestAutomatonBudget + 1> trueLevels = levels;
        const int trueGood = lastGood;
        State madeUp; // no letter matched: rows 0 ... e - 1 within e errors
        for (int e = 1; e <= Budget; ++e) {
            madeUp.level[e] = Rows::upTo(e - 1);
        }
        madeUp.kept = Rows::upTo(std::clamp(Budget - 1, 0, length - 1));
        State state;
        for (int e = 0; e <= Budget; ++e) {
            state.level[e] = Rows::fromWord(levels[e]);
        }
        state.kept = Rows::upTo(std::max(lastGood, 0));
        automata.set(0, state);
        for (int lane = 1; lane < lanes; ++lane) {
            automata.set(lane, madeUp);
        }
        automata.clearHits();

        // Columns from `low` to `high`, one at a time, from the true state before them.
        auto scanColumns = [&](int low, int high) {
            return runAutomatonColumns<Budget>(text, base + static_cast<long long>(stride) * (low - first), stride, low,
                                               high, actives, hitErrors);
        };
        auto scanColumnsFrom = [&](const State& before, int low, int high) {
            for (int e = 0; e <= Budget; ++e) {
                levels[e] = Rows::toWord(before.level[e]);
            }
            lastGood = std::popcount(before.kept) - 1;
            return scanColumns(low, high);
        };
        auto scanFirstLane = [&] {
            levels = trueLevels;
            lastGood = trueGood;
            return scanColumns(from, end);
        };
        auto stateNow = [&] {
            State now;
            for (int e = 0; e <= Budget; ++e) {
                now.level[e] = Rows::fromWord(levels[e]);
            }
            now.kept = Rows::upTo(std::max(lastGood, 0));
            return now;
        };

        laneLetters.resize(static_cast<size_t>(kLaneChunk) * lanes);
        // Steps `low` to `high` - 1 of every lane; true when the first lane met a hit.
        auto advance = [&](int low, int high) {
            std::array<const unsigned char*, lanes> sources;
            for (int t = low; t < high; t += kLaneChunk) {
                const int count = std::min(kLaneChunk, high - t);
                for (int lane = 0; lane < lanes; ++lane) {
                    sources[lane] = text + base + static_cast<long long>(stride) * (startOf(lane) + t - first);
                }
                interleaveLetters(sources.data(), lanes, stride, count, laneLetters.data());
                automata.advance(laneLetters.data(), count);
                if (automata.hit(0)) {
                    return true;
                }
            }
            return false;
        };
        auto statesNow = [&] {
            std::array<State, lanes> states;
            for (int lane = 0; lane < lanes; ++lane) {
                states[lane] = automata.get(lane);
            }
            return states;
        };

        if (advance(0, warmUp)) {
            return scanFirstLane();
        }
        const std::array<State, lanes> joining = statesNow(); // before each lane's stretch
        automata.clearHits(); // the other lanes' columns so far belong to the lane before
        if (advance(warmUp, steps - check)) {
            return scanFirstLane();
        }
        const std::array<State, lanes> nearEnd = statesNow(); // `check` columns before each stretch's end
        if (advance(steps - check, steps)) {
            return scanFirstLane();
        }
        // The true states `check` columns before the end of the lane before and at its end.
        State trueNearEnd = nearEnd[0];
        State trueEnd = automata.get(0);
        for (int lane = 1; lane < lanes; ++lane) {
            const int own = startOf(lane) + warmUp; // the first column of the lane's own stretch
            const int last = own + stretch - 1;
            if (joining[lane] == trueEnd) {
                if (automata.hit(lane)) {
                    return scanColumnsFrom(trueNearEnd, own - check, end);
                }
                trueNearEnd = nearEnd[lane];
                trueEnd = automata.get(lane);
                continue;
            }
            const int found = scanColumnsFrom(trueNearEnd, own - check, last - check);
            if (found <= last - check) {
                return found;
            }
            trueNearEnd = stateNow();
            const int foundLast = scanColumns(last - check + 1, last);
            if (foundLast <= last) {
                return foundLast;
            }
            trueEnd = stateNow();
        }
        return scanColumnsFrom(trueNearEnd, end + 1 - check, end);
    }

    static constexpr int kColumnsBeforeLanes = 32;
    static constexpr int kMostColumnsBeforeLanes = 1024;
    static constexpr long long kLongestStretch = 1 << 15;
    static constexpr int kLaneChunk = 256;

    static constexpr int kLargestAutomatonBudget = 6;

    int length;
    int budget;
    int blocks;
    bool automaton = length <= 64 && budget <= kLargestAutomatonBudget;
    std::array<Word, kLargestAutomatonBudget + 1> levels{};
    std::vector<Word> letterMasks; // per text byte, the rows whose pattern letter matches it
    std::array<Word, 256> topDownMasks{}; // the same with row 0 at the top bit, for AutomatonLanes
    std::vector<unsigned char> laneLetters; // the lanes' text letters, column by column
    int columnsBeforeLanes = kColumnsBeforeLanes;
    std::vector<Word> plus;        // rows whose errors are one more than the row below's
    std::vector<Word> minus;       // rows whose errors are one less
    int top = 0;                   // the highest block computed
    int lastGood = 0;              // the last row within the budget (0 also when there is none)
    int lastGoodErrors = 0;        // its errors
    int nextFill = -1;             // a lower row above which the next column is filled, once
};

// Offsets of the hits that BitEditScan finds: the column-by-column table rebuilt from a few columns
// before the hit, every column with the active row count the scan recorded for it. An alignment within
// the budget spans at most length + budget text letters, so cells of earlier columns cannot change a
// hit's cell; columns are carried on from one hit to the next when they lie close together.
class EditHitOffsets {
public:
    EditHitOffsets(const std::string& letters, int budget, bool backward, const char* text, int lo, int firstIndex,
                   bool firstMatches)
        : letters(letters), budget(budget), span(static_cast<int>(letters.size()) + budget + 1), text(text), lo(lo),
          firstIndex(firstIndex), direction(backward ? -1 : 1), firstMatches(firstMatches),
          columns(static_cast<int>(letters.size()), budget, backward)
    {
        int size = 1;
        while (size < span + 2) {
            size *= 2;
        }
        actives.assign(size, 0);
    }

    // The active row counts of the columns, by scan step (steps count columns from the first one), for
    // the last few steps.
    std::vector<int>& activeRing() { return actives; }

    // The hit at scan step `step`: its offset (scan index of its first text letter) and errors.
    void at(int step, int& offset, int& errors)
    {
        const int mask = static_cast<int>(actives.size()) - 1;
        if (computed < 0 || step - computed > span) {
            const int first = step - span;
            if (first <= 0) {
                columns.start(firstMatches ? 0 : budget + 1, firstIndex);
                computed = 0;
            } else {
                columns.startBeyondBudget(firstIndex + direction * (first - 1));
                computed = first - 1;
            }
        }
        while (computed < step) {
            ++computed;
            const int j = firstIndex + direction * computed;
            const char letter = text[static_cast<long long>(lo) + j];
            columns.setActive(actives[computed & mask]);
            const int last = columns.advance(j, 1, [&](int row) { return matches(letters[row], letter); });
            if (computed == step) {
                check(last == static_cast<int>(letters.size()) - 1 && columns.withinBudgetAt(last),
                      "line[search_string_len-1].err == err");
                offset = columns.offsetAt(last);
                errors = columns.errorsAt(last);
            }
            columns.finishColumn();
        }
    }

private:
    const std::string& letters;
    int budget;
    int span;
    const char* text;
    int lo;
    int firstIndex;
    int direction;
    bool firstMatches;
    EditColumns columns;
    std::vector<int> actives;
    int computed = -1; // the last scan step the columns hold, -1 before the first hit
};

long long answerDistance(const SFindAlgorithmAnswer& a, const SFindAlgorithmAnswer& b)
{
    return std::llabs(static_cast<long long>(a.pos) - b.pos) +
           std::llabs(static_cast<long long>(a.pos) + a.len - b.pos - b.len);
}

// Adds a hit to a list of answers: a hit within `distanceBudget` of the previous answer is a variant of it
// (the previous answer takes it over when it has fewer errors, or as many and is longer). Returns false
// when the hit was a new one in first-answer-only mode, which ends the scan.
bool addHit(std::vector<SFindAlgorithmAnswer>& list, int& previous, const SFindAlgorithmAnswer& hit,
            long long distanceBudget, bool firstAnswerOnly, const char* previousIsLastCheck)
{
    check(hit.len > 0, "new_answer->len>0");
    if (list.empty()) {
        list.push_back(hit);
        previous = 0;
        return true;
    }
    check(previous == static_cast<int>(list.size()) - 1, previousIsLastCheck);
    SFindAlgorithmAnswer& last = list[previous];
    if (answerDistance(hit, last) > distanceBudget) {
        if (firstAnswerOnly) {
            return false;
        }
        list.push_back(hit);
        previous = static_cast<int>(list.size()) - 1;
        return true;
    }
    if (hit.err < last.err || (hit.err == last.err && hit.len > last.len)) {
        last = hit;
    }
    return true;
}

// The columns an edit-distance scan computes before it meets the report points passed: a few milliseconds
// at most, so that a stop is seen soon.
constexpr int kLongestRun = 1 << 18;

// Callers may leave out any of the three outputs; the searches then write private ones.
struct Outputs {
    Outputs(const std::atomic<bool>* stop, std::atomic<int>* progress, std::atomic<int>* position)
        : stop(stop != nullptr ? stop : &ownStop),
          progress(progress != nullptr ? progress : &ownProgress),
          position(position != nullptr ? position : &ownPosition)
    {
    }
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    std::atomic<bool> ownStop{false};
    std::atomic<int> ownProgress{0};
    std::atomic<int> ownPosition{0};
    const std::atomic<bool>* stop;
    std::atomic<int>* progress;
    std::atomic<int>* position;
};

} // namespace

FindAlgorithm::FindAlgorithm(ProteinTable* table)
    : proteinTable(table)
{
}

bool FindAlgorithm::compareWithAmbiguity(const char* pattern, const char* text, int length) const
{
    if (length <= 0) {
        return true;
    }
    if (!patternHasAmbiguity) {
        return std::memcmp(pattern, text, static_cast<size_t>(length)) == 0;
    }
    for (int i = 0; i < length; ++i) {
        if (!matches(pattern[i], text[i])) {
            return false;
        }
    }
    return true;
}

bool FindAlgorithm::compareWithMismatches(const char* pattern, const char* text, int length, int maxMismatches)
{
    int mismatches = 0;
    for (int i = 0; i < length; ++i) {
        if (!matches(pattern[i], text[i]) && ++mismatches > maxMismatches) {
            return false;
        }
    }
    return mismatches <= maxMismatches;
}

bool FindAlgorithm::compareAminoWithMismatches(const char* pattern, const char* text, int length, int maxMismatches)
{
    int mismatches = 0;
    for (int i = 0; i < length; ++i) {
        if (!aminoMatches(pattern[i], text[i]) && ++mismatches > maxMismatches) {
            return false;
        }
    }
    return mismatches <= maxMismatches;
}

void FindAlgorithm::reverseComplementPattern(char* pattern, int length)
{
    std::reverse(pattern, pattern + length);
    for (int i = 0; i < length; ++i) {
        pattern[i] = kPatternComplements[static_cast<unsigned char>(pattern[i])];
    }
}

int FindAlgorithm::maxMismatchesForPercent(int length, int percent)
{
    const double budget = std::trunc((100.0 - percent) * kPercentUnit * length + 0.5);
    return std::max(1, clampBudget(budget));
}

int FindAlgorithm::findPatternNext(const char* text, int from, int to, int total, const char* pattern, int length,
                                   int percent, const std::atomic<bool>* stop, std::atomic<int>* progress,
                                   std::atomic<int>* position)
{
    if (!validRange(text, from, to, total) || pattern == nullptr || length < 1 ||
        std::abs(static_cast<long long>(to) - from) < length) {
        return -1;
    }
    patternHasAmbiguity = holdsAmbiguity(pattern, length);
    // With ambiguity counted for every letter but A, C, G and T, plain byte equality and the match table
    // agree wherever the flag is clear, so both directions and every budget test through the table.
    const int budget = nextMatchBudget(length, percent);
    put(progress, 0);
    put(position, from);
    const bool backward = from >= to;
    const int step = (to - from) / 1000;
    const int first = backward ? from - length : from;
    const int last = backward ? to : to - length;
    CandidateScanner scanner(pattern, length, budget);
    return scanWithReports(first, last, from, step, total, !backward, stop, progress, position, stop != nullptr,
                           [&](int low, int high) { return scanner.find(text, low, high); });
}

int FindAlgorithm::findPatternNextInTranslation(const char* text, int from, int to, int total, bool complement,
                                                const char* pattern, int length, int percent,
                                                const std::atomic<bool>* stop, std::atomic<int>* progress,
                                                std::atomic<int>* position)
{
    if (proteinTable == nullptr || !validRange(text, from, to, total) || pattern == nullptr || length < 1 ||
        std::abs(static_cast<long long>(to) - from) < 3LL * length) {
        return -1;
    }
    const int budget = nextMatchBudget(length, percent);
    Outputs out(stop, progress, position);
    put(out.progress, 0);
    put(out.position, from);
    const bool backward = to <= from;
    const int step = (to - from) / 1000;
    const int window = 3 * length;
    const int first = backward ? from - window : from;
    const int last = backward ? to : to - window;
    TranslatedScanner scanner(*proteinTable, text, complement, pattern, length, budget);
    return scanWithReports(first, last, from, step, total, false, out.stop, out.progress, out.position, true,
                           [&](int low, int high) { return scanner.find(low, high); });
}

void FindAlgorithm::findAllWithErrors(const char* text, int from, int to, int total, const char* pattern, int length,
                                      int maxErrors, std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                      const std::atomic<bool>* stop, std::atomic<int>* progress,
                                      std::atomic<int>* position)
{
    check(maxErrors >= 1, "max_err> 0");
    if (length < 1) {
        check(false, "search_string_len>=1");
        return;
    }
    if (!validRange(text, from, to, total) || pattern == nullptr) {
        return;
    }
    Outputs out(stop, progress, position);
    put(out.progress, 0);
    const int range = std::abs(to - from);
    if (range < length) {
        return;
    }
    const bool backward = from > to;
    const int lo = backward ? to : from;
    std::string letters(pattern, length);
    if (backward) {
        std::reverse(letters.begin(), letters.end());
    }
    put(out.position, lo);
    answers.clear();
    if (maxErrors < 0) {
        return; // no alignment has fewer than no errors
    }

    const int direction = backward ? -1 : 1;
    const int firstIndex = backward ? range - 1 : 0;
    // The first column compares bytes, and a mismatch there puts the alignment out of the budget at once.
    const bool firstMatches = letters[0] == text[lo + firstIndex];
    BitEditScan scan(letters, maxErrors);
    scan.start(firstMatches);
    EditHitOffsets offsets(letters, maxErrors, backward, text, lo, firstIndex, firstMatches);
    const auto* bases = reinterpret_cast<const unsigned char*>(text);

    // Columns are counted in scan steps from the first one: step s stands for scan index
    // firstIndex + direction * s, sequence position lo + that.
    const int step = std::max(1, range / 1000);
    long long reportStep = backward ? step - 1 : step;
    int previous = -1;
    for (int s = 1; s < range;) {
        // Far ahead, past report points, which are then met in order up to the column reached: as if the
        // scan had stopped at each of them. One column at a time once a first answer only is refined.
        const int last = firstAnswerOnly && previous >= 0
                             ? s
                             : static_cast<int>(
                                   std::min<long long>(range - 1, static_cast<long long>(s) + kLongestRun - 1));
        int hitErrors = 0;
        const int hitStep = scan.run(bases, static_cast<long long>(lo) + firstIndex + direction * s, direction, s, last,
                                     offsets.activeRing(), hitErrors);
        const int reached = std::min(hitStep, last);
        bool stopped = false;
        for (; reportStep >= s && reportStep <= reached; reportStep += step) {
            const long long base = static_cast<long long>(lo) + firstIndex + direction * reportStep;
            put(out.position, static_cast<int>(base));
            if (stopRequested(out.stop)) {
                stopped = true;
                break;
            }
            const double share = static_cast<double>(base) * 100.0 / total;
            put(out.progress, static_cast<int>(std::trunc(std::fabs(backward ? 100.0 - share : share))));
        }
        if (stopped) {
            break;
        }
        if (hitStep <= last) {
            const int hitIndex = firstIndex + direction * hitStep;
            int offset = 0;
            int errors = 0;
            offsets.at(hitStep, offset, errors);
            const SFindAlgorithmAnswer hit = backward
                                                 ? SFindAlgorithmAnswer{lo + hitIndex, offset - hitIndex + 1, errors}
                                                 : SFindAlgorithmAnswer{lo + offset, hitIndex - offset + 1, errors};
            if (!addHit(answers, previous, hit, maxErrors, firstAnswerOnly,
                        "prev_answer_in_ramka == answer->at(answer->count()-1)")) {
                break;
            }
            s = hitStep + 1;
            continue;
        }
        if (firstAnswerOnly && previous >= 0) {
            const long long base = static_cast<long long>(lo) + firstIndex + direction * s;
            const SFindAlgorithmAnswer& found = answers[previous];
            if (backward ? base < static_cast<long long>(found.pos) - maxErrors - 1
                         : base > static_cast<long long>(found.pos) + found.len + maxErrors + 1) {
                break;
            }
        }
        s = last + 1;
    }
}

void FindAlgorithm::findAllWithErrorsInTranslation(const char* text, int from, int to, int total,
                                                   const char* pattern, int length, bool complement, int maxErrors,
                                                   std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                                   const std::atomic<bool>* stop, std::atomic<int>* progress,
                                                   std::atomic<int>* position)
{
    if (maxErrors < 1 || length < 1) {
        check(maxErrors >= 1, "max_err>0");
        check(length >= 1, "search_string_len>=1");
        return;
    }
    if (proteinTable == nullptr || !validRange(text, from, to, total) || pattern == nullptr) {
        return;
    }
    Outputs out(stop, progress, position);
    put(out.progress, 0);
    const int range = std::abs(to - from);
    if (range < length || range < 6) {
        return;
    }
    const bool backward = from > to;
    const int lo = backward ? to : from;
    // On the complementary strand the translation reads the codons from the higher positions down, so the
    // pattern runs against the scan when exactly one of the two holds.
    std::string letters(pattern, length);
    if (complement != backward) {
        std::reverse(letters.begin(), letters.end());
    }
    put(out.position, lo);
    answers.clear();
    const int step = std::max(1, range / 1000);
    const int direction = backward ? -1 : 1;
    const long long span = 3LL * (length + maxErrors + 1);

    std::vector<SFindAlgorithmAnswer> frameAnswers[3];
    bool haveFarthest = false;
    long long farthest = 0; // the hit position farthest in search direction over the frames scanned
    long long progressSum = lo;
    const auto progressPerReport = static_cast<long long>(std::trunc(step * static_cast<double>(0.333f) + 0.5));

    CodonLetters codons(*proteinTable, text + lo, complement);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<SFindAlgorithmAnswer>& found = frameAnswers[frame];
        const int firstCodon = backward ? range - 3 - frame : frame;
        const int lastCodon = backward ? firstCodon % 3 : firstCodon + 3 * ((range - 3 - firstCodon) / 3);
        check((firstCodon - lastCodon) % 3 == 0, "(start_offset- gran_offset)%3 == 0");
        check(firstCodon + 2 < range, "line1[i].offset+2<source_string_len");
        // The frame's codons at or beyond `index` in search direction.
        auto codonFrom = [&](long long index) -> long long {
            const long long ahead = backward ? firstCodon - index : index - firstCodon;
            const long long codonsAhead = ahead > 0 ? (ahead + 2) / 3 : 0;
            return static_cast<long long>(firstCodon) + direction * 3 * codonsAhead;
        };
        long long reportPoint = codonFrom(backward ? range - step : step);
        check((reportPoint - firstCodon) % 3 == 0, "(next_process_messages_step- start_offset)%3 == 0");

        // Letters come in batches laid out in base order; `batchLow` is the scan index of the first one.
        int batchLow = 0;
        int batchCount = 0;
        int batchSize = 32;
        const char* batch = nullptr;
        auto letterAt = [&](int j) {
            if (batch == nullptr || j < batchLow || j >= batchLow + 3 * batchCount) {
                const int remaining = backward ? (j - lastCodon) / 3 + 1 : (lastCodon - j) / 3 + 1;
                batchCount = std::min(batchSize, remaining);
                batchLow = backward ? j - 3 * (batchCount - 1) : j;
                batch = codons.translate(batchLow, batchCount);
                batchSize = std::min(batchSize * 2, 8192);
            }
            return batch[(j - batchLow) / 3];
        };

        EditColumns columns(length, maxErrors, backward);
        columns.start(aminoMatches(letters[0], letterAt(firstCodon)) ? 0 : 1, firstCodon);
        int previous = -1;
        for (int j = firstCodon + 3 * direction; backward ? j >= lastCodon : j <= lastCodon; j += 3 * direction) {
            const long long base = static_cast<long long>(lo) + j;
            if (j == reportPoint) {
                put(out.position, static_cast<int>(base));
                progressSum += progressPerReport;
                if (stopRequested(out.stop)) {
                    break;
                }
                put(out.progress, static_cast<int>(std::trunc(static_cast<double>(progressSum) * 100.0 / total + 0.5)));
                if (firstAnswerOnly && found.empty() && haveFarthest &&
                    (backward ? base < farthest - 3LL * (length + maxErrors) - 3 : base > farthest + span)) {
                    break;
                }
                reportPoint = codonFrom(reportPoint + direction * step);
                check((reportPoint - firstCodon) % 3 == 0, "(next_process_messages_step- start_offset)%3 == 0");
            }
            const char letter = letterAt(j);
            const int last =
                columns.advance(j, maxErrors + 1, [&](int row) { return aminoMatches(letters[row], letter); });
            if (last == length - 1 && columns.withinBudgetAt(last)) {
                const int offset = columns.offsetAt(last);
                const int errors = columns.errorsAt(last);
                const SFindAlgorithmAnswer hit = backward ? SFindAlgorithmAnswer{lo + j, offset - j + 3, errors}
                                                          : SFindAlgorithmAnswer{lo + offset, j - offset + 3, errors};
                if (!haveFarthest || (backward ? hit.pos < farthest : hit.pos > farthest)) {
                    farthest = hit.pos;
                    haveFarthest = true;
                }
                if (!addHit(found, previous, hit, 3LL * maxErrors, firstAnswerOnly,
                            "prev_answer_in_ramka == ramka_answers[ramka].at(ramka_answers[ramka].count()-1)")) {
                    break;
                }
            } else if (firstAnswerOnly && previous >= 0) {
                const SFindAlgorithmAnswer& answer = found[previous];
                if (backward ? base < static_cast<long long>(answer.pos) - 3LL * (length + maxErrors) - 3
                             : base > static_cast<long long>(answer.pos) + span) {
                    break;
                }
            }
            columns.finishColumn();
        }
    }

    for (const auto& frameList : frameAnswers) {
        answers.insert(answers.end(), frameList.begin(), frameList.end());
    }
    std::stable_sort(answers.begin(), answers.end(),
                     [](const SFindAlgorithmAnswer& a, const SFindAlgorithmAnswer& b) { return a.pos < b.pos; });
    if (firstAnswerOnly && answers.size() > 1) {
        mergeFrameAnswers(answers, backward);
    }
}

void FindAlgorithm::mergeFrameAnswers(std::vector<SFindAlgorithmAnswer>& answers, bool backward)
{
    check(answers.size() == 2 || answers.size() == 3, "answer->count() == 2 || answer->count() == 3");
    if (answers.empty()) {
        return;
    }
    const SFindAlgorithmAnswer kept = backward ? answers.back() : answers.front();
    answers.assign(1, kept);
}
