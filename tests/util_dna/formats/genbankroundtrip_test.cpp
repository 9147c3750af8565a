/*
 * Round-trip tests for GenBank saving. Each test loads a file through a GenBankDocument and wraps
 * it in a DocumentImpl with loadAnnotation, then saves, reloads and compares. describe turns a
 * document's features into text lines, so a reload can be checked against an earlier load without
 * comparing bytes. Tests work on copies in a QTemporaryDir with owner read and write set, because
 * save writes into the document's own file. Failure cases use FileSizeLimit to make writes fail
 * part-way, and RecordsSaveFile to gather several records into one file.
 */
#include "testfiles.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/formats/recordssavefile.h>
#include <util_dna/sequenceimpl.h>
#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/groupimpl.h>

#include <gtest/gtest.h>

#include <QFileDevice>
#include <QSignalSpy>

#include <memory>

#include <unistd.h>

#include "messagecapture.h"

namespace {

// Everything a saved feature must keep: key, strand, locations, qualifiers in
// order and the paths of its groups.
QStringList describe(const Document& doc)
{
    // One line per feature, in the document's order, so any change of order, key, strand, location
    // text, location bounds, qualifier order or group membership makes two descriptions differ.
    QStringList out;
    for (const Feature* f : doc.getFeatures()) {
        QString line = f->getKey() + QLatin1Char(' ') + f->getLocationText();
        line += f->isComplement() ? QStringLiteral(" -") : QStringLiteral(" +");
        for (const FeatureLocation* l : f->getLocations())
            line += QStringLiteral(" [%1,%2)").arg(l->getStart()).arg(l->getEnd());
        for (const FeatureQualifier* q : f->getQualifiers())
            line += QStringLiteral(" /%1=%2").arg(q->getName(), q->getValue());
        QStringList groups;
        for (const FeatureRef* r : f->getFeatureRefs())
            groups << static_cast<const GroupImpl*>(r->getGroup())->getPath();
        line += QStringLiteral(" groups:") + groups.join(QLatin1Char(','));
        out << line;
    }
    return out;
}

// Holds both results of a load. annotation is built from source.get() and, as the later member, is
// destroyed before source.
struct Loaded {
    std::unique_ptr<GenBankDocument> source;
    std::unique_ptr<DocumentImpl> annotation;
};

// Reads the file at path as GenBank. On a failed loadAll, annotation is left null and the reason
// is in source->errorText, so callers must check annotation before using it.
Loaded loadAnnotation(const QString& path)
{
    MultiDocPartRef part;
    part.file = QFileInfo(path);
    part.formatCode = DNAUtils::GenBank;
    Loaded l;
    l.source = std::make_unique<GenBankDocument>(part);
    if (!l.source->loadAll())
        return l;
    l.annotation.reset(DocumentImpl::createDocument(l.source.get()));
    return l;
}

// Saves one file three times. The first save uses the loaded sequence; the next two come from
// reloads and pass nullptr. The features must survive the first reload, the second save may differ
// from the first only in BASE COUNT lines, and the third must equal the second byte for byte, so
// the written form no longer changes.
void checkSaveReloadSave(const char* name)
{
    // The inner block ends the loaded documents before dir, and with it the files they use, is
    // removed.
    QTemporaryDir dir;
    {
        SCOPED_TRACE(name);
        // Saving writes to the document's own file: work on a copy.
        const QString copy = dir.filePath(QStringLiteral("work.gb"));
        // QFile::copy does not overwrite an existing file, so any earlier work.gb is removed
        // first.
        QFile::remove(copy);
        // For a ".gz" name this unpacks the file into dir; otherwise it is the data file itself.
        const QString plain = plainDataFile(QLatin1String(name), dir);
        ASSERT_TRUE(QFile::copy(plain, copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        Loaded first = loadAnnotation(copy);
        ASSERT_NE(first.annotation, nullptr) << first.source->errorText.toStdString();
        // A freshly copied file is expected to load read-only and still save. Its reload after its
        // own save is expected to be writable.
        EXPECT_TRUE(first.annotation->isReadOnly());
        const QStringList firstFeatures = describe(*first.annotation);
        // Given the loaded sequence, this save can compute the BASE COUNT line from it.
        ASSERT_TRUE(first.annotation->save(first.source->getSequence())) << first.annotation->errorText.toStdString();
        const QByteArray saved1 = readFileBytes(copy);

        Loaded second = loadAnnotation(copy);
        ASSERT_NE(second.annotation, nullptr);
        EXPECT_FALSE(second.annotation->isReadOnly());
        EXPECT_EQ(describe(*second.annotation), firstFeatures);
        // The reloaded source holds no sequence letters, so the later saves pass nullptr.
        EXPECT_EQ(second.source->getSequence()->getLength(), 0);
        ASSERT_TRUE(second.annotation->save(nullptr));
        const QByteArray saved2 = readFileBytes(copy);
        // The base counts of the first save came from the sequence; the second
        // had none. Everything else is byte for byte the same.
        QList<QByteArray> lines1 = saved1.split('\n');
        QList<QByteArray> lines2 = saved2.split('\n');
        // Equal line counts let the loop below compare the two saves line by line, by index.
        ASSERT_EQ(lines1.size(), lines2.size());
        for (qsizetype i = 0; i < lines1.size(); ++i) {
            if (lines1[i].startsWith("BASE COUNT"))
                continue;
            // The first differing line stops the check and reports its index.
            ASSERT_EQ(lines1[i], lines2[i]) << "line " << i;
        }

        Loaded third = loadAnnotation(copy);
        // With no sequence again, the third save must reproduce the second exactly.
        ASSERT_TRUE(third.annotation->save(nullptr));
        EXPECT_EQ(readFileBytes(copy), saved2);
    }
}

TEST(GenBankRoundTrip, SaveReloadSaveIsStable)
{
    // Real records, plus edge files named after qualifier escaping and one_of locations.
    for (const char* name : {"genbank/NC_005816.gb", "genbank/BG_plasmid.gbk", "genbank/arab1.gb",
                             "edge/genbank/qualifier_escaping_read.gb", "edge/genbank/one_of.gb"})
        checkSaveReloadSave(name);
}

TEST(GenBankRoundTrip, SaveReloadSaveIsStableOnAWholeGenome)
{
    // A gzipped genome, unpacked into the test's folder by plainDataFile before it is copied.
    checkSaveReloadSave("NC_000913.gbk.gz");
}

// Tools that read GenBank take the ORGANISM line as the name and the lines below it as the lineage: folding
// the lineage into the ORGANISM line made it part of the species name.
TEST(GenBankRoundTrip, OrganismLineageStaysOnItsOwnLines)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("work.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Loaded first = loadAnnotation(copy);
    ASSERT_NE(first.annotation, nullptr);
    // On load, the name and the lineage are kept in one string with a line break between them.
    EXPECT_EQ(first.source->getHeader()->organism,
              QStringLiteral("Yersinia pestis biovar Microtus str. 91001\nBacteria; Proteobacteria; "
                             "Gammaproteobacteria; Enterobacteriales; Enterobacteriaceae; Yersinia"));
    ASSERT_TRUE(first.annotation->save(first.source->getSequence()));
    const QByteArray saved = readFileBytes(copy);
    // On save, the lineage wraps onto continuation lines indented by twelve spaces. A space is
    // left after the last semicolon that fits, and the lineage ends in a period.
    EXPECT_TRUE(saved.contains("  ORGANISM  Yersinia pestis biovar Microtus str. 91001\n"
                               "            Bacteria; Proteobacteria; Gammaproteobacteria; Enterobacteriales; \n"
                               "            Enterobacteriaceae; Yersinia.\n"))
        << saved.left(1200).constData();
    Loaded second = loadAnnotation(copy);
    ASSERT_NE(second.annotation, nullptr);
    // The reload undoes the wrapping and the final period, so the organism text is unchanged.
    EXPECT_EQ(second.source->getHeader()->organism, first.source->getHeader()->organism);
}

// A feature on another entry ("J00123.1:1..100") has no place on this sequence; it is kept as read,
// qualifiers and all, written back after the others, and counted in a warning at load.
TEST(GenBankRoundTrip, FeaturesOnOtherEntriesAreKeptAsRead)
{
    QTemporaryDir dir;
    const QByteArray remote = "     misc_feature    J00123.1:1..100\n"
                              "                     /note=\"on another\n"
                              "                     entry\"\n";
    const QByteArray remoteJoin = "     CDS             join(J00124.1:5..10,\n"
                                  "                     20..30)\n"
                                  "                     /gene=\"abc\"\n";
    QByteArray text = readFileBytes(dataPath(QStringLiteral("genbank/NC_005816.gb")));
    // The remote features go in front of the first gene after the source feature, inside the
    // feature table.
    const qsizetype firstFeature = text.indexOf("     source ");
    text.insert(text.indexOf("     gene ", firstFeature), remote + remoteJoin);
    const QString path = writeTextFile(dir, QStringLiteral("remote.gb"), text);
    Loaded first = loadAnnotation(path);
    ASSERT_NE(first.annotation, nullptr);
    // Both features are counted, including the join that also has a local part, 20..30.
    EXPECT_EQ(first.source->warningText,
              QStringLiteral("2 features refer to other entries and cannot be shown; they are kept and saved as read."));
    // Neither remote feature is placed as a feature without locations.
    for (const Feature* f : first.annotation->getFeatures())
        EXPECT_FALSE(f->getKey() == QLatin1String("misc_feature") && f->getLocations().isEmpty());
    const qsizetype placed = first.annotation->getFeatures().size();

    ASSERT_TRUE(first.annotation->save(first.source->getSequence()));
    const QByteArray saved = readFileBytes(path);
    // The features are written back with their own line breaks, after the placed features.
    EXPECT_TRUE(saved.contains(remote + remoteJoin)) << "written back as read";
    Loaded second = loadAnnotation(path);
    ASSERT_NE(second.annotation, nullptr);
    // A reload places the same features and warns the same way.
    EXPECT_EQ(second.annotation->getFeatures().size(), placed);
    EXPECT_EQ(second.source->warningText, first.source->warningText);
    ASSERT_TRUE(second.annotation->save(nullptr));
    // A further save writes the remote feature once, not once per save.
    EXPECT_EQ(readFileBytes(path).count(remote), 1);
}

TEST(GenBankRoundTrip, GroupsSurviveThroughVxGroup)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("groups.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // A first save in its own block, so the reload below is the writable kind.
        Loaded first = loadAnnotation(copy);
        ASSERT_TRUE(first.annotation->save(first.source->getSequence()));
    }
    Loaded writable = loadAnnotation(copy);
    DocumentImpl& doc = *writable.annotation;
    Feature* f = doc.getFeatures().first();
    // The first feature is put in two groups: a nested path and one at the top level.
    doc.getRootGroup()->getSubgroupByPath(QStringLiteral("genes/operon1"), true)->addFeatureRef(f);
    doc.getRootGroup()->getSubgroupByPath(QStringLiteral("extra"), true)->addFeatureRef(f);
    const QStringList expected = describe(doc);
    ASSERT_TRUE(doc.save(nullptr));
    // A successful save clears the modified flag.
    EXPECT_FALSE(doc.isDirty());
    const QByteArray saved = readFileBytes(copy);
    // Each group path is written as a vx_group qualifier of the feature.
    EXPECT_TRUE(saved.contains("/vx_group=genes/operon1\n"));

    Loaded back = loadAnnotation(copy);
    EXPECT_EQ(describe(*back.annotation), expected);
    ASSERT_TRUE(back.annotation->save(nullptr));
    // Saving the reload again gives the same bytes, so the groups are read back as they were
    // written.
    EXPECT_EQ(readFileBytes(copy), saved);
}

// A value with a line break, as a plug-in may add one, must not cut the feature table short on reload.
TEST(GenBankRoundTrip, LineBreakInAValueLosesNoFeature)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("breaks.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        Loaded first = loadAnnotation(copy);
        ASSERT_TRUE(first.annotation->save(first.source->getSequence()));
    }
    Loaded writable = loadAnnotation(copy);
    DocumentImpl& doc = *writable.annotation;
    const qsizetype count = doc.getFeatures().size();
    // The value holds "\n" and "\r\n" breaks inside its quotes.
    doc.getFeatures().first()->addQualifier(QStringLiteral("note"), QStringLiteral("\"first\nsecond\r\nthird\""));
    ASSERT_TRUE(doc.save(nullptr));

    Loaded back = loadAnnotation(copy);
    ASSERT_NE(back.annotation, nullptr);
    EXPECT_EQ(back.annotation->getFeatures().size(), count);
    const FeatureQualifier* note = back.annotation->getFeatures().first()->findQualifier(QStringLiteral("note"));
    ASSERT_NE(note, nullptr);
    // Each break character becomes a space, so "\r\n" gives two spaces: "second  third". The
    // feature count above shows that no feature after this one was lost.
    EXPECT_EQ(note->getValue(), QStringLiteral("\"first second  third\""));
}

TEST(GenBankRoundTrip, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = readFileBytes(path);
    Loaded l = loadAnnotation(path);
    ASSERT_NE(l.annotation, nullptr);
    l.annotation->getFeatures().first()->setKey(QStringLiteral("changed"));
    ASSERT_TRUE(l.annotation->isDirty());
    {
        // The disk fills up part-way through the save.
        const FileSizeLimit limit(8192);
        EXPECT_FALSE(l.annotation->save(nullptr));
    }
    // The error names the file by its name only and gives the system's text for a file that is too
    // large.
    EXPECT_EQ(l.annotation->errorText,
              QStringLiteral("Error while writing file: a.gb! (%1)").arg(FileSizeLimit::reason()));
    // A failed save leaves the document marked modified and the old file byte for byte as it was.
    EXPECT_TRUE(l.annotation->isDirty());
    EXPECT_EQ(readFileBytes(path), before);
}

// Several records are saved into one file all or nothing: a failure after some of them, or an unfinished
// save, leaves the old file whole instead of a file cut after the records written so far.
TEST(GenBankRoundTrip, SeveralRecordsAreSavedAllOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = readFileBytes(path);
    Loaded l = loadAnnotation(path);
    ASSERT_NE(l.annotation, nullptr);
    const QFileInfo target(path);
    // Writes the record three times into the open RecordsSaveFile; passing true to saveAs appends
    // to it. The target is replaced only when commit succeeds, and any failed record stops the
    // loop before commit.
    const auto saveThree = [&](RecordsSaveFile& all) {
        for (int i = 0; i < 3; ++i) {
            if (!l.source->saveAs(target, true))
                return false;
        }
        return all.commit();
    };
    const QFileInfo single(dir.filePath(QStringLiteral("single.gb")));
    // A lone saved record gives the size used to place the failure.
    ASSERT_TRUE(l.source->saveAs(single, false));
    const qint64 recordSize = single.size();
    ASSERT_GT(recordSize, 1000);
    {
        // The disk fills up in the second record.
        RecordsSaveFile all(target);
        ASSERT_TRUE(all.open());
        // A limit of one and a half records, for example 15000 bytes for a 10000-byte record, lets
        // the first record through and fails in the second.
        const FileSizeLimit limit(rlim_t(recordSize + recordSize / 2));
        EXPECT_FALSE(saveThree(all));
    }
    // The failed save leaves the old file whole.
    EXPECT_EQ(readFileBytes(path), before);
    {
        RecordsSaveFile all(target);
        ASSERT_TRUE(all.open());
        ASSERT_TRUE(l.source->saveAs(target, true));
        // Records written into an open RecordsSaveFile stay out of the target until commit.
        EXPECT_EQ(readFileBytes(path), before) << "nothing is in place before the commit";
    }
    // Destroying the RecordsSaveFile without a commit leaves the target unchanged.
    EXPECT_EQ(readFileBytes(path), before) << "a save that never commits changes nothing";
    RecordsSaveFile all(target);
    ASSERT_TRUE(all.open());
    ASSERT_TRUE(saveThree(all));
    const QByteArray saved = readFileBytes(path);
    // Three records: one at the start and two after line breaks.
    EXPECT_EQ(saved.count("\nLOCUS "), 2);
    EXPECT_TRUE(saved.startsWith("LOCUS "));
    QString error;
    // Reading the committed file back with findRecords finds three records.
    const auto records = GenBankDocument::findRecords(target, false, error, nullptr);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->size(), 3);
}

// Records small enough to stay in the file's own buffer until the commit reach the disk only there: a
// failure then (the disk fills up in the second record) is reported too, and the old file stays.
TEST(GenBankRoundTrip, RecordsThatFailAtTheCommitAreNotPutInPlace)
{
    QTemporaryDir dir;
    // A small record of 120 bases with 20 genes and two 60-letter sequence lines, so three copies
    // stay small.
    QByteArray text = "LOCUS       S                       120 bp    DNA     linear   BCT 05-JAN-2026\n"
                      "DEFINITION  small\nFEATURES             Location/Qualifiers\n";
    for (int i = 1; i <= 20; ++i)
        text += "     gene            " + QByteArray::number(i) + ".." + QByteArray::number(i + 100) + "\n";
    text += "ORIGIN\n";
    for (int i = 0; i < 120; i += 60)
        text += QByteArray::number(i + 1).rightJustified(9) + ' ' + QByteArray(60, 'a') + '\n';
    text += "//\n";
    const QString path = writeTextFile(dir, QStringLiteral("small.gb"), text);
    const QByteArray before = readFileBytes(path);
    Loaded l = loadAnnotation(path);
    ASSERT_NE(l.annotation, nullptr);
    const QFileInfo target(path);
    const QFileInfo single(dir.filePath(QStringLiteral("single.gb")));
    ASSERT_TRUE(l.source->saveAs(single, false));
    const qint64 recordSize = single.size();
    // Under 16384 bytes for all three, so nothing is written to the disk before the commit.
    ASSERT_LT(recordSize * 3, 16384) << "all three records fit in the file's buffer";

    RecordsSaveFile all(target);
    ASSERT_TRUE(all.open());
    const FileSizeLimit limit(rlim_t(recordSize + recordSize / 2));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(l.source->saveAs(target, true)) << "record " << i << " is still in the buffer";
    // The limit is hit when the buffer is written at commit. That failure must be reported, leave
    // the old file, and leave no temporary files in dir.
    EXPECT_FALSE(all.commit());
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("single.gb"), QStringLiteral("small.gb")}))
        << "no leftovers";
}

TEST(GenBankRoundTrip, SameFileMeansTheSameFileNotTheSamePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), path));
    const QString hardLink = dir.filePath(QStringLiteral("hard.gb"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString symbolic = dir.filePath(QStringLiteral("soft.gb"));
    ASSERT_TRUE(QFile::link(path, symbolic));
    const QString other = dir.filePath(QStringLiteral("b.gb"));
    ASSERT_TRUE(QFile::copy(path, other));
    // A hard link has its own canonical path, so comparing paths would miss it. sameFile must
    // compare the files themselves.
    EXPECT_NE(QFileInfo(hardLink).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(RecordsSaveFile::sameFile(QFileInfo(hardLink), QFileInfo(path)));
    EXPECT_TRUE(RecordsSaveFile::sameFile(QFileInfo(symbolic), QFileInfo(path)));
    // A copy with equal content is another file, and a missing file matches nothing.
    EXPECT_FALSE(RecordsSaveFile::sameFile(QFileInfo(other), QFileInfo(path)));
    EXPECT_FALSE(RecordsSaveFile::sameFile(QFileInfo(dir.filePath(QStringLiteral("none.gb"))), QFileInfo(path)));
}

TEST(GenBankRoundTrip, SavingAnEmptiedDocumentWritesAnEmptyTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Loaded l = loadAnnotation(path);
    // Removes every feature before the spy is attached, so the spy counts only the toggle caused
    // by the save.
    l.annotation->removeFeatures(FeatureVector(l.annotation->getFeatures()), true);
    QSignalSpy dirty(l.annotation.get(), &FeatureSource::si_onDirtyToggle);
    ASSERT_TRUE(l.annotation->save(nullptr));
    // The save clears the modified flag once.
    EXPECT_EQ(dirty.count(), 1);
    const QByteArray saved = readFileBytes(path);
    // An empty table is the FEATURES header, an empty line, then the BASE COUNT line.
    EXPECT_TRUE(saved.contains("FEATURES             Location/Qualifiers\n\nBASE COUNT"));
    // With no sequence letters, the last line before "//" holds only spaces.
    EXPECT_TRUE(saved.endsWith("   \n//\n"));
    Loaded back = loadAnnotation(path);
    EXPECT_TRUE(back.annotation->getFeatures().isEmpty());
}

TEST(GenBankRoundTrip, LongNameIsReportedAndSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.gb"));
    // The DEFINITION is 51 characters long, one over the length the logged message checks.
    const QByteArray text = "LOCUS       N                         4 bp    DNA     linear   BCT 05-JAN-2026\n"
                            "DEFINITION  " + QByteArray(51, 'd') + "\nFEATURES             Location/Qualifiers\n"
                            "     gene            1..4\nORIGIN\n        1 acgt\n//\n";
    writeTextFile(dir, QStringLiteral("n.gb"), text);
    Loaded l = loadAnnotation(path);
    ASSERT_NE(l.annotation, nullptr);
    MessageCapture log;
    ASSERT_TRUE(l.annotation->save(nullptr));
    // Saving a name that long logs the message once and still succeeds.
    EXPECT_EQ(log.count(QStringLiteral("DocumentImpl::save() documentName.length() > 50!!")), 1);
}

} // namespace
