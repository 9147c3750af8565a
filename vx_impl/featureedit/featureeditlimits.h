#pragma once

#include <openapi/featurekey.h>

#include <QStringList>

// Limits shared by the create-feature and create-features dialogs and the feature table's rename; the
// key's own check lies in the open API, where the plug-ins' forms reach it too.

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
