/*
 * Checks DNATable's three 256-entry lookup tables against independent switch-based models. It then
 * checks the reverse, complement and reverse-complement operations, in their in-place and
 * buffer-to-buffer forms, on fixed cases, on every byte value and on long buffers.
 */
#include <openapi/dnatable.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Model of the complement table: A, C, G or T in either case maps to its uppercase partner, and
// every other byte maps to N.
char expectedComplement(unsigned char c)
{
    switch (c) {
    case 'A': case 'a': return 'T';
    case 'C': case 'c': return 'G';
    case 'G': case 'g': return 'C';
    case 'T': case 't': return 'A';
    default: return 'N';
    }
}

// Same model without complementing.
char expectedUpper(unsigned char c)
{
    switch (c) {
    case 'A': case 'a': return 'A';
    case 'C': case 'c': return 'C';
    case 'G': case 'g': return 'G';
    case 'T': case 't': return 'T';
    default: return 'N';
    }
}

std::string allBytes()
{
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    return bytes;
}

TEST(DNATable, TablesMapEveryByteValue)
{
    const char* nucl = DNATable::getNucleotidesTable();
    const char* ext = DNATable::getExtNucleotidexTable();
    const char* rc = DNATable::getRevComplementNucleotidesTable();
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // The plain table and the extended table are both expected to match the same uppercase
        // model.
        EXPECT_EQ(nucl[c], expectedUpper(c));
        EXPECT_EQ(ext[c], expectedUpper(c));
        EXPECT_EQ(rc[c], expectedComplement(c));
    }
}

TEST(DNATable, GettersReturnStableDistinctTables)
{
    EXPECT_EQ(DNATable::getNucleotidesTable(), DNATable::getNucleotidesTable());
    EXPECT_EQ(DNATable::getExtNucleotidexTable(), DNATable::getExtNucleotidexTable());
    EXPECT_EQ(DNATable::getRevComplementNucleotidesTable(), DNATable::getRevComplementNucleotidesTable());
    // The two tables hold equal contents, but the getters must not return the same storage.
    EXPECT_NE(DNATable::getNucleotidesTable(), DNATable::getExtNucleotidexTable());
}

// Expected results of each operation on input. Reverse keeps the bytes as they are, while the
// complement forms map each byte through the table, so "acgtN" reverses to "Ntgca" but complements
// to "TGCAN".
struct Case {
    std::string input;
    std::string reversed;
    std::string complemented;
    std::string reverseComplemented;
};

// Odd and even lengths exercise the middle byte of the in-place forms; bytes >= 0x80 must
// index the tables as unsigned values.
const Case cases[] = {
    {"", "", "", ""},
    {"a", "a", "T", "T"},
    {"acgtN", "Ntgca", "TGCAN", "NACGT"},
    {"ACgt", "tgCA", "TGCA", "ACGT"},
    {"ACGTACG", "GCATGCA", "TGCATGC", "CGTACGT"},
    {"AxC-\n", "\n-CxA", "TNGNN", "NNGNT"},
    {std::string("A\x80G\xff\xe1", 5), std::string("\xe1\xffG\x80" "A", 5), "TNCNN", "NNCNT"},
};

TEST(DNATable, OperationsInPlaceAndIntoBuffer)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const unsigned len = static_cast<unsigned>(c.input.size());
        // The fences catch writes outside [0, len) of the destination.
        const std::string fence = "##";

        std::string s = c.input;
        DNATable::reverse(s.data(), len);
        EXPECT_EQ(s, c.reversed);
        s = c.input;
        DNATable::complement(s.data(), len);
        EXPECT_EQ(s, c.complemented);
        s = c.input;
        DNATable::reverseComplement(s.data(), len);
        EXPECT_EQ(s, c.reverseComplemented);

        // The destination is filled with '?' between the fences and written from just past the
        // first fence, so a '?' left untouched or a changed fence shows up in the comparison.
        std::string out = fence + std::string(len, '?') + fence;
        DNATable::reverse(c.input.data(), out.data() + fence.size(), len);
        EXPECT_EQ(out, fence + c.reversed + fence);
        out = fence + std::string(len, '?') + fence;
        DNATable::complement(c.input.data(), out.data() + fence.size(), len);
        EXPECT_EQ(out, fence + c.complemented + fence);
        out = fence + std::string(len, '?') + fence;
        DNATable::reverseComplement(c.input.data(), out.data() + fence.size(), len);
        EXPECT_EQ(out, fence + c.reverseComplemented + fence);
    }
}

// The complement of N is N, so two reverse-complements turn each byte into its normalised
// nucleotide, with the order restored: the four letters become uppercase and everything else
// becomes N.
TEST(DNATable, ReverseComplementTwiceRestoresNormalisedSequence)
{
    const std::string bytes = allBytes();
    std::string once(bytes.size(), '\0');
    std::string twice(bytes.size(), '\0');
    DNATable::reverseComplement(bytes.data(), once.data(), 256);
    DNATable::reverseComplement(once.data(), twice.data(), 256);
    std::string normalised = bytes;
    for (char& c : normalised) {
        c = DNATable::getNucleotidesTable()[static_cast<unsigned char>(c)];
    }
    EXPECT_EQ(twice, normalised);

    // The in-place form must give the same bytes as the buffer form.
    std::string inPlace = bytes;
    DNATable::reverseComplement(inPlace.data(), 256);
    EXPECT_EQ(inPlace, once);
}

TEST(DNATable, LongBuffersMatchTheTable)
{
    // Lengths around typical vector widths, odd and even, so that any blocked loop meets its
    // remainders.
    std::string source;
    for (int i = 0; i < 301; ++i) {
        // Alternates a scattered byte (i = 0 gives 11, i = 1 gives 84) with a letter from the
        // cycle, giving 602 bytes in all, which is the longest length tested.
        source += static_cast<char>((i * 73 + 11) & 0xff);
        source += "acgtACGTN"[i % 9];
    }
    const char* rc = DNATable::getRevComplementNucleotidesTable();
    for (unsigned len : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 255u, 256u, 602u}) {
        SCOPED_TRACE(len);
        std::string expected(len, '\0');
        for (unsigned i = 0; i < len; ++i) {
            // Builds the expectation straight from the table, placing the complement of source
            // byte i at position len - 1 - i.
            expected[len - 1 - i] = rc[static_cast<unsigned char>(source[i])];
        }
        std::string out(len, '\0');
        DNATable::reverseComplement(source.data(), out.data(), len);
        EXPECT_EQ(out, expected);
        // The in-place form needs its own copy of exactly len bytes.
        std::string inPlace = source.substr(0, len);
        DNATable::reverseComplement(inPlace.data(), len);
        EXPECT_EQ(inPlace, expected);
    }
}

} // namespace
