/*
 * Joins the feature-source and sequence-document bases for annotated formats and owns a header
 * that the subclass's readHeader fills on demand. loadName and loadAll both go through readHeader,
 * so the name arrives with the header. readFeatureTable reads the feature table once, starting at
 * featureTableStart, into a local vector. It hands that vector to addFeatures only when the whole
 * read completes, and keeps the sequence offset the table reader found.
 */
#include "featureddocument.h"

#include "dnautils.h"

#include <util_dna/formats/featuretablereader_p.h>
#include <util_dna/formats/linereader_p.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalBlocker>

FeaturedDocument::FeaturedDocument(int formatCode, const QFileInfo& file, qint64 partOffset)
    : FeatureSource(formatCode), DNADocument(formatCode, file, partOffset, QString())
{
    setObjectName(QStringLiteral("featured_doc"));
}

FeaturedDocument::FeaturedDocument(int formatCode, const QFileInfo& file, const QString& name,
                                   const QByteArray& bytes, int sequenceType, bool share)
    : FeatureSource(formatCode), DNADocument(formatCode, file, name, bytes, sequenceType, share)
{
    setObjectName(QStringLiteral("featured_doc"));
    // The DNADocument constructor already took name as the sequence name; this sets the
    // feature-source name as well.
    FeatureSource::setName(name);
}

FeaturedDocument::~FeaturedDocument()
{
    delete header;
}

void FeaturedDocument::releaseHeader()
{
    delete header;
    header = nullptr;
}

bool FeaturedDocument::hasHeader() const
{
    return header != nullptr;
}

GenBankHeader* FeaturedDocument::getHeader()
{
    if (header == nullptr)
        readHeader();
    return header;
}

void FeaturedDocument::loadName()
{
    readHeader();
}

bool FeaturedDocument::loadAll()
{
    // The sequence is loaded only when the header reads successfully.
    return readHeader() && load();
}

void FeaturedDocument::setName(const QString& name)
{
    setSequenceName(name);
    FeatureSource::setName(name);
}

bool FeaturedDocument::readFeatureTable(const bool* cancel)
{
    // Features already present, from a constructor or an earlier read, count as loaded, so a
    // repeated call never opens the file again.
    if (featuresLoaded || !features.isEmpty()) {
        featuresLoaded = true;
        return true;
    }
    readHeader();
    // Cleared after readHeader, so errorText reflects only this read.
    errorText.clear();
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = QCoreApplication::translate("FeaturedDocument", "Couldn't open file for reading: %1!")
                        .arg(file.fileName());
        return false;
    }
    LineReader in(&f);
    FeatureVector read;
    bool completed = in.seek(featureTableStart());
    FeatureTableReader reader(in, getFormatCode() == DNAUtils::EMBL ? FeatureTableReader::EMBLLayout
                                                                   : FeatureTableReader::GenBankLayout);
    completed = completed && reader.read(cancel, read);
    // A failed seek and a cancelled or failed read both end here with the same message; the
    // features read so far are deleted, so none is added.
    if (!completed) {
        qDeleteAll(read);
        errorText = QCoreApplication::translate("FeaturedDocument", "Operation aborted by user");
        return false;
    }
    featuresLoaded = true;
    // A GenBank table usually ends at ORIGIN: the sequence need not be searched again.
    if (sequenceStart == -1 && reader.sequenceStart() >= 0)
        sequenceStart = reader.sequenceStart();
    if (!read.isEmpty()) {
        // Features read from the file are not an edit: the document neither
        // becomes modified nor announces a change of that flag.
        {
            const QSignalBlocker blocker(this);
            setDirty(true);
        }
        addFeatures(read, nullptr, false);
        const QSignalBlocker blocker(this);
        setDirty(false);
    }
    return true;
}
