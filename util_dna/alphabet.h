#pragma once

#include "util_dna_global.h"

class ProteinTableImpl;

// The letters of sequences: sequence-type detection and the character tables that every reader
// and the model share. Below the formats, so that a document class needs no reader to know what
// a letter is.
class UTIL_DNA_EXPORT Alphabet {
public:
    // Sequence type codes.
    enum SequenceType { Nucleotides = 0, AminoAcids = 1, OtherType = 2 };

    // 0 nucleotides, 1 amino acids, 2 anything else. Bytes with a non-zero
    // entry in skip are passed over; the scan ends where stop begins.
    static int detectSequenceType(const char* data, unsigned length, const char* skip, const char* stop);

    // Character tables of 256 entries, indexed by the unsigned value of a byte.
    static const char* getIdentityTable();
    // 1 for space, tab, carriage return and line feed.
    static const char* getBlankTable();
    // 1 for the blanks and the digits.
    static const char* getBlankOrDigitTable();
    // 1 for the blanks and "-".
    static const char* getBlankOrDashTable();
    // 256 blanks followed by a zero byte.
    static const char* getBlankText();
    // The table that normalises letters of the sequence type: the nucleotide
    // table, the amino-acid table of the standard code, or the identity.
    static const char* getAlphabetTable(int sequenceType);
    // The standard genetic code ("Universal/Bacterial").
    static const ProteinTableImpl& getStandardProteinTable();

    Alphabet() = delete;
};
