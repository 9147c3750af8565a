/*
 * Reads and writes FASTA records, including single records inside files that hold many.
 * findRecords scans a file for ">" lines and lists each record's offset, end and name, and
 * optionally its letter count and type. The part constructor takes one listed record; loadName and
 * load then read its header and letters from the part offset up to the part end. readRecords reads
 * many listed records from one opening of the file. saveAs writes the header line and then
 * 70-letter lines, and expectedLength starts as the scanned count and becomes the real letter
 * count after load.
 */
#include "fastadocument.h"

#include "dnautils.h"
#include "filetext_p.h"
#include "linereader_p.h"
#include "outputfile_p.h"
#include "recordscan_p.h"
#include "sequencereader_p.h"

#include <util_dna/alphabet.h>
#include <util_dna/sequenceimpl.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <climits>

namespace {

// Letters per sequence line written by saveAs.
constexpr int kLineLength = 70;
// Bytes read at the sequence start to detect its type.
constexpr int kTypeProbe = 250;

QString tr(const char* text)
{
    return QCoreApplication::translate("DNADocument", text);
}

// Characters a shortened name may end with; makeRecordName strips any trailing characters that are
// not these.
bool isNameEnd(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(')');
}

} // namespace

// expectedLength takes the scanner's count, and the part end bounds every later read of this
// record.
FastaDocument::FastaDocument(const MultiDocPartRef& part)
    : DNADocument(DNAUtils::Fasta, part.file, part.offset, QString()), expectedLength(part.length)
{
    setPartEnd(part.end);
}

// A null name still becomes an empty, non-null header, so saveAs never calls loadName to read the
// target for a name; it writes "unknown" instead.
FastaDocument::FastaDocument(const QFileInfo& file, const QString& name, const QByteArray& bytes,
                             int sequenceType)
    : DNADocument(DNAUtils::Fasta, file, name, bytes, sequenceType, false),
      headerLine(name.isNull() ? QStringLiteral("") : name), expectedLength(0), madeForWriting(true)
{
}

QString FastaDocument::makeRecordName(const QString& header, const QString& fileName, qint64 offset)
{
    QString name;
    if (!header.isEmpty()) {
        // The name starts at the first blank after the last '|'. Without a '|', the search starts
        // at the last character, so only a blank there matches. "chr1 human" keeps the whole
        // header, while "gi|12|ref|X| Homo" gives "Homo".
        const qsizetype bar = header.lastIndexOf(QLatin1Char('|'));
        const qsizetype blank = header.indexOf(QLatin1Char(' '), bar >= 0 ? bar : header.size() - 1);
        if (blank >= 0)
            name = header.mid(blank);
        else
            name = header.size() > 1 ? header : fileName;
        name = name.trimmed();
    }
    const QString uncut = name;
    bool cut = false;
    // Names over 100 characters are cut at the first blank at or after 100, or hard-cut at 100
    // when there is none.
    if (name.size() > 100) {
        cut = true;
        const qsizetype blank = name.indexOf(QLatin1Char(' '), 100);
        if (blank >= 0) {
            name.truncate(blank);
            qsizetype i = name.size() - 1;
            bool passedOther = false;
            while (i >= 0 && !isNameEnd(name[i])) {
                passedOther = true;
                --i;
            }
            // Trailing punctuation is dropped only when the stripped name keeps at least four
            // characters.
            if (passedOther && i >= 3)
                name.truncate(i + 1);
        } else {
            name.truncate(100);
        }
    }
    // A cut that leaves an unclosed '(' past index 3 is cut before it. When the '(' is at index 1
    // to 3, the name runs up to the next '(' of the uncut name, if that one lies before 110.
    if (cut) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0 && name.indexOf(QLatin1Char(')'), open) < 0) {
            if (open > 3) {
                name.truncate(open);
            } else {
                const qsizetype next = uncut.indexOf(QLatin1Char('('), name.size());
                if (next >= 0 && next < 110)
                    name = uncut.left(next);
            }
        }
    }
    // Fallback for an empty name: a header of 2 to 89 characters is used whole; otherwise the file
    // name is used, with "#offset" added for a non-negative offset.
    if (name.isEmpty()) {
        if (header.size() >= 2 && header.size() <= 89)
            name = header;
        else
            name = offset >= 0 ? fileName + QLatin1Char('#') + QString::number(offset) : fileName;
    }
    return name;
}

QString FastaDocument::getHeaderLine()
{
    // The header is read lazily. An empty header is read again on each call, because loadName
    // keeps it empty when it finds none.
    if (headerLine.isEmpty())
        loadName();
    return headerLine;
}

void FastaDocument::loadName()
{
    if (!headerLine.isEmpty())
        return;
    const QString fileName = file.fileName();
    QFile f(file.absoluteFilePath());
    // The fallback name is set, but headerLine stays empty, so a later call tries the file again.
    if (!f.open(kReaderOpenMode)) {
        errorText = tr("Couldn't open file for reading: %1!").arg(fileName);
        setSequenceName(fileName + QLatin1Char('#') + QString::number(getPartOffset()));
        return;
    }
    LineReader in(&f, getPartEnd());
    QByteArrayView line;
    // Only the record's own first line can be its header: a record without one
    // must not take the name of the record after it.
    if (in.seek(getPartOffset())) {
        while (in.readLine(line)) {
            if (isBlankLine(line))
                continue;
            // A first non-blank line without '>' leaves the header empty, and the name then falls
            // back to the file name.
            if (line.startsWith('>'))
                headerLine = fileText(strippedView(line.sliced(1)));
            break;
        }
    }
    setSequenceName(makeRecordName(headerLine, fileName, getPartOffset()));
}

bool FastaDocument::load()
{
    errorText.clear();
    if (isLoaded())
        return true;
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        errorText = tr("Couldn't open file for reading: %1!").arg(file.absoluteFilePath());
        return false;
    }
    LineReader in(&f, getPartEnd());
    return load(f, in);
}

bool FastaDocument::load(QFile& f, LineReader& in)
{
    errorText.clear();
    if (isLoaded())
        return true;
    qint64 sequenceStart = -1;
    // A part without an end runs to the end of the file.
    const qint64 recordEnd = getPartEnd() >= 0 ? getPartEnd() : f.size();
    QByteArrayView line;
    if (in.seek(getPartOffset())) {
        while (in.readLine(line)) {
            if (isBlankLine(line))
                continue;
            // The header line is consumed whole, however long it is.
            sequenceStart = line.startsWith('>') ? in.position() : in.lineStart();
            break;
        }
    }
    QByteArray bytes;
    int type = Alphabet::Nucleotides;
    // A part with no non-blank line loads an empty nucleotide sequence and still succeeds.
    if (sequenceStart >= 0) {
        // Clamped so that an end before the start reads nothing.
        const qint64 remaining = qMax<qint64>(recordEnd - sequenceStart, 0);
        // The reader read on past the header line: those bytes are not read again.
        QByteArrayView head = in.position() == sequenceStart ? in.unreadBytes() : QByteArrayView();
        QByteArray probe;
        // Only a buffer hint: the scanner's count, capped to the bytes actually left. Without a
        // count, all remaining bytes are used.
        const qint64 hint = expectedLength >= 0 ? qMin<qint64>(expectedLength, remaining) : remaining;
        const bool read = readSequenceProbe(f, sequenceStart, remaining, kTypeProbe, head, probe);
        if (read)
            type = Alphabet::detectSequenceType(probe.constData(), unsigned(probe.size()), Alphabet::getBlankTable(),
                                                ">");
        // The file read is given remaining minus head, because head's bytes were taken from the
        // reader already.
        if (!read
            || !readSequenceLetters(f, Alphabet::getBlankTable(), '>', StopAt::LineStart,
                                    Alphabet::getAlphabetTable(type), hint,
                                    bytes, nullptr, remaining - head.size(), head)) {
            errorText = tr("Error while reading from file %1!").arg(file.absoluteFilePath());
            return false;
        }
    }
    setLoadedSequence(new SequenceImpl(bytes, type));
    // From here on, getExpectedLength gives the real letter count, capped at INT_MAX.
    expectedLength = int(qMin<qsizetype>(bytes.size(), INT_MAX));
    return true;
}

bool FastaDocument::readRecords(const QList<MultiDocPartRef>& records, const RecordTaker& take)
{
    if (records.isEmpty())
        return true;
    // Every record is read from the first record's file.
    QFile f(records.first().file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = f.size();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const MultiDocPartRef& record = records[i];
        // A record's bytes end where the next record starts, or where the listing ended it.
        qint64 end = i + 1 < records.size() && records[i + 1].offset > record.offset ? records[i + 1].offset
                                                                                      : fileSize;
        if (record.end > record.offset)
            end = qMin(end, record.end);
        // Records with a negative offset, an empty range or a range past the file are skipped
        // without error.
        if (record.offset < 0 || record.offset >= end || end > fileSize || !f.seek(record.offset))
            continue;
        QByteArray region;
        // A region too large to allocate skips that record instead of failing the whole read.
        try {
            region = f.read(end - record.offset);
        } catch (const std::bad_alloc&) {
            continue;
        }
        // Parsing happens in memory, so offsets below are relative to record.offset.
        QBuffer device(&region);
        device.open(QIODevice::ReadOnly);
        // As load() and loadName() read a record on its own.
        QString header;
        qint64 sequenceStart = -1;
        {
            LineReader in(&device);
            QByteArrayView line;
            while (in.readLine(line)) {
                if (isBlankLine(line))
                    continue;
                if (line.startsWith('>')) {
                    header = fileText(strippedView(line.sliced(1)));
                    sequenceStart = in.position();
                } else {
                    sequenceStart = in.lineStart();
                }
                break;
            }
        }
        QByteArray bytes;
        int type = Alphabet::Nucleotides;
        // A record with no non-blank line is still passed to take, with an empty header and an
        // empty sequence.
        if (sequenceStart >= 0 && device.seek(sequenceStart)) {
            const QByteArray probe = device.read(kTypeProbe);
            type = Alphabet::detectSequenceType(probe.constData(), unsigned(probe.size()), Alphabet::getBlankTable(),
                                                ">");
            if (!device.seek(sequenceStart)
                || !readSequenceLetters(device, Alphabet::getBlankTable(), '>', StopAt::LineStart,
                                        Alphabet::getAlphabetTable(type), region.size() - sequenceStart, bytes))
                continue;
        }
        if (!take(record, header, SequenceImpl(bytes, type)))
            return false;
    }
    return true;
}

bool FastaDocument::save()
{
    errorText.clear();
    // Only documents made for reading check the file. When the scan itself fails, records is null
    // and the save goes ahead.
    if (!madeForWriting) {
        QString error;
        const auto records = findRecords(file, false, error, nullptr);
        if (records && records->size() > 1) {
            errorText = tr("Can't save one record over the multi-record file %1!").arg(file.fileName());
            return false;
        }
    }
    return saveAs(file, false);
}

bool FastaDocument::saveAs(const QFileInfo& target, bool append)
{
    errorText.clear();
    // A header never read is read from the file before saveAs overwrites it.
    if (headerLine.isNull())
        loadName();
    // Writing without a sequence would leave an empty file reported as saved.
    const auto* seq = dynamic_cast<SequenceImpl*>(getSequence());
    if (seq == nullptr)
        return false;
    OutputFile out(target.absoluteFilePath(), append);
    if (!out.open()) {
        errorText = out.explained(tr("Couldn't open file for writing: %1!").arg(target.fileName()));
        return false;
    }
    QByteArray text;
    // Room for the 64 KiB flush threshold plus one more line.
    text.reserve(64 * 1024 + kLineLength + 1);
    text.append('>');
    text.append(headerLine.isEmpty() ? QByteArray("unknown") : fileBytes(headerLine));
    text.append('\n');
    const char* data = seq->getData();
    const qsizetype length = seq->getLength();
    bool ok = true;
    qsizetype pos = 0;
    // Only full 70-letter lines are written here, and the loop stops after a failed write. With
    // length 150, it writes 70 and 70, and the rest are written below.
    for (; pos + kLineLength <= length && ok; pos += kLineLength) {
        text.append(data + pos, kLineLength);
        text.append('\n');
        if (text.size() >= 64 * 1024) {
            ok = out.write(text);
            text.resize(0);
        }
    }
    // The remainder is 0 to 69 letters. For length 140 it is empty, and the record ends with a
    // blank line.
    text.append(data + pos, length - pos);
    text.append('\n');
    // The commit happens only after every write succeeded.
    ok = ok && out.write(text) && out.commit();
    if (!ok) {
        errorText = out.explained(tr("Error while writing file: %1!").arg(target.fileName()));
        return false;
    }
    return true;
}

std::unique_ptr<QList<MultiDocPartRef>> FastaDocument::findRecords(const QFileInfo& file, bool countLengths,
                                                                   QString& error, const bool* cancel)
{
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        error = tr("Couldn't open file for reading: %1!").arg(file.fileName());
        return nullptr;
    }
    auto records = std::make_unique<QList<MultiDocPartRef>>();
    const QString fileName = file.fileName();
    const char* blank = Alphabet::getBlankTable();
    // Zero bytes after the text, as a crash or a full disk leaves them, are no part of the last record.
    const qint64 textEnd = textEndOf(f);
    LineReader in(&f, textEnd);
    // line refers to pieces.line, and each next() replaces it. A long line arrives as several
    // pieces, and startsLine marks the first of them.
    LinePieces pieces(in);
    const QByteArrayView& line = pieces.line;
    for (;;) {
        // The cancel flag is checked before every piece, so a cancelled scan returns null after
        // whatever it had found.
        if (cancel != nullptr && *cancel) {
            error = QCoreApplication::translate("DNAUtils", "Operation interrupted by the user.");
            return nullptr;
        }
        if (!pieces.next())
            break;
        // A '>' inside a continued piece does not start a record.
        if (!pieces.startsLine || !line.startsWith('>'))
            continue;
        MultiDocPartRef record;
        record.file = file;
        // A record's offset is the start of its header line, which is what load and loadName seek
        // to.
        record.offset = in.lineStart();
        const QString header = fileText(strippedView(line.sliced(1)));
        // The rest of a header line too long for one piece is no sequence.
        while (!pieces.complete && pieces.next()) {
        }
        record.name = makeRecordName(header, fileName, record.offset);
        record.formatCode = DNAUtils::Fasta;
        record.sequenceType = Alphabet::Nucleotides;
        record.index = int(records->size());
        // Each record ends where the next one starts. The last record's end is left for endAtText.
        if (!records->isEmpty())
            records->last().end = record.offset;
        if (countLengths) {
            qint64 count = 0;
            bool first = true;
            // A whole genome in one record is counted line by line: the
            // cancel flag is polled throughout.
            while (!(cancel != nullptr && *cancel) && pieces.next()) {
                if (pieces.startsLine && line.startsWith('>')) {
                    // The header piece is returned so that the outer loop opens the next record
                    // with it.
                    pieces.giveBack();
                    break;
                }
                // The type comes from the first sequence piece only.
                if (first) {
                    record.sequenceType =
                        Alphabet::detectSequenceType(line.data(), unsigned(line.size()), blank, nullptr);
                    first = false;
                }
                // Letters are the bytes the blank table marks zero.
                for (char c : line)
                    count += blank[static_cast<unsigned char>(c)] == 0 ? 1 : 0;
            }
            record.length = int(qMin<qint64>(count, INT_MAX));
        }
        records->append(record);
        // Without lengths, only the header lines matter: the sequence lines are passed over unread.
        if (!countLengths) {
            // A false result means no further header line, which ends the scan.
            if (!pieces.skipToLineStartingWith(">"))
                break;
        }
    }
    // A zero byte inside the text refuses the whole file, even after records were found.
    if (pieces.zeroByteAt >= 0) {
        error = zeroByteError(file, pieces.zeroByteAt);
        return nullptr;
    }
    // A file without any ">" line is not FASTA, and this is reported as an error.
    if (records->isEmpty()) {
        error = QCoreApplication::translate("DNAUtils", "Can't parse file content %1!").arg(file.absoluteFilePath());
        return nullptr;
    }
    endAtText(*records, textEnd, f.size());
    return records;
}
