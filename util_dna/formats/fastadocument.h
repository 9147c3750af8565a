#pragma once

#include <util_dna/dnadocument.h>
#include <util_dna/multidocpartref.h>
#include <util_dna/util_dna_global.h>

#include <QList>

#include <functional>

#include <memory>

class LineReader;
class QFile;
class SequenceImpl;

// A FASTA record: a ">" header line followed by sequence lines. The writer's
// layout (the header, then 70 letters a line) is also what the analysis
// engines read from the workspace's temporary files.
class UTIL_DNA_EXPORT FastaDocument : public DNADocument {
public:
    // For reading the record that part describes.
    explicit FastaDocument(const MultiDocPartRef& part);
    // For writing: a copy of bytes, with name as the header line.
    FastaDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes, int sequenceType);

    bool load() override;
    // As load, from a file already open and read through in: the records of one file read in turn
    // share them, so that the file is opened once and each byte read once.
    bool load(QFile& f, LineReader& in);
    void loadName() override;
    // Refuses to overwrite a file of several records with one of them.
    bool save() override;
    bool saveAs(const QFileInfo& target, bool append) override;

    // The ">" line without the ">", stripped; read first when still empty.
    QString getHeaderLine();
    // The record length counted by the scanner, the real one after loading.
    int getExpectedLength() const { return expectedLength; }

    // The records of a FASTA file; null (with error set) when the file cannot
    // be read, holds no record or the scan was cancelled. A zero byte before the end of
    // the text refuses the file; zero bytes after the last record are left out of it, and warning, when
    // given, tells how many.
    static std::unique_ptr<QList<MultiDocPartRef>> findRecords(const QFileInfo& file, bool countLengths,
                                                               QString& error, const bool* cancel,
                                                               QString* warning = nullptr);
    // Receives a record read by readRecords: its header line (as getHeaderLine gives it) and its
    // sequence (as load reads it); answers false to stop the reading.
    using RecordTaker =
        std::function<bool(const MultiDocPartRef& record, const QString& header, const SequenceImpl& sequence)>;
    // Reads the records of one file (as findRecords lists them) in order from a single opening of the
    // file, each record's bytes once: what many records would cost opened one by one. A record
    // whose bytes cannot be read is passed over. False when the file cannot be opened or take
    // stopped the reading.
    static bool readRecords(const QList<MultiDocPartRef>& records, const RecordTaker& take);
    // The name of a record from its header line, its file's name and its byte
    // offset (the suffix "#offset" only for an offset of 0 or more).
    static QString makeRecordName(const QString& header, const QString& fileName, qint64 offset);

private:
    QString headerLine;
    int expectedLength = -1;
    bool madeForWriting = false;
};
