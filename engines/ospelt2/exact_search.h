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
    // Where the copies that pair position p with a position on one line (a diagonal for the
    // forward types, an anti-diagonal for the mirrored ones) stop agreeing: the same place for
    // every p on the line up to it. Tandem and low-complexity stretches ask for the same lines
    // over and over, so the last answers are kept in a small direct-mapped cache.
    struct Extent {
        int64_t line = -1;
        int from = 0;
        int stop = -1;
    };
    static constexpr std::size_t ExtentSlots = 1 << 16;

    template <class Measure>
    int agreeingLetters(int64_t line, int p, const Measure &measure) const;
    SearchResult findForward(int p, int q, const LetterMap &map, int type) const;
    SearchResult findReversed(int p, int q, const LetterMap &map, int type) const;

    mutable std::vector<Extent> m_extents;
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
