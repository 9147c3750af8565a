/*
 * Reads the base calls of an ABIF trace file as a nucleotide sequence and records where the trace
 * channels, peaks and filter-wheel order lie. readDirectory reads the 32-byte header, then the
 * whole directory in one block, and scans its 28-byte entries for the tags it needs. It then turns
 * those entries into file positions. load calls it only while the base count is still -1, then
 * reads the bases and maps each byte through the nucleotide and alphabet tables. Failures leave a
 * translated message in errorText and return false; saving is refused every time.
 */
#include "abifdocument.h"

#include "dnautils.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <openapi/dnatable.h>

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <climits>
#include <cstring>

namespace {

// The header is read as exactly this many bytes; shorter files are corrupted.
constexpr qint64 kMinimumSize = 32;
constexpr qint64 kEntrySize = 28;
// Offsets inside a directory entry.
constexpr qint64 kElementCountField = 12;
constexpr qint64 kDataSizeField = 16;
constexpr qint64 kDataOffsetField = 20;
// Data no larger than the offset field is stored in the field itself.
constexpr qint64 kInlineDataSize = 4;

// Four unsigned big-endian bytes, so the result lies in 0 to 2^32-1 and is never negative.
qint64 bigEndian32(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

QString trDoc(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

} // namespace

ABIFDocument::ABIFDocument(const QFileInfo& file) : DNADocument(DNAUtils::ABIF, file, 0, QString()) {}

void ABIFDocument::setCorrupted()
{
    errorText = trDoc("Corrupted file: %1!").arg(file.absoluteFilePath());
}

bool ABIFDocument::readDirectory(QFile& f)
{
    errorText.clear();
    const qint64 fileSize = f.size();
    QByteArray head;
    // A short file or a failed seek leaves head empty, so one size check covers both.
    if (fileSize >= kMinimumSize && f.seek(0))
        head = f.read(kMinimumSize);
    if (head.size() < kMinimumSize) {
        setCorrupted();
        return false;
    }
    // The file header is the directory's own entry; every number in it comes
    // from the file and is checked against the file's size before use.
    const qint64 offset = bigEndian32(head.constData() + 26);
    const qint64 count = bigEndian32(head.constData() + 18);
    // count is at most 2^32-1, and times 28 that is about 1.2e11, well inside qint64, so the sum
    // cannot wrap. Example: offset 1000 with 10 entries needs a file of at least 1280 bytes.
    if (offset + count * kEntrySize > fileSize || !f.seek(offset)) {
        setCorrupted();
        return false;
    }
    const QByteArray directory = f.read(count * kEntrySize);
    // read may return fewer bytes than asked for, so the length is checked again.
    if (directory.size() < count * kEntrySize) {
        setCorrupted();
        return false;
    }
    // Positions inside the directory block of each entry found.
    qint64 dataEntries[4] = {-1, -1, -1, -1};
    qint64 basesEntry = -1;
    qint64 peaksEntry = -1;
    int dataSeen = 0;
    int basesSeen = 0;
    int peaksSeen = 0;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = i * kEntrySize;
        const char* tag = directory.constData() + at;
        if (std::memcmp(tag, "FWO_", 4) == 0) {
            // Stores the file position of the entry's offset field, not the value in it; with
            // several FWO_ entries the last one wins.
            filterWheelOrder = offset + at + kDataOffsetField;
        } else if (std::memcmp(tag, "DATA", 4) == 0) {
            ++dataSeen;
            // Every DATA entry is counted, but only the 9th to 12th are kept, in file order.
            if (dataSeen >= 9 && dataSeen <= 12)
                dataEntries[dataSeen - 9] = at;
        } else if (std::memcmp(tag, "PBAS", 4) == 0) {
            // Only the second PBAS and second PLOC entries are kept.
            if (++basesSeen == 2)
                basesEntry = at;
        } else if (std::memcmp(tag, "PLOC", 4) == 0) {
            if (++peaksSeen == 2)
                peaksEntry = at;
        }
    }
    // Example: an entry whose data size is 2 gets the position of its own offset field (offset +
    // entry + 20); one of size 400 gets the value stored in that field.
    const auto dataOffset = [&](qint64 entry) {
        const qint64 size = bigEndian32(directory.constData() + entry + kDataSizeField);
        return size <= kInlineDataSize ? offset + entry + kDataOffsetField
                                       : bigEndian32(directory.constData() + entry + kDataOffsetField);
    };
    // Without the edited base calls there is nothing to show; the trace
    // channels and peaks are not needed for them, so files lacking those
    // still load.
    if (basesEntry < 0) {
        setCorrupted();
        return false;
    }
    // The data size field is taken as the number of bases, one byte each.
    const qint64 baseCount = bigEndian32(directory.constData() + basesEntry + kDataSizeField);
    const qint64 baseOffset = dataOffset(basesEntry);
    // The bases must fit in an int count and end inside the file.
    if (baseCount > INT_MAX || baseOffset + baseCount > fileSize) {
        setCorrupted();
        return false;
    }
    // Members are set only after every check passes, so a failed read keeps bases at -1 and the
    // next load reads the directory again.
    directoryOffset = offset;
    for (int c = 0; c < 4; ++c) {
        if (dataEntries[c] >= 0)
            data[c] = dataOffset(dataEntries[c]);
    }
    // samples is the element count of the 12th DATA entry and stays -1 without one.
    if (dataEntries[3] >= 0)
        samples = bigEndian32(directory.constData() + dataEntries[3] + kElementCountField);
    if (peaksEntry >= 0)
        peaksOffset = dataOffset(peaksEntry);
    basesOffset = baseOffset;
    bases = baseCount;
    return true;
}

bool ABIFDocument::load()
{
    if (isLoaded())
        return true;
    errorText.clear();
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        errorText = trDoc("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    // The directory is read at most once per document.
    if (bases == -1 && !readDirectory(f))
        return false;
    QByteArray letters;
    if (bases > 0) {
        if (f.seek(basesOffset))
            letters = f.read(bases);
        if (letters.size() < bases) {
            errorText = trDoc("Error while reading from file %1!").arg(file.absoluteFilePath());
            return false;
        }
        const char* nucleotides = DNATable::getNucleotidesTable();
        const char* alphabet = Alphabet::getAlphabetTable(Alphabet::Nucleotides);
        for (char& c : letters)
            c = alphabet[static_cast<unsigned char>(nucleotides[static_cast<unsigned char>(c)])];
    }
    // A file with zero bases still loads, as an empty sequence.
    setLoadedSequence(new SequenceImpl(letters, Alphabet::Nucleotides));
    return true;
}

bool ABIFDocument::saveAs(const QFileInfo&, bool)
{
    errorText = trDoc("Saving in this format is not supported");
    return false;
}
