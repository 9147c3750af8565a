/*
 * Recomputes the nucleotide edit-distance search with an explicit table of packed cells, one
 * column per text letter, so that the program's search can be compared with it answer for answer.
 * referenceFindAllWithErrors checks its arguments, walks the range in the scan direction, and
 * reports progress and position at fixed steps. It feeds each text letter to EditColumns. When the
 * last pattern row ends within the budget, it builds an answer and hands it to addHit, which
 * merges it with the previous answer if the two lie within the budget of each other. Backward
 * scans reverse the pattern and store offsets mirrored, so the same min rule favours the longer
 * stretch in both directions.
 */
#include "editdistancereference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The program's own one-letter rule, with no mismatch allowed and the pattern letter first, so the
// code table applies one way only.
bool matches(char patternLetter, char textLetter)
{
    return FindAlgorithm::compareWithMismatches(&patternLetter, &textLetter, 1, 0);
}

void put(std::atomic<int>* target, int value)
{
    if (target != nullptr) {
        target->store(value, std::memory_order_relaxed);
    }
}

// Only the rows that can still stay within the budget are computed: the active rows, the next one, and a
// run of pattern letters left out while that stays within the budget. Cells pack errors above offset.
class EditColumns {
public:
    // withinBudget is the smallest packed cell with budget + 1 errors. Offsets fill only the low
    // 31 bits, so a cell lies below it exactly when its error count is at most the budget.
    EditColumns(int length, int budget, bool backward)
        : length(length), backward(backward), withinBudget((static_cast<Cell>(budget) + 1) << kErrorShift),
          previous(length), current(length)
    {
    }

    // Fills the first column: row i costs firstError + i. active becomes the count of leading rows
    // still within the budget, and advance runs its full three-move recurrence only on those rows.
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

    // Row 0 restarts the alignment at column j, so its offset is j. Rows below active take the
    // least of leaving a pattern letter out, inserting the text letter, and the diagonal. Returns
    // the deepest row written this column; rows beyond it hold values from earlier columns and
    // must not be read.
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
            // Packed cells compare by errors first and then by the low offset bits. On a tie this
            // keeps the earliest start forward and, through the mirrored offsets, the latest end
            // backward: the longer stretch either way.
            const Cell best = std::min(leftOut, std::min(inserted, diagonal));
            current[row] = best;
            if (best < withinBudget) {
                lastGood = row;
            }
        }
        int last = row - 1;
        // At row active the previous column's value is not used, since it may be over the budget
        // or left from an earlier column, so only the diagonal and the left-out move count.
        if (row < length) {
            const Cell diagonal = previous[row - 1] + (letterMatches(row) ? 0 : kOneError);
            const Cell best = std::min(diagonal, current[row - 1] + kOneError);
            current[row] = best;
            if (best < withinBudget) {
                lastGood = row;
            }
            last = row;
            // These left-out rows do not move lastGood, so finishColumn does not carry them into
            // the next column. They can yield a hit only in this column, when the run reaches the
            // last row.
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
        // Rows after the last one within the budget are dropped; the next column computes at most
        // one row below them, plus any left-out run.
        active = lastGood + 1;
    }

private:
    using Cell = std::uint64_t;
    // Errors sit in the high 32 bits and the offset in the low 31; kOffsetMask also mirrors
    // backward offsets.
    static constexpr int kErrorShift = 32;
    static constexpr Cell kOneError = Cell{1} << kErrorShift;
    static constexpr int kOffsetMask = 0x7fffffff;

    // Backward, offset 5 packs as 0x7fffffff - 5, so a larger offset packs smaller and wins a tie.
    Cell pack(int errors, int offset) const
    {
        return (static_cast<Cell>(errors) << kErrorShift) |
               static_cast<Cell>(backward ? kOffsetMask - offset : offset);
    }

    int length;
    bool backward;
    Cell withinBudget;
    std::vector<Cell> previous;
    std::vector<Cell> current;
    int active = 0;
    // Stays -1 when even row 0 exceeds the budget, which leaves active at 0 for the next column.
    int lastGood = -1;
};

// The sum of how far the starts and the ends lie apart; for {2,4,1} and {3,4,0} it is 1 + 1 = 2.
long long answerDistance(const SFindAlgorithmAnswer& a, const SFindAlgorithmAnswer& b)
{
    return std::llabs(static_cast<long long>(a.pos) - b.pos) +
           std::llabs(static_cast<long long>(a.pos) + a.len - b.pos - b.len);
}

// Compares only with the answer most recently added. A hit farther than the budget becomes a new
// answer; with firstAnswerOnly, it instead returns false so that the scan ends. A nearer hit
// replaces that answer if it has fewer errors, or the same errors and more length: with budget 2,
// {3,4,0} replaces {2,4,1}.
bool addHit(std::vector<SFindAlgorithmAnswer>& list, int& previous, const SFindAlgorithmAnswer& hit,
            long long distanceBudget, bool firstAnswerOnly)
{
    if (list.empty()) {
        list.push_back(hit);
        previous = 0;
        return true;
    }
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

} // namespace

void referenceFindAllWithErrors(const char* text, int from, int to, int total, const char* pattern, int length,
                                int maxErrors, std::vector<SFindAlgorithmAnswer>& answers, bool firstAnswerOnly,
                                const std::atomic<bool>* stop, std::atomic<int>* progress,
                                std::atomic<int>* position)
{
    // Invalid arguments return before any counter or answer is touched.
    if (length < 1 || text == nullptr || total <= 0 || from < 0 || to < 0 || from > total || to > total ||
        pattern == nullptr) {
        return;
    }
    std::atomic<bool> ownStop{false};
    std::atomic<int> ownProgress{0};
    std::atomic<int> ownPosition{0};
    // Null targets are swapped for local counters, so the rest of the function writes
    // unconditionally.
    stop = stop != nullptr ? stop : &ownStop;
    progress = progress != nullptr ? progress : &ownProgress;
    position = position != nullptr ? position : &ownPosition;
    put(progress, 0);
    const int range = std::abs(to - from);
    // A range shorter than the pattern returns after setting progress but before answers are
    // cleared, so earlier answers stay.
    if (range < length) {
        return;
    }
    const bool backward = from > to;
    const int lo = backward ? to : from;
    std::string letters(pattern, length);
    // Backward scans read the text from high to low, so the pattern is reversed to meet its
    // letters in the same order.
    if (backward) {
        std::reverse(letters.begin(), letters.end());
    }
    put(position, lo);
    answers.clear();
    // A negative budget ends with answers cleared and no scan.
    if (maxErrors < 0) {
        return;
    }

    const int direction = backward ? -1 : 1;
    // j counts from lo; a backward scan starts at the range's last letter, range - 1.
    const int firstIndex = backward ? range - 1 : 0;
    EditColumns columns(length, maxErrors, backward);
    // The first column compares bytes for equality rather than through matches. A mismatch there
    // starts row i at maxErrors + 1 + i, above the budget in every row.
    columns.start(letters[0] == text[lo + firstIndex] ? 0 : maxErrors + 1, firstIndex);

    // A report point every thousandth of the range, at least one letter apart. For example, range
    // 60000 gives step 60, with the first report at j 60 forward or 59940 backward.
    const int step = std::max(1, range / 1000);
    int reportPoint = backward ? range - step : step;
    int previous = -1;
    for (int j = firstIndex + direction; backward ? j >= 0 : j < range; j += direction) {
        const long long base = static_cast<long long>(lo) + j;
        if (j == reportPoint) {
            put(position, static_cast<int>(base));
            if (stop->load(std::memory_order_relaxed)) {
                break;
            }
            // Computed in double so that base times 100 cannot overflow an int. Backward counts
            // from the top: base 250 of total 1000 gives 75.
            const double share = static_cast<double>(base) * 100.0 / total;
            put(progress, static_cast<int>(std::trunc(std::fabs(backward ? 100.0 - share : share))));
            reportPoint += direction * step;
        }
        const char letter = text[base];
        const int last = columns.advance(j, 1, [&](int row) { return matches(letters[row], letter); });
        if (last == length - 1 && columns.withinBudgetAt(last)) {
            const int offset = columns.offsetAt(last);
            const int errors = columns.errorsAt(last);
            // Forward, offset holds the start: offset 3 at j 6 gives pos lo + 3 and len 4.
            // Backward, offset holds the stretch's end and j its start.
            const SFindAlgorithmAnswer hit = backward ? SFindAlgorithmAnswer{lo + j, offset - j + 1, errors}
                                                      : SFindAlgorithmAnswer{lo + offset, j - offset + 1, errors};
            if (!addHit(answers, previous, hit, maxErrors, firstAnswerOnly)) {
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
