/*
 * Finds, for a position p, an earlier copy of the text from p that is at least minLength letters
 * long, exact in ExactSearch and with up to a set number of mismatches in MismatchSearch. Both key
 * the word at p through a letter map, walk SeedTable lists of earlier positions from q onward,
 * extend each candidate letter by letter and return the first that reaches minLength. ExactSearch
 * also finds reversed copies, which read backwards from their end.
 */
#include "exact_search.h"

#include <algorithm>
#include <cstring>

namespace ospelt2 {

namespace {

constexpr int W = RepeatIndex::W;

// Tables of lists stay near twice the sequence length and within 2^24 lists: longer words leave
// fewer false candidates, a larger table would mostly hold empty lists.
int64_t listLimit(int length)
{
    // Example: a length of 100 gives 256 lists, a length of 1000000 gives 2000000.
    return std::clamp<int64_t>(2 * int64_t(length), 256, int64_t(1) << 24);
}

std::vector<int> contiguous(int from, int count)
{
    std::vector<int> offsets(count);
    for (int k = 0; k < count; ++k)
        offsets[k] = from + k;
    return offsets;
}

constexpr int MaxBlocks = 4;
constexpr int MinBlockLetters = 2;

struct BlockLayout {
    int count;
    int stride;
    int letters;
};

BlockLayout blockLayout(int alphabetSize, int length, int minLength, int mismatches)
{
    const int blocks = mismatches + 1;
    // Example: minLength W + 31 and 2 mismatches give 3 blocks with a stride of 10 letters.
    const int stride = blocks > 0 ? (minLength - 1 - W) / blocks : 0;
    const int letters = std::min(stride, SeedTable::lettersForLists(alphabetSize, listLimit(length)) - W);
    return {blocks, stride, letters};
}

} // namespace

ExactSearch::ExactSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength)
    : m_extents(ExtentSlots), m_letters(letters), m_length(length), m_maps(maps), m_minLength(minLength),
      m_wordLength(std::clamp(SeedTable::lettersForLists(maps.alphabetSize, listLimit(length)), 1, minLength)),
      m_words(letters, length, maps.alphabetSize, contiguous(0, m_wordLength))
{
    const int A = maps.alphabetSize;
    m_nextNonLetter.resize(static_cast<std::size_t>(length) + 1);
    m_nextNonLetter[length] = length;
    // Each entry holds the first position at or after p whose code is not a letter, or length; for
    // codes 0, 1, A, 2 the entries are 2, 2, 2, 4 and 4.
    for (int p = length - 1; p >= 0; --p)
        m_nextNonLetter[p] = letters[p] < A ? m_nextNonLetter[p + 1] : p;
}

template <class Measure>
int ExactSearch::agreeingLetters(int64_t line, int p, const Measure &measure) const
{
    // One extent per slot, chosen by the top 16 bits of a multiplicative hash of the line; a newer
    // line overwrites it. Within one line, 30 letters measured from p = 100 answer p = 110 with 20
    // without comparing.
    Extent &slot = m_extents[static_cast<uint64_t>(line * 0x9E3779B97F4A7C15ull) >> 48];
    if (slot.line == line && slot.from <= p && p <= slot.stop)
        return slot.stop - p;
    const int letters = measure();
    slot = {line, p, p + letters};
    return letters;
}

SearchResult ExactSearch::findForward(int p, int q, const LetterMap &map, int type) const
{
    SearchResult result;
    result.type = type;
    const int r = m_length - p;
    if (r < m_minLength)
        return result;
    const int64_t code = m_words.code(p, map);
    if (code < 0)
        return result;
    // Letters of the later copy that can match at all.
    const int limit = std::min(r, m_nextNonLetter[p] - p);
    // Candidates come from q onward and must start before p; the first that reaches minLength is
    // the answer.
    for (const int32_t *node = m_words.firstAtOrAfter(code, q); node != m_words.end(code) && *node < p; ++node) {
        const int e = *node;
        // The line joins the type with the offset p - e, which stays the same as p and e advance
        // together along one copy.
        const int64_t line = (int64_t(type) << 40) + (p - e);
        const int j = agreeingLetters(line, p, [&] {
            int j = m_wordLength;
            if (type == Direct) {
                // Eight letters per step while a whole block lies within limit; memcpy allows
                // unaligned reads.
                while (j + 8 <= limit) {
                    uint64_t later, earlier;
                    std::memcpy(&later, m_letters + p + j, 8);
                    std::memcpy(&earlier, m_letters + e + j, 8);
                    if (later != earlier)
                        break;
                    j += 8;
                }
                while (j < limit && m_letters[p + j] == m_letters[e + j])
                    ++j;
            } else {
                while (j < limit && map[m_letters[p + j]] == m_letters[e + j])
                    ++j;
            }
            return j;
        });
        if (j >= m_minLength) {
            result.position = e;
            result.length = j;
            return result;
        }
    }
    return result;
}

SearchResult ExactSearch::findDirect(int p, int q) const
{
    // Returns an empty Direct result when p is at most minLength positions past q.
    if (int64_t(q) + m_minLength >= p)
        return SearchResult{Direct, -1, 0, 0};
    return findForward(p, q, m_maps.identity, Direct);
}

SearchResult ExactSearch::findComplementary(int p, int q) const
{
    return findForward(p, q, m_maps.complement, Complementary);
}

SearchResult ExactSearch::findReversed(int p, int q, const LetterMap &map, int type) const
{
    SearchResult result;
    result.type = type;
    const int r = m_length - p;
    if (p <= q || r < m_minLength)
        return result;
    // The earlier copy ends at f and reads backwards as the mapped current letters, so it
    // starts with the word of those letters reversed.
    const int64_t code = m_words.code(p, map, true);
    if (code < 0)
        return result;
    const int K = m_wordLength;
    const int limit = std::min(r, m_nextNonLetter[p] - p);
    // Lists hold word starts; starting K - 1 positions before q lets the first end f reach q.
    for (const int32_t *node = m_words.firstAtOrAfter(code, int64_t(q) - K + 1); node != m_words.end(code); ++node) {
        const int f = *node + K - 1;
        if (f >= p)
            break;
        // Along a reversed copy p rises as f falls, so p + f names the line.
        const int64_t line = (int64_t(type) << 40) + (int64_t(p) + f);
        const int k = agreeingLetters(line, p, [&] {
            int k = K;
            while (k < limit && k <= f && map[m_letters[p + k]] == m_letters[f - k])
                ++k;
            return k;
        });
        if (k >= m_minLength) {
            result.position = f;
            result.length = k;
            return result;
        }
    }
    return result;
}

bool MismatchSearch::applies(int alphabetSize, int length, int minLength, int mismatches)
{
    const BlockLayout layout = blockLayout(alphabetSize, length, minLength, mismatches);
    return mismatches > 0 && layout.count <= MaxBlocks && layout.letters >= MinBlockLetters;
}

MismatchSearch::MismatchSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength,
                               int mismatches)
    : m_letters(letters), m_length(length), m_maps(maps), m_minLength(minLength), m_mismatches(mismatches)
{
    const BlockLayout layout = blockLayout(maps.alphabetSize, length, minLength, mismatches);
    for (int block = 0; block < layout.count; ++block) {
        std::vector<int> offsets = contiguous(0, W);
        // Each block's key joins the first W letters with a stretch starting at W + block *
        // stride; with stride 10, block 2's stretch starts at W + 20.
        for (const int offset : contiguous(W + block * layout.stride, layout.letters))
            offsets.push_back(offset);
        m_blocks.emplace_back(letters, length, maps.alphabetSize, offsets);
    }
}

SearchResult MismatchSearch::findForward(int p, int q, const LetterMap &map, int type) const
{
    SearchResult result;
    result.type = type;
    const int A = m_maps.alphabetSize;
    const int r = m_length - p;
    if (r < m_minLength)
        return result;

    struct Cursor {
        const int32_t *next;
        const int32_t *end;
    };
    Cursor cursors[MaxBlocks];
    int cursorCount = 0;
    for (const SeedTable &table : m_blocks) {
        const int64_t code = table.code(p, map);
        if (code >= 0)
            cursors[cursorCount++] = {table.firstAtOrAfter(code, q), table.end(code)};
    }

    for (;;) {
        // Merges the cursors: the smallest pending candidate is taken, and every cursor holding it
        // advances, so a position in several lists is extended once.
        int e = p;
        for (int c = 0; c < cursorCount; ++c) {
            if (cursors[c].next != cursors[c].end)
                e = std::min(e, *cursors[c].next);
        }
        if (e >= p)
            return result;
        for (int c = 0; c < cursorCount; ++c) {
            if (cursors[c].next != cursors[c].end && *cursors[c].next == e)
                ++cursors[c].next;
        }
        // The extension of the word index, letter for letter.
        int mismatches = 0;
        int lastMatch = W - 2;
        int mismatchesAtLastMatch = 0;
        for (int j = W - 1; j < r && j < m_length - e; ++j) {
            const unsigned char letter = map[m_letters[p + j]];
            // A mapped code at or above the alphabet size counts as a mismatch.
            if (letter >= A || letter != m_letters[e + j]) {
                if (mismatches == m_mismatches)
                    break;
                ++mismatches;
            } else {
                lastMatch = j;
                mismatchesAtLastMatch = mismatches;
            }
        }
        // The length ends at the last matching letter and counts only the mismatches before it, so
        // a trailing mismatch is neither included nor counted.
        if (lastMatch + 1 >= m_minLength) {
            result.position = e;
            result.length = lastMatch + 1;
            result.mismatches = mismatchesAtLastMatch;
            return result;
        }
    }
}

SearchResult MismatchSearch::findDirect(int p, int q) const
{
    if (int64_t(q) + m_minLength >= p)
        return SearchResult{Direct, -1, 0, 0};
    return findForward(p, q, m_maps.identity, Direct);
}

SearchResult MismatchSearch::findComplementary(int p, int q) const
{
    return findForward(p, q, m_maps.complement, Complementary);
}

} // namespace ospelt2
