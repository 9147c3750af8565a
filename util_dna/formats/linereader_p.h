#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

// Reads a file line by line through a large buffer. Lines may be of any length;
// a line is handed out without its line feed and without the carriage return
// before it, and a last line without a line feed keeps all its characters.
// One line can be given back, so that the next readLine returns it again.
class LineReader {
public:
    explicit LineReader(QIODevice* device);

    // Positions at an absolute byte offset of the file; false when the device
    // cannot seek there.
    bool seek(qint64 offset);
    // False at the end of the file. The view stays valid until the next call.
    bool readLine(QByteArrayView& line);
    // Makes the next readLine return the line just read once more.
    void unreadLine() { givenBack = true; }
    // Offset of the first byte of the line last read.
    qint64 lineStart() const { return currentLineStart; }
    // Offset just after the line last read (after its line feed).
    qint64 position() const { return givenBack ? currentLineStart : bufferBase + begin; }

private:
    bool fill();

    QIODevice* device;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    qint64 bufferBase = 0;
    bool deviceAtEnd = false;
    bool givenBack = false;
    QByteArrayView lastLine;
    qint64 currentLineStart = 0;
};

// Blank: space, tab, carriage return or line feed.
inline bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline bool isBlankLine(QByteArrayView line)
{
    for (char c : line) {
        if (!isBlankByte(c))
            return false;
    }
    return true;
}

inline QByteArrayView strippedView(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlankByte(v[b]))
        ++b;
    while (e > b && isBlankByte(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}
