#pragma once

#include <QStringList>

// Limits shared by the create-feature and create-features dialogs.

// Keys longer than this do not fit the key column of a GenBank feature table.
inline constexpr int kMaxKeyLength = 15;
inline constexpr int kMaxDocumentNameLength = 50;

// A typed name is held to 50 characters, but a listed document whose name is longer (one read from a
// file) must still be found by its whole name, not by a cut one that would make a new document.
inline int documentNameLimit(const QStringList& names)
{
    qsizetype limit = kMaxDocumentNameLength;
    for (const QString& name : names)
        limit = qMax(limit, name.size());
    return int(limit);
}
