#pragma once

#include <QStringList>

#include <algorithm>

// Limits shared by the create-feature and create-features dialogs and the feature table's rename.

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

// What keeps a typed text from becoming a feature's key, checked in this order.
enum class KeyFault { None, Empty, TooLong, HasBlank };

// The GenBank and EMBL readers take a key as the word at column 5, so the writers refuse a key with a
// blank: one accepted here would make every later save of its document fail.
inline KeyFault checkFeatureKey(const QString& key, int maxLength)
{
    if (key.isEmpty())
        return KeyFault::Empty;
    if (key.size() > maxLength)
        return KeyFault::TooLong;
    if (std::any_of(key.begin(), key.end(), [](QChar c) { return c.isSpace(); }))
        return KeyFault::HasBlank;
    return KeyFault::None;
}
