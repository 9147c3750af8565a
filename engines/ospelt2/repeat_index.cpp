/*
 * Indexes one sequence by words of W letters so the searches can find earlier copies of the text
 * at a position. reset sizes every word's list with a counting pass; addPosition is then called
 * for positions in increasing order, storing each prefix's first position and appending to the
 * word's list, which stays sorted. The find methods walk the prefix tables, then scan a word's
 * list upwards from q and extend each candidate, allowing a count or a percentage of mismatches.
 */
#include "repeat_index.h"

#include <algorithm>

namespace ospelt2 {

// Table k of m_prefix holds one entry per k-letter prefix: with A = 4 there are tables of 1, 4,
// 16, 64 and 256 entries and 1024 word lists.
RepeatIndex::RepeatIndex(int alphabetSize) : m_alphabetSize(alphabetSize)
{
    int power = 1;
    for (int k = 0; k <= W; ++k) {
        m_power.push_back(power);
        if (k < W)
            m_prefix.emplace_back(power, -1);
        power *= alphabetSize;
    }
    m_listBegin.assign(m_power[W] + 1, 0);
    m_listEnd.assign(m_power[W], 0);
}

void RepeatIndex::setSequence(const unsigned char *letters, int length)
{
    m_letters = letters;
    m_length = length;
}

void RepeatIndex::reset(int from, int to)
{
    for (auto &table : m_prefix)
        std::fill(table.begin(), table.end(), -1);
    // The empty prefix counts as present so every prefix walk can take its first step.
    m_prefix[0][0] = 0;
    m_end = to;

    const int A = m_alphabetSize;
    // Counts the same words addPosition will link (W letters inside the alphabet, ending by to),
    // so appends never run into the next list.
    std::vector<int32_t> counts(m_power[W], 0);
    for (int p = from; p + W <= to; ++p) {
        int code = 0;
        int k = 0;
        for (; k < W && m_letters[p + k] < A; ++k)
            code = code * A + m_letters[p + k];
        if (k == W)
            ++counts[code];
    }
    int32_t total = 0;
    // With counts 2, 0, 3 the lists begin at 0, 2 and 2, each empty until something is appended.
    for (int code = 0; code < m_power[W]; ++code) {
        m_listBegin[code] = total;
        m_listEnd[code] = total;
        total += counts[code];
    }
    m_listBegin[m_power[W]] = total;
    m_slots.assign(total, 0);
}

void RepeatIndex::linkToTail(int code, int position)
{
    m_slots[m_listEnd[code]++] = position;
}

void RepeatIndex::addPosition(int p)
{
    const int A = m_alphabetSize;
    const int r = m_end - p;
    if (r <= 0 || m_letters[p] >= A)
        return;
    const int prefixLetters = std::min(r, W - 1);
    int code = 0;
    // Codes put the most significant letter first: with A = 4, letters 2, 0, 3 give codes 2, 8 and
    // 35. Only the first position seen is kept, which is the smallest.
    for (int k = 1; k <= prefixLetters; ++k) {
        const unsigned char letter = m_letters[p + k - 1];
        if (letter >= A)
            return;
        code = code * A + letter;
        if (m_prefix[k][code] == -1)
            m_prefix[k][code] = p;
    }
    if (r >= W && m_letters[p + W - 1] < A)
        linkToTail(code * A + m_letters[p + W - 1], p);
}

SearchResult RepeatIndex::findForward(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x,
                                      bool direct) const
{
    const int A = m_alphabetSize;
    SearchResult result;
    result.type = map[0] == 0 ? Direct : Complementary;
    // There is no room between q and p for a copy of x letters.
    if (direct && int64_t(q) + x > p)
        return result;

    int code = 0;
    int k = 0;
    for (; k < W && k < r && m_prefix[k][code] != -1 && map[u[k]] < A; ++k) {
        result.position = m_prefix[k][code];
        code = code * A + map[u[k]];
        result.length = k + 1;
    }
    // The walk ended before a whole word, and the length drops by one when the prefix just read
    // was never seen.
    if (k < W) {
        if (m_prefix[result.length][code] == -1)
            result.length -= 1;
        return result;
    }

    const List nodes = list(code);
    const int32_t *node = std::lower_bound(nodes.begin, nodes.end, q);
    if (node == nodes.end)
        return result;
    if (direct && int64_t(q) + x >= p)
        return result;

    // Candidates come from q upwards, and the scan stops at the first copy reaching x letters.
    for (; node != nodes.end && result.length < x && (!direct || q + result.length < p); ++node) {
        const int e = *node;
        int mismatches = 0;
        int lastMatch = W - 2;
        int mismatchesAtLastMatch = 0;
        // The list guarantees the first W letters, so comparison starts at the word's last letter.
        // With W = 5 and one mismatch allowed, letters 5 to 7 differing, matching and differing
        // end the scan at 7 with a copy of length 7 and one mismatch.
        for (int j = W - 1; j < r && j < m_length - e; ++j) {
            const unsigned char letter = map[u[j]];
            if (letter >= A || letter != m_letters[e + j]) {
                if (mismatches == m_mismatches)
                    break;
                ++mismatches;
            } else {
                lastMatch = j;
                mismatchesAtLastMatch = mismatches;
            }
        }
        if (lastMatch + 1 >= x) {
            result.position = e;
            result.length = lastMatch + 1;
            result.mismatches = mismatchesAtLastMatch;
        }
    }
    return result;
}

SearchResult RepeatIndex::findDirect(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x) const
{
    return findForward(u, p, r, map, q, x, true);
}

SearchResult RepeatIndex::findComplementary(const unsigned char *u, int p, int r, const LetterMap &map, int q,
                                            int x) const
{
    return findForward(u, p, r, map, q, x, false);
}

bool RepeatIndex::reversedWalk(const unsigned char *u, int r, const LetterMap &map, SearchResult &result,
                               int &code) const
{
    // The current letters read backwards have the code of a word read forwards, so the prefix
    // tables find earlier words that mirror them.
    const int A = m_alphabetSize;
    // With A = 4 and mapped letters 1, 2 the code becomes 1 + 2*4 = 9, the forward word 2, 1. The
    // position stored is that word's last letter, which faces u[0].
    code = map[u[0]];
    for (int k = 1; k < W && k <= r && map[u[k]] < A; ++k) {
        if (m_prefix[k][code] != -1) {
            result.length = k;
            result.position = m_prefix[k][code] + k - 1;
        }
        code += map[u[k]] * m_power[k];
    }
    return !(result.length < W - 1 || m_listBegin[code] == m_listEnd[code] || r < W || map[u[W - 1]] >= A);
}

SearchResult RepeatIndex::findReversed(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x) const
{
    const int A = m_alphabetSize;
    SearchResult result;
    result.type = map[0] == 0 ? Symmetric : Inverted;
    if (map[u[0]] >= A || p <= q)
        return result;
    int code = 0;
    if (!reversedWalk(u, r, map, result, code))
        return result;

    const List nodes = list(code);
    // Starting at q-(W-1) makes the first f at least q. The list is sorted, so the first f
    // reaching p ends the scan.
    for (const int32_t *node = std::lower_bound(nodes.begin, nodes.end, q - (W - 1));
         node != nodes.end && result.length < x; ++node) {
        const int f = *node + W - 1;
        if (f >= p)
            break;
        int k = 0;
        // k <= f keeps f-k inside the sequence, and no mismatches are allowed here.
        while (k < r && k <= f && map[u[k]] < A && map[u[k]] == m_letters[f - k])
            ++k;
        if (k >= x) {
            result.position = f;
            result.length = k;
        }
    }
    return result;
}

SearchResult RepeatIndex::findForwardTwo(const unsigned char *u, int r, const LetterMap &map, int q, int x) const
{
    const int A = m_alphabetSize;
    SearchResult result;
    result.type = map[0] == 0 ? Direct : Complementary;
    int code = 0;
    int k = 0;
    for (; k < W && k < r && m_prefix[k][code] != -1 && map[u[k]] < A; ++k) {
        result.position = m_prefix[k][code];
        code = code * A + map[u[k]];
        result.length = k + 1;
    }
    if (k < W) {
        if (m_prefix[result.length][code] == -1)
            result.length -= 1;
        return result;
    }

    // Here m_mismatches is a percentage. last starts at W-1, so the ratio never divides by zero.
    const int64_t allowed = m_mismatches;
    const List nodes = list(code);
    for (const int32_t *node = std::lower_bound(nodes.begin, nodes.end, q); node != nodes.end; ++node) {
        const int e = *node;
        const auto differs = [&](int i) {
            const unsigned char letter = map[u[i]];
            return letter >= A || letter != m_letters[e + i];
        };
        int last = W - 1;
        int64_t count = 0;
        while (count * 100 / last <= allowed && last + 1 < r && int64_t(e) + last + 1 < m_length) {
            ++last;
            if (differs(last))
                ++count;
        }
        // Only a mismatch raises the ratio, so the letter that crossed the limit is taken back.
        // With 10 allowed, a first mismatch at index 8 gives 100/8 = 12, and the copy ends at 7.
        if (count * 100 / last > allowed) {
            --last;
            --count;
        }
        while (last >= W && differs(last)) {
            --last;
            --count;
        }
        // The first candidate from q that is long enough wins, and it ends on a match.
        if (last + 1 >= x) {
            result.position = e;
            result.length = last + 1;
            result.mismatches = static_cast<int>(count);
            break;
        }
    }
    return result;
}

SearchResult RepeatIndex::findReversedTwo(const unsigned char *u, int r, const LetterMap &map, int q, int x) const
{
    const int A = m_alphabetSize;
    SearchResult result;
    result.type = map[0] == 0 ? Symmetric : Inverted;
    if (map[u[0]] >= A)
        return result;
    int code = 0;
    if (!reversedWalk(u, r, map, result, code))
        return result;

    const int64_t allowed = m_mismatches;
    const List nodes = list(code);
    for (const int32_t *node = std::lower_bound(nodes.begin, nodes.end, q - (W - 1)); node != nodes.end; ++node) {
        const int f = *node + W - 1;
        const auto differs = [&](int i) {
            const unsigned char letter = map[u[i]];
            return letter >= A || letter != m_letters[f - i];
        };
        int last = W - 1;
        int64_t count = 0;
        // last < f keeps f-(last+1) inside the sequence.
        while (count * 100 / last <= allowed && last < f && last + 1 < r) {
            ++last;
            if (differs(last))
                ++count;
        }
        if (last < x)
            continue;
        // Drops trailing mismatches, including the one that crossed the limit.
        while (count > 0 && differs(last)) {
            --last;
            --count;
        }
        if (last + 1 >= x) {
            result.position = f;
            result.length = last + 1;
            result.mismatches = static_cast<int>(count);
            break;
        }
    }
    return result;
}

} // namespace ospelt2
