#pragma once

#include <QtGlobal>

#include <array>

// Karlin's symmetrised dinucleotide relative abundances ρ*(xy) = f(xy) / (f(x) f(y)) of a stretch
// counted on both strands, from counts of the forward strand only.
//
// Every byte falls into one of nine classes: upper-case A, C, T, G, lower-case a, c, t, g, and the
// rest. Only upper-case letters count on the forward strand, while the reverse strand is the
// complement in which either case of a letter becomes an upper-case letter; so the forward pairs
// counted by class say exactly what both strands hold, and the reverse strand never has to be made.
class DinucleotideCounts {
public:
    static constexpr int classCount = 9;

    // The class of a byte: 0-3 upper-case A C T G, 4-7 their lower-case letters, 8 anything else.
    static int byteClass(char byte) { return classes[static_cast<unsigned char>(byte)]; }

    // The pair of bytes at q and q + 1 of data enters or leaves the stretch.
    void addPair(const char* data, qint64 q) { ++cells[cell(data, q)]; }
    // The pairs of this stretch that are not in other, a stretch at its start.
    DinucleotideCounts operator-(const DinucleotideCounts& other) const
    {
        DinucleotideCounts difference;
        for (std::size_t k = 0; k < cells.size(); ++k)
            difference.cells[k] = cells[k] - other.cells[k];
        return difference;
    }

    // ρ* of the 16 dinucleotides (order AA AC AT AG CA ... GG) of the stretch of length bytes whose
    // pairs have entered, given its first and last byte; all 0 for a stretch shorter than two bytes.
    std::array<float, 16> relativeAbundances(char firstByte, char lastByte, int length) const;

    // ρ* of the stretch [start, start + length) of data, counted in place.
    static std::array<float, 16> ofStretch(const char* data, int start, int length);

private:
    // One look-up per pair: the cell of the two bytes read as one 16-bit number.
    static int cell(const char* data, qint64 q)
    {
        return pairCells[static_cast<unsigned char>(data[q]) << 8 | static_cast<unsigned char>(data[q + 1])];
    }

    static const std::array<quint8, 256> classes;
    static const std::array<quint8, 65536> pairCells;
    // A sequence holds fewer than 2^31 pairs.
    std::array<qint32, classCount * classCount> cells{};
};
