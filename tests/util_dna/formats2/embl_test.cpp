/*
 * Tests the EMBL reader EMBLDocument on real and edge-case files and through the DNAUtils format
 * registry. EMBLDocument::findRecords scans a file into MultiDocPartRef records carrying offset,
 * name, length and index. An EMBLDocument built on one record reads its header, sequence and
 * features on demand through getHeader, getSequence, getFeatures or loadAll. The tests check
 * record counts and lengths against loaded totals, equality with GenBank files of the same
 * entries, header line joining and naming, and the separation of records. They also cover sequence
 * lines at offsets near 4096 and 8192, refusal to save, and dispatch of other formats and of new
 * documents through DNAUtils.
 */
#include "formats/testfiles.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/featureimpl.h>
#include <util_dna/formats/abifdocument.h>
#include <util_dna/formats/embldocument.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/scfdocument.h>
#include <util_dna/sequenceimpl.h>

#include <gtest/gtest.h>

#include <QHash>

#include <memory>

namespace {

// Points a record at a byte offset of a file, with a format code. Offset 0 is the first record,
// which is enough for single-record files.
MultiDocPartRef recordOf(const QString& path, qint64 offset = 0, int format = DNAUtils::EMBL)
{
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    part.offset = offset;
    part.formatCode = format;
    return part;
}

// Copies exactly getLength bytes. Returns "<failed>" when there is no sequence, so a comparison
// fails with a readable text.
QByteArray sequenceOf(DNADocument& doc)
{
    const Sequence* s = doc.getSequence();
    return s == nullptr ? QByteArray("<failed>") : QByteArray(s->getData(), s->getLength());
}

// Everything a feature says, in one comparable text.
std::string describe(const Feature* f, bool withQualifiers = true)
{
    // Locations print as zero-based half-open pairs, so EMBL "1..4" appears as "[0,4)". With
    // withQualifiers false the qualifier loop adds nothing, and only key, strand and locations are
    // compared.
    QString text = f->getKey() + (f->isComplement() ? QStringLiteral(" complement") : QString());
    for (const FeatureLocation* l : f->getLocations())
        text += QStringLiteral(" [%1,%2)").arg(l->getStart()).arg(l->getEnd());
    for (const FeatureQualifier* q : f->getQualifiers()) {
        if (withQualifiers)
            text += QStringLiteral(" /%1=%2").arg(q->getName(), q->getValue());
    }
    return text.toStdString();
}

TEST(EMBLDocument, RealFilesLoadWithTheirCounts)
{
    QTemporaryDir dir;
    // Expected values for each file: the number of records, the total bases and the total
    // features.
    const struct {
        const char* path;
        int records;
        qint64 bases;
        int features;
    } cases[] = {
        {"embl/BG_plasmid.embl", 1, 28192, 63},
        // One CDS of Z69719 whose location begins on another entry
        // (complement(join(Z84723.1:8698..9294,...))) is not read.
        {"embl/hum1.dat.gz", 21, 2692915, 1827},
        {"embl/pro.dat", 10, 22845, 50},
        {"embl/AE017046.embl", 1, 9609, 29},
        {"embl/SC10H5.embl", 1, 4870, 17},
        {"embl/U87107.embl", 1, 8840, 6},
        {"edge/embl/location_wrap.embl", 1, 120, 1},
        {"edge/embl/embl_with_0_line.embl", 1, 1740, 0},
        {"edge/embl/101ma_no_coords.embl", 1, 154, 0},
        {"edge/embl/RepBase23.02.embl", 1, 799, 0},
        {"edge/embl/dna.embl", 1, 100, 0},
        // Contig records: CO lines and no sequence; the declared 88 Mb are not allocated.
        {"edge/embl/Human_contigs.embl", 2, 0, 2},
    };
    for (const auto& c : cases) {
        const QFileInfo file(plainDataFile(QLatin1String(c.path), dir));
        ASSERT_EQ(DNAUtils::detectFormat(file), DNAUtils::EMBL) << c.path;
        QString error;
        const auto records = EMBLDocument::findRecords(file, true, error, nullptr);
        ASSERT_NE(records, nullptr) << c.path << " " << qPrintable(error);
        EXPECT_EQ(records->size(), c.records) << c.path;
        // Two totals are kept: bases from the loaded sequences, and the lengths findRecords
        // reported. The scan and the full load must therefore agree on every record; for the
        // contig file both totals are 0.
        qint64 bases = 0;
        qint64 counted = 0;
        int features = 0;
        for (const MultiDocPartRef& record : *records) {
            EMBLDocument doc(record);
            // Every record must load fully; errorText explains a failure in the test output.
            ASSERT_TRUE(doc.loadAll()) << c.path << " " << qPrintable(doc.errorText);
            bases += doc.getSequence()->getLength();
            counted += record.length;
            features += int(doc.getFeatures().size());
            EXPECT_FALSE(doc.getSequenceName().isEmpty());
            EXPECT_EQ(doc.getFormatCode(), DNAUtils::EMBL);
            // A whole file is no file cut short.
            EXPECT_FALSE(doc.warningText.contains(QLatin1String("cut short"))) << qPrintable(doc.warningText);
        }
        EXPECT_EQ(bases, c.bases) << c.path;
        EXPECT_EQ(counted, c.bases) << c.path;
        EXPECT_EQ(features, c.features) << c.path;
    }
}

TEST(EMBLDocument, SameRecordAsItsGenBankTwin)
{
    EMBLDocument embl(recordOf(dataPath("embl/BG_plasmid.embl")));
    GenBankDocument genbank(recordOf(dataPath("genbank/BG_plasmid.gbk"), 0, DNAUtils::GenBank));
    ASSERT_TRUE(embl.loadAll());
    ASSERT_TRUE(genbank.loadAll());
    EXPECT_EQ(sequenceOf(embl), sequenceOf(genbank));
    EXPECT_EQ(sequenceOf(embl).size(), 28192);
    const FeatureVector& ef = embl.getFeatures();
    const FeatureVector& gf = genbank.getFeatures();
    // Features are compared index by index, so both readers must yield them in the same order.
    ASSERT_EQ(ef.size(), gf.size());
    // The two files come from two databases (INSDC and RefSeq): each has its
    // own cross-references and protein ids, and lists the qualifiers in its
    // own order. Everything else is the same.
    const QStringList ids = {QStringLiteral("db_xref"), QStringLiteral("protein_id")};
    // Builds the qualifiers other than the two id kinds as sorted name=value text, so differences
    // in order between the files do not count.
    const auto sortedQualifiers = [&](const Feature* f) {
        QStringList list;
        for (const FeatureQualifier* q : f->getQualifiers()) {
            if (!ids.contains(q->getName()))
                list << q->getName() + QLatin1Char('=') + q->getValue();
        }
        list.sort();
        return list.join(QLatin1Char('|')).toStdString();
    };
    int withQualifiers = 0;
    for (qsizetype i = 0; i < ef.size(); ++i) {
        EXPECT_EQ(describe(ef[i], false), describe(gf[i], false)) << i;
        EXPECT_EQ(ef[i]->getLocationText(), gf[i]->getLocationText()) << i;
        EXPECT_EQ(sortedQualifiers(ef[i]), sortedQualifiers(gf[i])) << i;
        withQualifiers += ef[i]->getQualifiers().isEmpty() ? 0 : 1;
    }
    // All 63 features carry qualifiers, so the qualifier comparison above is not vacuous.
    EXPECT_EQ(withQualifiers, 63);
    EXPECT_EQ(embl.getHeader()->length, 28192);
    // The name is the DE text followed by the accession.
    EXPECT_EQ(embl.getSequenceName(), QStringLiteral("Bartonella grahamii as4aup plasmid pBGR3, complete sequence. CP001563"));
}

TEST(EMBLDocument, SharedRecordsOfTwoDivisionFilesHaveEqualSequences)
{
    QTemporaryDir dir;
    const QFileInfo emblFile(plainDataFile(QStringLiteral("embl/hum1.dat.gz"), dir));
    const QFileInfo genbankFile(plainDataFile(QStringLiteral("genbank/gbpri1.seq.gz"), dir));
    QString error;
    // Both division files are scanned, but only the 18 GenBank records are checked, each against
    // the EMBL record with the same accession.
    const auto emblRecords = EMBLDocument::findRecords(emblFile, false, error, nullptr);
    const auto genbankRecords = GenBankDocument::findRecords(genbankFile, false, error, nullptr);
    ASSERT_NE(emblRecords, nullptr);
    ASSERT_NE(genbankRecords, nullptr);
    QHash<QString, QByteArray> byAccession;
    for (const MultiDocPartRef& record : *emblRecords) {
        EMBLDocument doc(record);
        // EMBL accession text ends in ';', so the part before the first ';' is the key.
        // getSequence is called without loadAll, so the document loads the sequence itself.
        byAccession.insert(doc.getHeader()->accession.section(QLatin1Char(';'), 0, 0), sequenceOf(doc));
    }
    int shared = 0;
    for (const MultiDocPartRef& record : *genbankRecords) {
        GenBankDocument doc(record);
        // The GenBank accession text is cut at its first blank instead.
        const QString accession = doc.getHeader()->accession.section(QLatin1Char(' '), 0, 0);
        // Every GenBank record must have an EMBL twin; the EMBL file has 21 records, so three of
        // them go unmatched.
        ASSERT_TRUE(byAccession.contains(accession)) << qPrintable(accession);
        EXPECT_EQ(sequenceOf(doc), byAccession.value(accession)) << qPrintable(accession);
        ++shared;
    }
    EXPECT_EQ(shared, 18);
}

TEST(EMBLDocument, HeaderLinesAndName)
{
    QTemporaryDir dir;
    // AC lines are joined with blanks after their ';' is dropped. The length comes from "N BP." on
    // the ID line and is -1 when missing or not a number. The name is DE plus the accession: a DE
    // ending in '.' is followed by a blank, otherwise by ", ". With neither DE nor AC the name is
    // "unknown", and a lone ";" accession is kept as is.
    const struct {
        const char* name;
        QByteArray text;
        QString accession;
        int length;
        QString documentName;
    } cases[] = {
        {"two AC lines", "ID   X1; SV 1; linear; DNA; STD; PRO; 1859 BP.\nAC   X1;\nAC   X2;\n//\n", "X1 X2", 1859,
         "X1 X2"},
        {"definition with dot", "ID   A B\nDE   Some gene.\nAC   X1;\n", "X1", -1, "Some gene. X1"},
        {"definition without dot", "ID   A\nDE   Some\nDE   gene\nAC   X1;\n", "X1", -1, "Some gene, X1"},
        {"length not a number", "ID   X; 12a BP.\n", "", -1, "unknown"},
        {"lone semicolon kept", "ID   X\nAC   ;\n", ";", -1, ";"},
        {"CRLF lines", "ID   X1; SV 1; 20 BP.\r\nAC   X1;\r\nDE   Text.\r\n", "X1", 20, "Text. X1"},
    };
    for (const auto& c : cases) {
        const QString path = writeTextFile(dir, QStringLiteral("h.embl"), c.text);
        EMBLDocument doc(recordOf(path));
        ASSERT_TRUE(doc.readHeader()) << c.name;
        EXPECT_EQ(doc.getHeader()->accession, c.accession) << c.name;
        EXPECT_EQ(doc.getHeader()->length, c.length) << c.name;
        EXPECT_EQ(doc.getSequenceName(), c.documentName) << c.name;
        EXPECT_EQ(doc.getName(), c.documentName) << c.name;
    }

    // Everything after "//" belongs to the next record, so its DE "next" leaves definition empty.
    // The RA line before any RN does not become a reference, and continuation lines of DT, OC, CC
    // and RT are joined with blanks.
    const QString path = writeTextFile(dir, QStringLiteral("r.embl"),
                                       "ID   X\nRA   Nobody;\nSV   X.1\nDT   01-JAN-2000\nDT   02-FEB-2001\n"
                                       "OS   Escherichia coli\nOC   Bacteria;\nOC   Proteobacteria.\nKW   a; b.\n"
                                       "CC   first\nCC   second\nRN   [1]\nRP   1-10\nRA   Smith J.;\nRT   \"A title\nRT   "
                                       "goes on\";\nRL   Journal\nRN   [2]\nRA   Doe A.;\n//\nID   Y\nDE   next\n");
    EMBLDocument doc(recordOf(path));
    // getHeader reads the header on first use, since readHeader was never called on this document.
    const GenBankHeader* h = doc.getHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->version, QStringLiteral("X.1"));
    EXPECT_EQ(h->date, QStringLiteral("01-JAN-2000 02-FEB-2001"));
    EXPECT_EQ(h->source, QStringLiteral("Escherichia coli"));
    EXPECT_EQ(h->organism, QStringLiteral("Bacteria; Proteobacteria."));
    EXPECT_EQ(h->keywords, QStringLiteral("a; b."));
    EXPECT_EQ(h->comment, QStringLiteral("first second"));
    EXPECT_TRUE(h->definition.isEmpty());
    ASSERT_EQ(h->references.size(), 2);
    EXPECT_EQ(h->references[0].reference, QStringLiteral("[1]"));
    EXPECT_EQ(h->references[0].authors, QStringLiteral("Smith J.;"));
    EXPECT_EQ(h->references[0].title, QStringLiteral("\"A title goes on\";"));
    EXPECT_EQ(h->references[1].authors, QStringLiteral("Doe A.;"));

    EMBLDocument missing(recordOf(dir.filePath(QStringLiteral("none.embl"))));
    EXPECT_FALSE(missing.readHeader());
    EXPECT_EQ(missing.errorText, QStringLiteral("Couldn't open file for reading: %1!")
                                     .arg(QFileInfo(dir.filePath(QStringLiteral("none.embl"))).absoluteFilePath()));
}

TEST(EMBLDocument, RecordsOfOneFileStayApart)
{
    QTemporaryDir dir;
    const QByteArray first = "ID   ONE; SV 1; 8 BP.\nAC   A1;\nDE   First.\nFH   Key             Location/Qualifiers\n"
                             "FT   gene            1..4\nFT                   /gene=\"one\"\nSQ   Sequence 8 BP;\n"
                             "     acgtacgt         8\n//\n";
    // No sequence, and no "//" before the next record.
    const QByteArray second = "ID   TWO; SV 1; 5 BP.\nAC   B1;\n";
    const QByteArray third = "ID   THREE\nDE   Third\nSQ   Sequence 6 BP;\n     ggg ccc 6\n//\n";
    // The three records lie end to end in one file, so the offsets checked below are the byte
    // sizes of the texts before them.
    const QString path = writeTextFile(dir, QStringLiteral("m.embl"), first + second + third);
    QString error;
    const auto records = EMBLDocument::findRecords(QFileInfo(path), true, error, nullptr);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 3);
    EXPECT_EQ((*records)[0].name, QStringLiteral("ONE")) << "the ID line's ';' is no part of the name";
    EXPECT_EQ((*records)[0].length, 8);
    // The second record begins right after the first one's "//" line, and with no SQ its length is
    // 0.
    EXPECT_EQ((*records)[1].offset, first.size());
    EXPECT_EQ((*records)[1].length, 0);
    // The third record has no AC line and no ';' on its ID line, and it is named by file name and
    // byte offset: m.embl# followed by first.size() + second.size().
    EXPECT_EQ((*records)[2].name, QStringLiteral("m.embl#%1").arg(first.size() + second.size()));
    EXPECT_EQ((*records)[2].length, 6);
    EXPECT_EQ((*records)[2].index, 2);

    EMBLDocument one((*records)[0]);
    // The annotation road asks for the name before anything else.
    EXPECT_EQ(one.getName(), QStringLiteral("First. A1"));
    EXPECT_EQ(one.getSequenceName(), QStringLiteral("First. A1"));
    // Sequence letters are uppercased, and blanks and the trailing count are dropped.
    EXPECT_EQ(sequenceOf(one), "ACGTACGT");
    ASSERT_EQ(one.getFeatures().size(), 1);
    EXPECT_EQ(describe(one.getFeatures()[0]), "gene [0,4) /gene=\"one\"");
    EXPECT_FALSE(one.isDirty());
    // The second record lacks "//", yet its document gets an empty sequence, not the third
    // record's bases.
    EMBLDocument two((*records)[1]);
    // Without DE the name is the accession alone. The third record, with DE "Third" and no
    // accession, gets "Third, ".
    EXPECT_EQ(two.getSequenceName(), QStringLiteral("B1"));
    EXPECT_EQ(sequenceOf(two), "");
    EXPECT_TRUE(two.getFeatures().isEmpty());
    EMBLDocument three((*records)[2]);
    EXPECT_EQ(three.getSequenceName(), QStringLiteral("Third, "));
    EXPECT_EQ(sequenceOf(three), "GGGCCC");

    // A file with no ID line yields no records and an error naming the file.
    const QString none = writeTextFile(dir, QStringLiteral("n.embl"), "FH   Key\nFT   gene 1..2\n");
    EXPECT_EQ(EMBLDocument::findRecords(QFileInfo(none), false, error, nullptr), nullptr);
    EXPECT_EQ(error, QStringLiteral("Can't parse file content %1!").arg(QFileInfo(none).absoluteFilePath()));
    // The cancel flag is read during the scan. Set beforehand, it stops findRecords at once with a
    // null result.
    bool cancel = true;
    EXPECT_EQ(EMBLDocument::findRecords(QFileInfo(path), false, error, &cancel), nullptr);
    EXPECT_EQ(error, QStringLiteral("Operation interrupted by the user."));
}

TEST(EMBLDocument, SequenceLineFoundAtEveryBlockBoundary)
{
    QTemporaryDir dir;
    const QByteArray id = "ID   PAD\n";
    // These offsets sit around 4096 and 8192, so "SQ" falls on or beside each of the first two
    // multiples of 4096.
    for (int at : {4093, 4094, 4095, 4096, 4097, 8188, 8190}) {
        // Comment lines of 70 bytes pad the record until "SQ" starts at byte at.
        QByteArray text = id;
        // Worked example for at = 4096: the 9-byte ID line plus 57 lines of 71 bytes gives 4056,
        // since a 58th line would reach 4127. The last line then holds 4096 - 4056 - 3 = 37 blanks
        // between "CC" and the newline, ending exactly at 4096.
        while (text.size() + 71 < at)
            text += "CC   " + QByteArray(65, 'x') + "\n";
        text += "CC" + QByteArray(at - text.size() - 3, ' ') + "\n";
        ASSERT_EQ(text.size(), at);
        text += "SQ   Sequence 12 BP;\n     aaccggttNN nn        12\n//\n";
        const QString path = writeTextFile(dir, QStringLiteral("pad.embl"), text);
        EMBLDocument doc(recordOf(path));
        // Lowercase n is uppercased like the bases, giving twelve letters from "aaccggttNN nn".
        EXPECT_EQ(sequenceOf(doc), "AACCGGTTNNNN") << at;
    }
}

TEST(EMBLDocument, SavingIsRefused)
{
    QTemporaryDir dir;
    const QString copy = writeTextFile(dir, QStringLiteral("c.embl"), readFileBytes(dataPath("edge/embl/dna.embl")));
    EMBLDocument doc(recordOf(copy));
    ASSERT_TRUE(doc.loadAll());
    // The copy's bytes are kept to show that neither save nor saveAs writes anything.
    const QByteArray before = readFileBytes(copy);
    EXPECT_FALSE(doc.save());
    EXPECT_FALSE(doc.errorText.isEmpty());
    const QString other = dir.filePath(QStringLiteral("other.embl"));
    // saveAs to a new path is refused too, and the target file is not created.
    EXPECT_FALSE(doc.saveAs(QFileInfo(other), false));
    EXPECT_EQ(readFileBytes(copy), before);
    EXPECT_FALSE(QFile::exists(other));
}

TEST(EMBLDocument, ReachedThroughTheFormatRegistry)
{
    QTemporaryDir dir;
    // findDocumentParts picks the EMBL reader from the file's content and names the first record
    // by its accession.
    auto parts = DNAUtils::findDocumentParts(QFileInfo(dataPath("embl/pro.dat")), true, nullptr);
    EXPECT_TRUE(parts && !parts->isEmpty() && parts->first().name == QStringLiteral("J01636"));
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->size(), 10);
    EXPECT_EQ(parts->first().formatCode, DNAUtils::EMBL);
    // openDocument returns the reader that matches the part's formatCode, here an EMBLDocument
    // that loads record 3 on its own.
    std::unique_ptr<DNADocument> doc(DNAUtils::openDocument((*parts)[3]));
    ASSERT_NE(dynamic_cast<EMBLDocument*>(doc.get()), nullptr);
    EXPECT_EQ(doc->getSequence()->getLength(), (*parts)[3].length);

    // Ten records of 22845 bases in all, joined with 10 added per join: 22845 + 9 * 10 = 22935.
    const auto joined = DNAUtils::mergeParts(*parts, 10);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->getLength(), 22845 + 9 * 10);

    const struct {
        const char* path;
        int format;
        int length;
    } traces[] = {{"abif/3100.ab1", DNAUtils::ABIF, 795}, {"scf/volvox_trace.scf", DNAUtils::SCF, 1525}};
    for (const auto& t : traces) {
        // With formatCode Unknown, openDocument detects the format and writes it back into part,
        // as the check after it shows.
        MultiDocPartRef part = recordOf(dataPath(QLatin1String(t.path)), 0, DNAUtils::Unknown);
        std::unique_ptr<DNADocument> trace(DNAUtils::openDocument(part));
        ASSERT_NE(trace, nullptr) << t.path;
        EXPECT_EQ(part.formatCode, t.format);
        EXPECT_EQ(trace->getFormatCode(), t.format);
        EXPECT_EQ(trace->getSequence()->getLength(), t.length);
        // A trace file is listed as a single part.
        auto list = DNAUtils::findDocumentParts(part.file, true, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 1);
    }

    const SequenceImpl seq(QByteArray("ACGT"), 0);
    // createDocument makes an in-memory EMBL document from a sequence and a name. It has no
    // features, and its save fails without creating new.embl.
    std::unique_ptr<DNADocument> created(DNAUtils::createDocument(
        DNAUtils::EMBL, QFileInfo(dir.filePath(QStringLiteral("new.embl"))), QStringLiteral("made"), &seq));
    auto* embl = dynamic_cast<EMBLDocument*>(created.get());
    ASSERT_NE(embl, nullptr);
    EXPECT_EQ(sequenceOf(*embl), "ACGT");
    EXPECT_EQ(embl->getSequenceName(), QStringLiteral("made"));
    EXPECT_TRUE(embl->getFeatures().isEmpty());
    EXPECT_FALSE(embl->save());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.embl"))));
}

} // namespace
