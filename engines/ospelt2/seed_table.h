#pragma once

#include "repeat_index.h"

#include <cstdint>
#include <vector>

namespace ospelt2 {

// Every position of a sequence listed under the code of the letters at a fixed set of offsets
// from it (a contiguous or spaced word), in increasing order: the positions that can start a
// copy agreeing with the current letters at those offsets.
class SeedTable {
public:
    // The table holds at most `maxLists` lists; positions whose word runs past the end or holds
    // a byte that is not a letter of the alphabet are not listed.
    SeedTable(const unsigned char *letters, int length, int alphabetSize, std::vector<int> offsets);

    // Largest number of letters whose codes fit `maxLists` lists.
    static int lettersForLists(int alphabetSize, int64_t maxLists);

    // Code of map[letters[p + offset]] over the offsets, first offset most significant
    // (`reversed`: last offset first), or -1 when a mapped letter is not in the alphabet.
    int64_t code(int p, const LetterMap &map, bool reversed = false) const;
    const int32_t *firstAtOrAfter(int64_t code, int64_t position) const;
    const int32_t *end(int64_t code) const { return m_positions.data() + m_listBegin[code + 1]; }

private:
    const unsigned char *m_letters;
    int m_length;
    int m_alphabetSize;
    std::vector<int> m_offsets;
    int m_span = 0;
    std::vector<int32_t> m_listBegin;
    std::vector<int32_t> m_positions;
};

} // namespace ospelt2
