#include "exact_search.h"

#include <algorithm>
#include <cstring>

namespace ospelt2 {

namespace {

// The longest word (at most x letters) whose table of lists stays near twice the sequence
// length and within 2^24 lists: longer words leave fewer false candidates, a larger table
// would mostly hold empty lists.
int indexWordLength(int alphabetSize, int minLength, int sequenceLength)
{
    const int64_t limit = std::clamp<int64_t>(2 * int64_t(sequenceLength), 256, int64_t(1) << 24);
    const int64_t letters = std::max(alphabetSize, 1);
    int length = 0;
    int64_t lists = 1;
    while (length < minLength && length < 24 && lists * letters <= limit) {
        lists *= letters;
        ++length;
    }
    return std::max(length, 1);
}

} // namespace

ExactSearch::ExactSearch(const unsigned char *letters, int length, const LetterMaps &maps, int minLength)
    : m_letters(letters), m_length(length), m_maps(maps), m_minLength(minLength)
{
    const int A = maps.alphabetSize;
    m_wordLength = indexWordLength(A, minLength, length);
    int64_t lists = 1;
    for (int k = 0; k < m_wordLength; ++k)
        lists *= std::max(A, 1);

    m_nextNonLetter.resize(static_cast<std::size_t>(length) + 1);
    m_nextNonLetter[length] = length;
    for (int p = length - 1; p >= 0; --p)
        m_nextNonLetter[p] = letters[p] < A ? m_nextNonLetter[p + 1] : p;

    std::vector<int64_t> codes(length > 0 ? length : 0, -1);
    m_listBegin.assign(lists + 1, 0);
    for (int p = 0; p + m_wordLength <= length; ++p) {
        codes[p] = wordCode(p, maps.identity, false);
        if (codes[p] >= 0)
            ++m_listBegin[codes[p] + 1];
    }
    for (int64_t code = 0; code < lists; ++code)
        m_listBegin[code + 1] += m_listBegin[code];
    m_positions.resize(m_listBegin[lists]);
    std::vector<int32_t> fill(m_listBegin.begin(), m_listBegin.end() - 1);
    for (int p = 0; p < length; ++p) {
        if (codes[p] >= 0)
            m_positions[fill[codes[p]]++] = p;
    }
}

int64_t ExactSearch::wordCode(int p, const LetterMap &map, bool reversed) const
{
    const int A = m_maps.alphabetSize;
    if (int64_t(p) + m_wordLength > m_length || m_nextNonLetter[p] < p + m_wordLength)
        return -1;
    int64_t code = 0;
    for (int k = 0; k < m_wordLength; ++k) {
        const unsigned char letter = map[m_letters[reversed ? p + m_wordLength - 1 - k : p + k]];
        if (letter >= A)
            return -1;
        code = code * A + letter;
    }
    return code;
}

const int32_t *ExactSearch::firstAtOrAfter(int64_t code, int64_t position) const
{
    const int32_t *begin = m_positions.data() + m_listBegin[code];
    return std::lower_bound(begin, listEnd(code), position);
}

SearchResult ExactSearch::findForward(int p, int q, const LetterMap &map, int type) const
{
    SearchResult result;
    result.type = type;
    const int r = m_length - p;
    if (r < m_minLength)
        return result;
    const int64_t code = wordCode(p, map, false);
    if (code < 0)
        return result;
    // Letters of the later copy that can match at all.
    const int limit = std::min(r, m_nextNonLetter[p] - p);
    for (const int32_t *node = firstAtOrAfter(code, q); node != listEnd(code) && *node < p; ++node) {
        const int e = *node;
        int j = m_wordLength;
        if (type == Direct) {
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
    const int64_t code = wordCode(p, map, true);
    if (code < 0)
        return result;
    const int K = m_wordLength;
    const int limit = std::min(r, m_nextNonLetter[p] - p);
    for (const int32_t *node = firstAtOrAfter(code, int64_t(q) - K + 1); node != listEnd(code); ++node) {
        const int f = *node + K - 1;
        if (f >= p)
            break;
        int k = K;
        while (k < limit && k <= f && map[m_letters[p + k]] == m_letters[f - k])
            ++k;
        if (k >= m_minLength) {
            result.position = f;
            result.length = k;
            return result;
        }
    }
    return result;
}

} // namespace ospelt2
