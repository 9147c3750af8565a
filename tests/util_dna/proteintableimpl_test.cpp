/*
 * Tests ProteinTableImpl, which maps each codon of upper- or lower-case A, C, G, T to an amino
 * letter through a 64-entry codon index and marks start and stop codons. translate and
 * translateComplement write one letter per whole codon, each followed by spacing blanks, and any
 * codon with a byte outside the four bases gives X.
 */
#include <util_dna/proteintableimpl.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <thread>
#include <vector>

namespace {

// Sizes the output for whole codons only, one letter plus max(spacing, 0) blanks each, prefilled
// with '#' so any byte left unwritten shows in the comparison; "ATGTAA" with spacing 2 needs 2 * 3
// = 6 bytes.
QByteArray translated(const ProteinTableImpl& t, const QByteArray& seq, int spacing, bool complement = false)
{
    const int codons = int(seq.size()) / 3;
    QByteArray out(codons * (1 + qMax(spacing, 0)), '#');
    if (complement)
        t.translateComplement(seq.constData(), int(seq.size()), out.data(), spacing);
    else
        t.translate(seq.constData(), int(seq.size()), out.data(), spacing);
    return out;
}

TEST(ProteinTableImpl, TranslateWithSpacing)
{
    const ProteinTableImpl t;
    EXPECT_EQ(t.getName(), QStringLiteral("Universal/Bacterial"));
    EXPECT_EQ(translated(t, "ATGTAA", 0), QByteArray("M*"));
    EXPECT_EQ(translated(t, "ATGTAA", 2), QByteArray("M  *  "));
    // Negative spacing acts as 0, matching the buffer size computed in translated.
    EXPECT_EQ(translated(t, "ATGTAA", -3), QByteArray("M*"));
    EXPECT_EQ(translated(t, "ATGTA", 0), QByteArray("M"));
    EXPECT_EQ(translated(t, "AT", 0), QByteArray());
    EXPECT_EQ(translated(t, "atgNNN", 0), QByteArray("MX"));
    // U is not one of the bases, so AUG is an unknown codon rather than M.
    EXPECT_EQ(translated(t, "AUG", 0), QByteArray("X"));
}

TEST(ProteinTableImpl, TranslateComplementReadsBackwards)
{
    const ProteinTableImpl t;
    // The complement side reads from the end, reversed and complemented: ATG becomes CAT, which is
    // H; in CATG the leading C is left over since only whole codons are read from the end.
    EXPECT_EQ(translated(t, "ATG", 0, true), QByteArray("H"));
    EXPECT_EQ(translated(t, "CATG", 0, true), QByteArray("H"));
    // TTACAT: CAT -> ATG (M), then TTA -> TAA (*).
    EXPECT_EQ(translated(t, "TTACAT", 1, true), QByteArray("M * "));
}

TEST(ProteinTableImpl, TranslatesInPlace)
{
    const ProteinTableImpl t;
    QByteArray buf("ATGGCCTAA");
    // With spacing 0 letter i goes to byte i while its codon starts at byte 3i, so input still to
    // be read is not overwritten.
    t.translate(buf.constData(), int(buf.size()), buf.data(), 0);
    EXPECT_EQ(buf.left(3), QByteArray("MA*"));
}

TEST(ProteinTableImpl, CodonTests)
{
    const ProteinTableImpl t;
    EXPECT_TRUE(t.isStartCodon('A', 'T', 'G', false));
    // With the complement flag the bases are taken as the other strand: CAT reads as ATG and TTA
    // as TAA.
    EXPECT_TRUE(t.isStartCodon('C', 'A', 'T', true));
    EXPECT_FALSE(t.isStartCodon('G', 'T', 'G', false));
    EXPECT_FALSE(t.isStartCodon('T', 'T', 'G', false));
    EXPECT_FALSE(t.isStartCodon('N', 'T', 'G', false));
    EXPECT_TRUE(t.isStopCodon('T', 'G', 'A', false));
    EXPECT_TRUE(t.isStopCodon('T', 'T', 'A', true));
    EXPECT_FALSE(t.isStopCodon('A', 'G', 'A', false));
    // Bytes above 0x7F index no base, so the codon is unknown.
    EXPECT_EQ(t.translateCodon(char(0x80), 'T', 'G', false), 'X');
    EXPECT_EQ(t.translateCodon('A', 'T', char(0xFF), true), 'X');
    EXPECT_EQ(t.getUnknownAmino(), 'X');
}

TEST(ProteinTableImpl, IndexesAndCodonChanges)
{
    EXPECT_EQ(ProteinTableImpl::codonIndex('A', 'A', 'A'), 0);
    // The index is base1 * 16 + base2 * 4 + base3 with A = 0, T = 2 and G = 3, so ATG is 0 + 8 + 3
    // = 11 and GGG is 63; case does not matter.
    EXPECT_EQ(ProteinTableImpl::codonIndex('a', 't', 'g'), 11);
    EXPECT_EQ(ProteinTableImpl::codonIndex('G', 'G', 'G'), 63);
    EXPECT_EQ(ProteinTableImpl::codonIndex('U', 'G', 'G'), -1);
    const unsigned char* index = ProteinTableImpl::getBaseIndexTable();
    EXPECT_EQ(index['T'], 2);
    EXPECT_EQ(index['n'], 0xFF);
    EXPECT_EQ(index[0xC3], 0xFF);

    ProteinTableImpl t("changed");
    // The last argument sets the start mark, so redefining ATG with false removes it as a start
    // codon.
    t.setCodon('G', 'T', 'G', 'V', true);
    t.setCodon('A', 'T', 'G', 'M', false);
    t.setCodon('N', 'T', 'G', 'Q', true);
    EXPECT_TRUE(t.isStartCodon('G', 'T', 'G', false));
    EXPECT_FALSE(t.isStartCodon('A', 'T', 'G', false));
    // The copy keeps both the changed codons and the name.
    const ProteinTableImpl copy = t;
    EXPECT_TRUE(copy.isStartCodon('G', 'T', 'G', false));
    EXPECT_EQ(copy.getName(), QStringLiteral("changed"));
}

TEST(ProteinTableImpl, AminoTableReadsProteinLetters)
{
    // The amino table maps protein letters of either case to upper case and anything else,
    // including J, digits and bytes above 0x7F, to X.
    const char* amino = ProteinTableImpl().getAminoTable();
    EXPECT_EQ(amino['M'], 'M');
    EXPECT_EQ(amino['k'], 'K');
    EXPECT_EQ(amino['*'], '*');
    EXPECT_EQ(amino['J'], 'X');
    EXPECT_EQ(amino['1'], 'X');
    EXPECT_EQ(amino[0xE9], 'X');
}

TEST(ProteinTableImpl, TablesAreSafeToUseFromManyThreads)
{
    std::vector<std::thread> threads;
    // The slots are sized before any thread starts, and each thread writes only results[i], so
    // threads share nothing but what the tables themselves share.
    std::vector<QByteArray> results(4);
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&results, i] {
            const ProteinTableImpl t;
            results[i] = translated(t, "ATGTGGTAA", 0, false);
        });
    }
    for (auto& th : threads)
        th.join();
    for (const QByteArray& r : results)
        EXPECT_EQ(r, QByteArray("MW*"));
}

} // namespace
