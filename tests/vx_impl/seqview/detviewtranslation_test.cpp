#include <vx_impl/seqview/detviewlayout.h>
#include <vx_impl/seqview/detviewtranslation.h>

#include <util_dna/proteintableimpl.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QList>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Frames = DetViewTranslation::Frames;

// A sequence held in a buffer of exactly its length, so that the sanitizer catches any read past it.
class ExactSequence {
public:
    explicit ExactSequence(std::string_view text) : bytes(text.begin(), text.end()) {}
    std::string_view view() const { return std::string_view(bytes.data(), bytes.size()); }

private:
    std::vector<char> bytes;
};

// The records of a FASTA file, letters only.
QList<QByteArray> readFasta(const QString& relative)
{
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/") + relative);
    QList<QByteArray> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith('>'))
            records.append(QByteArray());
        else if (!records.isEmpty())
            records.last().append(line.trimmed());
    }
    return records;
}

// The rows of the whole sequence built codon by codon: every codon that fits in the sequence puts its
// letter under its middle base, on the row of its frame.
Frames referenceFrames(std::string_view seq, const ProteinTable& table, bool complement)
{
    const int L = int(seq.size());
    Frames rows;
    for (QByteArray& row : rows)
        row = QByteArray(L, ' ');
    for (int p = 0; p + 3 <= L; ++p) {
        const int frame = complement ? (L - (p + 3)) % 3 : p % 3;
        rows[frame][p + 1] = table.translateCodon(seq[p], seq[p + 1], seq[p + 2], complement);
    }
    return rows;
}

void expectWindowsMatchReference(std::string_view seq, const ProteinTable& table)
{
    const int L = int(seq.size());
    const Frames direct = referenceFrames(seq, table, false);
    const Frames complement = referenceFrames(seq, table, true);
    for (int s = 0; s <= L; ++s) {
        for (int v = 0; s + v <= L; ++v) {
            const Frames d = DetViewTranslation::directFrames(seq, s, v, table);
            const Frames c = DetViewTranslation::complementFrames(seq, s, v, table);
            for (int f = 0; f < 3; ++f) {
                ASSERT_EQ(d[f], direct[f].mid(s, v)) << "direct frame " << f << " L " << L << " s " << s << " v " << v;
                ASSERT_EQ(c[f], complement[f].mid(s, v))
                    << "complement frame " << f << " L " << L << " s " << s << " v " << v;
            }
        }
    }
}

} // namespace

TEST(DetViewTranslation, AWindowFromPositionThreeShowsFrameTwoOfTheCodonAtTwo)
{
    const ProteinTableImpl table;
    const ExactSequence seq("CCATGGCCC");
    // Codons by frame: 0 CCA (P) TGG (W) CCC (P); 1 CAT (H) GGC (G); 2 ATG (M) GCC (A).
    const Frames direct = DetViewTranslation::directFrames(seq.view(), 3, 4, table);
    EXPECT_EQ(direct[0], QByteArray(" W  "));
    EXPECT_EQ(direct[1], QByteArray("  G "));
    EXPECT_EQ(direct[2], QByteArray("M  A"));
    // The other strand: the codon [p, p + 3) read backwards, in frame (9 - p - 3) mod 3.
    const Frames complement = DetViewTranslation::complementFrames(seq.view(), 3, 4, table);
    EXPECT_EQ(complement[0], QByteArray(" P  "));  // [3, 6) TGG read as CCA
    EXPECT_EQ(complement[1], QByteArray("H  G"));  // [2, 5) ATG as CAT, [5, 8) GCC as GGC
    EXPECT_EQ(complement[2], QByteArray("  A "));  // [4, 7) GGC as GCC
}

TEST(DetViewTranslation, EveryWindowShowsEveryCodonUnderItsMiddleBaseAndStaysInsideTheSequence)
{
    const ProteinTableImpl table;
    // Short sequences of every length up to 5, where the window always touches both ends, then a real
    // stretch (the start of pPCP1) with every window over it.
    for (std::string_view text : {"", "A", "AT", "ATG", "CATG", "ttaCa"}) {
        const ExactSequence seq(text);
        expectWindowsMatchReference(seq.view(), table);
    }
    const QList<QByteArray> genome = readFasta(QStringLiteral("fasta/NC_005816.fna"));
    ASSERT_EQ(genome.size(), 1);
    const ExactSequence start(std::string_view(genome[0].constData(), 41));
    expectWindowsMatchReference(start.view(), table);
    // The end of the plasmid, where the complement frames begin.
    const ExactSequence end(std::string_view(genome[0].constData() + genome[0].size() - 23, 23));
    expectWindowsMatchReference(end.view(), table);
}

TEST(DetViewTranslation, WindowsOutsideTheSequenceAreCut)
{
    const ProteinTableImpl table;
    const ExactSequence seq("ATGAAATAG");
    const Frames past = DetViewTranslation::directFrames(seq.view(), 6, 10, table);
    EXPECT_EQ(past[0], QByteArray(" * "));
    const Frames before = DetViewTranslation::complementFrames(seq.view(), -2, 6, table);
    EXPECT_EQ(before[0], QByteArray(" H  "));
    EXPECT_TRUE(DetViewTranslation::complementFrames(seq.view(), -4, 4, table)[0].isEmpty());
    EXPECT_TRUE(DetViewTranslation::directFrames(seq.view(), 12, 3, table)[0].isEmpty());
}

TEST(DetViewTranslation, RealGenesReadAlongTheirFrames)
{
    // pPCP1's genes as GenBank translated them: a direct one and one on the complement strand.
    const QList<QByteArray> genome = readFasta(QStringLiteral("fasta/NC_005816.fna"));
    const QList<QByteArray> proteins = readFasta(QStringLiteral("fasta/NC_005816.faa"));
    ASSERT_EQ(genome.size(), 1);
    ASSERT_EQ(proteins.size(), 10);
    const ExactSequence seq(std::string_view(genome[0].constData(), std::size_t(genome[0].size())));
    const int L = int(seq.view().size());
    ASSERT_EQ(L, 9609);
    const ProteinTableImpl table;

    // CDS 87..1109: a window from 11 bases before it to 7 past it, as if scrolled there.
    {
        const int start = 86, end = 1109, s = start - 11;
        const Frames rows = DetViewTranslation::directFrames(seq.view(), s, end - s + 7, table);
        const QByteArray& row = rows[start % 3];
        QByteArray protein;
        for (int middle = start + 1; middle < end; middle += 3)
            protein.append(row[middle - s]);
        EXPECT_EQ(protein, proteins[0] + '*');
    }
    // CDS complement(4815..5888), read from its end backwards.
    {
        const int start = 4814, end = 5888, s = start - 5;
        const Frames rows = DetViewTranslation::complementFrames(seq.view(), s, end - s + 2, table);
        const QByteArray& row = rows[(L - end) % 3];
        QByteArray protein;
        for (int middle = end - 2; middle > start; middle -= 3)
            protein.append(row[middle - s]);
        EXPECT_EQ(protein, proteins[5] + '*');
    }
}

TEST(DetViewTranslation, CodonMarksOnBothStrands)
{
    const ProteinTableImpl table;
    // Codons from 0: ATG TGT GTT TTA TAC ACA CAT ATT TTA TAA. TTA is TAA read on the other strand,
    // CAT is ATG.
    const ExactSequence seq("ATGTTACATTAA");
    using Marks = DetViewTranslation::CodonMarks;
    constexpr int both = DetViewLayout::StopCodons | DetViewLayout::StartCodons;
    struct Case {
        int start, length, highlight;
        std::vector<int> directStops, complementStops, directStarts, complementStarts;
    };
    const Case cases[] = {
        {0, 12, both, {9}, {3, 8}, {0}, {6}},
        {1, 10, both, {}, {3, 8}, {}, {6}},   // only codons wholly inside the window
        {0, 12, DetViewLayout::StopCodons, {9}, {3, 8}, {}, {}},
        {0, 12, DetViewLayout::StartCodons, {}, {}, {0}, {6}},
        {0, 12, DetViewLayout::ColourBases, {}, {}, {}, {}},
        {4, 100, both, {9}, {8}, {}, {6}},     // the window is cut to the sequence
        {0, 2, both, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const Marks marks = DetViewTranslation::findCodonMarks(seq.view(), c.start, c.length, table, c.highlight);
        EXPECT_EQ(marks.directStops, c.directStops) << c.start << " " << c.length << " " << c.highlight;
        EXPECT_EQ(marks.complementStops, c.complementStops) << c.start << " " << c.length << " " << c.highlight;
        EXPECT_EQ(marks.directStarts, c.directStarts) << c.start << " " << c.length << " " << c.highlight;
        EXPECT_EQ(marks.complementStarts, c.complementStarts) << c.start << " " << c.length << " " << c.highlight;
    }
    // Fewer than three bases: no codon at all.
    const ExactSequence shortSeq("TA");
    const Marks none = DetViewTranslation::findCodonMarks(shortSeq.view(), 0, 2, table, both);
    EXPECT_TRUE(none.directStops.empty() && none.complementStops.empty());
    // The table decides: AGA stops in the vertebrate mitochondrial code.
    ProteinTableImpl vertebrate("Vertebrate Mitochondrial");
    vertebrate.setCodon('A', 'G', 'A', vertebrate.getStopAmino(), false);
    const ExactSequence aga("AGA");
    EXPECT_TRUE(DetViewTranslation::findCodonMarks(aga.view(), 0, 3, table, both).directStops.empty());
    EXPECT_EQ(DetViewTranslation::findCodonMarks(aga.view(), 0, 3, vertebrate, both).directStops, std::vector<int>{0});
}

TEST(DetViewTranslation, CodonMarksOnlyOffTheBaseLevelAndWhileABaseIsATenthOfAPixel)
{
    EXPECT_FALSE(DetViewTranslation::codonMarksShown(true, 8.0f));
    EXPECT_TRUE(DetViewTranslation::codonMarksShown(false, 8.0f));
    EXPECT_TRUE(DetViewTranslation::codonMarksShown(false, 800.0f / 8000));
    EXPECT_FALSE(DetViewTranslation::codonMarksShown(false, 800.0f / 8001));
    EXPECT_FALSE(DetViewTranslation::codonMarksShown(false, 0.0f));
}
