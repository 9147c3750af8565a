#pragma once

#include <QString>

// A text a plug-in hands to the host may be a literal (QStringLiteral) whose characters lie in the
// plug-in library's constant data, and a copy of such a QString still points there. The library is
// unloaded when the plug-in goes, long before the settings, features and names that the host keeps,
// so whatever the host stores beyond a call is taken through ownedText: a text with characters of its
// own is shared as usual, one without gets a heap copy.
inline QString ownedText(const QString& text)
{
    // Only text over foreign constant data has characters but no allocated capacity.
    if (text.isEmpty() || text.capacity() > 0)
        return text;
    return QString(text.constData(), text.size());
}
