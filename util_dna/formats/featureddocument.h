#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/featuresource.h>
#include <util_dna/genbankrecords.h>
#include <util_dna/util_dna_global.h>

class LineReader;
class QFile;

// A sequence document that also carries annotation: a header record and a
// feature table, each read from the file on first use (GenBank, EMBL).
// readRecord reads all three from one opening of the file, for callers that
// want the whole record at once.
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

    // Reads the sequence unless it is loaded.
    bool load() override;
    // The name comes with the header.
    void loadName() override;
    // Header, feature table and sequence; false when any of them fails.
    bool loadAll() override;
    QFileInfo getFileInfo() const override { return getFile(); }

    // Sets the sequence name and the feature-source name together.
    void setName(const QString& name);

    // Reads the record's feature table once; cancel, when not null, is polled
    // before every line. A cancelled read adds no feature.
    bool readFeatureTable(const bool* cancel);

    // Header, feature table and sequence from one opening of the file. As with
    // getFeatures, a record whose header cannot be read still gives its feature
    // table; the result and the error text are those of reading the sequence.
    // A large GenBank record has its sequence read on a second thread meanwhile.
    bool readRecord();
    // As readRecord, from a file already open and read through in: the records of one file read in
    // turn share them, so that the file is opened once and each byte read once.
    bool readRecord(QFile& f, LineReader& in);
    // The record size from which readRecord reads the sequence on a second thread (4 MB); tests lower it.
    static void setSequenceAheadSize(qint64 bytes);

    using FeatureSource::getFormatCode;

protected:
    // Where the feature table search starts: the record's first line unless
    // the format knows better.
    virtual qint64 featureTableStart() const { return getPartOffset(); }
    // Reads the header from the open file, from the record's first line on.
    virtual bool parseHeader(LineReader& in) = 0;
    // Sets sequenceStart: the offset after the line that opens the sequence,
    // -2 when the record has none.
    virtual void findSequenceStart(LineReader& in) = 0;
    // The sequence length the header claims, 0 when unknown. Only a hint for
    // the buffer, which never grows beyond what the rest of the file holds.
    virtual qint64 claimedSequenceLength() const { return 0; }
    // Told how many letters the sequence read gave and whether its end mark
    // ended them, so a format can warn about a record cut short.
    virtual void sequenceRead(qint64 read, bool endFound) { Q_UNUSED(read) Q_UNUSED(endFound) }

    // The texts of a format's warning that a record seems cut short, untranslated (context DNADocument).
    struct CutShortTexts {
        // The key of the line that starts a record.
        const char* firstLineKey;
        // Why the letters are missing when the record has no sequence section.
        const char* noSection;
        // %1 the file, %2 why, %3 the length the header claims, %4 the letters read, %5 the features that
        // reach past them.
        const char* warning;
    };
    // Adds to warningText that the record seems cut short: its sequence is missing or shorter than the
    // header claims (claimed; 0 when the header claims none, negative when it states none, which leaves
    // nothing to compare), it has no end mark, or the file ends inside its first line. read and endFound
    // are those of sequenceRead.
    void warnWhenCutShort(qint64 claimed, qint64 read, bool endFound, const CutShortTexts& texts);

    // The header from the open file unless it is read already.
    bool readHeader(LineReader& in);
    // The feature table from the open file unless it is read already.
    bool readFeatureTable(LineReader& in, const bool* cancel);
    // The sequence from the open file: the load routine of every featured format. in, when given, is
    // the reader that went through the record before; it finds the section, and the bytes it holds are
    // not read again.
    bool readSequence(QFile& f, LineReader* in = nullptr);

    // Byte offset of the sequence section: -1 not searched yet, -2 none.
    qint64 sequenceStart = -1;
    // Whether the search for the sequence section met the record's "//" first.
    bool recordEndFound = false;
    // Whether the record's first line has no line end: the file ends inside it.
    bool firstLineCut = false;
    GenBankHeader* header = nullptr;
    bool featuresLoaded = false;
};
