/*
 * Tests the ABIF and SCF chromatogram readers. Real traces must load with the expected base counts
 * and use only A, C, G, T or N. Small files built by makeScf and makeAbif check layouts, the
 * letter mapping and data kept inside an entry. Damaged files are made by cutting a real file or
 * patching its big-endian header fields, and each must fail with the error text of its format.
 * Saving is refused for both formats.
 */
#include "formats/testfiles.h"
#include "messagecapture.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/abifdocument.h>
#include <util_dna/formats/scfdocument.h>
#include <util_dna/sequenceimpl.h>

#include <openapi/sequence.h>

#include <gtest/gtest.h>

#include <QtEndian>

#include <memory>

namespace {

// Several tests call this without load(), relying on getSequence to load the file on first use.
// "<failed>" marks a document with no sequence.
QByteArray basesOf(DNADocument& doc)
{
    const Sequence* s = doc.getSequence();
    return s == nullptr ? QByteArray("<failed>") : QByteArray(s->getData(), s->getLength());
}

// Writes value big-endian at at, padding bytes with zeros when they are too short.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4, '\0');
    qToBigEndian(value, bytes.data() + at);
}

// Reads four bytes at at without a bounds check; callers keep at + 4 within bytes.
quint32 bigEndianAt(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

QString corrupted(const QString& path)
{
    // The expected ABIF damage text, with the file's absolute path.
    return QStringLiteral("Corrupted file: %1!").arg(QFileInfo(path).absoluteFilePath());
}

QString cannotOpen(const QString& path)
{
    // The expected text for a file that cannot be read, with its absolute path; SCF uses it for
    // damaged files too.
    return QStringLiteral("Couldn't open file for reading: %1!").arg(QFileInfo(path).absoluteFilePath());
}

// An SCF file of the given version text holding bases, in the version's layout.
QByteArray makeScf(const QByteArray& version, const QByteArray& bases)
{
    // A 128-byte zeroed header with the magic at 0, the base count at 12, the offset 128 of the
    // bases at 24, and up to four bytes of version text at 36.
    QByteArray file(128, '\0');
    file.replace(0, 4, ".scf");
    const auto n = quint32(bases.size());
    putBigEndian(file, 12, n);
    putBigEndian(file, 24, 128);
    file.replace(36, qMin<qsizetype>(version.size(), 4), version.left(4));
    if (version.toDouble() > 0 && version.toDouble() < 2.9) {
        for (char b : bases) {
            QByteArray record(12, 'x');
            record[8] = b;
            file.append(record);
        }
    } else {
        // For 10 bases: 80 filler bytes, the 10 letters, then 30 filler bytes.
        file.append(QByteArray(8 * bases.size(), 'x'));
        file.append(bases);
        file.append(QByteArray(3 * bases.size(), 'x'));
    }
    return file;
}

struct AbifEntry {
    QByteArray tag;
    QByteArray data;
};

// A minimal ABIF file: the header, the data of every entry longer than four
// bytes, then the directory. Data of four bytes or fewer sits in the entry.
QByteArray makeAbif(const QList<AbifEntry>& entries)
{
    // A 128-byte header. Offsets are taken for every entry, but only data longer than four bytes
    // is placed here.
    QByteArray file("ABIF");
    file.append(QByteArray(124, '\0'));
    QList<quint32> offsets;
    for (const AbifEntry& e : entries) {
        offsets.append(quint32(file.size()));
        if (e.data.size() > 4)
            file.append(e.data);
    }
    const auto directory = quint32(file.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A 28-byte entry: the tag at 0, the element count and byte size (both the data length) at
        // 12 and 16, then an offset or the data itself at 20.
        QByteArray entry(28, '\0');
        entry.replace(0, 4, entries[i].tag);
        putBigEndian(entry, 8, (2u << 16) | 1u);
        putBigEndian(entry, 12, quint32(entries[i].data.size()));
        putBigEndian(entry, 16, quint32(entries[i].data.size()));
        if (entries[i].data.size() > 4)
            putBigEndian(entry, 20, offsets[i]);
        else
            entry.replace(20, entries[i].data.size(), entries[i].data);
        file.append(entry);
    }
    // The header holds the entry count at 18 and the directory offset at 26. The damage cases
    // below patch these fields.
    putBigEndian(file, 18, quint32(entries.size()));
    putBigEndian(file, 26, directory);
    return file;
}

TEST(Chromatograms, AbifAndScfOfTheSameTraceGiveTheSameBases)
{
    ABIFDocument abif(QFileInfo(dataPath("abif/3730.ab1")));
    SCFDocument scf(QFileInfo(dataPath("scf/3730_from_abif.scf")));
    const QByteArray bases = basesOf(abif);
    EXPECT_EQ(bases.size(), 1165);
    // The same trace read from both formats must give the same 1165 letters.
    EXPECT_EQ(basesOf(scf), bases);
    // The trace's ambiguity calls (K, Y) become N in both.
    EXPECT_TRUE(readFileBytes(dataPath("abif/3730.ab1")).contains("K"));
    EXPECT_FALSE(bases.contains('K') || bases.contains('Y'));
    EXPECT_EQ(abif.getFormatCode(), DNAUtils::ABIF);
    EXPECT_EQ(scf.getFormatCode(), DNAUtils::SCF);
    // An ABIF document is expected to have no sequence name.
    EXPECT_EQ(abif.getSequenceName(), QString());
}

TEST(Chromatograms, EveryRealTraceLoads)
{
    const struct {
        const char* path;
        int length;
    } cases[] = {
        {"abif/310.ab1", 868},        {"abif/3100.ab1", 795},       {"abif/A6_1-DB3.ab1", 839},
        {"abif/nonascii_encoding.ab1", 1076}, {"edge/abif/empty.ab1", 5}, {"edge/abif/no_smpl1.ab1", 164},
        {"edge/abif/abiview.abi", 838}, {"scf/volvox_trace.scf", 1525}, {"scf/SampleScf.scf", 1193},
    };
    for (const auto& c : cases) {
        const QFileInfo file(dataPath(QLatin1String(c.path)));
        std::unique_ptr<DNADocument> doc;
        // The reader is chosen by suffix: "scf" means SCF, and every other suffix, ".abi"
        // included, is read as ABIF.
        if (file.suffix() == QLatin1String("scf"))
            doc = std::make_unique<SCFDocument>(file);
        else
            doc = std::make_unique<ABIFDocument>(file);
        ASSERT_TRUE(doc->load()) << c.path << " " << qPrintable(doc->errorText);
        const QByteArray bases = basesOf(*doc);
        EXPECT_EQ(bases.size(), c.length) << c.path;
        // Every letter must be one of A, C, G, T or N.
        EXPECT_EQ(bases.size(), bases.count('A') + bases.count('C') + bases.count('G') + bases.count('T')
                                    + bases.count('N'))
            << c.path;
    }
    ABIFDocument empty(QFileInfo(dataPath("edge/abif/empty.ab1")));
    // The five calls of the empty trace all come out as N.
    EXPECT_EQ(basesOf(empty), "NNNNN");
}

TEST(Chromatograms, AbifReadsTheEditedBaseCallsOfItsDirectory)
{
    ABIFDocument doc(QFileInfo(dataPath("abif/3730.ab1")));
    // The base count is -1 until the directory has been read.
    EXPECT_EQ(doc.getBaseCount(), -1);
    ASSERT_TRUE(doc.load());
    EXPECT_EQ(doc.getDirectoryOffset(), 296403);
    EXPECT_EQ(doc.getBaseCount(), 1165);
    EXPECT_EQ(doc.getBasesOffset(), 285893);
    EXPECT_GT(doc.getSampleCount(), 0);
    EXPECT_GT(doc.getDataOffset(12), 0);
    EXPECT_GT(doc.getPeaksOffset(), 0);
    EXPECT_GT(doc.getFilterWheelOrderPos(), doc.getDirectoryOffset());
    // The directory is read once; the bases again after an unload.
    doc.unload();
    EXPECT_EQ(basesOf(doc).size(), 1165);

    // A trace without trace channels 9-12 still gives its bases.
    ABIFDocument fewChannels(QFileInfo(dataPath("edge/abif/no_smpl1.ab1")));
    EXPECT_EQ(basesOf(fewChannels).size(), 164);
    // Without the sample channels, the sample count stays -1 while the bases still load.
    EXPECT_EQ(fewChannels.getSampleCount(), -1);
}

TEST(Chromatograms, ScfLayoutsVersionsAndLetters)
{
    QTemporaryDir dir;
    const struct {
        const char* version;
        bool warns;
    } cases[] = {{"2.00", false}, {"3.00", false}, {"3.10", false}, {"", true}, {"x.1", true}};
    for (const auto& c : cases) {
        const QString path = writeTextFile(dir, QStringLiteral("v.scf"), makeScf(c.version, "acgtn-ACGT"));
        SCFDocument doc{QFileInfo(path)};
        MessageCapture log;
        // Lower case is raised and both 'n' and '-' become N: "acgtn-ACGT" gives "ACGTNNACGT".
        EXPECT_EQ(basesOf(doc), "ACGTNNACGT") << c.version;
        EXPECT_EQ(log.anyStartsWith(QStringLiteral("cannot read version")), c.warns) << c.version;
        // Loading again after an unload reads the file from its start.
        doc.unload();
        EXPECT_EQ(basesOf(doc), "ACGTNNACGT") << c.version;
    }
    // A version-2 file read as version 3 would give other bytes.
    const QString v2 = writeTextFile(dir, QStringLiteral("v2.scf"), makeScf("2.00", "GATTACA"));
    SCFDocument doc{QFileInfo(v2)};
    EXPECT_EQ(basesOf(doc), "GATTACA");
    // An empty trace.
    SCFDocument none{QFileInfo(writeTextFile(dir, QStringLiteral("e.scf"), makeScf("3.00", "")))};
    EXPECT_TRUE(none.load());
    EXPECT_EQ(basesOf(none), "");
}

TEST(Chromatograms, AbifLettersInlineDataAndEmptyCalls)
{
    QTemporaryDir dir;
    // The first PBAS entry is filler; the letters are expected from the second one, added below.
    const QList<AbifEntry> base = {{"FWO_", "GATC"}, {"PBAS", "xxxxxxxx"}};
    const struct {
        QByteArray calls;
        QByteArray expected;
    } cases[] = {
        {"acgtACGTRYn-", "ACGTACGTNNNN"},
        // Up to four bytes live in the entry itself.
        {"acR", "ACN"},
        {"GATC", "GATC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        QList<AbifEntry> entries = base;
        entries.append({"PBAS", c.calls});
        const QString path = writeTextFile(dir, QStringLiteral("t.ab1"), makeAbif(entries));
        ABIFDocument doc{QFileInfo(path)};
        ASSERT_TRUE(doc.load()) << qPrintable(doc.errorText);
        EXPECT_EQ(basesOf(doc), c.expected) << c.calls.constData();
        // The base count is the length of the second PBAS, 0 when it is empty.
        EXPECT_EQ(doc.getBaseCount(), c.calls.size());
    }
}

TEST(Chromatograms, DamagedFilesFailWithTheirMessage)
{
    QTemporaryDir dir;
    const QByteArray abif = readFileBytes(dataPath("abif/3730.ab1"));
    const QByteArray scf = readFileBytes(dataPath("scf/3730_from_abif.scf"));
    ASSERT_FALSE(abif.isEmpty());
    ASSERT_FALSE(scf.isEmpty());
    // The directory offset is read from the header field at 26.
    const qsizetype directory = bigEndianAt(abif, 26);
    // Finds the nth directory entry with tag by stepping 28 bytes from the directory; returns -1
    // if there is none.
    const auto entryOf = [&](const char* tag, int nth) -> qsizetype {
        for (qsizetype at = directory; at + 28 <= abif.size(); at += 28) {
            if (abif.mid(at, 4) == tag && --nth == 0)
                return at;
        }
        return -1;
    };
    const qsizetype pbas = entryOf("PBAS", 2);
    ASSERT_GT(pbas, 0);

    const auto patched = [](QByteArray bytes, qsizetype at, quint32 value) {
        putBigEndian(bytes, at, value);
        return bytes;
    };
    // noPbas renames the second PBAS entry; onePbas renames the first, so only one PBAS remains.
    QByteArray noPbas = abif;
    noPbas.replace(pbas, 4, "PBAX");
    QByteArray onePbas = abif;
    onePbas.replace(entryOf("PBAS", 1), 4, "PBAX");

    const struct {
        const char* name;
        QByteArray bytes;
    } abifCases[] = {
        {"twenty bytes", abif.left(20)},
        {"header only", abif.left(128)},
        {"cut inside the directory", abif.left(directory + 100)},
        {"cut before the bases", abif.left(290000).append(abif.mid(directory))},
        {"huge entry count", patched(abif, 18, 0xFFFFFFFFu)},
        {"directory past the end", patched(abif, 26, 0xFFFFFFF0u)},
        {"huge base count", patched(abif, pbas + 16, 0xFFFFFFFFu)},
        {"base count past the end", patched(abif, pbas + 16, quint32(abif.size()))},
        {"bases past the end", patched(abif, pbas + 20, quint32(abif.size() - 10))},
        {"no PBAS entry", noPbas},
        {"one PBAS entry", onePbas},
        {"not ABIF at all", QByteArray(200, 'x')},
    };
    // Each damaged ABIF file must fail to load, report the corruption text and leave no sequence.
    for (const auto& c : abifCases) {
        const QString path = writeTextFile(dir, QStringLiteral("bad.ab1"), c.bytes);
        ABIFDocument doc{QFileInfo(path)};
        EXPECT_FALSE(doc.load()) << c.name;
        EXPECT_EQ(doc.errorText, corrupted(path)) << c.name;
        EXPECT_EQ(doc.getSequence(), nullptr) << c.name;
    }
    ABIFDocument fsa(QFileInfo(dataPath("edge/abif/test.fsa")));
    EXPECT_FALSE(fsa.load());
    EXPECT_EQ(fsa.errorText, corrupted(dataPath("edge/abif/test.fsa")));
    ABIFDocument fake(QFileInfo(dataPath("edge/abif/fake.ab1")));
    EXPECT_FALSE(fake.load());
    EXPECT_EQ(fake.errorText, corrupted(dataPath("edge/abif/fake.ab1")));

    QByteArray badMagic = scf;
    // The second byte of the magic is changed.
    badMagic[1] = 'S';
    const struct {
        const char* name;
        QByteArray bytes;
    } scfCases[] = {
        {"empty", QByteArray()},
        {"short header", scf.left(100)},
        {"bad magic", badMagic},
        {"cut inside the bases", scf.left(bigEndianAt(scf, 24) + 9 * 1165)},
        {"huge base count", patched(scf, 12, 0xFFFFFFFFu)},
        {"base count of 2^30", patched(scf, 12, 1u << 30)},
        {"bases past the end", patched(scf, 24, 0xFFFFFF00u)},
    };
    // SCF damage is reported with the cannot-open text, which is logged once as "last err is".
    for (const auto& c : scfCases) {
        const QString path = writeTextFile(dir, QStringLiteral("bad.scf"), c.bytes);
        SCFDocument doc{QFileInfo(path)};
        MessageCapture log;
        EXPECT_FALSE(doc.load()) << c.name;
        EXPECT_EQ(doc.errorText, cannotOpen(path)) << c.name;
        EXPECT_EQ(log.count(QStringLiteral("last err is %1\n").arg(cannotOpen(path))), 1) << c.name;
    }
    SCFDocument missing(QFileInfo(dir.filePath(QStringLiteral("missing.scf"))));
    EXPECT_FALSE(missing.load());
    ABIFDocument missingAbif(QFileInfo(dir.filePath(QStringLiteral("missing.ab1"))));
    EXPECT_FALSE(missingAbif.load());
    // A missing ABIF file gets the cannot-open text rather than the corruption text.
    EXPECT_EQ(missingAbif.errorText, cannotOpen(dir.filePath(QStringLiteral("missing.ab1"))));
}

TEST(Chromatograms, SavingIsRefusedWithAText)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.ab1"));
    ABIFDocument abif(QFileInfo(dataPath("abif/310.ab1")));
    SCFDocument scf(QFileInfo(dataPath("scf/SampleScf.scf")));
    // Both formats must refuse save and saveAs with an error text, and create no target file.
    for (DNADocument* doc : {static_cast<DNADocument*>(&abif), static_cast<DNADocument*>(&scf)}) {
        ASSERT_TRUE(doc->load());
        EXPECT_FALSE(doc->save());
        EXPECT_FALSE(doc->errorText.isEmpty());
        EXPECT_FALSE(doc->saveAs(QFileInfo(target), false));
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
