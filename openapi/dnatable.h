#pragma once

#include "vx_openapi_global.h"

// Nucleotide letters, their 256-entry lookup tables (indexed by the unsigned value of a byte) and
// the reverse, complement and reverse-complement operations on byte buffers. Static only.
//
// The tables are constant data built at compile time, so any thread may use them at any time.
// Lengths are byte counts; a length of 0 does nothing. The two-buffer forms require src and dst
// not to overlap.
class VX_OPENAPI_EXPORT DNATable {
public:
    static constexpr char NUCL_A = 'A';
    static constexpr char NUCL_C = 'C';
    static constexpr char NUCL_G = 'G';
    static constexpr char NUCL_T = 'T';
    static constexpr char NUCL_UNKNOWN = 'N';
    static constexpr char NUCL_A_LOWER = 'a';
    static constexpr char NUCL_C_LOWER = 'c';
    static constexpr char NUCL_G_LOWER = 'g';
    static constexpr char NUCL_T_LOWER = 't';
    static constexpr char NUCL_UNKNOWN_LOWER = 'n';

    // A, C, G, T of either case to upper case; every other byte to N.
    static const char* getNucleotidesTable();
    // A separate array with the same content as getNucleotidesTable().
    static const char* getExtNucleotidexTable();
    // A, C, G, T of either case to the upper-case complement T, G, C, A; every other byte to N.
    static const char* getRevComplementNucleotidesTable();

    static void reverse(char* seq, unsigned len);
    // dst[len - 1 - i] = src[i].
    static void reverse(const char* src, char* dst, unsigned len);
    // Each byte by its entry in the reverse-complement table, in order.
    static void complement(char* seq, unsigned len);
    static void complement(const char* src, char* dst, unsigned len);
    // The other strand read 5' to 3'; the middle byte of an odd length is complemented once.
    static void reverseComplement(char* seq, unsigned len);
    // dst[len - 1 - i] = complement of src[i].
    static void reverseComplement(const char* src, char* dst, unsigned len);

    DNATable() = delete;
};
