/*
 * Checks the GenBank and EMBL readers, the GenBank writer, LineReader (the line source those
 * readers scan) and the record listings of findRecords and findDocumentParts. A listing produces
 * MultiDocPartRef entries, which DNAUtils::openDocument or readDocuments turn back into documents.
 * Most tests write a small fixture, open it at an offset and compare header fields, features,
 * letters, errors and warnings; others read whole sample files and check counts. Several compare
 * two roads to the same record through dumpOf, which turns everything a reading gives into text.
 * The sequence-ahead size is a static setting that one test changes and sets again at its end.
 */
#include "testfiles.h"

#include <util_dna/alphabet.h>
#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/embldocument.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/fastadocument.h>
#include <util_dna/formats/featuretablereader_p.h>
#include <util_dna/formats/linereader_p.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/proteintableimpl.h>
#include <util_dna/sequenceimpl.h>

#include <openapi/dnatable.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QStringDecoder>

#include <memory>
#include <limits>
#include <QDir>
#include <QTextStream>

#include "messagecapture.h"

namespace {

// A LOCUS line claiming 40 bases, the length of the one-line sequences in the fixtures below.
const QByteArray kLocus = "LOCUS       TEST01                    40 bp    DNA     linear   BCT 05-JAN-2026\n";

// Like partOf in the FASTA tests, but with the GenBank format code fixed. Tests that need another
// format overwrite formatCode.
MultiDocPartRef recordOf(const QString& path, qint64 offset = 0)
{
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    part.offset = offset;
    part.formatCode = DNAUtils::GenBank;
    return part;
}

QByteArray sequenceOf(DNADocument& doc)
{
    const Sequence* s = doc.getSequence();
    return s == nullptr ? QByteArray() : QByteArray(s->getData(), s->getLength());
}

QString qualifier(const Feature* f, const char* name)
{
    const FeatureQualifier* q = f->findQualifier(QLatin1String(name));
    return q == nullptr ? QStringLiteral("<none>") : q->getValue();
}

// A location as start and end. The expectations below show start is zero-based and end exclusive:
// "1..10" is {0, 10} and "5" is {4, 5}.
struct Span {
    int start;
    int end;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spansOf(const Feature* f)
{
    std::vector<Span> spans;
    for (const FeatureLocation* l : f->getLocations())
        spans.push_back({l->getStart(), l->getEnd()});
    return spans;
}

TEST(GenBankDocument, LocusLines)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray line;
        bool ok;
        const char* name;
        unsigned length;
        const char* date;
    };
    // Names, lengths and dates are read where present, and the date may be absent. A length of
    // eleven digits gives 0. A line with nothing but "1 bp" after the name is refused.
    const Case cases[] = {
        {"LOCUS       NC_005816               9609 bp    DNA     circular BCT 21-JUL-2008", true, "NC_005816",
         9609, "21-JUL-2008"},
        {"LOCUS       AC007323    86436 bp    DNA             PLN       19-JAN-2000", true, "AC007323", 86436,
         "19-JAN-2000"},
        {"LOCUS       NODE_1                552825 bp    DNA     linear       22-MAR-2018", true, "NODE_1", 552825,
         "22-MAR-2018"},
        {"LOCUS       NC_002678     180 bp    DNA   circular  BCT", true, "NC_002678", 180, ""},
        {"LOCUS       HUGE     99999999999 bp    DNA   linear  BCT", true, "HUGE", 0, ""},
        {"LOCUS       X    1 bp                   DNA  linear", true, "X", 1, ""},
        {"LOCUS       SHORT                  1 bp", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Each LOCUS line is followed by a "//" end line, so it forms a complete record.
        const QString path = writeTextFile(dir, QStringLiteral("l.gb"), c.line + "\n//\n");
        GenBankDocument doc(recordOf(path));
        // A failed readHeader leaves errorText naming the absolute path.
        ASSERT_EQ(doc.readHeader(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(doc.errorText, QStringLiteral("Invalid feature table header: %1!").arg(QFileInfo(path).absoluteFilePath()));
            continue;
        }
        const GenBankLocus* locus = doc.getLocus();
        ASSERT_NE(locus, nullptr);
        EXPECT_EQ(locus->name, QLatin1String(c.name));
        EXPECT_EQ(locus->length, c.length);
        EXPECT_EQ(locus->date, QLatin1String(c.date));
        // The header's length follows the locus length, as an int.
        EXPECT_EQ(doc.getHeader()->length, int(c.length));
    }
}

// Header fixture: continuation lines for DEFINITION, DBLINK, ORGANISM, AUTHORS and COMMENT, two
// keys with no field of their own, and one reference block. It feeds the field checks and the
// writer checks below.
const QByteArray kHeaderFixture = kLocus
    + "DEFINITION  A test plasmid with a definition that goes on\n"
      "            over two lines.\n"
      "ACCESSION   TEST01\n"
      "VERSION     TEST01.1\n"
      "DBLINK      BioProject: PRJNA1\n"
      "            BioSample: SAMN2\n"
      "KEYWORDS    a; b.\n"
      "DATE        01-FEB-2001\n"
      "PROJECT     x\n"
      "SOURCE      Escherichia coli.\n"
      "  ORGANISM  Escherichia coli\n"
      "            Bacteria; Proteobacteria.\n"
      "REFERENCE   1  (bases 1 to 40)\n"
      "  AUTHORS   Smith,J., Jones,K. and\n"
      "            Brown,L.\n"
      "  TITLE     A title\n"
      "  JOURNAL   Unpublished\n"
      "   PUBMED   123\n"
      "COMMENT     First line of a comment\n"
      "            and its second line.\n"
      "FEATURES             Location/Qualifiers\n"
      "     source          1..40\n"
      "ORIGIN      \n"
      "        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n"
      "//\n";

TEST(GenBankDocument, HeaderFields)
{
    QTemporaryDir dir;
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("h.gb"), kHeaderFixture)));
    const GenBankHeader* h = doc.getHeader();
    ASSERT_NE(h, nullptr);
    // Continuation lines are joined with a single blank.
    EXPECT_EQ(h->definition, QStringLiteral("A test plasmid with a definition that goes on over two lines."));
    EXPECT_EQ(h->accession, QStringLiteral("TEST01"));
    EXPECT_EQ(h->version, QStringLiteral("TEST01.1"));
    // KEYWORDS and SOURCE lose their final period, while DEFINITION and COMMENT keep theirs.
    EXPECT_EQ(h->keywords, QStringLiteral("a; b"));
    EXPECT_EQ(h->date, QStringLiteral("01-FEB-2001"));
    EXPECT_EQ(h->source, QStringLiteral("Escherichia coli"));
    // ORGANISM keeps its line break and loses its final period.
    EXPECT_EQ(h->organism, QStringLiteral("Escherichia coli\nBacteria; Proteobacteria"));
    EXPECT_EQ(h->comment, QStringLiteral("First line of a comment and its second line."));
    // Keys without a field of their own are kept in file order as key and value, with
    // continuations joined.
    ASSERT_EQ(h->extraKeys.size(), 2);
    EXPECT_EQ(h->extraKeys[0].key, QStringLiteral("DBLINK"));
    EXPECT_EQ(h->extraKeys[0].value, QStringLiteral("BioProject: PRJNA1 BioSample: SAMN2"));
    EXPECT_EQ(h->extraKeys[1].key, QStringLiteral("PROJECT"));
    EXPECT_EQ(h->extraKeys[1].value, QStringLiteral("x"));
    ASSERT_EQ(h->references.size(), 1);
    // The reference number and its bases range stay one string.
    EXPECT_EQ(h->references[0].reference, QStringLiteral("1  (bases 1 to 40)"));
    EXPECT_EQ(h->references[0].authors, QStringLiteral("Smith,J., Jones,K. and Brown,L."));
    EXPECT_EQ(h->references[0].title, QStringLiteral("A title"));
    EXPECT_EQ(h->references[0].pubmed, QStringLiteral("123"));
    // With no VELMORA line, the sequence name is the definition followed by the accession, and the
    // document is read-only.
    EXPECT_EQ(doc.getSequenceName(), QStringLiteral("A test plasmid with a definition that goes on over two lines. TEST01"));
    EXPECT_TRUE(doc.isReadOnly());
    EXPECT_EQ(h->length, 40);
}

TEST(GenBankDocument, VelmoraLineNamesTheDocumentAndMakesItWritable)
{
    QTemporaryDir dir;
    const QByteArray text = kLocus + "DEFINITION  Something.\nVELMORA     my annotation\nFEATURES             "
                                     "Location/Qualifiers\n//\n";
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("v.gb"), text)));
    // The name is there before anyone asked for the header.
    EXPECT_EQ(doc.getName(), QStringLiteral("my annotation"));
    EXPECT_TRUE(doc.hasHeader());
    // The VELMORA line makes the document writable, unlike the header fixture above.
    EXPECT_FALSE(doc.isReadOnly());
}

// Table fixture: a join over two lines, a valueless qualifier, values broken over lines, a
// single-base location, order(), bond() with a qualifier, and complement() with partial ends.
const QByteArray kTableFixture = kLocus
    + "FEATURES             Location/Qualifiers\n"
      "     CDS             join(1..10,\n"
      "                     20..30)\n"
      "                     /gene=\"abc\"\n"
      "                     /pseudo\n"
      "                     /note=\"a note broken\n"
      "                     over two lines\"\n"
      "                     /translation=\"MKV\n"
      "                     LLA\"\n"
      "     misc_feature    5\n"
      "     gene            order(1..3,5..7)\n"
      "     gene            bond(1..3)\n"
      "                     /gene=\"dropped\"\n"
      "     gene            complement(<2..>9)\n"
      "ORIGIN      \n"
      "        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n"
      "//\n";

TEST(GenBankDocument, FeatureTable)
{
    QTemporaryDir dir;
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("t.gb"), kTableFixture)));
    // The spies count signals from the read: features are added in one batch and the dirty state
    // does not change.
    QSignalSpy added(&doc, &FeatureSource::si_onFeaturesAdded);
    QSignalSpy dirty(&doc, &FeatureSource::si_onDirtyToggle);
    ASSERT_TRUE(doc.readFeatureTable(nullptr));
    const FeatureVector& features = doc.getFeatures();
    // The fixture holds five entries but yields four features, because the bond() entry is
    // dropped.
    ASSERT_EQ(features.size(), 4);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(dirty.count(), 0);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_TRUE(doc.isReadOnly());

    const Feature* cds = features[0];
    EXPECT_EQ(cds->getKey(), QStringLiteral("CDS"));
    // "join(1..10,20..30)" gives {0, 10} and {19, 30}, and its text is kept without the line
    // break.
    EXPECT_EQ(spansOf(cds), (std::vector<Span>{{0, 10}, {19, 30}}));
    EXPECT_EQ(cds->getLocationText(), QStringLiteral("join(1..10,20..30)"));
    EXPECT_EQ(qualifier(cds, "gene"), QStringLiteral("\"abc\""));
    EXPECT_EQ(qualifier(cds, "pseudo"), QString());
    // A broken note is joined with a blank. The translation is joined with none: "MKV" and "LLA"
    // give "MKVLLA".
    EXPECT_EQ(qualifier(cds, "note"), QStringLiteral("\"a note broken over two lines\""));
    EXPECT_EQ(qualifier(cds, "translation"), QStringLiteral("\"MKVLLA\""));
    ASSERT_EQ(cds->getQualifiers().size(), 4);
    // Qualifiers keep file order, so /pseudo is second.
    EXPECT_EQ(cds->getQualifiers()[1]->getName(), QStringLiteral("pseudo"));

    EXPECT_EQ(features[1]->getKey(), QStringLiteral("misc_feature"));
    EXPECT_EQ(spansOf(features[1]), (std::vector<Span>{{4, 5}}));
    // order() keeps its ranges and its text; bond() cannot be read and only
    // that feature is dropped.
    EXPECT_EQ(spansOf(features[2]), (std::vector<Span>{{0, 3}, {4, 7}}));
    EXPECT_EQ(features[2]->getLocationText(), QStringLiteral("order(1..3,5..7)"));
    EXPECT_TRUE(features[3]->isComplement());
    // "<2..>9" gives {1, 9}, and the partial marks stay in the location text.
    EXPECT_EQ(spansOf(features[3]), (std::vector<Span>{{1, 9}}));
    EXPECT_EQ(features[3]->getLocationText(), QStringLiteral("complement(<2..>9)"));

    // The table ended at ORIGIN, so the sequence loads without a second search.
    EXPECT_EQ(sequenceOf(doc), QByteArray("ACGT").repeated(10));

    // A second read reads nothing.
    EXPECT_TRUE(doc.readFeatureTable(nullptr));
    // The added signal still counts one.
    EXPECT_EQ(added.count(), 1);
}

TEST(FeatureTableReader, EmblLinesReadLikeTheGenBankTable)
{
    QTemporaryDir dir;
    // In the EMBL form, FT lines carry the table and FH lines are skipped. The FT line after SQ is
    // not part of the table, so two features are expected.
    const QByteArray embl = "ID   TEST01; SV 1; linear; DNA; STD; PRO; 40 BP.\n"
                            "FH   Key             Location/Qualifiers\n"
                            "FH\n"
                            "FT   CDS             join(1..10,\n"
                            "FT                   20..30)\n"
                            "FT                   /gene=\"abc\"\n"
                            "FT                   /note=\"a note broken\n"
                            "FT                   over two lines\"\n"
                            "FT   misc_feature    5\n"
                            "XX\n"
                            "SQ   Sequence 40 BP;\n"
                            "FT   gene            1..3\n"
                            "//\n";
    QFile f(writeTextFile(dir, QStringLiteral("t.embl"), embl));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    LineReader in(&f);
    // The reader takes lines from the LineReader wrapped around the open QFile, laid out as EMBL.
    FeatureTableReader reader(in, FeatureTableReader::EMBLLayout);
    FeatureVector read;
    // read takes a cancel flag (none here) and fills the vector.
    ASSERT_TRUE(reader.read(nullptr, read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->getKey(), QStringLiteral("CDS"));
    EXPECT_EQ(read[0]->getLocationText(), QStringLiteral("join(1..10,20..30)"));
    EXPECT_EQ(qualifier(read[0], "gene"), QStringLiteral("\"abc\""));
    EXPECT_EQ(qualifier(read[0], "note"), QStringLiteral("\"a note broken over two lines\""));
    EXPECT_EQ(spansOf(read[1]), (std::vector<Span>{{4, 5}}));
    // The vector holds raw pointers, and the test deletes the features itself.
    qDeleteAll(read);
}

// A file cut short still opens, but says what is missing: the two lengths and the features past the end.
// Cut inside the line that starts the record, it opens empty and says so. The same record as GenBank and
// as EMBL.
TEST(FeaturedDocument, FileCutShortLoadsWithAWarning)
{
    QTemporaryDir dir;
    const struct {
        const char* file;
        const char* sequenceKey; // of the line that opens the sequence
        const char* firstKey;    // of the line that starts the record
        const char* claim;       // the length the header claims, as the warning tells it
    } formats[] = {
        {"genbank/NC_005816.gb", "ORIGIN", "LOCUS", "LOCUS gives 9609 bases"},
        {"embl/AE017046.embl", "SQ", "ID", "the ID line gives 9609 bases"},
    };
    for (const auto& format : formats) {
        const QByteArray whole = readFileBytes(dataPath(QLatin1String(format.file)));
        // origin is the first byte of the sequence key's line, one past the line feed before it.
        // end is where the last "//" begins.
        const qsizetype origin = whole.indexOf("\n" + QByteArray(format.sequenceKey)) + 1;
        const qsizetype end = whole.lastIndexOf("//");
        const QString claim = QLatin1String(format.claim);
        struct Case {
            const char* name;
            QByteArray bytes;
            QString expected; // empty: no warning
        };
        // The cuts fall half-way through the sequence, just before "//", at the start of the
        // sequence key line, and 20 bytes in, inside the first line.
        const Case cases[] = {
            {"whole", whole, QString()},
            {"half", whole.left(origin + (end - origin) / 2), "(the sequence ends early): " + claim + ", "},
            {"no end", whole.left(end), "(no closing \"//\" line): " + claim + ", 9609 were read; 0 features"},
            {"no sequence", whole.left(origin),
             QStringLiteral("(no %1 line): ").arg(QLatin1String(format.sequenceKey)) + claim + ", 0 were read; "},
            {"first line", whole.left(20),
             QStringLiteral(" seems cut short: it ends inside the %1 line that starts its last record.")
                 .arg(QLatin1String(format.firstKey))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.file) + " " + c.name);
            const QString fileName =
                QStringLiteral("%1.%2").arg(QLatin1String(c.name), QFileInfo(QLatin1String(format.file)).suffix());
            MultiDocPartRef part;
            part.file = QFileInfo(writeTextFile(dir, fileName, c.bytes));
            std::unique_ptr<DNADocument> opened(DNAUtils::openDocument(part));
            // openDocument chooses the reader from the file, and the result must be a
            // FeaturedDocument.
            auto* doc = dynamic_cast<FeaturedDocument*>(opened.get());
            ASSERT_NE(doc, nullptr);
            // loadAll succeeds on every cut; only warningText tells of the loss.
            ASSERT_TRUE(doc->loadAll()) << doc->errorText.toStdString();
            if (c.expected.isEmpty()) {
                EXPECT_TRUE(doc->warningText.isEmpty()) << doc->warningText.toStdString();
                continue;
            }
            EXPECT_TRUE(doc->warningText.startsWith(QStringLiteral("File ") + fileName + QLatin1Char(' ')))
                << doc->warningText.toStdString();
            EXPECT_TRUE(doc->warningText.contains(c.expected)) << doc->warningText.toStdString();
            if (QLatin1String(c.name) == QLatin1String("first line")) {
                // Nothing but the name of what was lost: never a nameless record.
                EXPECT_EQ(doc->getName(), QStringLiteral("unknown"));
                EXPECT_EQ(doc->getSequence()->getLength(), 0);
                EXPECT_TRUE(doc->getFeatures().isEmpty());
                continue;
            }
            // Every feature that reaches beyond the bases read is counted.
            qsizetype past = 0;
            for (const Feature* f : doc->getFeatures()) {
                for (const FeatureLocation* l : f->getLocations()) {
                    if (l->getEnd() > doc->getSequence()->getLength()) {
                        ++past;
                        break;
                    }
                }
            }
            EXPECT_TRUE(doc->warningText.endsWith(QStringLiteral("; %1 features lie past the end.").arg(past)));
            if (QLatin1String(c.name) == QLatin1String("half")) {
                // Cutting half the sequence must leave some features past the end.
                EXPECT_GT(past, 0);
            }
        }
    }

    // An ID line that states no length leaves nothing to compare the letters with: the record reads as
    // it is. A patent record's ID line ends with a count of sequences ("1 SQ"), which is no length.
    QByteArray noLength = readFileBytes(dataPath(QStringLiteral("embl/AE017046.embl")));
    // Dropping "; 9609 BP." takes the length out of the ID line.
    noLength.replace("; 9609 BP.\n", "\n");
    const qsizetype origin = noLength.indexOf("\nSQ") + 1;
    MultiDocPartRef part;
    // The file is cut 1000 bytes past the start of the SQ line, inside the sequence.
    part.file = QFileInfo(writeTextFile(dir, QStringLiteral("nolength.embl"), noLength.left(origin + 1000)));
    QList<MultiDocPartRef> parts = *DNAUtils::findDocumentParts(part.file, true, nullptr);
    parts += *DNAUtils::findDocumentParts(QFileInfo(dataPath(QStringLiteral("edge/embl/patents.embl"))), true, nullptr);
    // The cut file and the patent file give five records together.
    ASSERT_EQ(parts.size(), 5);
    for (MultiDocPartRef& record : parts) {
        SCOPED_TRACE(record.name.toStdString());
        EMBLDocument doc(record);
        ASSERT_TRUE(doc.loadAll()) << doc.errorText.toStdString();
        // A header without a length keeps -1, and a short sequence raises no warning.
        EXPECT_EQ(doc.getHeader()->length, -1);
        EXPECT_TRUE(doc.warningText.isEmpty()) << doc.warningText.toStdString();
    }
}

TEST(GenBankDocument, LineEndsDoNotMatter)
{
    QTemporaryDir dir;
    // Two variants: every line end made CRLF, and no line feed after the final "//".
    QByteArray crlf = kTableFixture;
    crlf.replace("\n", "\r\n");
    QByteArray noFinalNewline = kTableFixture;
    noFinalNewline.chop(1);
    GenBankDocument lf(recordOf(writeTextFile(dir, QStringLiteral("lf.gb"), kTableFixture)));
    for (const QByteArray& variant : {crlf, noFinalNewline}) {
        GenBankDocument other(recordOf(writeTextFile(dir, QStringLiteral("v.gb"), variant)));
        // Only getFeatures is called, without readFeatureTable. Here, as in the long-lines check
        // below, the features are expected to come from a read done on request.
        ASSERT_EQ(other.getFeatures().size(), lf.getFeatures().size());
        for (qsizetype i = 0; i < lf.getFeatures().size(); ++i) {
            const Feature* a = lf.getFeatures()[i];
            const Feature* b = other.getFeatures()[i];
            EXPECT_EQ(a->getLocationText(), b->getLocationText());
            EXPECT_EQ(spansOf(a), spansOf(b));
            ASSERT_EQ(a->getQualifiers().size(), b->getQualifiers().size());
            for (qsizetype q = 0; q < a->getQualifiers().size(); ++q)
                EXPECT_EQ(a->getQualifiers()[q]->getValue(), b->getQualifiers()[q]->getValue());
        }
        EXPECT_EQ(sequenceOf(other), sequenceOf(lf));
        EXPECT_EQ(other.getHeader()->definition, lf.getHeader()->definition);
    }
}

TEST(GenBankDocument, LongLinesAndContinuationsAreKeptWhole)
{
    QTemporaryDir dir;
    QByteArray join = "join(";
    // 600 ranges of ten bases, twenty apart: 1..10, 21..30, and so on up to 11981..11990.
    for (int i = 0; i < 600; ++i)
        join += QByteArray::number(i * 20 + 1) + ".." + QByteArray::number(i * 20 + 10) + (i < 599 ? "," : ")");
    QByteArray wrapped;
    for (qsizetype i = 0; i < join.size(); i += 58)
        wrapped += (i == 0 ? QByteArray() : QByteArray(21, ' ')) + join.mid(i, 58) + "\n";
    const QByteArray longNote(20000, 'n');
    const QByteArray text = kLocus + "FEATURES             Location/Qualifiers\n     CDS             " + wrapped
                            + "                     /note=\"" + longNote + "\"\n//\n";
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("long.gb"), text)));
    ASSERT_EQ(doc.getFeatures().size(), 1);
    const Feature* f = doc.getFeatures().first();
    // All 600 locations are read, and the text comes back without the inserted blanks and breaks.
    EXPECT_EQ(f->getLocations().size(), 600);
    EXPECT_EQ(f->getLocationText(), QString::fromLatin1(join));
    // The 20000-letter note is kept whole.
    EXPECT_EQ(qualifier(f, "note"), QString::fromLatin1("\"" + longNote + "\""));
}

TEST(GenBankDocument, EachRecordKeepsToItself)
{
    QTemporaryDir dir;
    // The first record has neither features nor a sequence; before the record
    // end was honoured it took the second record's.
    const QByteArray first = "LOCUS       FIRST                     10 bp    DNA     linear   BCT 05-JAN-2026\n"
                             "DEFINITION  first.\n//\n";
    const QByteArray second = "LOCUS       SECOND                    10 bp    DNA     linear   BCT 05-JAN-2026\n"
                              "DEFINITION  second.\nFEATURES             Location/Qualifiers\n"
                              "     gene            1..10\nORIGIN\n        1 ggggggggggg\n//\n";
    const QString path = writeTextFile(dir, QStringLiteral("two.gb"), first + second);
    QString error;
    auto records = GenBankDocument::findRecords(QFileInfo(path), true, error, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 2);
    // The first record has no letters. The second has 11, because "ggggggggggg" holds 11 letters
    // although LOCUS claims 10.
    EXPECT_EQ(records->at(0).length, 0);
    EXPECT_EQ(records->at(1).length, 11);
    // The second record starts right after the first record's bytes.
    EXPECT_EQ(records->at(1).offset, first.size());

    GenBankDocument a(records->at(0));
    EXPECT_EQ(a.getHeader()->definition, QStringLiteral("first."));
    EXPECT_TRUE(a.getFeatures().isEmpty());
    // Record a stops at its own "//" and takes none of b's letters.
    EXPECT_EQ(sequenceOf(a), QByteArray());
    GenBankDocument b(records->at(1));
    EXPECT_EQ(b.getFeatures().size(), 1);
    EXPECT_EQ(sequenceOf(b), QByteArray(11, 'G'));
}

TEST(GenBankDocument, CancelledReadAddsNothing)
{
    QTemporaryDir dir;
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("c.gb"), kTableFixture)));
    const bool cancel = true;
    // A set cancel flag makes readFeatureTable return false with this message.
    EXPECT_FALSE(doc.readFeatureTable(&cancel));
    EXPECT_EQ(doc.errorText, QStringLiteral("Operation aborted by user"));
    // Calling the base-class getFeatures shows what is stored: nothing was added by the cancelled
    // read.
    EXPECT_EQ(doc.FeatureSource::getFeatures().size(), 0);
    // A later read without the flag reads the whole table.
    EXPECT_TRUE(doc.readFeatureTable(nullptr));
    EXPECT_EQ(doc.getFeatures().size(), 4);
}

TEST(FeaturedDocument, ReadRecordTakesTheWholeRecordFromOneReading)
{
    // An EMBL record whose name comes from its DE and AC lines.
    const QByteArray embl = "ID   ONE; SV 1; 8 BP.\nAC   A1;\nDE   First.\nFH   Key             Location/Qualifiers\n"
                            "FT   gene            1..4\nFT                   /gene=\"one\"\nSQ   Sequence 8 BP;\n"
                            "     acgtacgt         8\n//\n";
    // Without a LOCUS line the header cannot be read; the table and the sequence still are, as
    // when they are asked for one by one.
    const QByteArray headless = "FEATURES             Location/Qualifiers\n     gene            1..4\n"
                                "ORIGIN\n        1 acgt\n//\n";
    struct Case {
        const char* name;
        QByteArray text;
        int format;
        const char* recordName;
        qsizetype features;
        QByteArray sequence;
    };
    // The GenBank fixture has no VELMORA line and gives "unknown". The EMBL record gives its
    // description and accession, and the headless one an empty name.
    const Case cases[] = {
        {"table.gb", kTableFixture, DNAUtils::GenBank, "unknown", 4, QByteArray("ACGT").repeated(10)},
        {"one.embl", embl, DNAUtils::EMBL, "First. A1", 1, "ACGTACGT"},
        {"headless.gb", headless, DNAUtils::GenBank, "", 1, "ACGT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeTextFile(dir, QString::fromLatin1(c.name), c.text);
        MultiDocPartRef record = recordOf(path);
        record.formatCode = c.format;
        std::unique_ptr<DNADocument> opened(DNAUtils::openDocument(record));
        auto* doc = dynamic_cast<FeaturedDocument*>(opened.get());
        ASSERT_NE(doc, nullptr);
        // readRecord reads header, table and sequence together.
        EXPECT_TRUE(doc->readRecord());
        EXPECT_TRUE(doc->errorText.isEmpty()) << qPrintable(doc->errorText);
        // Everything is in memory: nothing needs the file any more.
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(doc->getName(), QString::fromLatin1(c.recordName));
        EXPECT_EQ(doc->getFeatures().size(), c.features);
        EXPECT_EQ(sequenceOf(*doc), c.sequence);
        // Reading does not mark the document as changed.
        EXPECT_FALSE(doc->isDirty());
    }

    const QString nowhere = QStringLiteral("/nonexistent/none.gb");
    GenBankDocument missing(recordOf(nowhere));
    EXPECT_FALSE(missing.readRecord());
    // A file that cannot be opened gives false and an error naming the path.
    EXPECT_EQ(missing.errorText, QStringLiteral("Couldn't open file for reading: %1!").arg(nowhere));
}

TEST(LineReader, ASeekBackIntoTheBufferReadsTheSameLinesAgain)
{
    QTemporaryDir dir;
    QFile f(writeTextFile(dir, QStringLiteral("lines.txt"), "one\ntwo\nthree\n"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    LineReader in(&f);
    QByteArrayView line;
    ASSERT_TRUE(in.readLine(line));
    ASSERT_TRUE(in.readLine(line));
    // two is the offset of "two", which is 4, right after "one\n".
    const qint64 two = in.lineStart();
    ASSERT_TRUE(in.readLine(line));
    // Seeking back to a line the reader already read returns that line again.
    ASSERT_TRUE(in.seek(two));
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line.toByteArray(), QByteArray("two"));
    EXPECT_EQ(in.lineStart(), two);

    // The file moved behind the reader's back: the reader goes back to the file for the lines.
    ASSERT_TRUE(f.seek(0));
    // The device now stands at byte 2, not where the reader left it. Seeking the reader still
    // yields "two" and then "three".
    f.read(2);
    ASSERT_TRUE(in.seek(two));
    QByteArrayList rest;
    while (in.readLine(line))
        rest.append(line.toByteArray());
    EXPECT_EQ(rest, (QByteArrayList{"two", "three"}));
}

// Everything a record's reading gives, as text.
QString dumpOf(FeaturedDocument& doc, bool read)
{
    QString out;
    QTextStream ts(&out);
    // Writes the read flag, error, warning and name. Then come the sequence type and letters if
    // there is a sequence, and the unplaced-feature count and lines if there is a header. Each
    // feature follows with key, complement flag, location text, spans and qualifiers.
    ts << read << '|' << doc.errorText << '|' << doc.warningText << '|' << doc.getName() << '\n';
    if (const auto* seq = static_cast<const SequenceImpl*>(doc.getSequence()))
        ts << seq->getSequenceType() << ' ' << sequenceOf(doc) << '\n';
    if (const GenBankHeader* header = doc.hasHeader() ? doc.getHeader() : nullptr)
        ts << header->unplacedFeatureCount << ' ' << header->unplacedFeatureLines << '\n';
    for (const Feature* f : doc.getFeatures()) {
        ts << f->getKey() << ' ' << f->isComplement() << ' ' << f->getLocationText();
        for (const FeatureLocation* l : f->getLocations())
            ts << ' ' << l->getStart() << ',' << l->getEnd();
        for (const FeatureQualifier* q : f->getQualifiers())
            ts << " /" << q->getName() << '=' << q->getValue() << (q->getValue().isNull() ? "(null)" : "");
        ts << '\n';
    }
    return out;
}

// A large file has its sequence read on a second thread while the table is read, from where the first
// ORIGIN line after the header lies; what loads must be what one thread reads, also where that guess
// is wrong.
TEST(FeaturedDocument, TheSequenceReadAlongsideTheTableIsTheOneReadAfterIt)
{
    QTemporaryDir dir;
    QStringList paths;
    // Sample files are joined by every file in the edge folder and the fixtures below.
    for (const char* name : {"genbank/NC_005816.gb", "genbank/BG_plasmid.gbk", "genbank/arab1.gb", "genbank/gbbct1.seq",
                             "genbank/gbvrl1_start.seq", "genbank/prokka_multicontig.gbk.gz", "NC_000913.gbk.gz"})
        paths.append(plainDataFile(QLatin1String(name), dir));
    for (const QString& name : QDir(dataPath(QStringLiteral("edge/genbank"))).entryList(QDir::Files))
        paths.append(dataPath(QStringLiteral("edge/genbank/") + name));
    // A table shared by the fixtures: one gene with a quoted qualifier and a valueless one.
    const QByteArray table = "FEATURES             Location/Qualifiers\n     gene            1..4\n"
                             "                     /gene=\"a\"\n                     /pseudo\n";
    const struct {
        const char* name;
        QByteArray text;
    } fixtures[] = {
        // The table ends at another line: the sequence is searched for from the record's start.
        {"base_count.gb", kLocus + table + "BASE COUNT       10 a\nORIGIN\n        1 acgtacgtac\n//\n"},
        // The first record has no sequence; the guess finds the next record's.
        {"two.gb", kLocus + table + "//\n" + kLocus + table + "ORIGIN\n        1 ggggcccc\n//\n"},
        {"crlf.gb", QByteArray(kLocus + table + "ORIGIN\n        1 acgtacgtac\n//\n").replace("\n", "\r\n")},
        {"origin_last.gb", kLocus + table + "ORIGIN"},
        {"cut.gb", kLocus + table + "ORIGIN\n        1 acgt"},
    };
    for (const auto& f : fixtures)
        paths.append(writeTextFile(dir, QLatin1String(f.name), f.text));

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Files that findDocumentParts cannot list are skipped.
        auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
        if (!records)
            continue;
        for (MultiDocPartRef& r : *records) {
            QString dumps[2];
            for (int ahead = 0; ahead < 2; ++ahead) {
                // The first reading runs with the ahead size at the largest qint64 and the second
                // with 0. The two dumps must be equal record by record.
                FeaturedDocument::setSequenceAheadSize(ahead != 0 ? 0 : std::numeric_limits<qint64>::max());
                std::unique_ptr<DNADocument> opened(DNAUtils::openDocument(r));
                auto* doc = dynamic_cast<FeaturedDocument*>(opened.get());
                // A record that does not open as a FeaturedDocument is not compared.
                if (doc == nullptr)
                    break;
                const bool read = doc->readRecord();
                dumps[ahead] = dumpOf(*doc, read);
            }
            ASSERT_EQ(dumps[1], dumps[0]) << r.offset;
        }
    }
    // Sets the ahead size to 4 << 20 bytes (4 MiB) once the loop is done.
    FeaturedDocument::setSequenceAheadSize(4 << 20);
}

TEST(GenBankDocument, ClaimedLengthIsNotTrusted)
{
    QTemporaryDir dir;
    // 4294967295 is the largest 32-bit unsigned value.
    const QByteArray text = "LOCUS       BIG               4294967295 bp    DNA     linear   BCT 05-JAN-2026\n"
                            "ORIGIN\n        1 acgt\n//\n";
    GenBankDocument doc(recordOf(writeTextFile(dir, QStringLiteral("big.gb"), text)));
    EXPECT_EQ(sequenceOf(doc), QByteArray("ACGT"));
    // The claimed length is not kept: the header length is -1, and only the four letters load.
    EXPECT_EQ(doc.getHeader()->length, -1);
}

TEST(GenBankDocument, RecordScanNamesAndCancel)
{
    QTemporaryDir dir;
    QByteArray text = kLocus + "//\n";
    // Pads with 'x' letters and a line feed so the text reaches exactly 5120 bytes, where the next
    // LOCUS line starts.
    text += QByteArray(5120 - text.size() - 1, 'x') + "\n";
    text += "LOCUS\n//\n";
    const QString path = writeTextFile(dir, QStringLiteral("chrom.seq"), text);
    QString error;
    auto records = GenBankDocument::findRecords(QFileInfo(path), false, error, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).name, QStringLiteral("TEST01"));
    // Listing without counting leaves the length at -1.
    EXPECT_EQ(records->at(0).length, -1);
    // A LOCUS line with no name names the record by file name and offset.
    EXPECT_EQ(records->at(1).name, QStringLiteral("chrom.seq#5120"));
    EXPECT_EQ(records->at(1).index, 1);

    const bool cancel = true;
    EXPECT_EQ(GenBankDocument::findRecords(QFileInfo(path), false, error, &cancel), nullptr);
    EXPECT_EQ(error, QStringLiteral("Operation interrupted by the user."));
    const QString none = writeTextFile(dir, QStringLiteral("none.gb"), "nothing\n");
    // A file with no LOCUS line gives null and the parse message.
    EXPECT_EQ(GenBankDocument::findRecords(QFileInfo(none), false, error, nullptr), nullptr);
    EXPECT_EQ(error, QStringLiteral("Can't parse file content %1!").arg(QFileInfo(none).absoluteFilePath()));
}

TEST(GenBankDocument, ParseQualifierText)
{
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // An unquoted value ends at the blank before the next '/'. A quoted value keeps '/' and
    // blanks. A '/' not after a blank stays in the value. Text not starting with '/' gives no
    // qualifier.
    const Case cases[] = {
        {"/note=a /b", {{"note", "a"}, {"b", ""}}},
        {"/gene=\"abc\"\n/product=\"x y\"", {{"gene", "\"abc\""}, {"product", "\"x y\""}}},
        {"/note=\"and/or /not a name\" /pseudo", {{"note", "\"and/or /not a name\""}, {"pseudo", ""}}},
        {"/note=see http://example.org/x", {{"note", "see http://example.org/x"}}},
        {"no slash", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FeatureImpl f;
        GenBankDocument::parseQualifierText(QString::fromLatin1(c.text), &f);
        ASSERT_EQ(f.getQualifiers().size(), qsizetype(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(f.getQualifiers()[qsizetype(i)]->getName(), QLatin1String(c.expected[i].first));
            EXPECT_EQ(f.getQualifiers()[qsizetype(i)]->getValue(), QLatin1String(c.expected[i].second));
        }
    }
    // Called with a null feature, parseQualifierText must simply return.
    GenBankDocument::parseQualifierText(QStringLiteral("/a=b"), nullptr);
}

TEST(GenBankDocument, WrapText)
{
    const QString v66(66, QLatin1Char('a'));
    // wrapText takes text, indent and width. Here 12 + 66 = 78 fits within 79, so nothing is
    // broken.
    EXPECT_EQ(GenBankDocument::wrapText(v66, 12, 79), v66);
    // Twenty words, 99 characters.
    const QString words = QStringLiteral("aaaa ").repeated(20).trimmed();
    const QString wrapped = GenBankDocument::wrapText(words, 12, 79);
    const QStringList lines = wrapped.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("aaaa ").repeated(13) + QStringLiteral("aa").left(0));
    // The first line takes 13 words, 65 characters or 77 with the indent, since a fourteenth would
    // reach 82. Its trailing blank is kept. The second line is 12 blanks and the remaining 7
    // words.
    EXPECT_EQ(lines[1], QString(12, QLatin1Char(' ')) + QStringLiteral("aaaa ").repeated(6) + QStringLiteral("aaaa"));
    // Locations break after a comma; a word without a break point is cut.
    EXPECT_EQ(GenBankDocument::wrapText(QStringLiteral("join(1..10,20..30)"), 21, 32),
              QStringLiteral("join(1..10,\n") + QString(21, QLatin1Char(' ')) + QStringLiteral("20..30)"));
    // Width 8 less indent 2 leaves 6 characters, so ten x's are cut into 6 and 4.
    EXPECT_EQ(GenBankDocument::wrapText(QString(10, QLatin1Char('x')), 2, 8),
              QStringLiteral("xxxxxx\n  xxxx"));
    // Free text keeps a long word whole.
    EXPECT_EQ(GenBankDocument::wrapText(QStringLiteral("a ") + QString(10, QLatin1Char('x')) + QStringLiteral(" b"),
                                        2, 8, true),
              QStringLiteral("a \n  xxxxxxxxxx \n  b"));
    // MessageCapture collects the log output, which the assertion text is checked against.
    MessageCapture log;
    GenBankDocument::wrapText(QStringLiteral("abc"), 10, 10);
    // A width no larger than the indent produces this assertion message.
    EXPECT_TRUE(log.anyStartsWith(QStringLiteral("ASSERT: \"spacesOnLineStart < width\"")));
}

TEST(GenBankDocument, WriterLayout)
{
    QTemporaryDir dir;
    // 12 A, 9 C, 4 G, 20 T and 27 N make 72 letters.
    const QByteArray bases = QByteArray(12, 'A') + QByteArray(9, 'C') + QByteArray(4, 'G') + QByteArray(20, 'T')
                             + "NNNNNNNNNNNNNNNNNNNNNNNNNNN";
    const QFileInfo target(dir.filePath(QStringLiteral("w.gb")));
    GenBankDocument doc(target, QString(), bases, 0, false);
    auto* gene = new FeatureImpl;
    gene->setKey(QStringLiteral("gene"));
    gene->addLocation(0, 10);
    gene->addQualifier(QStringLiteral("gene"), QStringLiteral("\"abc\""));
    gene->addQualifier(QStringLiteral("pseudo"), QString());
    auto* longKey = new FeatureImpl;
    longKey->setKey(QStringLiteral("a_key_of_twenty_lett"));
    longKey->addLocation(4, 9);
    doc.addFeatures({gene, longKey}, nullptr, false);
    MessageCapture log;
    ASSERT_TRUE(doc.write(target, false, true)) << doc.errorText.toStdString();
    const QList<QByteArray> lines = readFileBytes(target.absoluteFilePath()).split('\n');

    const QByteArray locus = lines[0];
    // The LOCUS line is 79 characters: the name "unknown", the length as "72 bp " at column 38,
    // and todayText at the end.
    EXPECT_EQ(locus.size(), 79);
    EXPECT_TRUE(locus.startsWith("LOCUS       unknown"));
    EXPECT_EQ(locus.mid(38, 6), QByteArray("72 bp "));
    EXPECT_TRUE(locus.endsWith(GenBankDocument::todayText().toLatin1()));
    EXPECT_EQ(lines[1], QByteArray("FEATURES             Location/Qualifiers"));
    // The key starts in column 5 and the location in column 21, counted from 0.
    EXPECT_EQ(lines[2], QByteArray("     gene            1..10"));
    EXPECT_EQ(lines[3], QByteArray(21, ' ') + "/gene=\"abc\"");
    EXPECT_EQ(lines[4], QByteArray(21, ' ') + "/pseudo");
    // A key that reaches the location column keeps one blank before the location, on the same line.
    EXPECT_EQ(lines[5], QByteArray("     a_key_of_twenty_lett 5..9"));
    // An empty line closes the table.
    EXPECT_EQ(lines[6], QByteArray());
    // BASE COUNT counts A, C, G and T only, so the 27 N are not counted.
    EXPECT_EQ(lines[7], QByteArray("BASE COUNT     12 A   9 C   4 G   20 T   "));
    EXPECT_EQ(lines[8], QByteArray("ORIGIN      "));
    // Each line holds 60 letters in blocks of ten after a right-aligned start position. The 12
    // letters left over start at 61.
    EXPECT_EQ(lines[9], QByteArray("        1 AAAAAAAAAA AACCCCCCCC CGGGGTTTTT TTTTTTTTTT TTTTTNNNNN NNNNNNNNNN"));
    EXPECT_EQ(lines[10], QByteArray("       61 NNNNNNNNNN NN"));
    EXPECT_EQ(lines[11], QByteArray("//"));

    // The file reads back, the long key included.
    GenBankDocument back(recordOf(target.absoluteFilePath()));
    ASSERT_EQ(back.getFeatures().size(), 2);
    EXPECT_EQ(back.getFeatures()[1]->getKey(), QStringLiteral("a_key_of_twenty_lett"));
    EXPECT_EQ(spansOf(back.getFeatures()[1]), (std::vector<Span>{{4, 9}}));
    // The valueless /pseudo reads back as empty.
    EXPECT_EQ(qualifier(back.getFeatures()[0], "pseudo"), QString());
    EXPECT_EQ(sequenceOf(back), bases);
}

// Keys of 16 to 20 letters, and keys whose letters take more than one byte, share the line with their
// location, as peers read it; a file that an earlier version wrote with the location on the next line
// reads as well.
TEST(GenBankDocument, LongKeysShareTheLineWithTheirLocation)
{
    QTemporaryDir dir;
    const struct {
        QString key;
        QByteArray line;
    } cases[] = {
        {QStringLiteral("fifteen_letters"), "     fifteen_letters 11..20"},
        {QStringLiteral("sixteen_letters_"), "     sixteen_letters_ 11..20"},
        {QStringLiteral("seventeen_letters"), "     seventeen_letters 11..20"},
        {QStringLiteral("twenty_letters_in_it"), "     twenty_letters_in_it 11..20"},
        {QStringLiteral("ключ_тест"), "     " + QStringLiteral("ключ_тест").toUtf8() + QByteArray(7, ' ') + "11..20"},
    };
    for (const auto& c : cases) {
        const QFileInfo target(dir.filePath(QStringLiteral("k.gb")));
        GenBankDocument doc(target);
        auto* f = new FeatureImpl;
        f->setKey(c.key);
        f->addLocation(10, 20);
        f->addQualifier(QStringLiteral("note"), QStringLiteral("\"x\""));
        doc.addFeatures({f}, nullptr, false);
        ASSERT_TRUE(doc.write(target, false, false)) << doc.errorText.toStdString();
        const QList<QByteArray> lines = readFileBytes(target.absoluteFilePath()).split('\n');
        // The FEATURES line is found by its text, since header lines come before it.
        const qsizetype at = lines.indexOf("FEATURES             Location/Qualifiers");
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines[at + 1], c.line) << c.line.constData();
        EXPECT_EQ(lines[at + 2], QByteArray(21, ' ') + "/note=\"x\"");

        GenBankDocument back(recordOf(target.absoluteFilePath()));
        ASSERT_EQ(back.getFeatures().size(), 1) << c.line.constData();
        EXPECT_EQ(back.getFeatures()[0]->getKey(), c.key);
        EXPECT_EQ(spansOf(back.getFeatures()[0]), (std::vector<Span>{{10, 20}}));
        EXPECT_EQ(qualifier(back.getFeatures()[0], "note"), QStringLiteral("\"x\""));
    }

    // The older layout puts the key alone on its line and the location on the next line at column
    // 21.
    const QString older = writeTextFile(dir, QStringLiteral("older.gb"),
                                        kLocus + "FEATURES             Location/Qualifiers\n"
                                                 "     twenty_letters_in_it\n"
                                                 "                     11..20\n"
                                                 "                     /note=\"x\"\n//\n");
    GenBankDocument back(recordOf(older));
    ASSERT_EQ(back.getFeatures().size(), 1);
    EXPECT_EQ(back.getFeatures()[0]->getKey(), QStringLiteral("twenty_letters_in_it"));
    EXPECT_EQ(spansOf(back.getFeatures()[0]), (std::vector<Span>{{10, 20}}));
}

// Text is written as UTF-8 and read back as typed; a file from elsewhere in UTF-8 reads the same way,
// and one written as Latin-1 keeps every byte as its Latin-1 letter, which a save writes as UTF-8.
TEST(GenBankDocument, TextIsUtf8AndLatin1FilesKeepEveryLetter)
{
    QTemporaryDir dir;
    // Non-ASCII text in several scripts, including one character beyond U+FFFF.
    const QString note = QStringLiteral("\"примечание h2: Ω ü 🧬\"");
    const QString group = QStringLiteral("Моя группа 1/подгруппа");
    const QString definition = QStringLiteral("Плазмида pXO1, «полная».");
    const QFileInfo target(dir.filePath(QStringLiteral("u.gb")));
    {
        GenBankDocument doc(target);
        doc.setName(QStringLiteral("Мой документ"));
        GenBankHeader header;
        header.definition = definition;
        doc.setHeader(&header);
        auto* f = new FeatureImpl;
        f->setKey(QStringLiteral("ключ_тест"));
        f->addLocation(0, 10);
        f->addQualifier(QStringLiteral("note"), note);
        f->addQualifier(QStringLiteral("vx_group"), group);
        doc.addFeatures({f}, nullptr, false);
        ASSERT_TRUE(doc.write(target, false, false)) << doc.errorText.toStdString();
    }
    const QByteArray bytes = readFileBytes(target.absoluteFilePath());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    // hasError after decoding tells whether any byte failed to read as UTF-8.
    EXPECT_FALSE(utf8.hasError()) << "the whole file is valid UTF-8";
    // No character was replaced by '?'.
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_TRUE(bytes.contains(("/note=" + note).toUtf8()));
    // The document name is written on a VELMORA line.
    EXPECT_TRUE(decoded.contains(QStringLiteral("VELMORA     Мой документ\n")));

    GenBankDocument back(recordOf(target.absoluteFilePath()));
    EXPECT_EQ(back.getName(), QStringLiteral("Мой документ"));
    EXPECT_EQ(back.getHeader()->definition, definition);
    ASSERT_EQ(back.getFeatures().size(), 1);
    EXPECT_EQ(back.getFeatures()[0]->getKey(), QStringLiteral("ключ_тест"));
    EXPECT_EQ(qualifier(back.getFeatures()[0], "note"), note);
    EXPECT_EQ(qualifier(back.getFeatures()[0], "vx_group"), group);

    // Latin-1 bytes (no valid UTF-8) beside UTF-8 from another program, value by value.
    const QString mixed = writeTextFile(
        dir, QStringLiteral("mixed.gb"),
        kLocus + "DEFINITION  M\xfcller's plasmid.\nFEATURES             Location/Qualifiers\n"
                 "     gene            1..10\n                     /note=\"Stra\xdf" "e \xe9t\xe9\"\n"
                 "                     /product=\"" + QStringLiteral("белок Ω").toUtf8() + "\"\n"
                 "                     /function=\"caf\xc3\xa9 or caf\xe9\"\n"
                 "     unplaced        J00123.1:1..5\n                     /note=\"\xe0 la\"\n//\n");
    // The escaped bytes are not valid UTF-8, while the product value is. The feature whose
    // location names another entry is not among the features, so one feature is counted.
    GenBankDocument latin(recordOf(mixed));
    EXPECT_EQ(latin.getHeader()->definition, QStringLiteral("Müller's plasmid."));
    ASSERT_EQ(latin.getFeatures().size(), 1);
    EXPECT_EQ(qualifier(latin.getFeatures()[0], "note"), QStringLiteral("\"Straße été\""));
    EXPECT_EQ(qualifier(latin.getFeatures()[0], "product"), QStringLiteral("\"белок Ω\""));
    const QFileInfo resaved(dir.filePath(QStringLiteral("resaved.gb")));
    // The save writes every kept line as UTF-8, including the other-entry feature's note checked
    // below.
    ASSERT_TRUE(latin.write(resaved, false, false)) << latin.errorText.toStdString();
    const QByteArray written = readFileBytes(resaved.absoluteFilePath());
    QStringDecoder check(QStringDecoder::Utf8);
    const QString text = check.decode(written);
    EXPECT_FALSE(check.hasError()) << "kept lines of a Latin-1 file are written as UTF-8 too";
    EXPECT_TRUE(text.contains(QStringLiteral("/note=\"Straße été\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("/note=\"à la\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("DEFINITION  Müller's plasmid.")));
    // A value that mixes the two keeps the UTF-8 letter, and what is saved reads back as the same text.
    const QString mixedNote = QStringLiteral("\"café or café\"");
    EXPECT_EQ(qualifier(latin.getFeatures()[0], "function"), mixedNote);
    GenBankDocument reread(recordOf(resaved.absoluteFilePath()));
    ASSERT_EQ(reread.getFeatures().size(), 1);
    EXPECT_EQ(qualifier(reread.getFeatures()[0], "function"), mixedNote);
}

// What a GenBank file cannot hold is refused before anything is written, naming the feature and the
// qualifier, rather than written changed.
TEST(GenBankDocument, TextsAFileCannotHoldAreRefusedByName)
{
    QTemporaryDir dir;
    const QString path = writeTextFile(dir, QStringLiteral("old.gb"), "old content\n");
    // A lone high surrogate has no UTF-8 form.
    const QString loneSurrogate(QChar(0xD800));
    const struct {
        QString key;
        QString qualifierValue;
        QString message;
    } cases[] = {
        {QStringLiteral("my key"), QStringLiteral("x"),
         QStringLiteral("Can't save feature my key at 5..10: a feature key is one word, without blanks.")},
        {QStringLiteral("   "), QStringLiteral("x"),
         QStringLiteral("Can't save feature     at 5..10: a feature key is one word, without blanks.")},
        {QStringLiteral("gene"), QStringLiteral("a") + loneSurrogate,
         QStringLiteral("Can't save feature gene at 5..10: qualifier note holds a character that no file can hold.")},
        {QStringLiteral("gene") + loneSurrogate, QStringLiteral("x"),
         QStringLiteral("Can't save feature gene") + loneSurrogate
             + QStringLiteral(" at 5..10: its key holds a character that no file can hold.")},
    };
    for (const auto& c : cases) {
        GenBankDocument doc(QFileInfo{path});
        // A valid feature comes first, so the refusal concerns only the second one.
        auto* ok = new FeatureImpl;
        ok->setKey(QStringLiteral("gene"));
        ok->addLocation(0, 3);
        auto* f = new FeatureImpl;
        f->setKey(c.key);
        f->addLocation(4, 10);
        f->addQualifier(QStringLiteral("note"), c.qualifierValue);
        doc.addFeatures({ok, f}, nullptr, false);
        EXPECT_FALSE(doc.write(QFileInfo(path), false, false));
        EXPECT_EQ(doc.errorText, c.message);
        // The file keeps its old content: the refusal comes before anything is written.
        EXPECT_EQ(readFileBytes(path), QByteArray("old content\n"));
    }
}

TEST(GenBankDocument, HeaderLinesAreWrittenInOrder)
{
    QTemporaryDir dir;
    GenBankDocument source(recordOf(writeTextFile(dir, QStringLiteral("h.gb"), kHeaderFixture)));
    ASSERT_TRUE(source.readHeader());
    const QFileInfo target(dir.filePath(QStringLiteral("out.gb")));
    GenBankDocument writer(target);
    writer.setName(QStringLiteral("doc"));
    // The locus and header come from the parsed fixture, and the writer has no letters of its own.
    writer.setLocus(source.getLocus());
    writer.setHeader(source.getHeader());
    ASSERT_TRUE(writer.write(target, false, false));
    // Written order differs from read order. ACCESSION, VERSION and KEYWORDS come before
    // DEFINITION; extra keys follow the reference; COMMENT and the VELMORA name come just before
    // FEATURES. Continuations are written on one line where they fit, and ORGANISM gets its final
    // period back. With no letters, BASE COUNT shows zeros and no ORIGIN line is written.
    const QByteArray expected = kLocus
        + "ACCESSION   TEST01\n"
          "VERSION     TEST01.1\n"
          "KEYWORDS    a; b\n"
          "DEFINITION  A test plasmid with a definition that goes on over two lines.\n"
          "DATE        01-FEB-2001\n"
          "SOURCE      Escherichia coli\n"
          "  ORGANISM  Escherichia coli\n"
          "            Bacteria; Proteobacteria.\n"
          "REFERENCE   1  (bases 1 to 40)\n"
          "  AUTHORS   Smith,J., Jones,K. and Brown,L.\n"
          "  TITLE     A title\n"
          "  JOURNAL   Unpublished\n"
          "   PUBMED   123\n"
          "DBLINK      BioProject: PRJNA1 BioSample: SAMN2\n"
          "PROJECT     x\n"
          "COMMENT     First line of a comment and its second line.\n"
          "VELMORA     doc\n"
          "FEATURES             Location/Qualifiers\n"
          "\n"
          "BASE COUNT     0 A   0 C   0 G   0 T   \n"
          "//\n";
    EXPECT_EQ(readFileBytes(target.absoluteFilePath()), expected);
}

TEST(GenBankDocument, WrittenFileReadsBackTheSameHeader)
{
    QTemporaryDir dir;
    GenBankDocument source(recordOf(writeTextFile(dir, QStringLiteral("h.gb"), kHeaderFixture)));
    GenBankHeader header;
    header.copyFrom(source.getHeader());
    // Forty words, 199 characters, so the definition must wrap.
    header.definition = QStringLiteral("word ").repeated(40).trimmed();
    header.comment = QStringLiteral("Smith,J., ").repeated(20).trimmed();
    // A sixteen-letter key, longer than the key field of the other header lines.
    header.extraKeys.append({QStringLiteral("AVERYLONGKEYNAME"), QStringLiteral("value")});
    const QFileInfo target(dir.filePath(QStringLiteral("out.gb")));
    GenBankDocument writer(target);
    writer.setName(QStringLiteral("name"));
    writer.setHeader(&header);
    ASSERT_TRUE(writer.write(target, false, false));

    GenBankDocument back(recordOf(target.absoluteFilePath()));
    const GenBankHeader* h = back.getHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->definition, header.definition);
    EXPECT_EQ(h->comment, header.comment);
    EXPECT_EQ(h->organism, header.organism);
    ASSERT_EQ(h->extraKeys.size(), header.extraKeys.size());
    EXPECT_EQ(h->extraKeys.last().key, QStringLiteral("AVERYLONGKEYNAME"));
    EXPECT_EQ(h->extraKeys.last().value, QStringLiteral("value"));
    EXPECT_EQ(h->references.size(), 1);
    EXPECT_EQ(back.getName(), QStringLiteral("name"));
    EXPECT_FALSE(back.isReadOnly());
    // No letters were set, so none read back.
    EXPECT_EQ(sequenceOf(back), QByteArray());

    // An empty header is written with "unknown" for accession and organism.
    GenBankDocument empty(target);
    GenBankHeader none;
    empty.setHeader(&none);
    ASSERT_TRUE(empty.write(target, false, false));
    GenBankDocument unknown(recordOf(target.absoluteFilePath()));
    EXPECT_EQ(unknown.getHeader()->accession, QStringLiteral("unknown"));
    EXPECT_EQ(unknown.getHeader()->organism, QStringLiteral("unknown"));
}

// Expected totals for one sample file: records, summed length, and features over all records.
struct RealFile {
    const char* file;
    int records;
    qint64 length;
    int features;
};

TEST(GenBankDocument, RealFilesLoadWithTheirCounts)
{
    QTemporaryDir dir;
    const RealFile files[] = {
        {"genbank/NC_005816.gb", 1, 9609, 41},
        {"genbank/BG_plasmid.gbk", 1, 28192, 63},
        {"genbank/arab1.gb", 1, 86436, 19},
        {"genbank/gbbct1.seq", 9, 20574, 56},
        {"genbank/gbvrl1_start.seq", 3, 5769, 6},
        {"genbank/prokka_multicontig.gbk.gz", 48, 6706934, 6113},
        {"NC_000913.gbk.gz", 1, 4639675, 8877},
        {"NC_004463.gbk.gz", 1, 9105828, 16696},
    };
    for (const RealFile& rf : files) {
        SCOPED_TRACE(rf.file);
        const QFileInfo file(plainDataFile(QLatin1String(rf.file), dir));
        // detectFormat must choose GenBank before the file is listed.
        ASSERT_EQ(DNAUtils::detectFormat(file), DNAUtils::GenBank);
        auto records = DNAUtils::findDocumentParts(file, true, nullptr);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->size(), rf.records);
        qint64 counted = 0;
        qint64 length = 0;
        int features = 0;
        for (MultiDocPartRef& r : *records) {
            counted += r.length;
            std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(r));
            auto* gb = dynamic_cast<GenBankDocument*>(doc.get());
            ASSERT_NE(gb, nullptr);
            ASSERT_TRUE(gb->loadAll()) << gb->errorText.toStdString();
            length += gb->getSequence()->getLength();
            features += int(gb->getFeatures().size());
            // Every record in these files is nucleotides.
            EXPECT_EQ(static_cast<SequenceImpl*>(gb->getSequence())->getSequenceType(), Alphabet::Nucleotides);
        }
        EXPECT_EQ(counted, rf.length);
        EXPECT_EQ(length, rf.length);
        EXPECT_EQ(features, rf.features);
    }
}

// Joins a feature's spans in order and, for a complement feature, reverse-complements the joined
// letters.
QByteArray extractCds(const Feature* cds, const QByteArray& genome)
{
    QByteArray out;
    for (const FeatureLocation* l : cds->getLocations())
        out += genome.mid(l->getStart(), l->getEnd() - l->getStart());
    if (cds->isComplement())
        DNATable::reverseComplement(out.data(), unsigned(out.size()));
    return out;
}

TEST(GenBankDocument, CodingSequencesTranslateToTheirProteins)
{
    GenBankDocument doc(recordOf(dataPath(QStringLiteral("genbank/NC_005816.gb"))));
    ASSERT_TRUE(doc.loadAll());
    const QByteArray genome = sequenceOf(doc);

    QString error;
    auto proteins = FastaDocument::findRecords(QFileInfo(dataPath(QStringLiteral("fasta/NC_005816.faa"))), false,
                                               error, nullptr);
    ASSERT_NE(proteins, nullptr);
    const ProteinTableImpl code;
    int checked = 0;
    for (const Feature* f : doc.getFeatures()) {
        if (f->getKey() != QLatin1String("CDS"))
            continue;
        SCOPED_TRACE(f->getLocationText().toStdString());
        const QByteArray dna = extractCds(f, genome);
        // Three letters make one amino acid, so the buffer holds dna.size() / 3.
        QByteArray protein(dna.size() / 3, 0);
        code.translate(dna.constData(), int(dna.size()), protein.data(), 0);
        // The last codon is a stop, translated as '*', and it is cut off.
        ASSERT_TRUE(protein.endsWith('*'));
        protein.chop(1);
        // Every bacterial start codon begins the protein with M.
        protein[0] = 'M';
        QString expected = qualifier(f, "translation");
        expected.remove(QLatin1Char('"'));
        // The translation qualifier, with its quotes removed, must match.
        EXPECT_EQ(QString::fromLatin1(protein), expected);

        ASSERT_LT(checked, proteins->size());
        // The checked-th CDS is set against the checked-th record of the protein file, so both
        // files must list them in the same order.
        FastaDocument faa((*proteins)[checked]);
        EXPECT_EQ(sequenceOf(faa), protein);
        ++checked;
    }
    // The sample holds ten coding sequences.
    EXPECT_EQ(checked, 10);
}

TEST(GenBankDocument, EdgeFilesLoadOrFailWithAMessage)
{
    QTemporaryDir dir;
    const QStringList files = QDir(dataPath(QStringLiteral("edge/genbank"))).entryList(QDir::Files);
    // The edge folder must hold 23 files, so a file added or lost shows up here.
    ASSERT_EQ(files.size(), 23);
    const QStringList messages = {QStringLiteral("Invalid feature table header: "),
                                  QStringLiteral("Can't parse file content ")};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(dataPath(QStringLiteral("edge/genbank/") + name));
        auto records = DNAUtils::findDocumentParts(file, true, nullptr);
        // A file that cannot be listed must fail with one of the known messages.
        if (!records) {
            EXPECT_TRUE(DNAUtils::getLastErrorText().startsWith(messages[1])
                        || DNAUtils::getLastErrorText().startsWith(QStringLiteral("File type not supported")));
            continue;
        }
        for (MultiDocPartRef& r : *records) {
            std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(r));
            ASSERT_NE(doc, nullptr);
            if (!doc->loadAll()) {
                // A record that fails to load must report an invalid header.
                EXPECT_TRUE(doc->errorText.startsWith(messages[0])) << doc->errorText.toStdString();
                continue;
            }
            ASSERT_NE(doc->getSequence(), nullptr);
            if (auto* gb = dynamic_cast<GenBankDocument*>(doc.get())) {
                // Every loaded GenBank feature has at least one location.
                for (const Feature* f : gb->getFeatures())
                    EXPECT_FALSE(f->getLocations().isEmpty());
            }
        }
    }
}

} // namespace

// A draft assembly of many small records: opened one by one, each record reads its own bytes and not the
// megabytes after it, and gives what it gives in a file of its own.
TEST(FeaturedDocument, EachRecordOfAManyRecordFileReadsOnlyItsOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray nine = readFileBytes(dataPath(QStringLiteral("genbank/gbbct1.seq")));
    QByteArray text;
    // 24 copies of the nine-record sample make 216 records.
    for (int copy = 0; copy < 24; ++copy)
        text += nine;
    const QString path = writeTextFile(dir, QStringLiteral("draft.gb"), text);
    auto records = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 9 * 24);
    // bytesReadSoFar is taken before and after the openings, and the difference is the bytes they
    // read.
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    QStringList dumps;
    for (MultiDocPartRef& r : *records) {
        std::unique_ptr<DNADocument> opened(DNAUtils::openDocument(r));
        auto* doc = dynamic_cast<FeaturedDocument*>(opened.get());
        ASSERT_NE(doc, nullptr);
        dumps.append(dumpOf(*doc, doc->readRecord()));
    }
    // All openings together must read less than 1.5 times the file, so no record reads far past
    // its own end.
    EXPECT_LT(bytesReadSoFar() - before, text.size() * 3 / 2);
    // Record i must read the same as record i % 9 of the first copy.
    for (qsizetype i = 9; i < dumps.size(); ++i)
        ASSERT_EQ(dumps[i], dumps[i % 9]) << i;
}

// The records of a file read in turn through one opening of it are what each gives read on its own.
TEST(DNAUtils, ReadDocumentsGivesWhatEachRecordGivesOnItsOwn)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"genbank/gbbct1.seq", "genbank/gbvrl1_start.seq", "genbank/prokka_multicontig.gbk.gz",
                             "embl/pro.dat", "embl/hum1.dat.gz", "fasta/ct.fasta.gz", "edge/fasta/dna.m-fasta-long",
                             "edge/fasta/dnagap.fasta", "edge/embl/3trnas.embl"})
        paths.append(plainDataFile(QLatin1String(name), dir));
    for (const QString& name : QDir(dataPath(QStringLiteral("edge/genbank"))).entryList(QDir::Files))
        paths.append(dataPath(QStringLiteral("edge/genbank/") + name));
    const QByteArray table = "FEATURES             Location/Qualifiers\n     gene            1..4\n"
                             "                     /gene=\"a\"\n";
    // As this program writes records: a BASE COUNT line before ORIGIN; a record without sequence.
    // A header right after a header: the record between has no sequence lines.
    paths.append(writeTextFile(dir, QStringLiteral("adjacent.fa"), ">a\n>b\nACGT\n>c\n>d\nGG\n"));
    paths.append(writeTextFile(dir, QStringLiteral("crlf.gb"), readFileBytes(dataPath(QStringLiteral("genbank/gbbct1.seq"))).replace("\n", "\r\n")));
    // Four records: one with BASE COUNT and ORIGIN, one without a sequence, one with a bare BASE
    // COUNT line, and one with letters but no "//" end.
    paths.append(writeTextFile(dir, QStringLiteral("written.gb"),
                               kLocus + table + "BASE COUNT       4 a\nORIGIN\n        1 aaaa\n//\n" + kLocus + table
                                   + "//\n" + kLocus + table + "BASE COUNT\n//\n" + kLocus + "ORIGIN\n        1 cc\n"));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        auto records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
        if (!records)
            continue;
        // A listing without lengths passes over all but the lines that start records; it finds the same.
        auto uncounted = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
        ASSERT_NE(uncounted, nullptr);
        ASSERT_EQ(uncounted->size(), records->size());
        for (qsizetype i = 0; i < records->size(); ++i) {
            // Offsets, ends and names must agree between the two listings.
            EXPECT_EQ((*uncounted)[i].offset, (*records)[i].offset);
            EXPECT_EQ((*uncounted)[i].end, (*records)[i].end);
            EXPECT_EQ((*uncounted)[i].name, (*records)[i].name);
        }
        QStringList alone;
        for (MultiDocPartRef& r : *records) {
            std::unique_ptr<DNADocument> doc(DNAUtils::openDocument(r));
            ASSERT_NE(doc, nullptr);
            auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
            // Documents that are not FeaturedDocument are compared by name, loadAll result and
            // letters.
            alone.append(featured != nullptr ? dumpOf(*featured, featured->readRecord())
                                             : doc->getSequenceName() + QString::number(doc->loadAll())
                                                   + QString::fromLatin1(sequenceOf(*doc)));
        }
        QStringList together;
        ASSERT_TRUE(DNAUtils::readDocuments(*records, [&](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
            auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
            // The read flag is passed as true, so each record read alone must also have returned
            // true from readRecord for the dumps to match.
            together.append(featured != nullptr ? dumpOf(*featured, true)
                                                : doc->getSequenceName() + QString::number(doc->loadAll())
                                                      + QString::fromLatin1(sequenceOf(*doc)));
            return true;
        }));
        ASSERT_EQ(together.size(), alone.size());
        for (qsizetype i = 0; i < alone.size(); ++i)
            ASSERT_EQ(together[i], alone[i]) << i;
    }
}

// Bytes that no sequence file holds end the listing as soon as they are read, however long the line
// they stand in: the rest of the file is never read, and the message names where the byte is.
TEST(RecordScan, GivesUpAtTheFirstZeroByte)
{
    QTemporaryDir dir;
    // 64 MiB.
    const qint64 size = qint64(64) << 20;
    const struct {
        const char* name;
        QByteArray head;
    } cases[] = {
        {"locus.gb", "LOCUS       ZEROS  2000000000 bp    DNA     linear   BCT 05-JAN-2026 "},
        {"sparse.fa", ">sparse\n"},
        {"late.fa", ">late\nACGT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTextFile(dir, QLatin1String(c.name), c.head);
        {
            QFile grow(path);
            // Holes read as zero bytes.
            ASSERT_TRUE(grow.resize(size));
        }
        const qint64 before = bytesReadSoFar();
        auto records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
        // Reading under size / 16, which is 4 MiB, shows that the listing stopped near the first
        // zero.
        EXPECT_LT(bytesReadSoFar() - before, size / 16);
        EXPECT_EQ(records, nullptr);
        // The offset named is the head's length, where the zeros begin.
        EXPECT_TRUE(DNAUtils::getLastErrorText().startsWith(
            QStringLiteral("File %1 holds a zero byte at offset %2,").arg(QFileInfo(path).absoluteFilePath()).arg(c.head.size())))
            << DNAUtils::getLastErrorText().toStdString();
    }

    // A zero byte with text after it is no padding, in a line that starts a record or in any other.
    const QByteArray real = readFileBytes(dataPath(QStringLiteral("genbank/gbbct1.seq")));
    // A zero byte at 20 (inside the first LOCUS line), at 5000, at the first byte of the second
    // LOCUS line, and three bytes before the end.
    for (const qsizetype at : {qsizetype(20), qsizetype(5000), real.indexOf("\nLOCUS", 100) + 1, real.size() - 3}) {
        for (const bool countLengths : {true, false}) {
            SCOPED_TRACE(at);
            // The explicit length 1 inserts a zero byte; without it the literal would read as
            // empty.
            const QString path = writeTextFile(dir, QStringLiteral("zero.gb"), QByteArray(real).replace(at, 1, "\0", 1));
            EXPECT_EQ(DNAUtils::findDocumentParts(QFileInfo(path), countLengths, nullptr), nullptr);
            EXPECT_TRUE(DNAUtils::getLastErrorText().contains(QStringLiteral(" holds a zero byte at offset %1,").arg(at)))
                << DNAUtils::getLastErrorText().toStdString();
        }
    }
}

// A line longer than the buffer comes in pieces that together are the line; the limit ends the file.
TEST(LineReader, HandsALongLineOutInPiecesAndStopsAtItsLimit)
{
    // 3 MiB and 5 bytes, more than the 2 MiB a piece may hold.
    const QByteArray longLine(3 * (1 << 20) + 5, 'A');
    QByteArray text = "short\r\n" + longLine + "\r\nlast";
    QBuffer device(&text);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    LineReader in(&device);
    QByteArrayView part;
    bool complete = false;
    // complete is set when the piece ends its line.
    ASSERT_TRUE(in.readLinePart(part, complete));
    EXPECT_EQ(part, "short");
    EXPECT_TRUE(complete);
    QByteArray joined;
    int pieces = 0;
    do {
        ASSERT_TRUE(in.readLinePart(part, complete));
        EXPECT_LE(part.size(), 2 << 20);
        // Every piece of the long line reports the same start, 7, after "short\r\n".
        EXPECT_EQ(in.lineStart(), 7);
        if (pieces == 1) {
            // A piece given back comes again.
            const QByteArray again = part.toByteArray();
            // unreadLine gives back the last piece, and the next read returns it again.
            in.unreadLine();
            ASSERT_TRUE(in.readLinePart(part, complete));
            EXPECT_EQ(part, again);
        }
        joined += part.toByteArray();
        ++pieces;
    } while (!complete);
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(joined, longLine);
    ASSERT_TRUE(in.readLinePart(part, complete));
    EXPECT_EQ(part, "last");
    EXPECT_TRUE(complete);
    // After "last" the device is at its end.
    EXPECT_FALSE(in.readLinePart(part, complete));

    // With a limit of 9, "short\r\n" takes 7 bytes, so only "AA" of the long line is given, and
    // then nothing.
    LineReader limited(&device, 9);
    ASSERT_TRUE(limited.seek(0));
    QByteArrayView line;
    ASSERT_TRUE(limited.readLine(line));
    EXPECT_EQ(line, "short");
    ASSERT_TRUE(limited.readLine(line));
    EXPECT_EQ(line, "AA");
    EXPECT_FALSE(limited.readLine(line));

    // Reading on past the limit hands out nothing past it either; a limit moved on goes on from there.
    LineReader past(&device);
    // setLimit sets the same limit on an existing reader. unreadBytes shows the two bytes still
    // below it.
    past.setLimit(9, true);
    ASSERT_TRUE(past.seek(0));
    ASSERT_TRUE(past.readLine(line));
    EXPECT_EQ(line, "short");
    EXPECT_EQ(past.unreadBytes(), "AA");
    ASSERT_TRUE(past.readLine(line));
    EXPECT_EQ(line, "AA");
    EXPECT_FALSE(past.readLine(line));
    // -1 lifts the limit and reading goes on from byte 9. The rest of the long line is its length
    // less the two bytes already given.
    past.setLimit(-1, true);
    ASSERT_TRUE(past.readLine(line));
    EXPECT_EQ(line.size(), longLine.size() - 2);
    ASSERT_TRUE(past.readLine(line));
    EXPECT_EQ(line, "last");
}

// Lines end with a line feed, a carriage return and a line feed, or a carriage return alone, mixed in
// one file; every way of reading lines gives the same lines, also where a CRLF is split between two
// reads of the file (the reads are a mebibyte long).
TEST(LineReader, EveryLineEndEndsALine)
{
    // 2^20 - 1 letters put a line end's first byte at the last position of the first mebibyte
    // read, and the rest in the next read.
    const QByteArray longLine((1 << 20) - 1, 'A');
    const struct {
        const char* name;
        QByteArray text;
        QList<QByteArray> lines;
    } cases[] = {
        {"lf", "a\n\nbc\n", {"a", "", "bc"}},
        {"crlf", "a\r\n\r\nbc\r\n", {"a", "", "bc"}},
        {"cr", "a\r\rbc\r", {"a", "", "bc"}},
        {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"cr then crlf", "a\r\r\nb", {"a", "", "b"}},
        {"split crlf", longLine + "\r\nnext\r\n", {longLine, "next"}},
        {"split cr", longLine + "\rnext", {longLine, "next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.text;
        QBuffer device(&text);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        QList<QByteArray> whole;
        QList<qint64> starts;
        LineReader in(&device);
        QByteArrayView line;
        // First pass: whole lines and where each starts.
        while (in.readLine(line)) {
            whole.append(line.toByteArray());
            starts.append(in.lineStart());
        }
        EXPECT_EQ(whole, c.lines);
        ASSERT_TRUE(device.seek(0));
        QList<QByteArray> pieced;
        LineReader parts(&device);
        bool complete = true;
        QByteArray current;
        while (parts.readLinePart(line, complete)) {
            current += line.toByteArray();
            if (complete) {
                // The pieced pass must build the same lines and report the same starts. value()
                // gives -1 when it finds more lines than the first pass.
                EXPECT_EQ(parts.lineStart(), starts.value(pieced.size(), -1));
                pieced.append(current);
                current.clear();
            }
        }
        EXPECT_EQ(pieced, c.lines);
    }

    // The line sought starts after a carriage return as after a line feed, and nowhere else.
    QByteArray text = "x LOCUS\rLOCUS a\r\rLOCUS b\r";
    QBuffer device(&text);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    LineReader in(&device);
    QByteArrayView line;
    // "x LOCUS" is read first; its LOCUS does not start the line.
    ASSERT_TRUE(in.readLine(line));
    qint64 zeroByteAt = -1;
    QList<QByteArray> found;
    // Each match leaves the reader at the matching line, which readLine then returns. zeroByteAt
    // stays -1 in a file with no zero byte.
    while (in.skipToLineStartingWith("LOCUS", zeroByteAt) && in.readLine(line))
        found.append(line.toByteArray());
    EXPECT_EQ(found, (QList<QByteArray>{"LOCUS a", "LOCUS b"}));
    EXPECT_EQ(zeroByteAt, -1);
}

namespace {

// What a record gives when read whole, as the open road and the join read it.
QStringList recordsRead(QList<MultiDocPartRef>& records)
{
    // Each entry is the listed length, a blank, and then dumpOf of the record, or its name and
    // letters for documents that are not FeaturedDocument.
    QStringList read;
    // readDocuments' return value is not checked here; only what the callback collects is
    // compared.
    DNAUtils::readDocuments(records, [&](const MultiDocPartRef& part, std::unique_ptr<DNADocument> doc) {
        auto* featured = dynamic_cast<FeaturedDocument*>(doc.get());
        read.append(QString::number(part.length) + QLatin1Char(' ')
                    + (featured != nullptr ? dumpOf(*featured, true)
                                           : doc->getSequenceName() + QString::fromLatin1(sequenceOf(*doc))));
        return true;
    });
    return read;
}

} // namespace

// A file moved between systems or left by a crash reads as the file it was: lines ended by carriage
// returns alone, and zero bytes after the last record (which a warning counts), change no record.
TEST(RecordScan, OtherLineEndsAndZerosAfterTheLastRecordChangeNoRecord)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        // Line feeds become lone carriage returns, or 16 or 4096 zero bytes are appended, which
        // only a warning reports.
        QByteArray (*damage)(QByteArray);
        const char* warning;
    } damages[] = {
        {"cr", [](QByteArray b) { return b.replace('\n', '\r'); }, ""},
        {"zeros16", [](QByteArray b) { return b + QByteArray(16, '\0'); }, "16 zero bytes after the last record of "},
        {"zeros4096", [](QByteArray b) { return b + QByteArray(4096, '\0'); }, "4096 zero bytes after the last record of "},
    };
    for (const char* name : {"genbank/gbbct1.seq", "embl/pro.dat", "fasta/NC_005816.ffn"}) {
        const QString intact = dataPath(QLatin1String(name));
        const QString fileName = QFileInfo(intact).fileName();
        for (const bool countLengths : {true, false}) {
            auto expected = DNAUtils::findDocumentParts(QFileInfo(intact), countLengths, nullptr);
            ASSERT_NE(expected, nullptr);
            const QStringList expectedRead = recordsRead(*expected);
            for (const auto& d : damages) {
                SCOPED_TRACE(std::string(name) + " " + d.name + (countLengths ? " counted" : ""));
                // Each damage gets its own folder, so the copy keeps the file name the warning
                // names.
                ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(d.name)));
                const QString path = writeTextFile(dir, QLatin1String(d.name) + QLatin1Char('/') + fileName,
                                                   d.damage(readFileBytes(intact)));
                auto records = DNAUtils::findDocumentParts(QFileInfo(path), countLengths, nullptr);
                ASSERT_NE(records, nullptr) << DNAUtils::getLastErrorText().toStdString();
                // The warning must be empty for the carriage-return copy and must name the zero
                // count and file otherwise.
                EXPECT_EQ(DNAUtils::getLastWarningText(),
                          *d.warning ? QLatin1String(d.warning) + fileName + QStringLiteral(" were left out.")
                                     : QString());
                ASSERT_EQ(records->size(), expected->size());
                for (qsizetype i = 0; i < records->size(); ++i)
                    EXPECT_EQ((*records)[i].name, (*expected)[i].name);
                EXPECT_EQ(recordsRead(*records), expectedRead);
            }
        }
    }
}

// A record whose "//" line is missing ends where the next record's first line begins, in both
// listings: the next record is listed and read whole, and the one cut short says so.
TEST(RecordScan, ARecordWithoutItsEndLineEndsAtTheNextRecord)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        int record; // the record that loses its "//" line
        const char* warning;
    } cases[] = {
        {"genbank/gbbct1.seq", 3, "(no closing \"//\" line)"},
        {"embl/pro.dat", 3, "(no closing \"//\" line)"},
    };
    for (const auto& c : cases) {
        const QString intact = dataPath(QLatin1String(c.name));
        const QByteArray bytes = readFileBytes(intact);
        qsizetype at = -1;
        // The loop finds the (record + 1)-th "\n//\n", the end line of the record at index record
        // counting from 0. Removing 3 bytes from at + 1 deletes "//\n".
        for (int i = 0; i <= c.record; ++i)
            at = bytes.indexOf("\n//\n", at + 1);
        ASSERT_GT(at, 0);
        const QString path = writeTextFile(dir, QFileInfo(intact).fileName(), QByteArray(bytes).remove(at + 1, 3));
        for (const bool countLengths : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (countLengths ? " counted" : ""));
            auto expected = DNAUtils::findDocumentParts(QFileInfo(intact), countLengths, nullptr);
            auto records = DNAUtils::findDocumentParts(QFileInfo(path), countLengths, nullptr);
            ASSERT_NE(records, nullptr);
            ASSERT_EQ(records->size(), expected->size());
            const QStringList expectedRead = recordsRead(*expected);
            const QStringList read = recordsRead(*records);
            ASSERT_EQ(read.size(), expectedRead.size());
            for (qsizetype i = 0; i < records->size(); ++i) {
                EXPECT_EQ((*records)[i].name, (*expected)[i].name);
                // Records after the cut one start 3 bytes earlier.
                EXPECT_EQ((*records)[i].offset, (*expected)[i].offset - (i > c.record ? 3 : 0));
                // The record cut short has all its letters and features; only its warning differs.
                if (i != c.record) {
                    EXPECT_EQ(read[i], expectedRead[i]) << i;
                } else {
                    // Only the first line of the cut record's entry, which holds the warning, may
                    // differ.
                    EXPECT_EQ(read[i].section(QLatin1Char('\n'), 1), expectedRead[i].section(QLatin1Char('\n'), 1));
                }
                if (i == c.record && *c.warning) {
                    EXPECT_TRUE(read[i].contains(QLatin1String(c.warning))) << read[i].toStdString();
                }
            }
        }
    }
}

// A file that ends inside the line that starts its last record, before that line's length: both listings
// list that record, which reads empty under a name with the warning that the file is cut, never as a
// silent nameless record; the records before it read as in the whole file.
TEST(RecordScan, AFileCutInsideTheLineThatStartsARecordSaysSo)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* firstKey;
    } files[] = {
        {"genbank/gbbct1.seq", "LOCUS"},
        {"embl/pro.dat", "ID"},
    };
    for (const auto& file : files) {
        const QString intact = dataPath(QLatin1String(file.name));
        const QString fileName = QFileInfo(intact).fileName();
        const QByteArray bytes = readFileBytes(intact);
        // last is the first byte of the last record's first line.
        const qsizetype last = bytes.lastIndexOf("\n" + QByteArray(file.firstKey)) + 1;
        auto whole = DNAUtils::findDocumentParts(QFileInfo(intact), true, nullptr);
        ASSERT_NE(whole, nullptr);
        const QStringList wholeRead = recordsRead(*whole);
        // Cuts fall 5, 12, 20 and 39 bytes into that line.
        for (const qsizetype cut : {5, 12, 20, 39}) {
            SCOPED_TRACE(std::string(file.name) + " cut " + std::to_string(cut));
            const QString path = writeTextFile(dir, fileName, bytes.left(last + cut));
            auto records = DNAUtils::findDocumentParts(QFileInfo(path), true, nullptr);
            auto uncounted = DNAUtils::findDocumentParts(QFileInfo(path), false, nullptr);
            ASSERT_NE(records, nullptr);
            ASSERT_NE(uncounted, nullptr);
            ASSERT_EQ(records->size(), whole->size());
            ASSERT_EQ(uncounted->size(), records->size());
            for (qsizetype i = 0; i < records->size(); ++i) {
                EXPECT_EQ((*uncounted)[i].name, (*records)[i].name);
                EXPECT_EQ((*uncounted)[i].end, (*records)[i].end);
            }
            // The last record is listed from the start of its cut line.
            EXPECT_EQ(records->last().offset, last);
            const QStringList read = recordsRead(*records);
            ASSERT_EQ(read.size(), wholeRead.size());
            for (qsizetype i = 0; i + 1 < read.size(); ++i)
                EXPECT_EQ(read[i], wholeRead[i]) << i;
            // Expected: length 0, a read result of 1, no error, the cut warning and the name
            // "unknown". Then come a sequence line with no letters, a zero unplaced count, and no
            // feature lines.
            EXPECT_EQ(read.last().toStdString(),
                      QStringLiteral("0 1||File %1 seems cut short: it ends inside the %2 line that starts its last "
                                     "record.|unknown\n0 \n0 \n")
                          .arg(fileName, QLatin1String(file.firstKey))
                          .toStdString());
        }
    }
}
