#pragma once

#include "repeat_index.h"

#include <cstdint>
#include <vector>

namespace ospelt2 {

// Exact searches of one sequence with the results of the word-index searches (findDirect and
// findComplementary with no mismatches, findReversed always), found through an index of longer
// words: an earlier copy of at least x letters starts with the K-letter word (K <= x) that the
// current letters call for, so only the positions of that word are examined, in increasing
// order, instead of every position of a W-letter word. The whole sequence is indexed up front;
// positions at or after the current one are simply not looked at.
class ExactSearch {
public:
    ExactSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength);

    SearchResult findDirect(int p, int q) const;
    SearchResult findComplementary(int p, int q) const;
    SearchResult findSymmetric(int p, int q) const { return findReversed(p, q, m_maps.identity, Symmetric); }
    SearchResult findInverted(int p, int q) const { return findReversed(p, q, m_maps.complement, Inverted); }

private:
    // Code of the K letters map[letters[p..p+K)], first letter most significant, or -1 when one
    // of them is not a letter of the alphabet; `reversed` reads them last letter first.
    int64_t wordCode(int p, const LetterMap &map, bool reversed) const;
    // Positions whose K-letter word has the given code, in increasing order.
    const int32_t *firstAtOrAfter(int64_t code, int64_t position) const;
    const int32_t *listEnd(int64_t code) const { return m_positions.data() + m_listBegin[code + 1]; }
    SearchResult findForward(int p, int q, const LetterMap &map, int type) const;
    SearchResult findReversed(int p, int q, const LetterMap &map, int type) const;

    const unsigned char *m_letters;
    int m_length;
    const LetterMaps &m_maps;
    int m_minLength;
    int m_wordLength = 0;
    std::vector<int32_t> m_listBegin;
    std::vector<int32_t> m_positions;
    // First position at or after p that holds no letter of the alphabet.
    std::vector<int32_t> m_nextNonLetter;
};

} // namespace ospelt2
