/*
 * Reads the called bases of an SCF trace. readBases checks the 128-byte header for its ".scf"
 * start and reads the base count and section offset as big-endian words. It checks these against
 * the file size, seeks to the section, and hands off to the version 2 or version 3 reader
 * according to the version text. load opens the file into the device member and runs this chain.
 * It then maps each base to upper-case A, C, G, T or N and stores the result as a nucleotide
 * sequence. saveAs always refuses with an error text.
 */
#include "scfdocument.h"

#include "dnautils.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <QCoreApplication>
#include <QtEndian>

#include <climits>

namespace {

constexpr qint64 kHeaderSize = 128;
// Both layouts hold 12 bytes per base: a 12-byte record each in version 2,
// a 4-byte peak index and eight 1-byte arrays in version 3.
constexpr qint64 kBytesPerBase = 12;

quint32 bigEndian32(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

char normalisedBase(char c)
{
    switch (c) {
    case 'A':
    case 'C':
    case 'G':
    case 'T':
        return c;
    case 'a':
    case 'c':
    case 'g':
    case 't':
        return char(c - 'a' + 'A');
    default:
        // Any other byte, lower or upper case, becomes 'N'.
        return 'N';
    }
}

} // namespace

SCFDocument::SCFDocument(const QFileInfo& file) : DNADocument(DNAUtils::SCF, file, 0, QString()) {}

SCFDocument::~SCFDocument() = default;

std::optional<QByteArray> SCFDocument::readBases()
{
    const QByteArray header = device.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(".scf"))
        return std::nullopt;
    // Count and offset come from the file: they are checked against its size
    // before anything is allocated or read.
    const qint64 count = bigEndian32(header.constData() + 12);
    const qint64 offset = bigEndian32(header.constData() + 24);
    // With offset 128 and count 100, the file must hold at least 128 + 1200 = 1328 bytes, so a
    // 1000-byte file is refused. A count above INT_MAX, or a failed seek, is refused as well.
    if (count > INT_MAX || offset + count * kBytesPerBase > device.size() || !device.seek(offset))
        return std::nullopt;
    // The version text is the four bytes from 36, cut at the first zero byte. "3.00" reads as 3.0
    // and goes to readBasesV3, while "2.10" goes to readBasesV2. Text that does not parse is read
    // as version 3.
    QByteArray versionText = header.mid(36, 4);
    const qsizetype zero = versionText.indexOf('\0');
    if (zero >= 0)
        versionText.truncate(zero);
    bool ok = false;
    const double version = versionText.toDouble(&ok);
    if (!ok) {
        qWarning("cannot read version %s, thinking that 3.0\n", versionText.constData());
        return readBasesV3(count);
    }
    return version < 2.9 ? readBasesV2(count) : readBasesV3(count);
}

std::optional<QByteArray> SCFDocument::readBasesV2(qint64 count)
{
    const QByteArray records = device.read(count * kBytesPerBase);
    if (records.size() < count * kBytesPerBase)
        return std::nullopt;
    QByteArray bases(qsizetype(count), Qt::Uninitialized);
    // Takes byte 8 of each 12-byte record: with a count of 3, these are bytes 8, 20 and 32.
    for (qint64 i = 0; i < count; ++i)
        bases[qsizetype(i)] = records[qsizetype(i * kBytesPerBase + 8)];
    return bases;
}

std::optional<QByteArray> SCFDocument::readBasesV3(qint64 count)
{
    // Past the peak indices (4 bytes each) and the four probability arrays.
    if (!device.seek(device.pos() + 8 * count))
        return std::nullopt;
    // With a count of 100, the seek above passes 800 bytes and this reads the next 100 as bases. A
    // short read gives nothing.
    QByteArray bases = device.read(count);
    if (bases.size() < count)
        return std::nullopt;
    return bases;
}

bool SCFDocument::load()
{
    // An already loaded document returns at once, before errorText is cleared.
    if (isLoaded())
        return true;
    errorText.clear();
    // Closed first because QFile takes no new name while it is open. It stays open after this
    // load.
    device.close();
    device.setFileName(file.absoluteFilePath());
    std::optional<QByteArray> bases;
    if (device.open(QIODevice::ReadOnly))
        bases = readBases();
    // A file that cannot be opened and content that cannot be read both end here, with the same
    // message.
    if (!bases) {
        errorText = QCoreApplication::translate("DNADocument", "Couldn't open file for reading: %1!")
                        .arg(file.absoluteFilePath());
        qWarning("last err is %s\n", qPrintable(errorText));
        return false;
    }
    for (char& c : *bases)
        c = normalisedBase(c);
    setLoadedSequence(new SequenceImpl(*bases, Alphabet::Nucleotides));
    return true;
}

bool SCFDocument::saveAs(const QFileInfo&, bool)
{
    errorText = QCoreApplication::translate("DNADocument", "Saving in this format is not supported");
    return false;
}
