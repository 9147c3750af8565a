#pragma once

#include "dnadocument.h"
#include "featuresource.h"
#include "genbankrecords.h"
#include "util_dna_global.h"

// A sequence document that also carries annotation: a header record and a
// feature table, each read from the file on first use (GenBank, EMBL).
//
// The feature-source part comes first because the object model needs its
// QObject base first; both parts share the one error text.
class UTIL_DNA_EXPORT FeaturedDocument : public FeatureSource, public DNADocument {
    Q_OBJECT
public:
    // For reading the record at partOffset of file.
    FeaturedDocument(int formatCode, const QFileInfo& file, qint64 partOffset);
    // From data, with both names set to name.
    FeaturedDocument(int formatCode, const QFileInfo& file, const QString& name, const QByteArray& bytes,
                     int sequenceType, bool share);
    ~FeaturedDocument() override;

    // Reads the header (name, header record, and for GenBank the LOCUS line).
    virtual bool readHeader() = 0;
    virtual void releaseHeader();
    virtual bool hasHeader() const;
    // Reads the header first when it is missing; null when that fails.
    virtual GenBankHeader* getHeader();
    // The LOCUS record of formats that have one (GenBank overrides this); null here.
    virtual GenBankLocus* getLocus() { return nullptr; }

    // The name comes with the header.
    void loadName() override;
    bool loadAll() override;
    QFileInfo getFileInfo() const override { return getFile(); }

    // Sets the sequence name and the feature-source name together.
    void setName(const QString& name);

    // Reads the record's feature table once; cancel, when not null, is polled
    // before every line. A cancelled read adds no feature.
    bool readFeatureTable(const bool* cancel);

    using FeatureSource::getFormatCode;

protected:
    // Where the feature table search starts: the record's first line unless
    // the format knows better.
    virtual qint64 featureTableStart() const { return getPartOffset(); }

    // Byte offset of the sequence section: -1 not searched yet, -2 none.
    qint64 sequenceStart = -1;
    GenBankHeader* header = nullptr;
    bool featuresLoaded = false;
};
