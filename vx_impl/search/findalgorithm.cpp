#include "findalgorithm.h"

#include <openapi/proteintable.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    EditColumns columns(length, maxErrors, backward);
    // The first column compares bytes, and a mismatch there puts the alignment out of the budget at once.
    columns.start(letters[0] == text[lo + firstIndex] ? 0 : maxErrors + 1, firstIndex);

    const int step = std::max(1, range / 1000);
    int reportPoint = backward ? range - step : step;
    int previous = -1;
    for (int j = firstIndex + direction; backward ? j >= 0 : j < range; j += direction) {
        const long long base = static_cast<long long>(lo) + j;
        if (j == reportPoint) {
            put(out.position, static_cast<int>(base));
            if (stopRequested(out.stop)) {
                break;
            }
            const double share = static_cast<double>(base) * 100.0 / total;
            put(out.progress, static_cast<int>(std::trunc(std::fabs(backward ? 100.0 - share : share))));
            reportPoint += direction * step;
        }
        const char letter = text[base];
        const int last = columns.advance(j, 1, [&](int row) { return matches(letters[row], letter); });
        if (last == length - 1 && columns.withinBudgetAt(last)) {
            const int offset = columns.offsetAt(last);
            const int errors = columns.errorsAt(last);
            const SFindAlgorithmAnswer hit = backward ? SFindAlgorithmAnswer{lo + j, offset - j + 1, errors}
                                                      : SFindAlgorithmAnswer{lo + offset, j - offset + 1, errors};
            if (!addHit(answers, previous, hit, maxErrors, firstAnswerOnly,
                        "prev_answer_in_ramka == answer->at(answer->count()-1)")) {
                break;
            }
        } else if (firstAnswerOnly && previous >= 0) {
            const SFindAlgorithmAnswer& found = answers[previous];
            if (backward ? base < static_cast<long long>(found.pos) - maxErrors - 1
                         : base > static_cast<long long>(found.pos) + found.len + maxErrors + 1) {
                break;
            }
        }
        columns.finishColumn();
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
