#pragma once

#include <QFileInfo>
#include <QString>

// One record of a (possibly multi-record) sequence file, as the record scanners
// find it.
struct MultiDocPartRef {
    QFileInfo file;
    // Byte offset of the record in its file.
    qint64 offset = 0;
    // Byte offset just past the record: where the next record starts or the file ends; -1 when the
    // record runs to the end of the file. Readers never read past it.
    qint64 end = -1;
    // Sequence length, or -1 when the scan did not count it.
    int length = -1;
    QString name;
    int formatCode = 0;
    int sequenceType = 0;
    // Index of the record in its file, from 0.
    int index = 0;
};
