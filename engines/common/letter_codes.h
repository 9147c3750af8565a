#pragma once

// Letter codes of the motif engines (tensel_viewer, tensel_motifs, Test).
//
// Sequence letters: A 0, T 1, G 2, C 3, N 15, '-' 16 (a gap: takes a position, never stored);
// 17 fills a record slot that received no letter. Motif letters: the IUPAC alphabet
// "ATGCRYMKWSBVHDN-" in code order, 15 for a gap or an unrecognised letter. The two codings share
// 0..3, so a sequence code can be compared with a motif code through one compatibility table.

#include <array>
#include <cstdint>

namespace engine {

constexpr int32_t kCodeA = 0;
constexpr int32_t kCodeT = 1;
constexpr int32_t kCodeG = 2;
constexpr int32_t kCodeC = 3;
constexpr int32_t kCodeN = 15;
constexpr int32_t kCodeGap = 16;
constexpr int32_t kCodeEmpty = 17;
// Every code that can occur in a record slot is below this; tables indexed by a stored code are
// this wide, so a gap slot or filler never reads past them.
constexpr int kCodeCount = 18;

constexpr int kNoCode = -1;
constexpr int kMotifCodes = 16;
constexpr char kMotifAlphabet[] = "ATGCRYMKWSBVHDN-";

// Base sets of the motif codes 0..14: bit b stands for the base whose sequence code is b (A, T,
// G, C), so a sequence base is compatible with a motif letter exactly when its bit is in the set.
constexpr std::array<uint8_t, 15> kBaseSets = {
    1, 2, 4, 8,                  // A T G C
    1 | 4, 2 | 8, 1 | 8, 2 | 4,  // R Y M K
    1 | 2, 4 | 8,                // W S
    2 | 4 | 8, 1 | 4 | 8,        // B V
    1 | 2 | 8, 1 | 2 | 4,        // H D
    15,                          // N
};

namespace detail {

constexpr std::array<int8_t, 256> makeSequenceCodes()
{
    std::array<int8_t, 256> t{};
    for (auto &v : t)
        v = kNoCode;
    const char *upper = "ATGC";
    const char *lower = "atgc";
    for (int i = 0; i < 4; ++i) {
        t[static_cast<unsigned char>(upper[i])] = static_cast<int8_t>(i);
        t[static_cast<unsigned char>(lower[i])] = static_cast<int8_t>(i);
    }
    t['N'] = t['n'] = kCodeN;
    t['-'] = kCodeGap;
    return t;
}

constexpr std::array<int8_t, 256> makeMotifCodes()
{
    std::array<int8_t, 256> t{};
    for (auto &v : t)
        v = 15;
    for (int i = 0; i < 15; ++i) {
        const char upper = kMotifAlphabet[i];
        t[static_cast<unsigned char>(upper)] = static_cast<int8_t>(i);
        t[static_cast<unsigned char>(upper - 'A' + 'a')] = static_cast<int8_t>(i);
    }
    return t;
}

constexpr std::array<std::array<uint8_t, kCodeCount>, kCodeCount> makeCompatibility()
{
    std::array<std::array<uint8_t, kCodeCount>, kCodeCount> t{};
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) {
            const int a = kBaseSets[x];
            const int b = kBaseSets[y];
            t[x][y] = ((a & b) == a || (a & b) == b) ? 1 : 0;
        }
    t[15][15] = 1;
    return t;
}

} // namespace detail

// Sequence code of a character, or kNoCode for a character that takes no position.
constexpr std::array<int8_t, 256> kSequenceCode = detail::makeSequenceCodes();
// Motif code of a character: 0..14 for the IUPAC letters in either case, 15 for anything else.
constexpr std::array<int8_t, 256> kMotifCode = detail::makeMotifCodes();
// Complement of a motif code (A<->T, G<->C, R<->Y, M<->K, B<->V, H<->D; W, S, N and 15 to
// themselves).
constexpr std::array<int8_t, kMotifCodes> kComplement = {1, 0, 3, 2, 5, 4, 7, 6, 8, 9, 11, 10, 13, 12, 14, 15};
// 1 when one letter's base set contains the other's; 15 only with itself; the gap and filler
// codes 16 and 17 with nothing.
constexpr std::array<std::array<uint8_t, kCodeCount>, kCodeCount> kCompatible = detail::makeCompatibility();

inline int sequenceCode(char c) { return kSequenceCode[static_cast<unsigned char>(c)]; }
inline int letterCode(char c) { return kMotifCode[static_cast<unsigned char>(c)]; }
inline bool compatible(int32_t sequenceCode, int32_t motifCode)
{
    return sequenceCode >= 0 && sequenceCode < kCodeCount && motifCode >= 0 && motifCode < kCodeCount
           && kCompatible[sequenceCode][motifCode] != 0;
}

} // namespace engine
