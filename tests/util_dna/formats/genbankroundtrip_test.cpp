#include "testfiles.h"

#include <util_dna/formats/dnautils.h>
#include <util_dna/formats/genbankdocument.h>
#include <util_dna/sequenceimpl.h>
#include <vx_impl/model/documentimpl.h>
#include <vx_impl/model/groupimpl.h>

#include <gtest/gtest.h>

#include <QFileDevice>
#include <QSignalSpy>

#include <memory>

#include "messagecapture.h"

namespace {

// Everything a saved feature must keep: key, strand, locations, qualifiers in
// order and the paths of its groups.
QStringList describe(const Document& doc)
{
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

struct Loaded {
    std::unique_ptr<GenBankDocument> source;
    std::unique_ptr<DocumentImpl> annotation;
};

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

void checkSaveReloadSave(const char* name)
{
    QTemporaryDir dir;
    {
        SCOPED_TRACE(name);
        // Saving writes to the document's own file: work on a copy.
        const QString copy = dir.filePath(QStringLiteral("work.gb"));
        QFile::remove(copy);
        const QString plain = plainDataFile(QLatin1String(name), dir);
        ASSERT_TRUE(QFile::copy(plain, copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        Loaded first = loadAnnotation(copy);
        ASSERT_NE(first.annotation, nullptr) << first.source->errorText.toStdString();
        EXPECT_TRUE(first.annotation->isReadOnly());
        const QStringList firstFeatures = describe(*first.annotation);
        ASSERT_TRUE(first.annotation->save(first.source->getSequence())) << first.annotation->errorText.toStdString();
        const QByteArray saved1 = readFileBytes(copy);

        Loaded second = loadAnnotation(copy);
        ASSERT_NE(second.annotation, nullptr);
        EXPECT_FALSE(second.annotation->isReadOnly());
        EXPECT_EQ(describe(*second.annotation), firstFeatures);
        EXPECT_EQ(second.source->getSequence()->getLength(), 0);
        ASSERT_TRUE(second.annotation->save(nullptr));
        const QByteArray saved2 = readFileBytes(copy);
        // The base counts of the first save came from the sequence; the second
        // had none. Everything else is byte for byte the same.
        QList<QByteArray> lines1 = saved1.split('\n');
        QList<QByteArray> lines2 = saved2.split('\n');
        ASSERT_EQ(lines1.size(), lines2.size());
        for (qsizetype i = 0; i < lines1.size(); ++i) {
            if (lines1[i].startsWith("BASE COUNT"))
                continue;
            ASSERT_EQ(lines1[i], lines2[i]) << "line " << i;
        }

        Loaded third = loadAnnotation(copy);
        ASSERT_TRUE(third.annotation->save(nullptr));
        EXPECT_EQ(readFileBytes(copy), saved2);
    }
}

TEST(GenBankRoundTrip, SaveReloadSaveIsStable)
{
    for (const char* name : {"genbank/NC_005816.gb", "genbank/BG_plasmid.gbk", "genbank/arab1.gb",
                             "edge/genbank/qualifier_escaping_read.gb", "edge/genbank/one_of.gb"})
        checkSaveReloadSave(name);
}

TEST(GenBankRoundTrip, SaveReloadSaveIsStableOnAWholeGenome)
{
    checkSaveReloadSave("NC_000913.gbk.gz");
}

TEST(GenBankRoundTrip, GroupsSurviveThroughVxGroup)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("groups.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        Loaded first = loadAnnotation(copy);
        ASSERT_TRUE(first.annotation->save(first.source->getSequence()));
    }
    Loaded writable = loadAnnotation(copy);
    DocumentImpl& doc = *writable.annotation;
    Feature* f = doc.getFeatures().first();
    doc.getRootGroup()->getSubgroupByPath(QStringLiteral("genes/operon1"), true)->addFeatureRef(f);
    doc.getRootGroup()->getSubgroupByPath(QStringLiteral("extra"), true)->addFeatureRef(f);
    const QStringList expected = describe(doc);
    ASSERT_TRUE(doc.save(nullptr));
    EXPECT_FALSE(doc.isDirty());
    const QByteArray saved = readFileBytes(copy);
    EXPECT_TRUE(saved.contains("/vx_group=genes/operon1\n"));

    Loaded back = loadAnnotation(copy);
    EXPECT_EQ(describe(*back.annotation), expected);
    ASSERT_TRUE(back.annotation->save(nullptr));
    EXPECT_EQ(readFileBytes(copy), saved);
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
    EXPECT_EQ(l.annotation->errorText, QStringLiteral("Error while writing file: a.gb!"));
    EXPECT_TRUE(l.annotation->isDirty());
    EXPECT_EQ(readFileBytes(path), before);
}

TEST(GenBankRoundTrip, SavingAnEmptiedDocumentWritesAnEmptyTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.gb"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("genbank/NC_005816.gb")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Loaded l = loadAnnotation(path);
    l.annotation->removeFeatures(FeatureVector(l.annotation->getFeatures()), true);
    QSignalSpy dirty(l.annotation.get(), &FeatureSource::si_onDirtyToggle);
    ASSERT_TRUE(l.annotation->save(nullptr));
    EXPECT_EQ(dirty.count(), 1);
    const QByteArray saved = readFileBytes(path);
    EXPECT_TRUE(saved.contains("FEATURES             Location/Qualifiers\n\nBASE COUNT"));
    EXPECT_TRUE(saved.endsWith("   \n//\n"));
    Loaded back = loadAnnotation(path);
    EXPECT_TRUE(back.annotation->getFeatures().isEmpty());
}

TEST(GenBankRoundTrip, LongNameIsReportedAndSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.gb"));
    const QByteArray text = "LOCUS       N                         4 bp    DNA     linear   BCT 05-JAN-2026\n"
                            "DEFINITION  " + QByteArray(51, 'd') + "\nFEATURES             Location/Qualifiers\n"
                            "     gene            1..4\nORIGIN\n        1 acgt\n//\n";
    writeTextFile(dir, QStringLiteral("n.gb"), text);
    Loaded l = loadAnnotation(path);
    ASSERT_NE(l.annotation, nullptr);
    MessageCapture log;
    ASSERT_TRUE(l.annotation->save(nullptr));
    EXPECT_EQ(log.count(QStringLiteral("DocumentImpl::save() documentName.length() > 50!!")), 1);
}

} // namespace
