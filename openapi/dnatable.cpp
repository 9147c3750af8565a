/*
 * Builds the three lookup tables at compile time and applies the reverse-complement table to byte
 * buffers, either in place or into a second buffer. makeTable fills every entry with N and then
 * sets only the eight letters, so any other byte, lowercase n included, maps to N. Each complement
 * operation goes through complementOf, and the plain reversals use the standard algorithms.
 */
#include "dnatable.h"

#include <algorithm>
#include <array>

namespace {

using ByteTable = std::array<char, 256>;

constexpr ByteTable makeTable(char forA, char forC, char forG, char forT)
{
    ByteTable table{};
    table.fill(DNATable::NUCL_UNKNOWN);
    const auto set = [&table](char upper, char lower, char value) {
        table[static_cast<unsigned char>(upper)] = value;
        table[static_cast<unsigned char>(lower)] = value;
    };
    set(DNATable::NUCL_A, DNATable::NUCL_A_LOWER, forA);
    set(DNATable::NUCL_C, DNATable::NUCL_C_LOWER, forC);
    set(DNATable::NUCL_G, DNATable::NUCL_G_LOWER, forG);
    set(DNATable::NUCL_T, DNATable::NUCL_T_LOWER, forT);
    return table;
}

constexpr ByteTable nucleotides = makeTable('A', 'C', 'G', 'T');
// Kept as its own array: callers may rely on the two getters returning different tables.
constexpr ByteTable extNucleotides = makeTable('A', 'C', 'G', 'T');
constexpr ByteTable revComplement = makeTable('T', 'G', 'C', 'A');

// Where char is signed, the cast keeps bytes above 127 from indexing before the array; they land
// on 128..255 instead, and those entries hold N.
inline char complementOf(char c)
{
    return revComplement[static_cast<unsigned char>(c)];
}

} // namespace

const char* DNATable::getNucleotidesTable()
{
    return nucleotides.data();
}

const char* DNATable::getExtNucleotidexTable()
{
    return extNucleotides.data();
}

const char* DNATable::getRevComplementNucleotidesTable()
{
    return revComplement.data();
}

void DNATable::reverse(char* seq, unsigned len)
{
    std::reverse(seq, seq + len);
}

void DNATable::reverse(const char* src, char* dst, unsigned len)
{
    std::reverse_copy(src, src + len, dst);
}

void DNATable::complement(char* seq, unsigned len)
{
    for (unsigned i = 0; i < len; ++i) {
        seq[i] = complementOf(seq[i]);
    }
}

void DNATable::complement(const char* src, char* dst, unsigned len)
{
    for (unsigned i = 0; i < len; ++i) {
        dst[i] = complementOf(src[i]);
    }
}

// Swaps inward from both ends, complementing each byte as it moves. For example, ACG gives CGT,
// with the middle C complemented on its own once the pointers meet.
void DNATable::reverseComplement(char* seq, unsigned len)
{
    // Without this check, seq + len - 1 would point before the buffer.
    if (len == 0) {
        return;
    }
    char* left = seq;
    char* right = seq + len - 1;
    for (; left < right; ++left, --right) {
        const char l = complementOf(*left);
        *left = complementOf(*right);
        *right = l;
    }
    if (left == right) {
        *left = complementOf(*left);
    }
}

void DNATable::reverseComplement(const char* src, char* dst, unsigned len)
{
    char* out = dst + len;
    for (unsigned i = 0; i < len; ++i) {
        *--out = complementOf(src[i]);
    }
}
