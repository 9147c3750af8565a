/*
 * Routes every file-format question through one place. detectFormat picks a format code from the
 * first non-blank line; failing that, it looks for an ABIF signature at offset 128 and then at the
 * first 4096 bytes of text. makeDocument and createDocument turn a code into the matching document
 * class, and findDocumentParts lists a file's records through that format's own scanner.
 * readDocuments reads those records in list order through one QFile and LineReader, and mergeParts
 * builds on it to join them into one sequence. The detecting, opening, listing and joining calls
 * clear the thread's last error text first, so a message left there belongs to the latest of them.
 */
#include "dnautils.h"

#include "abifdocument.h"
#include "embldocument.h"
#include "fastadocument.h"
#include "genbankdocument.h"
#include "linereader_p.h"
#include "rawdocument.h"
#include "scfdocument.h"

#include <openapi/dnatable.h>
#include <openapi/lasterrortext.h>
#include <util_dna/alphabet.h>
#include <util_dna/proteintableimpl.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <cstring>

namespace {

// Kept per thread, like the last error text, so scans of different files on different threads keep
// their own warnings; only findDocumentParts clears or sets it.
thread_local QString lastWarningText;

// How far detection looks for a first record behind leading text.
constexpr qint64 kTextProbe = 4096;

// Messages of this file use the DNAUtils translation context; the cannot-open messages below use
// DNADocument instead, the context the document classes use for the same text.
QString tr(const char* text)
{
    return QCoreApplication::translate("DNAUtils", text);
}

// Compares just the prefix's length, so "ID" matches any line that starts with those two letters;
// line must end in a zero byte, as QFile::readLine leaves it.
bool startsWith(const char* line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Looks for the two-byte gzip signature 0x1f 0x8b; a file that cannot be opened or is shorter than
// two bytes counts as not compressed.
bool isGzipped(const QFileInfo& file)
{
    QFile f(file.absoluteFilePath());
    char magic[2];
    return f.open(QIODevice::ReadOnly) && f.read(magic, 2) == 2 && magic[0] == '\x1f' && magic[1] == '\x8b';
}

} // namespace

QString DNAUtils::getFileFilter()
{
    // The first entry repeats every extension of the entries after it, so one choice shows all
    // readable files.
    const QStringList entries = {
        tr("All supported formats")
            + QStringLiteral(" (*.abi *.abif *.chr *.seq *.dmx *.emb *.embl *.fa *.fasta *.fna *.gb *.gbk *.gen "
                             "*.ab1 *.scf)"),
        tr("ABIF files") + QStringLiteral(" (*.abi *.abif)"),
        tr("Raw sequence files") + QStringLiteral(" (*.chr)"),
        tr("DMX files") + QStringLiteral(" (*.dmx)"),
        tr("EMBL files") + QStringLiteral(" (*.emb *.embl *.seq)"),
        tr("Fasta files") + QStringLiteral(" (*.fa *.fasta *.fna)"),
        tr("GenBank files") + QStringLiteral(" (*.gb *.gbk *.gen)"),
        tr("Standard chromatogramm files") + QStringLiteral(" (*.ab1 *.scf)"),
        // "*.*" would miss the many files without an extension on this platform.
        tr("All files") + QStringLiteral(" (*)"),
    };
    return entries.join(QStringLiteral(";;"));
}

int DNAUtils::detectFormat(const QFileInfo& file)
{
    setLastErrorText(QString());
    // The extension alone decides raw files, before the file is even checked to exist, since raw
    // text has no mark of its own to look for.
    if (file.suffix().toLower() == QLatin1String("chr"))
        return Raw;
    if (!QFileInfo(file.absoluteFilePath()).isFile())
        return CannotOpen;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return CannotOpen;
    // readLine stops after 99 bytes and adds the terminating zero, so a longer first line is
    // judged by its first 99 bytes; whitespace-only lines are skipped, and reaching the end before
    // any other line gives Unknown.
    char line[100];
    for (;;) {
        const qint64 n = f.readLine(line, sizeof line);
        if (n <= 0)
            return Unknown;
        bool blank = true;
        for (qint64 i = 0; i < n && blank; ++i)
            blank = Alphabet::getBlankTable()[static_cast<unsigned char>(line[i])] != 0;
        if (!blank)
            break;
    }
    // Signatures are matched in this order on the first non-blank line; "ORIGIN" and "SQ   S"
    // catch files whose first line is already the GenBank or EMBL sequence section.
    if (startsWith(line, "LOCUS"))
        return GenBank;
    if (startsWith(line, "ID"))
        return EMBL;
    if (startsWith(line, ">"))
        return Fasta;
    if (startsWith(line, "ABI"))
        return ABIF;
    if (startsWith(line, "ORIGIN"))
        return GenBank;
    if (startsWith(line, "SQ   S"))
        return EMBL;
    if (startsWith(line, ".scf"))
        return SCF;
    char magic[3];
    // Also accepts an "ABI" signature that sits 128 bytes into the file, which needs a file of at
    // least 131 bytes.
    if (f.size() >= 131 && f.seek(128) && f.read(magic, 3) == 3 && std::memcmp(magic, "ABI", 3) == 0)
        return ABIF;
    // Two common text forms open with lines of their own: the release header
    // of a GenBank division file before its first LOCUS line, and ";" comment
    // lines before the first FASTA record.
    if (f.seek(0)) {
        QByteArray head = f.read(kTextProbe);
        // Lines of old Mac text end with a carriage return alone.
        head.replace('\r', '\n');
        const QList<QByteArray> lines = head.split('\n');
        bool onlyComments = true;
        // The last piece is skipped because it follows the final line break or was cut off by the
        // 4096-byte probe. Example: ";note", "", ">seq1" gives Fasta, but "Header", ">seq1" does
        // not, because onlyComments fell on the first line. A LOCUS line counts wherever it
        // appears in the probe.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QByteArray& l = lines[i];
            if (l.startsWith("LOCUS"))
                return GenBank;
            if (l.startsWith('>') && onlyComments)
                return Fasta;
            if (!l.startsWith(';') && !l.trimmed().isEmpty())
                onlyComments = false;
        }
    }
    qWarning("add for another formats");
    return Unknown;
}

int DNAUtils::detectFeatureFileFormat(const QFileInfo& file)
{
    setLastErrorText(QString());
    const int format = detectFormat(file);
    if (format != Unknown)
        return format;
    // Content wins over the extension: a .dmx file whose first line looks like another format is
    // reported as that format.
    return file.suffix().toLower() == QLatin1String("dmx") ? Dmx : Unknown;
}

bool DNAUtils::checkFile(const QFileInfo& file)
{
    // A new QFileInfo built from the path sees the file as it is now, not as cached in the
    // caller's object.
    const QFileInfo fresh(file.absoluteFilePath());
    if (!fresh.exists()) {
        setLastErrorText(tr("File not found %1!").arg(fresh.absoluteFilePath()));
        return false;
    }
    // A FIFO, a device or a folder would block the first read for good or give no sequence at all.
    if (!fresh.isFile()) {
        setLastErrorText(tr("%1 is not a regular file!").arg(fresh.absoluteFilePath()));
        return false;
    }
    if (!fresh.isReadable()) {
        setLastErrorText(tr("Can't read from file %1!").arg(fresh.absoluteFilePath()));
        return false;
    }
    return true;
}

DNADocument* DNAUtils::openDocument(MultiDocPartRef& part)
{
    setLastErrorText(QString());
    if (!checkFile(part.file))
        return nullptr;
    return makeDocument(part);
}

DNADocument* DNAUtils::makeDocument(MultiDocPartRef& part)
{
    if (part.formatCode == Unknown)
        part.formatCode = detectFormat(part.file);
    switch (part.formatCode) {
    case GenBank:
        return new GenBankDocument(part);
    case Fasta:
        return new FastaDocument(part);
    case Raw:
        return new RawDocument(part);
    case EMBL:
        return new EMBLDocument(part);
    // ABIF and SCF documents are built from the file alone; findDocumentParts lists these formats
    // as a single record at offset 0.
    case ABIF:
        return new ABIFDocument(part.file);
    case SCF:
        return new SCFDocument(part.file);
    default:
        return nullptr;
    }
}

DNADocument* DNAUtils::createDocument(int formatCode, const QFileInfo& file, const QString& name,
                                      const Sequence* sequence)
{
    setLastErrorText(QString());
    // The sequence's letters are copied into bytes, and without a sequence the document starts
    // empty; the type stays nucleotides unless the sequence is a SequenceImpl that knows its own.
    QByteArray bytes;
    int type = Alphabet::Nucleotides;
    if (sequence != nullptr) {
        bytes = QByteArray(sequence->getData(), sequence->getLength());
        if (const auto* impl = dynamic_cast<const SequenceImpl*>(sequence))
            type = impl->getSequenceType();
    }
    switch (formatCode) {
    case EMBL:
        return new EMBLDocument(file, name, bytes, type, true);
    case GenBank:
        return new GenBankDocument(file, name, bytes, type, true);
    case Fasta:
        return new FastaDocument(file, name, bytes, type);
    case Raw:
        return new RawDocument(file, name, bytes, type);
    default:
        return nullptr;
    }
}

std::unique_ptr<QList<MultiDocPartRef>> DNAUtils::findDocumentParts(const QFileInfo& file, bool countLengths,
                                                                    const bool* cancel)
{
    setLastErrorText(QString());
    lastWarningText.clear();
    if (!checkFile(file))
        return nullptr;
    // An empty file is refused before detection, which would otherwise report it only as of
    // unknown type.
    if (QFileInfo(file.absoluteFilePath()).size() == 0) {
        setLastErrorText(tr("File %1 is empty!").arg(file.absoluteFilePath()));
        return nullptr;
    }
    const int format = detectFormat(file);
    QString error;
    std::unique_ptr<QList<MultiDocPartRef>> parts;
    switch (format) {
    case Fasta:
        parts = FastaDocument::findRecords(file, countLengths, error, cancel);
        break;
    case GenBank:
        parts = GenBankDocument::findRecords(file, countLengths, error, cancel);
        break;
    case EMBL:
        parts = EMBLDocument::findRecords(file, countLengths, error, cancel);
        break;
    case CannotOpen:
        // Reported now rather than when the record is opened, so the open road
        // shows why.
        if (checkFile(file))
            error = QCoreApplication::translate("DNADocument", "Couldn't open file for reading: %1!")
                        .arg(file.absoluteFilePath());
        else
            error = getLastErrorText();
        break;
    case Unknown:
        // A packed file would be no more than of an unknown type: the user needs to hear what to do.
        error = isGzipped(file) ? tr("File %1 is compressed with gzip: unpack it first (for example with gunzip), "
                                     "then open the unpacked file!")
                                      .arg(file.absoluteFilePath())
                                : tr("File type not supported %1!").arg(file.absoluteFilePath());
        break;
    // Raw, ABIF and SCF land here, the codes detectFormat returns besides those handled above. The
    // file becomes one record from offset 0; only a raw file gets a known length, its size capped
    // at INT_MAX, and the others get -1.
    default: {
        MultiDocPartRef part;
        part.file = file;
        part.offset = 0;
        part.name = file.fileName();
        part.length = format == Raw ? int(qMin<qint64>(file.size(), INT_MAX)) : -1;
        part.formatCode = format;
        part.sequenceType = Alphabet::Nucleotides;
        part.index = 0;
        parts = std::make_unique<QList<MultiDocPartRef>>();
        parts->append(part);
        break;
    }
    }
    // With no error the null text is set, which clears whatever checkFile or detection left.
    setLastErrorText(error);
    // A listed file's last record ends before the end of the file only where zero bytes were left out.
    if (parts && !parts->isEmpty() && parts->last().end >= 0) {
        // Example: a 10,000-byte file whose last record ends at 9,990 gives a warning of 10 zero
        // bytes.
        const qint64 size = QFileInfo(file.absoluteFilePath()).size();
        lastWarningText = tr("%1 zero bytes after the last record of %2 were left out.")
                              .arg(size - parts->last().end)
                              .arg(file.fileName());
    }
    return parts;
}

bool DNAUtils::readDocuments(QList<MultiDocPartRef>& parts, const DocumentTaker& take)
{
    setLastErrorText(QString());
    if (parts.isEmpty())
        return true;
    // All parts are taken to belong to the first part's file; a part of another file is opened on
    // its own through openDocument.
    const QFileInfo file = parts.first().file;
    if (!checkFile(file))
        return false;
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        setLastErrorText(QCoreApplication::translate("DNADocument", "Couldn't open file for reading: %1!")
                             .arg(file.absoluteFilePath()));
        return false;
    }
    // One LineReader serves all records of this file, read in list order, which is file order as
    // findDocumentParts lists them.
    LineReader in(&f);
    for (MultiDocPartRef& part : parts) {
        const bool shared = part.file == file;
        // Each record is handed out up to its own end, as it is read on its own; the reading runs on
        // in large blocks for the records after it.
        in.setLimit(part.end, true);
        // A record of the shared file skips openDocument's check, since the file was checked once
        // above.
        std::unique_ptr<DNADocument> doc(shared ? makeDocument(part) : openDocument(part));
        if (!doc)
            return false;
        // Featured formats read header, features and sequence from the shared reader, and a FASTA
        // record loads from it too; any other document, or a record of another file, is read on
        // its own.
        bool read = false;
        if (auto* featured = dynamic_cast<FeaturedDocument*>(doc.get()))
            read = shared ? featured->readRecord(f, in) : featured->readRecord();
        else if (auto* fasta = dynamic_cast<FastaDocument*>(doc.get()); fasta != nullptr && shared)
            read = fasta->load(f, in);
        else
            read = doc->loadAll();
        // A failed record stops the loop: documents already handed to take stay there, and later
        // parts are not read.
        if (!read) {
            setLastErrorText(doc->errorText);
            return false;
        }
        // Ownership of doc moves into take; a false answer ends the whole read with false.
        if (!take(part, std::move(doc)))
            return false;
    }
    return true;
}

std::unique_ptr<SequenceImpl> DNAUtils::mergeParts(QList<MultiDocPartRef>& parts, unsigned gap,
                                                  std::vector<std::unique_ptr<DNADocument>>* documents)
{
    setLastErrorText(QString());
    if (parts.isEmpty())
        return nullptr;
    if (gap > MaxGap) {
        setLastErrorText(tr("Illegal gap size %1").arg(gap));
        return nullptr;
    }
    const auto tooLong = [](qint64 total) {
        setLastErrorText(tr("Joined sequence is too long: %1 bases").arg(total));
    };
    // Sizes are summed in 64 bits: many records with a large gap exceed the int
    // range of sequence positions.
    qint64 reserved = qint64(parts.size() - 1) * gap;
    // Example: three records of 1,000 letters with gap 100 reserve 2 × 100 + 3,000 = 3,200 bytes.
    // A length of -1 counts as 0, so the reserve is only a first estimate.
    for (const MultiDocPartRef& part : std::as_const(parts))
        reserved += qMax(part.length, 0);
    if (reserved > INT_MAX) {
        tooLong(reserved);
        return nullptr;
    }
    QByteArray joined;
    joined.reserve(qsizetype(reserved));
    int type = Alphabet::Nucleotides;
    char fill = 'N';
    bool first = true;
    bool failed = false;
    // The records of a draft assembly are many: they are read through one opening of the file.
    const bool read = readDocuments(parts, [&](const MultiDocPartRef&, std::unique_ptr<DNADocument> doc) {
        // Only a SequenceImpl can be joined; a document without one fails the merge with its own
        // error text.
        const auto* seq = dynamic_cast<SequenceImpl*>(doc->getSequence());
        if (seq == nullptr) {
            setLastErrorText(doc->errorText);
            failed = true;
            return false;
        }
        // The first record fixes the type and the gap letter: the nucleotide or protein table's
        // letter for unknown, or a zero byte for any other type. Every later record must have the
        // same type.
        if (first) {
            type = seq->getSequenceType();
            fill = type == Alphabet::Nucleotides ? DNATable::NUCL_UNKNOWN
                   : type == Alphabet::AminoAcids ? Alphabet::getStandardProteinTable().getUnknownAmino()
                                        : char(0);
        } else if (seq->getSequenceType() != type) {
            setLastErrorText(tr("Inconsistent sequence types detected"));
            failed = true;
            return false;
        }
        // Checked again with the letters actually read, because a listed length can be -1 or can
        // differ from the record. The gap comes only before the second and later records.
        const qint64 total = qint64(joined.size()) + (!first ? gap : 0) + seq->getLength();
        if (total > INT_MAX) {
            tooLong(total);
            failed = true;
            return false;
        }
        if (!first)
            joined.append(qsizetype(gap), fill);
        joined.append(seq->getData(), seq->getLength());
        first = false;
        if (documents != nullptr) {
            // The letters are in the joined sequence now; the rest of the record goes to the caller.
            doc->unload();
            documents->push_back(std::move(doc));
        }
        return true;
    });
    // failed marks a stop made inside the lambda, which readDocuments also reports as false.
    if (!read || failed)
        return nullptr;
    return std::make_unique<SequenceImpl>(joined, type);
}

void DNAUtils::setLastErrorText(const QString& text)
{
    LastErrorText::set(text);
}

QString DNAUtils::getLastErrorText()
{
    return LastErrorText::get();
}

QString DNAUtils::getLastWarningText()
{
    return lastWarningText;
}
