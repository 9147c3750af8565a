#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// The first occurrence of each of many exact pieces in one text, found in a single pass over the
// text whatever the number of pieces: the pieces are indexed by a hash of their first letters, a
// rolling hash walks the text, and only the positions whose window hashes to an indexed value are
// compared with the pieces of that value. Pieces shorter than the shortest indexed window (a few
// letters) are searched one by one; they occur early in any real sequence.
//
// Letters compare as bytes: the caller hands both sides in the same alphabet.
class PieceFinder {
public:
    // Told how much of the work is done; answers false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Per piece, the first position (from 0) where it occurs in text, -1 when it does not occur (an
    // empty piece never does); nothing when progress asked to stop.
    static std::optional<std::vector<qint64>> findFirst(QByteArrayView text, const std::vector<QByteArrayView>& pieces,
                                                        const Progress& progress);
};
