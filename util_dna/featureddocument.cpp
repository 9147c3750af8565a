#include "featureddocument.h"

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
    return readHeader() && load();
}

void FeaturedDocument::setName(const QString& name)
{
    setSequenceName(name);
    FeatureSource::setName(name);
}
