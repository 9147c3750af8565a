#pragma once

#include <QByteArray>
#include <QList>

#include <zlib.h>

// The location texts of every feature of a gzipped GenBank file, continuation
// lines joined, in file order. Empty when the file cannot be read.
inline QList<QByteArray> readGenBankLocations(const char* path)
{
    QList<QByteArray> locations;
    gzFile in = gzopen(path, "rb");
    if (in == nullptr)
        return locations;
    bool inTable = false;
    bool inLocation = false;
    char buffer[1 << 16];
    while (gzgets(in, buffer, sizeof buffer) != nullptr) {
        QByteArray line(buffer);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!inTable) {
            inTable = line.startsWith("FEATURES");
            continue;
        }
        if (line.isEmpty() || line[0] != ' ')
            break;
        const bool continuation = line.size() > 21 && line.left(21).trimmed().isEmpty();
        if (continuation && line[21] != '/' && inLocation) {
            locations.last() += line.mid(21);
        } else if (line.size() > 21 && line[5] != ' ') {
            locations.append(line.mid(21));
            inLocation = true;
        } else {
            inLocation = false;
        }
    }
    gzclose(in);
    return locations;
}
