/*
 * Checks the FASTA and raw readers and writers. It covers how a record is named from its header
 * line, how one record is loaded from a byte offset with letters normalised by the detected
 * alphabet, the 70-letter line layout of saved files, and failing saves that leave the target file
 * as it was. findRecords lists a file's records as MultiDocPartRef entries, which are fed back
 * into FastaDocument one at a time or all through readRecords, and both ways must give the same
 * headers, bytes and types. partOf and sequenceOf build a part reference and copy out the loaded
 * letters.
 */
#include "testfiles.h"

#include <util_dna/alphabet.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/rawdocument.h>
#include <util_dna/sequenceimpl.h>

#include <gtest/gtest.h>


#include <memory>

namespace {

// Builds the reference a document constructor reads from: the file, the byte offset where the
// record's header starts, and the format code, FASTA unless a test passes another. Other fields
// keep their defaults.
MultiDocPartRef partOf(const QString& path, qint64 offset = 0, int format = DNAUtils::Fasta)
{
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    part.offset = offset;
    part.formatCode = format;
    return part;
}

QByteArray sequenceOf(DNADocument& doc)
{
    const Sequence* s = doc.getSequence();
    // Copies the letters out, so comparisons do not depend on the document's buffer. A document
    // with no sequence gives an empty array.
    return s == nullptr ? QByteArray() : QByteArray(s->getData(), s->getLength());
}

TEST(FastaDocument, RecordNamingRule)
{
    // "word " thirty times is 150 characters, and 149 once trimmed. This is used below to show
    // where a long name is cut.
    const QString longWords = QStringLiteral("word ").repeated(30);
    struct Case {
        QString header;
        qint64 offset;
        QString expected;
    };
    // A gi-style header is named by the text after its last '|', or kept whole when nothing
    // follows it. A one-letter header falls back to the file name, and an empty one at offset 40
    // to "f.fa#40". 120 letters with no blank are cut to 100. The words case keeps 104 characters:
    // twenty "word " plus the word that straddles character 100. The last case keeps only
    // "abcdefgh ".
    const Case cases[] = {
        {QStringLiteral("chr1 test"), 0, QStringLiteral("chr1 test")},
        {QStringLiteral("gi|123|ref|NC_000001.1| Homo sapiens chromosome 1"), 0,
         QStringLiteral("Homo sapiens chromosome 1")},
        {QStringLiteral("gi|123|ref|NC_000001.1|"), 0, QStringLiteral("gi|123|ref|NC_000001.1|")},
        {QStringLiteral("x"), 0, QStringLiteral("f.fa")},
        {QString(), 40, QStringLiteral("f.fa#40")},
        {QString(120, QLatin1Char('a')), 0, QString(100, QLatin1Char('a'))},
        {longWords.trimmed(), 0, longWords.left(104)},
        {QStringLiteral("abcdefgh (strain ") + QString(100, QLatin1Char('z')) + QStringLiteral(" x"), 0,
         QStringLiteral("abcdefgh ")},
    };
    for (const Case& c : cases) {
        // Labels any failure with the header that caused it.
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(FastaDocument::makeRecordName(c.header, QStringLiteral("f.fa"), c.offset), c.expected);
    }
}

TEST(FastaDocument, LoadsAfterBlankLinesAndNormalisesLetters)
{
    QTemporaryDir dir;
    // The type is decided from the first 250 bytes; later letters of a
    // nucleotide record that are not A, C, G or T become N.
    const QByteArray start = QByteArray("acgt").repeated(70);
    const QString path =
        writeTextFile(dir, QStringLiteral("a.fa"), "\n  \n>chr1 test\n" + start + "\r\nRYk\r\nAC GT\n");
    FastaDocument doc(partOf(path));
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("chr1 test"));
    EXPECT_EQ(doc.getHeaderLine(), QStringLiteral("chr1 test"));
    // The 280 letters are upper-cased, "RYk" becomes "NNN", and the blank in "AC GT" is dropped.
    // That gives 280 + 3 + 4 = 287, the expected length checked next.
    EXPECT_EQ(sequenceOf(doc), start.toUpper() + "NNNACGT");
    EXPECT_EQ(doc.getExpectedLength(), 287);

    // A record whose first letters are no nucleotides is read as amino acids.
    const QString protein = writeTextFile(dir, QStringLiteral("p.fa"), ">p\nmkRYk\n");
    FastaDocument pep(partOf(protein));
    // Read as amino acids, R, Y and K stay as they are and are only upper-cased, unlike in the
    // nucleotide record above.
    EXPECT_EQ(sequenceOf(pep), QByteArray("MKRYK"));
}

TEST(FastaDocument, LongHeaderIsNotReadAsSequence)
{
    QTemporaryDir dir;
    // A 5000-byte header line; the letters after it must still be exactly the four, and the header
    // must come back whole.
    const QByteArray header = ">" + QByteArray(5000, 'h') + "\n";
    const QString path = writeTextFile(dir, QStringLiteral("long.fa"), header + "ACGT\n");
    FastaDocument doc(partOf(path));
    EXPECT_EQ(sequenceOf(doc), QByteArray("ACGT"));
    EXPECT_EQ(doc.getHeaderLine().size(), 5000);
}

TEST(FastaDocument, FileWithoutHeaderLoadsAsOneRecord)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, QStringLiteral("plain.fa"), "ACGT\nTTGG\n");
    QString error;
    // findRecords finds no '>' line, so it returns null and sets the message below. The document
    // constructor still loads the whole file as one record.
    EXPECT_EQ(FastaDocument::findRecords(QFileInfo(path), false, error, nullptr), nullptr);
    EXPECT_EQ(error, QStringLiteral("Can't parse file content %1!").arg(QFileInfo(path).absoluteFilePath()));
    FastaDocument doc(partOf(path));
    EXPECT_EQ(sequenceOf(doc), QByteArray("ACGTTTGG"));
    // With no header, the name falls back to the file name and offset "#0". In the naming cases
    // above, a short header at offset 0 gave just "f.fa".
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("plain.fa#0"));
}

TEST(FastaDocument, WriterLineLayout)
{
    QTemporaryDir dir;
    struct Case {
        int length;
        QString header;
        QByteArray expected;
    };
    const QByteArray line(70, 'A');
    // Each line holds 70 letters. 141 letters give two full lines and one "A"; 140 give two full
    // lines and then an empty line; 0 letters give the header and one empty line. An empty header
    // is written as "unknown".
    const Case cases[] = {
        {141, QStringLiteral("h"), ">h\n" + line + "\n" + line + "\nA\n"},
        {140, QStringLiteral("h"), ">h\n" + line + "\n" + line + "\n\n"},
        {3, QString(), ">unknown\nAAA\n"},
        {0, QStringLiteral("e"), ">e\n\n"},
        // Header text is UTF-8, as typed.
        {2, QStringLiteral("геном Ω ü"), ">" + QStringLiteral("геном Ω ü").toUtf8() + "\nAA\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QFileInfo target(dir.filePath(QStringLiteral("out.fa")));
        FastaDocument doc(target, c.header, QByteArray(c.length, 'A'), 0);
        // errorText is printed on failure, so a failing save shows its reason.
        ASSERT_TRUE(doc.saveAs(target, false)) << doc.errorText.toStdString();
        EXPECT_EQ(readFileBytes(target.absoluteFilePath()), c.expected);

        // Reading the file back checks that the layout loads as the same letters and header.
        FastaDocument back(partOf(target.absoluteFilePath()));
        EXPECT_EQ(sequenceOf(back), QByteArray(c.length, 'A'));
        EXPECT_EQ(back.getHeaderLine(), c.header.isEmpty() ? QStringLiteral("unknown") : c.header);
    }
}

TEST(FastaDocument, AppendingAddsRecords)
{
    QTemporaryDir dir;
    const QFileInfo target(dir.filePath(QStringLiteral("two.fa")));
    FastaDocument a(target, QStringLiteral("a"), "ACGT", 0);
    FastaDocument b(target, QStringLiteral("b"), "GG", 0);
    ASSERT_TRUE(a.saveAs(target, false));
    // The second save appends, so the first record stays and the second follows it.
    ASSERT_TRUE(b.saveAs(target, true));
    EXPECT_EQ(readFileBytes(target.absoluteFilePath()), QByteArray(">a\nACGT\n>b\nGG\n"));
}

TEST(FastaDocument, FailedSaveLeavesOldFileAndReportsIt)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, QStringLiteral("keep.fa"), ">old\nAC\n");
    // A large file fails on a write; a small one only when the last buffered bytes reach the disk.
    for (const qsizetype size : {200000, 6000}) {
        FastaDocument doc(QFileInfo(path), QStringLiteral("new"), QByteArray(size, 'G'), 0);
        {
            // While limit is in scope, the save is expected to fail. errorText is checked after
            // the scope closes and names the file by its file name alone.
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(doc.saveAs(QFileInfo(path), false)) << size;
        }
        EXPECT_EQ(doc.errorText, QStringLiteral("Error while writing file: keep.fa! (%1)").arg(FileSizeLimit::reason()))
            << size << " " << qPrintable(doc.errorText);
        // The old content must still be there after either failure.
        EXPECT_EQ(readFileBytes(path), QByteArray(">old\nAC\n")) << size;
    }

    FastaDocument doc(QFileInfo(path), QStringLiteral("new"), "ACGT", 0);

    const QFileInfo nowhere(dir.filePath(QStringLiteral("no/such/folder/x.fa")));
    // The folder does not exist, so opening fails. The message names x.fa and gives a reason in
    // brackets.
    EXPECT_FALSE(doc.saveAs(nowhere, false));
    EXPECT_TRUE(doc.errorText.startsWith(QStringLiteral("Couldn't open file for writing: x.fa! (")))
        << qPrintable(doc.errorText);
}

TEST(FastaDocument, SaveRefusesToReplaceAMultiRecordFile)
{
    QTemporaryDir dir;
    const QByteArray content(">a\nACGT\n>b\nGG\n");
    const QString path = writeTextFile(dir, QStringLiteral("multi.fa"), content);
    // ">a\nACGT\n" is 8 bytes, so offset 8 is where ">b" starts: the document is the second of two
    // records.
    FastaDocument doc(partOf(path, 8));
    // Saving one record over a file that holds two is refused, and the file keeps both records.
    EXPECT_FALSE(doc.save());
    EXPECT_FALSE(doc.errorText.isEmpty());
    EXPECT_EQ(readFileBytes(path), content);

    FastaDocument missing(partOf(dir.filePath(QStringLiteral("gone.fa"))));
    // A document whose source file does not exist cannot be saved elsewhere, and no output file is
    // created.
    EXPECT_FALSE(missing.saveAs(QFileInfo(dir.filePath(QStringLiteral("out.fa"))), false));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.fa"))));
    EXPECT_FALSE(missing.errorText.isEmpty());
}

TEST(FastaDocument, RecordScanCountsAndCancels)
{
    QTemporaryDir dir;
    const QString path =
        writeTextFile(dir, QStringLiteral("m.fa"), "junk\n>r1 first\nACGT\nAC\n\n>r2\nMKLV\n>gi|1| third one\nNN\n");
    QString error;
    auto records = FastaDocument::findRecords(QFileInfo(path), true, error, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 3);
    EXPECT_EQ(records->at(0).offset, 5);
    EXPECT_EQ(records->at(0).name, QStringLiteral("r1 first"));
    EXPECT_EQ(records->at(0).length, 6);
    EXPECT_EQ(records->at(1).name, QStringLiteral("r2"));
    // r2's letters MKLV are typed as amino acids by the listing itself.
    EXPECT_EQ(records->at(1).sequenceType, Alphabet::AminoAcids);
    // The third header is named by the text after its last '|'.
    EXPECT_EQ(records->at(2).name, QStringLiteral("third one"));
    EXPECT_EQ(records->at(2).index, 2);

    records = FastaDocument::findRecords(QFileInfo(path), false, error, nullptr);
    ASSERT_NE(records, nullptr);
    // Listing without counting leaves every length at -1.
    EXPECT_EQ(records->at(1).length, -1);

    // A listed record opens straight from its reference, and the loaded type agrees with the
    // listing's.
    FastaDocument second(records->at(1));
    EXPECT_EQ(sequenceOf(second), QByteArray("MKLV"));
    EXPECT_EQ(static_cast<SequenceImpl*>(second.getSequence())->getSequenceType(), Alphabet::AminoAcids);

    const bool cancel = true;
    // A true cancel flag makes findRecords stop, return null and set the interruption message.
    EXPECT_EQ(FastaDocument::findRecords(QFileInfo(path), true, error, &cancel), nullptr);
    EXPECT_EQ(error, QStringLiteral("Operation interrupted by the user."));
}

// Only a ">" that begins a line starts a record: one inside a line is read as the listing counts it,
// so nothing after it is lost and a join places the next record by the listed length.
TEST(FastaDocument, AGreaterThanSignInsideALineIsNoRecordStart)
{
    QTemporaryDir dir;
    // Record a's letters are "ACGT>GGCC" and "TTAA": 9 + 4 = 13, with the '>' counted as one of
    // them.
    const QString path = writeTextFile(dir, QStringLiteral("gt.fa"), ">a\nACGT>GGCC\nTTAA\n>b\nGG\n");
    QString error;
    const auto records = FastaDocument::findRecords(QFileInfo(path), true, error, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).length, 13);
    FastaDocument first(records->at(0));
    ASSERT_TRUE(first.load());
    EXPECT_EQ(sequenceOf(first).size(), 13);
    // Only the last eight letters are checked; the first five are left open.
    EXPECT_TRUE(sequenceOf(first).endsWith("GGCCTTAA"));
    QList<QByteArray> sequences;
    // readRecords hands each record to the callback in listing order. Record b must come out as
    // "GG", so it is found right after a's 13 letters.
    ASSERT_TRUE(FastaDocument::readRecords(*records, [&](const MultiDocPartRef&, const QString&, const SequenceImpl& sequence) {
        sequences.append(sequence.getBytes());
        return true;
    }));
    EXPECT_EQ(sequences, (QList<QByteArray>{sequenceOf(first), QByteArray("GG")}));
}

TEST(FastaDocument, RealFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* file;
        int records;
        qint64 totalLength;
    };
    const Case cases[] = {
        {"fasta/NC_005816.fna", 1, 9609},
        {"fasta/NC_005816.ffn", 10, 5814},
        {"fasta/NC_005816.faa", 10, 1928},
        {"fasta/ct.fasta.gz", 1, 1042519},
        {"edge/fasta/dups.fasta", 5, 24},
        {"edge/fasta/kaks-torture.fasta", 64, 192},
        {"edge/fasta/noid.fa", 1, 19},
        {"edge/fasta/ambignuc.fasta", 1, 32},
        {"edge/fasta/dnagap.fasta", 1, 100},
        {"edge/fasta/seqspace.txt", 1, 2167},
        {"edge/fasta/dna.m-fasta-long", 3, 2043},
        {"edge/fasta/dna.nonewline", 1, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QFileInfo file(plainDataFile(QLatin1String(c.file), dir));
        // Lengths from the listing go into counted and loaded sequence lengths into loaded; both
        // must equal the case's total.
        auto records = DNAUtils::findDocumentParts(file, true, nullptr);
        ASSERT_NE(records, nullptr) << DNAUtils::getLastErrorText().toStdString();
        EXPECT_EQ(records->size(), c.records);
        qint64 counted = 0;
        qint64 loaded = 0;
        for (MultiDocPartRef& r : *records) {
            counted += r.length;
            std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(r));
            ASSERT_NE(doc, nullptr);
            ASSERT_NE(doc->getSequence(), nullptr) << doc->errorText.toStdString();
            loaded += doc->getSequence()->getLength();
            // Every loaded record must carry a name.
            EXPECT_FALSE(doc->getSequenceName().isEmpty());
        }
        EXPECT_EQ(counted, c.totalLength);
        EXPECT_EQ(loaded, c.totalLength);
    }
}

TEST(FastaDocument, OddFilesLoadWithoutFailing)
{
    // Comment lines are not part of the format the reader knows: they load as
    // letters, which is what the count here shows.
    for (const char* name : {"edge/fasta/legacy_semicolon.fasta", "edge/fasta/kaks-torture.fasta"}) {
        SCOPED_TRACE(name);
        // The format code Unknown leaves openDocument to choose the reader.
        MultiDocPartRef part = partOf(dataPath(QLatin1String(name)), 0, DNAUtils::Unknown);
        std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->getSequence(), nullptr);
        EXPECT_GT(doc->getSequence()->getLength(), 0);
    }
}

TEST(RawDocument, LoadSkipsLineEndsAndSavesBytes)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, QStringLiteral("s.chr"), "acgt\r\nnnGG\n");
    RawDocument doc(partOf(path, 0, DNAUtils::Raw));
    // A raw file is named by its file name alone.
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("s.chr"));
    // Line ends are skipped and letters are upper-cased.
    EXPECT_EQ(sequenceOf(doc), QByteArray("ACGTNNGG"));
    EXPECT_EQ(static_cast<SequenceImpl*>(doc.getSequence())->getSequenceType(), Alphabet::Nucleotides);

    const QFileInfo target(dir.filePath(QStringLiteral("t.chr")));
    ASSERT_TRUE(doc.saveAs(target, false));
    // Saving writes the letters with no header and no line ends.
    EXPECT_EQ(readFileBytes(target.absoluteFilePath()), QByteArray("ACGTNNGG"));

    RawDocument missing(partOf(dir.filePath(QStringLiteral("gone.chr")), 0, DNAUtils::Raw));
    // A raw document whose file is missing cannot be saved, and the earlier output stays as it
    // was.
    EXPECT_FALSE(missing.saveAs(target, false));
    EXPECT_EQ(readFileBytes(target.absoluteFilePath()), QByteArray("ACGTNNGG"));

}

} // namespace

TEST(FastaDocument, ReadingAllRecordsAtOnceGivesWhatEachRecordGivesAlone)
{
    QTemporaryDir dir;
    QString error;
    const QString handMade = writeTextFile(dir, QStringLiteral("mixed.fa"),
                                           "\n>first  one \nacgt\n\nNNac\n>\nGG\n> protein\nMKLVWWQEEPRT\n>last\nAC");
    for (const QString& path : {dataPath(QStringLiteral("fasta/NC_005816.ffn")), dataPath(QStringLiteral("fasta/NC_005816.faa")),
                                dataPath(QStringLiteral("edge/fasta/dna.m-fasta-long")), handMade}) {
        const auto records = FastaDocument::findRecords(QFileInfo(path), true, error, nullptr);
        ASSERT_TRUE(records) << qPrintable(path);
        QStringList headers;
        QList<QByteArray> sequences;
        QList<int> types;
        // readRecords gives each record's header and sequence in listing order. Below, each is set
        // against the same record loaded on its own.
        ASSERT_TRUE(FastaDocument::readRecords(*records, [&](const MultiDocPartRef&, const QString& header,
                                                             const SequenceImpl& sequence) {
            headers.append(header);
            sequences.append(sequence.getBytes());
            types.append(sequence.getSequenceType());
            return true;
        }));
        ASSERT_EQ(sequences.size(), records->size()) << qPrintable(path);
        for (qsizetype i = 0; i < records->size(); ++i) {
            FastaDocument alone((*records)[i]);
            ASSERT_TRUE(alone.load());
            // Header, bytes and type must match record by record.
            EXPECT_EQ(headers[i], alone.getHeaderLine()) << qPrintable(path) << " record " << i;
            EXPECT_EQ(sequences[i], sequenceOf(alone)) << qPrintable(path) << " record " << i;
            EXPECT_EQ(types[i], alone.getSequenceImpl()->getSequenceType()) << qPrintable(path) << " record " << i;
        }
    }

    // The taker can stop the reading.
    const auto records = FastaDocument::findRecords(QFileInfo(handMade), false, error, nullptr);
    int taken = 0;
    EXPECT_FALSE(FastaDocument::readRecords(*records, [&](const MultiDocPartRef&, const QString&, const SequenceImpl&) {
        // The callback's return value decides whether reading goes on. The first call returns true
        // (1 < 2) and the second false (2 < 2), so reading stops after two records and readRecords
        // returns false.
        return ++taken < 2;
    }));
    EXPECT_EQ(taken, 2);
}
