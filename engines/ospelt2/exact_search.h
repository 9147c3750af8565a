#pragma once

#include "repeat_index.h"
#include "seed_table.h"

#include <cstdint>
#include <vector>

namespace ospelt2 {

// The searches of one sequence through tables of longer words, with exactly the results of the
// W-letter word index (RepeatIndex): an earlier copy of at least x letters agrees with the
// current letters on a longer word, so only the positions of that word are examined, in
// increasing order, instead of every earlier position of a W-letter word. The whole sequence is
// listed up front; positions at or after the current one are simply not looked at.

// findDirect and findComplementary without mismatches, findReversed.
class ExactSearch {
public:
    ExactSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength);

    SearchResult findDirect(int p, int q) const;
    SearchResult findComplementary(int p, int q) const;
    SearchResult findSymmetric(int p, int q) const { return findReversed(p, q, m_maps.identity, Symmetric); }
    SearchResult findInverted(int p, int q) const { return findReversed(p, q, m_maps.complement, Inverted); }

private:
    SearchResult findForward(int p, int q, const LetterMap &map, int type) const;
    SearchResult findReversed(int p, int q, const LetterMap &map, int type) const;

    const unsigned char *m_letters;
    int m_length;
    const LetterMaps &m_maps;
    int m_minLength;
    int m_wordLength;
    SeedTable m_words;
    // First position at or after p that holds no letter of the alphabet.
    std::vector<int32_t> m_nextNonLetter;
};

// findDirect and findComplementary with y mismatches. A repeat of at least x letters has at
// most y mismatches in its first x - 1 letters, all after the W exact ones; cut into y + 1
// blocks, one of them agrees exactly. One table per block lists positions by the W letters
// and that block, and the candidates of all tables are examined in increasing order.
class MismatchSearch {
public:
    // False when the blocks would be too short to leave fewer candidates than the word index.
    static bool applies(int alphabetSize, int length, int minLength, int mismatches);

    MismatchSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength, int mismatches);

    SearchResult findDirect(int p, int q) const;
    SearchResult findComplementary(int p, int q) const;

private:
    SearchResult findForward(int p, int q, const LetterMap &map, int type) const;

    const unsigned char *m_letters;
    int m_length;
    const LetterMaps &m_maps;
    int m_minLength;
    int m_mismatches;
    std::vector<SeedTable> m_blocks;
};

} // namespace ospelt2
