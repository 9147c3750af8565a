/*
 * Checks the free functions that save a selected stretch of sequence as FASTA: the proposed file
 * name, the suffix rule, the span a feature covers, and the writer itself. The writing tests go
 * through a temporary directory and read the file back with readAll, so they compare the exact
 * bytes, header line and final newline included. The failure test first writes a good file, then
 * checks that each rejected call returns a message and leaves those bytes as they were.
 */
#include <vx_impl/seqview/selectionsaving.h>

#include <util_dna/featureimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, which is why
// the failure test checks existence separately with QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SelectionSaving, ProposedNamesCountBasesFromOneAndMarkTheComplementStrand)
{
    struct Case {
        QString file;
        SequenceStretch stretch;
        QString name;
    };
    // The stretch {100, 200} is named 101_200: the start gains one for the one-based name while
    // the end is written unchanged. The third case shows that an empty file name gives the prefix
    // doc.
    const Case cases[] = {
        {"chr1.seq", {100, 200, true}, "chr1.seq_part_101_200_rev_compl_.fa"},
        {"chr1.seq", {100, 200, false}, "chr1.seq_part_101_200.fa"},
        {"", {0, 11, false}, "doc_part_1_11.fa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedSelectionFileName(c.file, c.stretch), c.name) << c.name.toStdString();
}

TEST(SelectionSaving, FastaSuffixIsKeptInAnyCaseAndAddedOtherwise)
{
    // Only .fa and .fasta, in any letter case, count as FASTA suffixes; .fas and .txt are kept and
    // get .fa appended after them rather than replaced.
    const std::pair<QString, QString> cases[] = {
        {"result.FASTA", "result.FASTA"}, {"result.fa", "result.fa"},   {"result.Fa", "result.Fa"},
        {"result.txt", "result.txt.fa"},  {"result", "result.fa"},      {"result.fas", "result.fas.fa"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(withFastaSuffix(typed), written);
}

TEST(SelectionSaving, FeatureStretchRunsFromSmallestStartToLargestEnd)
{
    // Locations are added out of order, so neither the first nor the last one alone gives 100 to
    // 600; the complement flag is carried from the feature into the stretch.
    FeatureImpl backwards;
    backwards.setComplement(true);
    backwards.addLocation(500, 600);
    backwards.addLocation(100, 200);
    backwards.addLocation(300, 350);
    const auto stretch = featureStretch(backwards);
    ASSERT_TRUE(stretch.has_value());
    EXPECT_EQ(stretch->start, 100);
    EXPECT_EQ(stretch->end, 600);
    EXPECT_TRUE(stretch->complement);

    FeatureImpl empty;
    EXPECT_FALSE(featureStretch(empty).has_value());
}

TEST(SelectionSaving, ComplementStretchIsWrittenReverseComplemented)
{
    QTemporaryDir dir;
    // Bases 2 to 8 are AACCCGG, and their reverse complement is CCGGGTT, so the end of {2, 9} is
    // exclusive. Bases 13 to 17 show that lower case and N pass through unchanged.
    const SequenceImpl sequence(QByteArray("AAAACCCGGTTTTacgtN"), 0);
    const QString path = dir.filePath("part.fa");

    EXPECT_EQ(writeStretchAsFasta(path, sequence, {2, 9, true}, "chr1"), QString());
    EXPECT_EQ(readAll(path), QByteArray(">chr1\nCCGGGTT\n"));

    EXPECT_EQ(writeStretchAsFasta(path, sequence, {13, 18, false}, "chr1"), QString());
    EXPECT_EQ(readAll(path), QByteArray(">chr1\nacgtN\n"));
}

TEST(SelectionSaving, FailuresAreReportedAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    const SequenceImpl sequence(QByteArray("ACGTACGTACGTACGT"), 0);
    const QString path = dir.filePath("kept.fa");
    ASSERT_EQ(writeStretchAsFasta(path, sequence, {0, 4, false}, "s"), QString());

    // An empty or out-of-range stretch writes nothing.
    EXPECT_NE(writeStretchAsFasta(path, sequence, {6, 6, false}, "s"), QString());
    EXPECT_NE(writeStretchAsFasta(path, sequence, {10, 40, false}, "s"), QString());
    EXPECT_EQ(readAll(path), QByteArray(">s\nACGT\n"));

    // A folder that does not exist cannot take the file.
    EXPECT_NE(writeStretchAsFasta(dir.filePath("missing/part.fa"), sequence, {0, 4, false}, "s"), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/part.fa")));
}
