#pragma once

#include "featureddocument.h"
#include <util_dna/multidocpartref.h>
#include <util_dna/util_dna_global.h>

#include <QList>

#include <memory>

class LineReader;

// One record of an EMBL flat file: header lines, feature table and sequence,
// each read on first use. EMBL files are never written: the annotation of an
// EMBL record is saved as GenBank.
class UTIL_DNA_EXPORT EMBLDocument : public FeaturedDocument {
    Q_OBJECT
public:
    // For reading the record; the whole file when the record starts at 0.
    explicit EMBLDocument(const MultiDocPartRef& record);
    // Holding a given sequence, shared when share is set; it reads nothing.
    EMBLDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType,
                 bool share);
    ~EMBLDocument() override;

    bool readHeader() override;
    // Refused, with an error text.
    bool save() override;
    bool saveAs(const QFileInfo& target, bool append) override;
    // The name comes with the header: read first when it is not read yet.
    const QString& getName() const override;
    // Reads the feature table first when it is not read yet.
    const FeatureVector& getFeatures() const override;

    // The records of an EMBL file; null (with error set) when the file cannot
    // be read, holds no ID line or the scan was cancelled. A zero byte before the
    // end of the text refuses the file; zero bytes after the last record are left out of it (its end
    // is set where the text ends).
    static std::unique_ptr<QList<MultiDocPartRef>> findRecords(const QFileInfo& file, bool countLengths,
                                                               QString& error, const bool* cancel);

protected:
    bool parseHeader(LineReader& in) override;
    void findSequenceStart(LineReader& in) override;
    // The length on the ID line.
    qint64 claimedSequenceLength() const override;
    // Sets warningText when the record's sequence is missing or shorter than its ID line says, or has no
    // closing "//", or the file ends inside its ID line; a record whose ID line states no length is
    // judged by nothing but that last.
    void sequenceRead(qint64 read, bool endFound) override;

private:
    static void appendLineText(QString& field, const QString& line);

    // A file that cannot be read is not tried again for every question about
    // the name.
    bool headerTried = false;
};
