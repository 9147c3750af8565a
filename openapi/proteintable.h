#pragma once

#include "vx_openapi_global.h"

// A genetic code. Codons are three nucleotide letters of either case; with complement the codon
// is read on the other strand (b3 b2 b1, each complemented). spacing is the number of blanks
// written after each amino-acid letter in the output.
class VX_OPENAPI_EXPORT ProteinTable {
public:
    virtual ~ProteinTable() = default;

    // One letter (plus spacing) per whole codon of seq[0, len); a trailing partial codon is ignored.
    // Writes no terminator.
    virtual void translate(const char* seq, int len, char* out, int spacing) const = 0;
    virtual char translateCodon(char b1, char b2, char b3, bool complement) const = 0;
    // Translates the complementary strand: codons are taken from the end of seq backwards.
    virtual void translateComplement(const char* seq, int len, char* out, int spacing) const = 0;
    virtual const char* getAminoTable() const = 0;
    // The letter of codons without a translation.
    virtual char getUnknownAmino() const = 0;
    virtual bool isStartCodon(char b1, char b2, char b3, bool complement) const = 0;
    virtual bool isStopCodon(char b1, char b2, char b3, bool complement) const = 0;
};
