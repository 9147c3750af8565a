/*
 * Builds the byte-class and pair-cell tables at compile time, then turns forward-strand pair
 * counts into symmetrised relative abundances. addPair fills the 81 cells with one look-up in
 * pairCells. relativeAbundances derives both strands' letter and pair counts from those cells and
 * the stretch's end bytes. ofStretch runs both for a single stretch.
 */
#include "dinucleotidecounts.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> table{};
    for (auto& c : table)
        c = 8;
    const char upper[] = "ACTG";
    const char lower[] = "actg";
    for (int i = 0; i < 4; ++i) {
        table[static_cast<unsigned char>(upper[i])] = static_cast<quint8>(i);
        table[static_cast<unsigned char>(lower[i])] = static_cast<quint8>(4 + i);
    }
    return table;
}

constexpr std::array<quint8, 65536> makePairCells()
{
    constexpr std::array<quint8, 256> classes = makeClasses();
    std::array<quint8, 65536> table{};
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second)
            table[first << 8 | second] = static_cast<quint8>(classes[first] * 9 + classes[second]);
    }
    return table;
}

// The index of the complement of a letter class of either case: A-T, C-G.
constexpr int complementIndex[4] = {2, 3, 0, 1};

} // namespace

constinit const std::array<quint8, 256> DinucleotideCounts::classes = makeClasses();
constinit const std::array<quint8, 65536> DinucleotideCounts::pairCells = makePairCells();

std::array<float, 16> DinucleotideCounts::relativeAbundances(char firstByte, char lastByte, int length) const
{
    std::array<float, 16> rho{};
    if (length < 2)
        return rho;
    std::array<qint64, 4> letters{};
    std::array<qint64, 16> pairs{};
    // Only classes below 8 are read, so a pair that touches a class-8 byte adds nothing to either
    // strand.
    for (int c1 = 0; c1 < 8; ++c1) {
        for (int c2 = 0; c2 < 8; ++c2) {
            const qint64 n = cells[c1 * classCount + c2];
            if (n == 0)
                continue;
            // Forward strand: the pair as it stands, upper-case letters only.
            if (c1 < 4 && c2 < 4) {
                letters[c1] += n;
                pairs[c1 * 4 + c2] += n;
            }
            // Reverse strand: the pair reads complement(c2), complement(c1).
            const int r1 = complementIndex[c2 & 3];
            const int r2 = complementIndex[c1 & 3];
            letters[r1] += n;
            pairs[r1 * 4 + r2] += n;
        }
    }
    // The last byte of each strand counts as a letter although no pair starts at it.
    const int last = byteClass(lastByte);
    if (last < 4)
        ++letters[last];
    const int first = byteClass(firstByte);
    if (first < 8)
        ++letters[complementIndex[first & 3]];

    // Counts cover both strands: length letters and length - 1 pairs each. For "AC" the forward
    // pair is AC and the reverse is GT, so A, C, G and T count once each, and ρ*(AC) = (1/2) /
    // (1/4 × 1/4) = 8.
    const double letterTotal = 2.0 * length;
    const double pairTotal = static_cast<float>(2 * length - 2);
    for (int x = 0; x < 4; ++x) {
        const double fx = letters[x] / letterTotal;
        for (int y = 0; y < 4; ++y) {
            const double fy = letters[y] / letterTotal;
            const double fxy = pairs[x * 4 + y] / pairTotal;
            // FLT_MIN stops an absent letter from dividing by zero. Its pairs are 0 as well, so ρ*
            // comes out 0.
            rho[x * 4 + y] = static_cast<float>(fxy / std::max(fx * fy, static_cast<double>(FLT_MIN)));
        }
    }
    return rho;
}

std::array<float, 16> DinucleotideCounts::ofStretch(const char* data, int start, int length)
{
    if (length < 2)
        return {};
    DinucleotideCounts counts;
    // The last pair starts at end - 1; 64-bit so that start + length cannot overflow.
    const qint64 end = static_cast<qint64>(start) + length - 1;
    for (qint64 q = start; q < end; ++q)
        counts.addPair(data, q);
    return counts.relativeAbundances(data[start], data[end], length);
}
