/*
 * Builds the byte tables at compile time and returns pointers to them, and guesses a sequence's
 * type by checking its bytes against the nucleotide table and the standard code's amino-acid
 * table. detectSequenceType starts at nucleotides. It moves to amino acids at the first byte the
 * nucleotide table does not know, and to the other type at the first byte the amino table maps to
 * the unknown amino, so its result only ever moves from 0 towards 2. getAlphabetTable picks among
 * those same tables by type code, falling back to the identity table.
 */
#include "alphabet.h"

#include "proteintableimpl.h"

#include <openapi/dnatable.h>

#include <array>
#include <cstring>

namespace {

// Sets to 1 the entry of each byte of the zero-terminated string ones and leaves every other entry
// 0; the cast keeps bytes above 127 from indexing below zero.
constexpr std::array<char, 256> makeTable(const char* ones)
{
    std::array<char, 256> t{};
    for (const char* p = ones; *p != 0; ++p)
        t[static_cast<unsigned char>(*p)] = 1;
    return t;
}

constexpr std::array<char, 256> makeIdentityTable()
{
    std::array<char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = char(i);
    return t;
}

// The 257th byte is the terminator, so the whole array reads as a zero-terminated string of 256
// spaces.
constexpr std::array<char, 257> makeBlankText()
{
    std::array<char, 257> t{};
    for (std::size_t i = 0; i < 256; ++i)
        t[i] = ' ';
    t[256] = 0;
    return t;
}

// Built at compile time: a worker thread may use them while another makes its
// first call.
constexpr std::array<char, 256> kIdentity = makeIdentityTable();
constexpr std::array<char, 256> kBlank = makeTable(" \t\r\n");
constexpr std::array<char, 256> kBlankOrDigit = makeTable(" \t\r\n0123456789");
constexpr std::array<char, 256> kBlankOrDash = makeTable(" \t\r\n-");
constexpr std::array<char, 257> kBlankText = makeBlankText();

} // namespace

int Alphabet::detectSequenceType(const char* data, unsigned length, const char* skip, const char* stop)
{
    // Empty input counts as nucleotides.
    if (length == 0)
        return Nucleotides;
    const char* nucleotides = DNATable::getNucleotidesTable();
    const ProteinTableImpl& code = getStandardProteinTable();
    const char* amino = code.getAminoTable();
    const char unknown = code.getUnknownAmino();
    // A null or empty stop turns off the stop check.
    const std::size_t stopLength = stop != nullptr ? std::strlen(stop) : 0;
    int type = Nucleotides;
    for (unsigned i = 0; i < length && type != OtherType; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // The length test keeps memcmp inside data: with length 10 and a 3-byte stop, only
        // positions 0 to 7 are compared.
        if (stopLength > 0 && stopLength <= length - i && std::memcmp(data + i, stop, stopLength) == 0)
            break;
        if (skip != nullptr && skip[b] != 0)
            continue;
        if (type == Nucleotides) {
            // N and n are accepted as nucleotides whatever the table maps them to; the first other
            // unknown byte switches to amino acids and is then tested against the amino table
            // below.
            if (nucleotides[b] != DNATable::NUCL_UNKNOWN || b == 'N' || b == 'n')
                continue;
            type = AminoAcids;
        }
        // X is the amino-acid letter of an unknown residue, not a sign of binary data.
        if (amino[b] == unknown && b != 'X' && b != 'x')
            type = OtherType;
    }
    return type;
}

const char* Alphabet::getIdentityTable()
{
    return kIdentity.data();
}

const char* Alphabet::getBlankTable()
{
    return kBlank.data();
}

const char* Alphabet::getBlankOrDigitTable()
{
    return kBlankOrDigit.data();
}

const char* Alphabet::getBlankOrDashTable()
{
    return kBlankOrDash.data();
}

const char* Alphabet::getBlankText()
{
    return kBlankText.data();
}

const char* Alphabet::getAlphabetTable(int sequenceType)
{
    switch (sequenceType) {
    case Nucleotides:
        return DNATable::getNucleotidesTable();
    case AminoAcids:
        return getStandardProteinTable().getAminoTable();
    default:
        return getIdentityTable();
    }
}

const ProteinTableImpl& Alphabet::getStandardProteinTable()
{
    // Function-local static: built once on first use and shared by later calls.
    static const ProteinTableImpl standardCode("Universal/Bacterial");
    return standardCode;
}
