#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of a file (names, header values, qualifiers) is UTF-8, as peers write and read it. Bytes
// that are no part of a valid UTF-8 sequence come from a file written as Latin-1 (or from a line
// added to it with another program): each is read as Latin-1, while the valid sequences beside it keep
// their letters, so every byte keeps a letter of its own and what is saved reads back as the same text.
QString fileText(QByteArrayView bytes);

// What the writers put into a file for text: UTF-8, so pure ASCII stays byte for byte as it was.
inline QByteArray fileBytes(const QString& text)
{
    return text.toUtf8();
}

// Whether the text survives a round trip through a file: false when it holds half of a surrogate
// pair, which no encoding can write.
bool isWritableText(const QString& text);
