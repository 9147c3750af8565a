/*
 * Holds a genetic code as 64 codon letters indexed by base triplet, with the start codons as bits
 * of one 64-bit mask, and translates sequences codon by codon. Bases map to indices through a
 * compile-time table. codonIndex combines three indices into 0..63, and letterOf turns an index
 * into a letter. A codon with any base outside A, C, G, T gives the unknown letter. The
 * complementary strand is read by mapping each base through the reverse-complement table and
 * taking the triplet backwards before indexing.
 */
#include "proteintableimpl.h"

#include <openapi/dnatable.h>

namespace {

constexpr std::array<unsigned char, 256> makeBaseIndexTable()
{
    std::array<unsigned char, 256> t{};
    // 0xFF marks every byte that is not a base; codonIndex checks for it.
    for (auto& v : t)
        v = 0xFF;
    t['A'] = t['a'] = 0;
    t['C'] = t['c'] = 1;
    t['T'] = t['t'] = 2;
    t['G'] = t['g'] = 3;
    return t;
}

// Built at compile time: a search thread may translate while the interface
// thread makes its first table.
constexpr std::array<unsigned char, 256> kBaseIndex = makeBaseIndexTable();

// The standard genetic code in codon-index order (bases A, C, T, G; first base
// slowest): AAA AAC AAT AAG ACA ... GGG.
constexpr char kStandardCode[] = "KNNKTTTTIIIMRSSRQHHQPPPPLLLLRRRR*YY*SSSSLFFL*CCWEDDEAAAAVVVVGGGG";
// 64 letters plus the terminating null.
static_assert(sizeof(kStandardCode) == 65);

// Amino-acid letters (either case) and the stop sign read as themselves in
// upper case; every other byte is unknown.
constexpr std::array<char, 256> makeAminoTable()
{
    std::array<char, 256> t{};
    for (auto& v : t)
        v = 'X';
    for (char c = 'A'; c <= 'Z'; ++c) {
        // J gets no letter of its own and stays X in both cases.
        if (c == 'J')
            continue;
        t[std::size_t(c)] = c;
        t[std::size_t(c - 'A' + 'a')] = c;
    }
    t['*'] = '*';
    return t;
}

constexpr std::array<char, 256> kAminoTable = makeAminoTable();

inline unsigned char byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

} // namespace

ProteinTableImpl::ProteinTableImpl() : ProteinTableImpl("Universal/Bacterial") {}

ProteinTableImpl::ProteinTableImpl(const char* tableName) : name(QString::fromLatin1(tableName))
{
    initStandardCode();
}

void ProteinTableImpl::initStandardCode()
{
    unknownLetter = 'X';
    stopLetter = '*';
    for (std::size_t i = 0; i < codonLetters.size(); ++i)
        codonLetters[i] = kStandardCode[i];
    // Only ATG starts a protein here: its index is 16*0 + 4*2 + 3 = 11, and letter 11 of the
    // standard code is M.
    startFlags = std::uint64_t(1) << codonIndex('A', 'T', 'G');
}

const unsigned char* ProteinTableImpl::getBaseIndexTable()
{
    return kBaseIndex.data();
}

int ProteinTableImpl::codonIndex(char b1, char b2, char b3)
{
    const int i1 = kBaseIndex[byteOf(b1)];
    const int i2 = kBaseIndex[byteOf(b2)];
    const int i3 = kBaseIndex[byteOf(b3)];
    if (i1 == 0xFF || i2 == 0xFF || i3 == 0xFF)
        return -1;
    // Example: TGA gives 16*2 + 4*3 + 0 = 44, whose letter in the standard code is the stop sign.
    return 16 * i1 + 4 * i2 + i3;
}

void ProteinTableImpl::setCodon(char b1, char b2, char b3, char letter, bool isStart)
{
    const int index = codonIndex(b1, b2, b3);
    if (index < 0)
        return;
    codonLetters[std::size_t(index)] = letter;
    const std::uint64_t bit = std::uint64_t(1) << index;
    // The start bit is set or cleared to match isStart, so a later call can also remove a codon
    // from the starts.
    startFlags = isStart ? (startFlags | bit) : (startFlags & ~bit);
}

const char* ProteinTableImpl::getAminoTable() const
{
    return kAminoTable.data();
}

char ProteinTableImpl::translateCodon(char b1, char b2, char b3, bool complement) const
{
    if (!complement)
        return letterOf(codonIndex(b1, b2, b3));
    const char* c = DNATable::getRevComplementNucleotidesTable();
    // The bases are taken in reverse order, b3 first, each through the reverse-complement table,
    // so the codon is indexed as the other strand reads it.
    return letterOf(codonIndex(c[byteOf(b3)], c[byteOf(b2)], c[byteOf(b1)]));
}

bool ProteinTableImpl::isStartCodon(char b1, char b2, char b3, bool complement) const
{
    int index;
    if (complement) {
        const char* c = DNATable::getRevComplementNucleotidesTable();
        index = codonIndex(c[byteOf(b3)], c[byteOf(b2)], c[byteOf(b1)]);
    } else {
        index = codonIndex(b1, b2, b3);
    }
    // A negative index covers codons with a non-base byte, which are never starts.
    return index >= 0 && ((startFlags >> index) & 1) != 0;
}

bool ProteinTableImpl::isStopCodon(char b1, char b2, char b3, bool complement) const
{
    // A codon with a non-base byte gives the unknown letter, so it is never a stop while the
    // unknown and stop letters differ.
    return translateCodon(b1, b2, b3, complement) == stopLetter;
}

void ProteinTableImpl::translateCodons(const char* seq, int len, char* out, int spacing,
                                       bool complementStrand) const
{
    if (seq == nullptr || out == nullptr || len < 3)
        return;
    // Each letter is followed by this many blanks, so out needs room for (len / 3) * (1 + blanks)
    // bytes.
    const int blanks = spacing > 0 ? spacing : 0;
    // Bases after the last whole codon are ignored: len 10 gives 3 letters.
    const int codons = len / 3;
    char* o = out;
    for (int n = 0; n < codons; ++n) {
        // Read the codon before writing: translating in place writes letter n
        // at or before the codon's first byte.
        char letter;
        if (complementStrand) {
            // The complementary strand is read from the end: codon n covers bytes k-2..k, so with
            // len 10 the first codon read is bytes 7..9.
            const int k = len - 1 - 3 * n;
            letter = translateCodon(seq[k - 2], seq[k - 1], seq[k], true);
        } else {
            letter = translateCodon(seq[3 * n], seq[3 * n + 1], seq[3 * n + 2], false);
        }
        *o++ = letter;
        for (int b = 0; b < blanks; ++b)
            *o++ = ' ';
    }
}

void ProteinTableImpl::translate(const char* seq, int len, char* out, int spacing) const
{
    translateCodons(seq, len, out, spacing, false);
}

void ProteinTableImpl::translateComplement(const char* seq, int len, char* out, int spacing) const
{
    translateCodons(seq, len, out, spacing, true);
}
