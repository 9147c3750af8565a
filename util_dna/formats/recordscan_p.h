#pragma once

#include <util_dna/multidocpartref.h>

#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>

// How the records of a flat-file format are marked: the line that starts a record (its name is the first
// word after the marker) and the line after which the sequence letters follow.
struct RecordMarkers {
    const char* recordStart;
    const char* sequenceStart;
    int formatCode;
};

// Lists the records of a GenBank-like or EMBL-like file. A line that starts a record ends the one before
// it, "//" or not. With countLengths, each record's letters are counted from its sequence line to "//" or
// the next record. Null with the error text set when the file cannot be read, holds a zero byte before
// its end, holds no record, or cancel was set. warning, when given, tells of zero bytes after the last
// record, which are left out of it.
std::unique_ptr<QList<MultiDocPartRef>> findMarkedRecords(const QFileInfo& file, bool countLengths,
                                                          QString& error, const bool* cancel,
                                                          const RecordMarkers& markers, QString* warning);

// The refusal of a file with a zero byte at offset before the end of its text.
QString zeroByteError(const QFileInfo& file, qint64 offset);
// Ends the last of records where the text of the file ends (textEnd, of a file of size bytes), and
// answers the warning about the zero bytes after it, empty when there are none.
QString leaveOutZeroTail(QList<MultiDocPartRef>& records, const QFileInfo& file, qint64 textEnd, qint64 size);
