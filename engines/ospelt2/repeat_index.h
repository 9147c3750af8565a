#pragma once

#include "fasta_reader.h"
#include "repeat_table.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ospelt2 {

using LetterMap = std::array<unsigned char, 256>;

// What a search finds for the current position: the earlier copy's start (its end, for the
// mirrored searches), the length and the mismatches inside it. A length below the minimum
// length means nothing was found.
struct SearchResult {
    int type = 0;
    int position = -1;
    int length = 0;
    int mismatches = 0;
};

// Word index over the positions added so far: the first position of every prefix of up to W-1
// letters, and for every W-letter word the positions where it starts, in increasing order.
// The position lists share one array allocated when the index is reset, so adding a position
// never allocates.
class RepeatIndex {
public:
    static constexpr int W = 5;

    explicit RepeatIndex(int alphabetSize);

    void setSequence(const unsigned char *letters, int length);
    void setMismatches(int mismatches) { m_mismatches = mismatches; }
    // Empties the index for the positions [from, to) that will be added in increasing order;
    // a position p is added with the to - p letters that follow it.
    void reset(int from, int to);
    void addPosition(int position);

    // One-sequence searches: u is the indexed sequence at the current position p, r the letters
    // left from p.
    SearchResult findDirect(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x) const;
    SearchResult findComplementary(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x) const;
    SearchResult findReversed(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x) const;
    // Two-sequence searches: u is in the scanned sequence, the index holds the other one;
    // the mismatches are a percentage.
    SearchResult findForwardTwo(const unsigned char *u, int r, const LetterMap &map, int q, int x) const;
    SearchResult findReversedTwo(const unsigned char *u, int r, const LetterMap &map, int q, int x) const;

private:
    struct List {
        const int32_t *begin;
        const int32_t *end;
    };

    List list(int code) const { return {m_slots.data() + m_listBegin[code], m_slots.data() + m_listEnd[code]}; }
    void linkToTail(int code, int position);
    SearchResult findForward(const unsigned char *u, int p, int r, const LetterMap &map, int q, int x,
                             bool direct) const;
    // The reversed prefix walk; false when no earlier word mirrors the current W letters.
    bool reversedWalk(const unsigned char *u, int r, const LetterMap &map, SearchResult &result, int &code) const;

    int m_alphabetSize;
    std::vector<int> m_power;
    std::vector<std::vector<int32_t>> m_prefix;
    std::vector<int32_t> m_listBegin;
    std::vector<int32_t> m_listEnd;
    std::vector<int32_t> m_slots;
    const unsigned char *m_letters = nullptr;
    int m_length = 0;
    int m_end = 0;
    int m_mismatches = 0;
};

} // namespace ospelt2
