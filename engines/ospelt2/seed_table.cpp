/*
 * Lists each sequence position under the code of its letters at fixed offsets. The constructor
 * counting-sorts every position whose word fits and holds only alphabet letters into one ascending
 * list per code. firstAtOrAfter binary-searches one list, and end marks where that list stops.
 * Only a pointer to the letters is kept.
 */
#include "seed_table.h"

#include <algorithm>

namespace ospelt2 {

int SeedTable::lettersForLists(int alphabetSize, int64_t maxLists)
{
    const int64_t letters = std::max(alphabetSize, 1);
    int count = 0;
    // Counts how many k satisfy alphabetSize^k ≤ maxLists, up to 24: 4 letters with 1,000,000
    // lists give 9, because 4^10 = 1,048,576 lists would be too many.
    for (int64_t lists = letters; lists <= maxLists && count < 24; lists *= letters)
        ++count;
    return count;
}

SeedTable::SeedTable(const unsigned char *letters, int length, int alphabetSize, std::vector<int> offsets)
    : m_letters(letters), m_length(length), m_alphabetSize(alphabetSize), m_offsets(std::move(offsets))
{
    // At least one offset is required; the span is how many letters a word covers from p.
    m_span = *std::max_element(m_offsets.begin(), m_offsets.end()) + 1;
    int64_t lists = 1;
    for (std::size_t k = 0; k < m_offsets.size(); ++k)
        lists *= std::max(alphabetSize, 1);

    // Counting sort by code: counts, then starts, then each position at its list's cursor;
    // the cursors end at the next list's start, so the starts are restored by one shift.
    const LetterMaps maps(alphabetSize);
    const LetterMap &identity = maps.identity;
    m_listBegin.assign(lists + 1, 0);
    for (int p = 0; p + m_span <= length; ++p) {
        const int64_t c = code(p, identity);
        if (c >= 0)
            ++m_listBegin[c + 1];
    }
    for (int64_t c = 0; c < lists; ++c)
        m_listBegin[c + 1] += m_listBegin[c];
    m_positions.resize(m_listBegin[lists]);
    for (int p = 0; p + m_span <= length; ++p) {
        const int64_t c = code(p, identity);
        if (c >= 0)
            m_positions[m_listBegin[c]++] = p;
    }
    // Counts 2, 0, 1 give starts 0, 2, 2, 3; filling moves the cursors to 2, 2, 3, and the shift
    // restores 0, 2, 2, 3.
    for (int64_t c = lists; c > 0; --c)
        m_listBegin[c] = m_listBegin[c - 1];
    m_listBegin[0] = 0;
}

int64_t SeedTable::code(int p, const LetterMap &map, bool reversed) const
{
    if (int64_t(p) + m_span > m_length)
        return -1;
    const int A = m_alphabetSize;
    const int count = static_cast<int>(m_offsets.size());
    int64_t result = 0;
    for (int k = 0; k < count; ++k) {
        const unsigned char letter = map[m_letters[p + m_offsets[reversed ? count - 1 - k : k]]];
        if (letter >= A)
            return -1;
        // With A = 4, mapped letters 2, 0, 3 give (2·4 + 0)·4 + 3 = 35.
        result = result * A + letter;
    }
    return result;
}

const int32_t *SeedTable::firstAtOrAfter(int64_t code, int64_t position) const
{
    // Positions were filled in increasing p, so each list is sorted as lower_bound needs;
    // end(code) is returned when no position qualifies.
    return std::lower_bound(m_positions.data() + m_listBegin[code], end(code), position);
}

} // namespace ospelt2
