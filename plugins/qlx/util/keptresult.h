#pragma once

#include "qlx_util_global.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace qlx::util {

// A checksum of everything an engine result was computed from: the sequence, the engine, the model
// and the parameters. A result kept between runs is reused only when the stamp kept beside it equals
// the stamp of the run at hand, so a file of the same name made for another genome (or with a site
// file changed since) is computed afresh rather than read.
class QLX_UTIL_EXPORT ResultStamp {
public:
    ResultStamp();

    // Adds a named value; names and values are length-prefixed, so no two lists of them collide.
    void add(const QByteArray& name, const QByteArray& value);
    // Adds a named file's content; a missing or unreadable file adds a mark of its own.
    void addFile(const QByteArray& name, const QString& path);
    // The checksum of everything added so far, as hexadecimal text.
    QByteArray text() const;

private:
    QCryptographicHash hash;
};

// The file that holds the stamp of the result at resultPath.
QLX_UTIL_EXPORT QString stampPath(const QString& resultPath);

// True when the result file exists and its stamp file holds exactly this stamp.
QLX_UTIL_EXPORT bool stampMatches(const QString& resultPath, const QByteArray& stamp);

// Puts a finished result made at madePath in place at resultPath with its stamp, each file written
// whole or not at all: the old stamp goes first, so a result whose copy or stamp failed half-way is
// never taken for a match, and a result whose stamp could not be written is removed. Keeps of the
// same result path wait for each other (a lock file beside it), so a stamp always stands beside the
// result of the same run. False with the reason in error when any step failed.
QLX_UTIL_EXPORT bool keepResult(const QString& madePath, const QString& resultPath, const QByteArray& stamp,
                                QString* error);

} // namespace qlx::util
