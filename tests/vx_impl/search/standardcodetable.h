/*
 * Implements ProteinTable with a fixed code for the search tests. Each translation call reduces to
 * codonLetter, which maps three bases to a row-major index into a 64-letter string. Bases are
 * ordered T, C, A, G, and anything else gives 'X'. Complement-strand calls first complement each
 * base through the open API's nucleotide table and read the codon in reverse order.
 */
#pragma once

#include <openapi/dnatable.h>
#include <openapi/proteintable.h>

#include <array>

// The standard genetic code (NCBI table 1) behind the open-API interface, for the search tests: unknown
// letter "X", stop letter "*", ATG the only start codon, complements from the open API's nucleotide table.
class StandardCodeTable : public ProteinTable {
public:
    // Every one of the 256 entries reported by getAminoTable is the unknown letter 'X'.
    StandardCodeTable() { amino.fill('X'); }

    // Only whole codons are read. For len 7, codons start at 0 and 3, and base 6 is dropped. Each
    // letter is followed by `spacing` blanks, so out needs room for (len / 3) * (1 + spacing)
    // characters. No terminator is written.
    void translate(const char* seq, int len, char* out, int spacing) const override
    {
        int written = 0;
        for (int i = 0; i + 2 < len; i += 3) {
            const char letter = codonLetter(seq[i], seq[i + 1], seq[i + 2]);
            out[written++] = letter;
            for (int s = 0; s < spacing; ++s) {
                out[written++] = ' ';
            }
        }
    }

    char translateCodon(char b1, char b2, char b3, bool complement) const override
    {
        // On the complement strand the codon is read backwards: b3 is complemented first.
        return complement ? codonLetter(complementOf(b3), complementOf(b2), complementOf(b1)) : codonLetter(b1, b2, b3);
    }

    // Codons are taken from the end backwards. For len 7, they are bases 4..6 and then 1..3, and
    // the leftover base 0 is dropped.
    void translateComplement(const char* seq, int len, char* out, int spacing) const override
    {
        int written = 0;
        for (int k = len - 1; k >= 2; k -= 3) {
            out[written++] = codonLetter(complementOf(seq[k]), complementOf(seq[k - 1]), complementOf(seq[k - 2]));
            for (int s = 0; s < spacing; ++s) {
                out[written++] = ' ';
            }
        }
    }

    const char* getAminoTable() const override { return amino.data(); }
    char getUnknownAmino() const override { return 'X'; }

    bool isStartCodon(char b1, char b2, char b3, bool complement) const override
    {
        const char c1 = complement ? complementOf(b3) : b1;
        const char c2 = complement ? complementOf(b2) : b2;
        const char c3 = complement ? complementOf(b1) : b3;
        // With index order T=0, C=1, A=2, G=3, this accepts exactly A, T, G in either case.
        return index(c1) == 2 && index(c2) == 0 && index(c3) == 3;
    }

    bool isStopCodon(char b1, char b2, char b3, bool complement) const override
    {
        // A codon stops if its letter is '*', so stops follow the letter string and its
        // reverse-complement reading.
        return translateCodon(b1, b2, b3, complement) == '*';
    }

    static char complementOf(char base)
    {
        // The cast to unsigned char keeps bytes above 127 from indexing the table with a negative
        // value.
        return DNATable::getRevComplementNucleotidesTable()[static_cast<unsigned char>(base)];
    }

private:
    // Bases in the order T, C, A, G of the usual printed table.
    static int index(char base)
    {
        switch (base) {
        case 't': case 'T': return 0;
        case 'c': case 'C': return 1;
        case 'a': case 'A': return 2;
        case 'g': case 'G': return 3;
        default: return -1;
        }
    }

    static char codonLetter(char b1, char b2, char b3)
    {
        static constexpr char kLetters[] = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";
        const int i1 = index(b1), i2 = index(b2), i3 = index(b3);
        // Any base outside A, C, G and T makes the whole codon unknown.
        if (i1 < 0 || i2 < 0 || i3 < 0) {
            return 'X';
        }
        // For example, A, T, G gives 16 * 2 + 4 * 0 + 3 = 35.
        return kLetters[16 * i1 + 4 * i2 + i3];
    }

    std::array<char, 256> amino;
};
