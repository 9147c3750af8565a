#pragma once

#include "util_dna_global.h"

#include <openapi/proteintable.h>

#include <QString>

#include <array>
#include <cstdint>

// A genetic-code table: the amino-acid letter of each of the 64 codons and
// which codons start a protein. A copyable value that never changes after it
// is built, so any thread may read it.
class UTIL_DNA_EXPORT ProteinTableImpl : public ProteinTable {
public:
    // Builds the standard code (NCBI translation table 1) with ATG as the only
    // start codon.
    ProteinTableImpl();
    explicit ProteinTableImpl(const char* name);
    virtual ~ProteinTableImpl() = default;
    ProteinTableImpl(const ProteinTableImpl&) = default;
    ProteinTableImpl& operator=(const ProteinTableImpl&) = default;

    void translate(const char* seq, int len, char* out, int spacing) const override;
    char translateCodon(char b1, char b2, char b3, bool complement) const override;
    void translateComplement(const char* seq, int len, char* out, int spacing) const override;
    const char* getAminoTable() const override;
    char getUnknownAmino() const override { return unknownLetter; }
    bool isStartCodon(char b1, char b2, char b3, bool complement) const override;
    bool isStopCodon(char b1, char b2, char b3, bool complement) const override;

    const QString& getName() const { return name; }
    char getStopAmino() const { return stopLetter; }

    // Sets the letter and start flag of one codon; a codon with a byte outside
    // A, C, G, T (either case) is ignored.
    void setCodon(char b1, char b2, char b3, char letter, bool isStart);

    // Base index of a nucleotide byte: A 0, C 1, T 2, G 3 in either case, 0xFF
    // for every other byte (U and N included).
    static const unsigned char* getBaseIndexTable();
    // 16 * index(b1) + 4 * index(b2) + index(b3), or -1 when a base has no index.
    static int codonIndex(char b1, char b2, char b3);

private:
    void initStandardCode();
    char letterOf(int index) const { return index < 0 ? unknownLetter : codonLetters[std::size_t(index)]; }
    void translateCodons(const char* seq, int len, char* out, int spacing, bool complementStrand) const;

    QString name;
    char unknownLetter = 'X';
    char stopLetter = '*';
    std::array<char, 64> codonLetters{};
    std::uint64_t startFlags = 0;
};
