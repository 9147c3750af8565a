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

// Lists the records of a GenBank-like or EMBL-like file. With countLengths, each record's letters are
// counted from its sequence line to "//" or the next record. Null with the error text set when the file
// cannot be read, holds no record, or cancel was set.
std::unique_ptr<QList<MultiDocPartRef>> findMarkedRecords(const QFileInfo& file, bool countLengths,
                                                          QString& error, const bool* cancel,
                                                          const RecordMarkers& markers);
