#pragma once

#include "featureddocument.h"
#include <util_dna/genbankrecords.h>
#include <util_dna/multidocpartref.h>
#include <util_dna/util_dna_global.h>

#include <QList>

#include <memory>

class LineReader;
class OutputFile;
class SequenceImpl;

// A GenBank flat-file record. Read lazily: header and LOCUS line, feature table
// and sequence are each read on first use. Also the writer of every GenBank
// file the program makes (saved annotation, temporary files, save as).
class UTIL_DNA_EXPORT GenBankDocument : public FeaturedDocument {
    Q_OBJECT
public:
    // For writing to file; never reads it.
    explicit GenBankDocument(const QFileInfo& file);
    // For writing a given sequence, shared when share is set.
    GenBankDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType,
                    bool share);
    // For reading one record of a (possibly multi-record) file.
    explicit GenBankDocument(const MultiDocPartRef& record);
    ~GenBankDocument() override;

    bool load() override;
    bool readHeader() override;
    // Refuses to overwrite a file of several records with one of them.
    bool save() override;
    bool saveAs(const QFileInfo& target, bool append) override;
    // The name comes with the header: read first when it is not read yet.
    const QString& getName() const override;
    // Reads the feature table first when it is not read yet.
    const FeatureVector& getFeatures() const override;

    // Reads the header first when the LOCUS record is missing.
    GenBankLocus* getLocus() override;
    void setLocus(const GenBankLocus* locus);
    void setHeader(const GenBankHeader* header);
    void setSequence(const SequenceImpl& sequence);

    // Writes one record; append adds it to the end of file.
    bool write(const QFileInfo& target, bool append, bool withSequence);

    // The records of a GenBank file; null (with error set) when the file cannot
    // be read, holds no LOCUS line or the scan was cancelled. A zero byte before the
    // end of the text refuses the file; zero bytes after the last record are left out of it (its end
    // is set where the text ends).
    static std::unique_ptr<QList<MultiDocPartRef>> findRecords(const QFileInfo& file, bool countLengths,
                                                               QString& error, const bool* cancel);
    // Adds the qualifiers written in text ("/name=value ...") to feature.
    static void parseQualifierText(const QString& text, Feature* feature);

    // Breaks text into lines of at most width columns, continuation lines
    // indented by spacesOnLineStart blanks; the first line carries no indent. Breaks after
    // a blank or a comma, or cuts when there is none. With freeText, breaks only
    // after blanks and never inside a word: the reader joins free-text lines
    // with a blank, so a break anywhere else would change the text.
    static QString wrapText(const QString& text, int spacesOnLineStart, int width, bool freeText = false);
    // Today as 5-JAN-2026.
    static QString todayText();

protected:
    // Where the header ended.
    qint64 featureTableStart() const override;
    bool parseHeader(LineReader& in) override;
    void findSequenceStart(LineReader& in) override;
    // The LOCUS length.
    qint64 claimedSequenceLength() const override;
    // Sets warningText when the record's sequence is missing or shorter than its LOCUS line says, or has
    // no closing "//", or the file ends inside its LOCUS line: read is the number of bases read,
    // endFound whether "//" ended them.
    void sequenceRead(qint64 read, bool endFound) override;

private:
    // The LOCUS line made from the locus record (created when missing).
    QString composeLocusLine();
    bool parseLocusLine(const QString& line);
    // False, with errorText naming the feature and the qualifier, when a text of a feature cannot be
    // written so that it reads back as it is.
    bool checkWritable();
    void writeHeaderLines(QByteArray& out) const;
    void writeFeature(QByteArray& out, const Feature* feature) const;
    static void writeSequenceLines(QByteArray& out, OutputFile& file, const char* data, qsizetype length);
    static void writeKeyLine(QByteArray& out, const char* key, const QString& value);

    GenBankLocus* locus = nullptr;
    bool madeForWriting = false;
    // Where header reading stopped: the feature table starts there.
    qint64 headerEnd = -1;
    // The header is read on demand once; a file without one is not read again
    // for every question about the name.
    bool headerTried = false;
};
