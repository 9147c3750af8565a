/*
 * Lists the records of a flat file with marked records. It makes a MultiDocPartRef for each line
 * that begins with the record marker, holding that line's offset, a name, the format code and a
 * running index. Each new record sets the end of the one before it. With countLengths, it also
 * walks from the record to its sequence marker and counts letters until a '/' or the next record.
 * Otherwise, it jumps straight to the next record start. After the scan, a zero byte inside the
 * text or an empty list fails the whole call, and zero bytes after the text are trimmed from the
 * last record.
 */
#include "recordscan_p.h"

#include "filetext_p.h"
#include "linereader_p.h"

#include <util_dna/alphabet.h>

#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <cstring>

std::unique_ptr<QList<MultiDocPartRef>> findMarkedRecords(const QFileInfo& file, bool countLengths,
                                                          QString& error, const bool* cancel,
                                                          const RecordMarkers& markers, QString* warning)
{
    QFile f(file.absoluteFilePath());
    if (!f.open(kReaderOpenMode)) {
        error = QCoreApplication::translate("DNADocument", "Couldn't open file for reading: %1!").arg(file.fileName());
        return nullptr;
    }
    auto records = std::make_unique<QList<MultiDocPartRef>>();
    const QString fileName = file.fileName();
    // The name starts right after the marker, so its length is where the rest of the line begins.
    const qsizetype nameStart = qsizetype(std::strlen(markers.recordStart));
    const char* skip = Alphabet::getBlankOrDigitTable();
    int lastType = Alphabet::Nucleotides;
    // Zero bytes after the text, as a crash or a full disk leaves them, are no part of the last record.
    const qint64 textEnd = textEndOf(f);
    // The reader stops at textEnd, so a trailing run of zero bytes is never read as lines.
    LineReader in(&f, textEnd);
    LinePieces pieces(in);
    const QByteArrayView& line = pieces.line;
    // A null cancel pointer never cancels. The flag is checked before each record and before each
    // line while lengths are counted.
    const auto cancelled = [&]() { return cancel != nullptr && *cancel; };
    for (;;) {
        if (cancelled()) {
            error = QCoreApplication::translate("DNAUtils", "Operation interrupted by the user.");
            return nullptr;
        }
        if (!pieces.next())
            break;
        if (!pieces.startsLine || !line.startsWith(markers.recordStart))
            continue;
        MultiDocPartRef record;
        record.file = file;
        record.offset = in.lineStart();
        const QByteArrayView rest = strippedView(line.sliced(nameStart));
        const qsizetype blank = rest.indexOf(' ');
        // An EMBL ID line ends its name with ';' ("ID   J01636; SV 1; ..."): no part of the name.
        QByteArrayView name = blank >= 0 ? rest.first(blank) : QByteArrayView();
        if (name.size() > 1 && name.endsWith(';'))
            name.chop(1);
        // When rest holds no blank (a single word, or nothing at all), the name is the file name,
        // '#' and the offset, for example "x.gb#0".
        record.name = blank >= 0 ? fileText(name) : fileName + QLatin1Char('#') + QString::number(record.offset);
        record.formatCode = markers.formatCode;
        // The index is the count of records before this one, so indices run 0, 1, 2 in file order.
        record.index = int(records->size());
        // Only a later record start sets the end of a record. The last one gets its end from
        // leaveOutZeroTail alone.
        if (!records->isEmpty())
            records->last().end = record.offset;
        if (countLengths) {
            qint64 count = 0;
            bool sequence = false;
            // Looks for the sequence marker. A "//" line ends the record with a count of 0. A new
            // record start is handed back rather than consumed, so the outer loop opens a record
            // for it.
            while (!cancelled() && pieces.next()) {
                if (!pieces.startsLine)
                    continue;
                if (line.startsWith(markers.recordStart)) {
                    pieces.giveBack();
                    break;
                }
                if (line.startsWith("//"))
                    break;
                if (line.startsWith(markers.sequenceStart)) {
                    sequence = true;
                    break;
                }
            }
            if (sequence) {
                bool first = true;
                bool end = false;
                while (!end && !cancelled() && pieces.next()) {
                    // A record whose "//" is missing ends where the next one begins.
                    if (pieces.startsLine && line.startsWith(markers.recordStart)) {
                        pieces.giveBack();
                        break;
                    }
                    if (first) {
                        // The type is detected from the first line after the sequence marker only,
                        // with blanks and digits skipped.
                        lastType = Alphabet::detectSequenceType(line.data(), unsigned(line.size()), skip, nullptr);
                        first = false;
                    }
                    // Counts every byte the blank-or-digit table does not skip, up to the first
                    // '/'. For example, "  1 acgtacgtac gtacg" counts 15.
                    for (char c : line) {
                        if (c == '/') {
                            end = true;
                            break;
                        }
                        count += skip[static_cast<unsigned char>(c)] == 0 ? 1 : 0;
                    }
                }
            }
            // Counts above INT_MAX are clamped to INT_MAX.
            record.length = int(qMin<qint64>(count, INT_MAX));
        }
        // lastType changes only where a sequence line was read. A record without one, or every
        // record when countLengths is false, takes the last detected type, Nucleotides at first.
        record.sequenceType = lastType;
        records->append(record);
        // Without lengths, only the lines that start records matter: the rest is passed over unread.
        if (!countLengths) {
            // False means no further record start exists, which ends the scan.
            if (!pieces.skipToLineStartingWith(markers.recordStart))
                break;
        }
    }
    // A zero byte before the end of the text fails the whole list, even when records were found.
    if (pieces.zeroByteAt >= 0) {
        error = zeroByteError(file, pieces.zeroByteAt);
        return nullptr;
    }
    if (records->isEmpty()) {
        error = QCoreApplication::translate("DNAUtils", "Can't parse file content %1!").arg(file.absoluteFilePath());
        return nullptr;
    }
    // For example, a file of 1000 bytes with textEnd 900 ends its last record at 900 and warns of
    // 100 zero bytes.
    const QString zeroTail = leaveOutZeroTail(*records, file, textEnd, f.size());
    if (warning != nullptr)
        *warning = zeroTail;
    return records;
}

QString zeroByteError(const QFileInfo& file, qint64 offset)
{
    return QCoreApplication::translate("DNAUtils",
                                       "File %1 holds a zero byte at offset %2, which no sequence file holds: it is "
                                       "damaged there or is no sequence file!")
        .arg(file.absoluteFilePath())
        .arg(offset);
}

QString leaveOutZeroTail(QList<MultiDocPartRef>& records, const QFileInfo& file, qint64 textEnd, qint64 size)
{
    // When textEnd reaches size, there is no zero tail: the records stay as they are and the
    // warning is empty.
    if (records.isEmpty() || textEnd >= size)
        return QString();
    records.last().end = textEnd;
    return QCoreApplication::translate("DNAUtils", "%1 zero bytes after the last record of %2 were left out.")
        .arg(size - textEnd)
        .arg(file.fileName());
}
