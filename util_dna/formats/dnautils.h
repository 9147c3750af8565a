#pragma once

#include <util_dna/multidocpartref.h>
#include <util_dna/util_dna_global.h>

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DNADocument;
class Sequence;
class SequenceImpl;

// The format registry: how the rest of the program reaches the file formats
// without knowing their classes: format detection, record lists, opening and
// creating documents, joining records and a per-thread last error text. Every
// failing operation leaves its message in the calling thread's last error text
// for the caller to show. The letters and character tables that the readers
// share are Alphabet's.
class UTIL_DNA_EXPORT DNAUtils {
public:
    // Format codes.
    enum Format {
        CannotOpen = -1,
        Unknown = 0,
        EMBL = 1,
        GenBank = 2,
        Fasta = 3,
        ABIF = 4,
        Raw = 5,
        SCF = 6,
        Dmx = 1001,
        Annotation = 1002,
    };
    // The filter list of the open dialogs, entries separated by ";;".
    static QString getFileFilter();
    // The format of a sequence file; -1 when it cannot be opened, 0 when unknown.
    static int detectFormat(const QFileInfo& file);
    // As detectFormat, and 1001 for an unknown file with the extension "dmx".
    static int detectFeatureFileFormat(const QFileInfo& file);
    // True when the file exists and can be read.
    static bool checkFile(const QFileInfo& file);
    // A document for reading the record; a format code of 0 in part is replaced
    // by the detected one. Null for a format without a reader. Caller owns it.
    static DNADocument* openDocument(MultiDocPartRef& part);
    // A writable document of the format holding a copy of sequence; null for a
    // format without a writer. Caller owns it.
    static DNADocument* createDocument(int formatCode, const QFileInfo& file, const QString& name,
                                       const Sequence* sequence);
    // The records of the file; null on failure or cancel.
    static std::unique_ptr<QList<MultiDocPartRef>> findDocumentParts(const QFileInfo& file, bool countLengths,
                                                                     const bool* cancel);
    // Receives a record read by readDocuments and its document (its own now); answers false to stop.
    using DocumentTaker = std::function<bool(const MultiDocPartRef& part, std::unique_ptr<DNADocument> document)>;
    // Opens the records of one file (as findDocumentParts lists them, in file order) and reads each whole:
    // header, feature table and sequence where the format has them, as openDocument and reading the
    // document would, but through a single opening of the file with each byte read once, which is what
    // the many records of a draft assembly need. False when a record cannot be opened or read (the last
    // error text says why) or take stopped.
    static bool readDocuments(QList<MultiDocPartRef>& parts, const DocumentTaker& take);
    // The gap above which mergeParts refuses to join.
    static constexpr unsigned MaxGap = 100000000;
    // The records joined into one sequence, consecutive records separated by gap
    // letters for "unknown". Null on failure. Caller owns the result. With documents, the records'
    // documents, read whole (their features and headers) but with their sequences unloaded, are
    // handed to the caller in the order of parts, so that nothing is read twice.
    static std::unique_ptr<SequenceImpl> mergeParts(QList<MultiDocPartRef>& parts, unsigned gap,
                                                    std::vector<std::unique_ptr<DNADocument>>* documents = nullptr);
    // The calling thread's LastErrorText of the open API, where plug-ins read it too. A null text
    // clears it.
    static void setLastErrorText(const QString& text);
    // The null text when none was set in this thread.
    static QString getLastErrorText();
    // What the last findDocumentParts of this thread found wrong but could read past (zero bytes after
    // the last record); empty when nothing.
    static QString getLastWarningText();

    DNAUtils() = delete;

private:
    // openDocument without the check of the file.
    static DNADocument* makeDocument(MultiDocPartRef& part);
};
