/*
 * Checks DNAUtils as it recognises sequence file formats, opens and creates documents, splits
 * files into parts and joins parts into one sequence. It also checks Alphabet's character tables
 * and sequence-type detection. Files are written into a QTemporaryDir with writeTextFile or taken
 * from the test data through dataPath. Failing calls return null or a failure code and leave a
 * message in getLastErrorText, which tests compare as exact text and which is kept per thread.
 */
#include "testfiles.h"

#include <util_dna/alphabet.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/rawdocument.h>
#include <util_dna/sequenceimpl.h>

#include <gtest/gtest.h>

#include <QThread>

#include <climits>
#include <sys/stat.h>
#include <memory>

#include "messagecapture.h"

namespace {

TEST(DNAUtils, FileFilterListsTheFormatsInOrder)
{
    // Entries are separated by ";;". The first unites every supported extension and the last
    // matches any file.
    const QStringList entries = DNAUtils::getFileFilter().split(QStringLiteral(";;"));
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[0], QStringLiteral("All supported formats (*.abi *.abif *.chr *.seq *.dmx *.emb *.embl *.fa "
                                         "*.fasta *.fna *.gb *.gbk *.gen *.ab1 *.scf)"));
    EXPECT_EQ(entries[5], QStringLiteral("Fasta files (*.fa *.fasta *.fna)"));
    EXPECT_EQ(entries[6], QStringLiteral("GenBank files (*.gb *.gbk *.gen)"));
    EXPECT_EQ(entries[8], QStringLiteral("All files (*)"));
}

TEST(DNAUtils, DetectFormatFromFirstNonBlankLine)
{
    QTemporaryDir dir;
    // 200 filler bytes with "ABI" written at offset 128. The 130-byte prefix used below cuts off
    // the final I.
    QByteArray abiAt128(200, 'x');
    abiAt128.replace(128, 3, "ABI");
    struct Case {
        const char* name;
        QByteArray content;
        int expected;
    };
    // Blank lines before content are skipped. ID and SQ lines mean EMBL; LOCUS and ORIGIN mean
    // GenBank. Lines starting with ";" may precede a FASTA record, but other text before ">" makes
    // the file Unknown. A .seq bank header followed by LOCUS counts as GenBank. The .CHR extension
    // gives Raw whatever the content.
    const Case cases[] = {
        {"a.gb", "LOCUS       X\n", DNAUtils::GenBank},
        {"b.txt", "\n  \n\t\n>chr1\nACGT\n", DNAUtils::Fasta},
        {"c.txt", "ID   X; SV 1\n", DNAUtils::EMBL},
        {"d.txt", "SQ   Sequence 10 BP;\n", DNAUtils::EMBL},
        {"e.txt", "ORIGIN\n", DNAUtils::GenBank},
        {"f.txt", "ABIF...", DNAUtils::ABIF},
        {"g.txt", ".scf....", DNAUtils::SCF},
        {"h.txt", "", DNAUtils::Unknown},
        {"i.txt", "\n   \n", DNAUtils::Unknown},
        {"j.bin", abiAt128, DNAUtils::ABIF},
        {"k.bin", abiAt128.left(130), DNAUtils::Unknown},
        {"l.CHR", "LOCUS  but raw by its extension\n", DNAUtils::Raw},
        {"m.seq", "GBVRL1.SEQ          Genetic Sequence Data Bank\n\nLOCUS       AB000048\n", DNAUtils::GenBank},
        {"n.fa", ";comment\n;more\n>record\nACGT\n", DNAUtils::Fasta},
        {"o.txt", "some text\n>not a record\n", DNAUtils::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        EXPECT_EQ(DNAUtils::detectFormat(QFileInfo(writeTextFile(dir, QLatin1String(c.name), c.content))), c.expected);
        // The diagnostic line is only checked for unrecognised files with non-blank content.
        if (c.expected == DNAUtils::Unknown && !c.content.trimmed().isEmpty()) {
            EXPECT_EQ(log.count(QStringLiteral("add for another formats")), 1);
        }
    }
    // A missing file gives CannotOpen, except a .CHR name, which is judged Raw by extension
    // without opening it.
    EXPECT_EQ(DNAUtils::detectFormat(QFileInfo(dir.filePath(QStringLiteral("missing.gb")))), DNAUtils::CannotOpen);
    EXPECT_EQ(DNAUtils::detectFormat(QFileInfo(dir.filePath(QStringLiteral("missing.CHR")))), DNAUtils::Raw);

    // detectFeatureFileFormat reports the .dmx file as Dmx and keeps GenBank for a GenBank file.
    const QString dmx = writeTextFile(dir, QStringLiteral("r.dmx"), "K=3\n");
    EXPECT_EQ(DNAUtils::detectFeatureFileFormat(QFileInfo(dmx)), DNAUtils::Dmx);
    EXPECT_EQ(DNAUtils::detectFeatureFileFormat(QFileInfo(dataPath(QStringLiteral("genbank/NC_005816.gb")))),
              DNAUtils::GenBank);
}

TEST(DNAUtils, CheckFileAndOpenDocument)
{
    QTemporaryDir dir;
    const QFileInfo missing(dir.filePath(QStringLiteral("none.fa")));
    // The error text carries the absolute path of the file that was not found.
    EXPECT_FALSE(DNAUtils::checkFile(missing));
    EXPECT_EQ(DNAUtils::getLastErrorText(), QStringLiteral("File not found %1!").arg(missing.absoluteFilePath()));

    MultiDocPartRef part;
    part.file = missing;
    EXPECT_EQ(DNAUtils::openDocument(part), nullptr);

    // openDocument fills formatCode when it detects the format, and the GenBankDocument it returns
    // is not loaded yet. The caller owns it.
    part.file = QFileInfo(dataPath(QStringLiteral("genbank/NC_005816.gb")));
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(part));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(part.formatCode, DNAUtils::GenBank);
    EXPECT_NE(dynamic_cast<GenBankDocument*>(doc.get()), nullptr);
    EXPECT_FALSE(doc->isLoaded());

    // A format code openDocument does not handle gives null.
    part.formatCode = 1001;
    EXPECT_EQ(DNAUtils::openDocument(part), nullptr);

    const SequenceImpl seq(QByteArray("ACGT"), 0);
    const QFileInfo target(dir.filePath(QStringLiteral("new.fa")));
    // createDocument builds a FASTA document around the given sequence but returns null for ABIF.
    std::unique_ptr<DNADocument> fasta(DNAUtils::createDocument(DNAUtils::Fasta, target, QStringLiteral("x"), &seq));
    ASSERT_NE(dynamic_cast<FastaDocument*>(fasta.get()), nullptr);
    EXPECT_EQ(QByteArray(fasta->getSequence()->getData(), 4), QByteArray("ACGT"));
    EXPECT_EQ(DNAUtils::createDocument(DNAUtils::ABIF, target, QStringLiteral("x"), &seq), nullptr);
}

TEST(DNAUtils, FindDocumentParts)
{
    QTemporaryDir dir;
    const QString unknown = writeTextFile(dir, QStringLiteral("u.txt"), "hello\n");
    EXPECT_EQ(DNAUtils::findDocumentParts(QFileInfo(unknown), false, nullptr), nullptr);
    EXPECT_EQ(DNAUtils::getLastErrorText(),
              QStringLiteral("File type not supported %1!").arg(QFileInfo(unknown).absoluteFilePath()));

    const QFileInfo missing(dir.filePath(QStringLiteral("gone.gb")));
    EXPECT_EQ(DNAUtils::findDocumentParts(missing, false, nullptr), nullptr);
    EXPECT_EQ(DNAUtils::getLastErrorText(), QStringLiteral("File not found %1!").arg(missing.absoluteFilePath()));

    // A raw file becomes one part named after the file. Its length of 9 is the whole file size, 8
    // letters plus the newline. A successful call leaves the error text empty.
    const QString raw = writeTextFile(dir, QStringLiteral("s.chr"), "ACGTACGT\n");
    auto parts = DNAUtils::findDocumentParts(QFileInfo(raw), true, nullptr);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->size(), 1);
    EXPECT_EQ(parts->first().length, 9);
    EXPECT_EQ(parts->first().name, QStringLiteral("s.chr"));
    EXPECT_EQ(parts->first().formatCode, DNAUtils::Raw);
    EXPECT_TRUE(DNAUtils::getLastErrorText().isEmpty());

    // The multi-record GenBank sample splits into 9 parts.
    parts = DNAUtils::findDocumentParts(QFileInfo(dataPath(QStringLiteral("genbank/gbbct1.seq"))), true, nullptr);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->size(), 9);

    // A packed file says what it is and what to do, whatever its name.
    for (const char* name : {"NC_004463.gbk.gz", "packed.gb"}) {
        QFile::copy(dataPath(QStringLiteral("NC_004463.gbk.gz")), dir.filePath(QLatin1String(name)));
        const QFileInfo packed(dir.filePath(QLatin1String(name)));
        EXPECT_EQ(DNAUtils::findDocumentParts(packed, true, nullptr), nullptr);
        EXPECT_EQ(DNAUtils::getLastErrorText(),
                  QStringLiteral("File %1 is compressed with gzip: unpack it first (for example with gunzip), then "
                                 "open the unpacked file!")
                      .arg(packed.absoluteFilePath()));
    }
}

// A FIFO would block the first read for good, so files that are not regular are refused before any
// read; an empty file says so instead of being taken for an unknown format.
TEST(DNAUtils, RefusesWhatIsNoRegularFileAndNamesAnEmptyOne)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.gb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = writeTextFile(dir, QStringLiteral("empty.gb"), "");
    // A FIFO, a directory, a device file and an empty file each yield null with their own message.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {fifo, QStringLiteral("%1 is not a regular file!").arg(QFileInfo(fifo).absoluteFilePath())},
        {dir.path(), QStringLiteral("%1 is not a regular file!").arg(QFileInfo(dir.path()).absoluteFilePath())},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null is not a regular file!")},
        {empty, QStringLiteral("File %1 is empty!").arg(QFileInfo(empty).absoluteFilePath())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DNAUtils::findDocumentParts(QFileInfo(c.path), true, nullptr), nullptr) << qPrintable(c.path);
        EXPECT_EQ(DNAUtils::getLastErrorText(), c.message);
    }
    // detectFormat also answers CannotOpen for the FIFO. openDocument refuses it even with the
    // format already set, and records the same message.
    EXPECT_EQ(DNAUtils::detectFormat(QFileInfo(fifo)), DNAUtils::CannotOpen);
    MultiDocPartRef part;
    part.file = QFileInfo(fifo);
    part.formatCode = DNAUtils::GenBank;
    EXPECT_EQ(DNAUtils::openDocument(part), nullptr);
    EXPECT_EQ(DNAUtils::getLastErrorText(), cases[0].message);
}

TEST(DNAUtils, MergePartsLayoutAndLimits)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, QStringLiteral("three.fa"),
                                       ">a\n" + QByteArray(10, 'A') + "\n>b\n" + QByteArray(20, 'C') + "\n>c\n"
                                           + QByteArray(30, 'G') + "\n");
    auto parts = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->size(), 3);

    // Records of 10, 20 and 30 letters with gap 5 give 10 A, 5 N, 20 C, 5 N, 30 G, 70 letters in
    // all. N fills only the space between parts.
    auto joined = DNAUtils::mergeParts(*parts, 5);
    ASSERT_NE(joined, nullptr);
    const QByteArray expected =
        QByteArray(10, 'A') + QByteArray(5, 'N') + QByteArray(20, 'C') + QByteArray(5, 'N') + QByteArray(30, 'G');
    EXPECT_EQ(joined->getBytes(), expected);
    EXPECT_EQ(joined->getSequenceType(), SequenceImpl::Nucleotides);

    // A gap one above MaxGap is refused, and the message carries the rejected size.
    EXPECT_EQ(DNAUtils::mergeParts(*parts, DNAUtils::MaxGap + 1), nullptr);
    EXPECT_EQ(DNAUtils::getLastErrorText(), QStringLiteral("Illegal gap size 100000001"));

    QList<MultiDocPartRef> none;
    // An empty part list gives null.
    EXPECT_EQ(DNAUtils::mergeParts(none, 0), nullptr);

    // 30 records with the largest gap reach beyond the int range of positions.
    QList<MultiDocPartRef> many;
    for (int i = 0; i < 30; ++i)
        many.append(parts->first());
    // 30 parts of 10 letters with 29 gaps of 100000000 total 2900000300, above INT_MAX 2147483647.
    EXPECT_EQ(DNAUtils::mergeParts(many, DNAUtils::MaxGap), nullptr);
    EXPECT_TRUE(DNAUtils::getLastErrorText().startsWith(QStringLiteral("Joined sequence is too long")));

    // The largest gap itself is accepted.
    QList<MultiDocPartRef> two = parts->mid(0, 2);
    auto wide = DNAUtils::mergeParts(two, DNAUtils::MaxGap);
    ASSERT_NE(wide, nullptr);
    // Two parts of 10 and 20 letters plus one MaxGap gap.
    EXPECT_EQ(wide->getLength(), 30 + int(DNAUtils::MaxGap));

    const QString protein = writeTextFile(dir, QStringLiteral("mixed.fa"), ">n\nACGT\n>p\nMKLVWQE\n");
    auto mixed = DNAUtils::findDocumentParts(QFileInfo(protein), true, nullptr);
    ASSERT_NE(mixed, nullptr);
    // A nucleotide record next to a protein record cannot be joined.
    EXPECT_EQ(DNAUtils::mergeParts(*mixed, 1), nullptr);
    EXPECT_EQ(DNAUtils::getLastErrorText(), QStringLiteral("Inconsistent sequence types detected"));
}

TEST(DNAUtils, DetectSequenceType)
{
    struct Case {
        const char* data;
        const char* skip;
        const char* stop;
        int expected;
    };
    const char* blank = Alphabet::getBlankTable();
    // Only A, C, G, T and N, in either case, count as nucleotides. U or other letters and * give
    // AminoAcids. A byte in neither set, such as a newline or 0x01, gives OtherType unless the
    // skip table marks it. The stop set ends the scan at ">", so the protein record after it is
    // ignored. Empty input counts as Nucleotides.
    const Case cases[] = {
        {"ACGTN", nullptr, nullptr, Alphabet::Nucleotides},
        {"acgtn", nullptr, nullptr, Alphabet::Nucleotides},
        {"ACGU", nullptr, nullptr, Alphabet::AminoAcids},
        {"MKVLAAGX*", nullptr, nullptr, Alphabet::AminoAcids},
        {"ACGT\nACGT\n", nullptr, nullptr, Alphabet::OtherType},
        {"ACGT\nACGT\n", blank, nullptr, Alphabet::Nucleotides},
        {"ACGT\n>pep\nMKV", blank, ">", Alphabet::Nucleotides},
        {"AC\x01GT", nullptr, nullptr, Alphabet::OtherType},
        {"", nullptr, nullptr, Alphabet::Nucleotides},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Alphabet::detectSequenceType(c.data, unsigned(qstrlen(c.data)), c.skip, c.stop), c.expected);
    }
}

TEST(DNAUtils, CharacterTables)
{
    // Tables are indexed by character code. The blank table holds 1 for space and CR and 0 for
    // digits. The identity table maps each byte to itself. The blank text is 256 characters with
    // no zero byte. Table 0 uppercases a and maps u to N, table 1 uppercases m, and table 2 keeps
    // m lower case.
    EXPECT_EQ(Alphabet::getBlankTable()[' '], 1);
    EXPECT_EQ(Alphabet::getBlankTable()['\r'], 1);
    EXPECT_EQ(Alphabet::getBlankTable()['0'], 0);
    EXPECT_EQ(Alphabet::getBlankOrDigitTable()['7'], 1);
    EXPECT_EQ(Alphabet::getBlankOrDashTable()['-'], 1);
    EXPECT_EQ(Alphabet::getIdentityTable()[0xE9], char(0xE9));
    EXPECT_EQ(qstrlen(Alphabet::getBlankText()), 256u);
    EXPECT_EQ(Alphabet::getAlphabetTable(0)['a'], 'A');
    EXPECT_EQ(Alphabet::getAlphabetTable(0)['u'], 'N');
    EXPECT_EQ(Alphabet::getAlphabetTable(1)['m'], 'M');
    EXPECT_EQ(Alphabet::getAlphabetTable(2)['m'], 'm');
}

TEST(DNAUtils, LastErrorTextIsPerThread)
{
    // A new thread starts with a null error text, and what it sets stays invisible to the main
    // thread. Setting QString() makes the text null again.
    DNAUtils::setLastErrorText(QStringLiteral("main thread"));
    QString seenInWorker = QStringLiteral("unset");
    bool workerNull = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        workerNull = DNAUtils::getLastErrorText().isNull();
        DNAUtils::setLastErrorText(QStringLiteral("worker"));
        seenInWorker = DNAUtils::getLastErrorText();
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(workerNull);
    EXPECT_EQ(seenInWorker, QStringLiteral("worker"));
    EXPECT_EQ(DNAUtils::getLastErrorText(), QStringLiteral("main thread"));
    DNAUtils::setLastErrorText(QString());
    EXPECT_TRUE(DNAUtils::getLastErrorText().isNull());
}

} // namespace
