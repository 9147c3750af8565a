#pragma once

#include <QString>

#include <algorithm>

// The check of a feature key that a user types, shared by the program's feature dialogs and table
// and by the plug-ins' own forms, so that no form accepts a key that a later save refuses.

// Keys longer than this do not fit the key column of a GenBank feature table.
inline constexpr int kMaxKeyLength = 15;

// What keeps a typed text from becoming a feature's key, checked in this order.
enum class KeyFault { None, Empty, TooLong, HasBlank };

// Whether a key holds a blank. The GenBank and EMBL readers take a key as the word at column 5, so the
// writers refuse such a key: a form that accepted one would make every later save of its document fail.
inline bool keyHasBlank(const QString& key)
{
    return std::any_of(key.begin(), key.end(), [](QChar c) { return c.isSpace(); });
}

inline KeyFault checkFeatureKey(const QString& key, int maxLength)
{
    if (key.isEmpty())
        return KeyFault::Empty;
    if (key.size() > maxLength)
        return KeyFault::TooLong;
    if (keyHasBlank(key))
        return KeyFault::HasBlank;
    return KeyFault::None;
}
