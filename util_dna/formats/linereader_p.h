#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <cstring>

// Reads a file line by line through a large buffer. Lines may be of any length and end with a line
// feed, a carriage return and a line feed, or a carriage return alone (as old Mac programs write); a
// line is handed out without its line end, and a last line without one keeps all its characters.
// One line can be given back, so that the next readLine returns it again.
// With a limit (an absolute offset, such as the end of one record of a larger
// file) nothing at or past it is read or handed out: the limit acts as the end of the file.
class LineReader {
public:
    explicit LineReader(QIODevice* device, qint64 limit = -1);

    // Moves the limit (-1: none), for the next record of the same file; bytes read already stay. With
    // readPast, reading goes on past the limit in large blocks, for the records after it, but no byte
    // past it is handed out.
    void setLimit(qint64 newLimit, bool readPast = false)
    {
        limit = newLimit;
        readsPastLimit = readPast;
        deviceAtEnd = false;
    }
    // Positions at an absolute byte offset of the file; false when the device
    // cannot seek there.
    bool seek(qint64 offset);
    // False at the end of the file. The view stays valid until the next call.
    bool readLine(QByteArrayView& line);
    // As readLine, but a line longer than the buffer is handed out in pieces rather than held whole:
    // complete is false for every piece of a line but its last.
    bool readLinePart(QByteArrayView& part, bool& complete);
    // Passes over everything up to the next line that begins with start, without handing out the lines
    // between: the next read gives that line. False at the end of the file, or with zeroByteAt set to
    // the offset of a zero byte passed over.
    bool skipToLineStartingWith(QByteArrayView start, qint64& zeroByteAt);
    // Makes the next readLine (or readLinePart) return the line (or piece) just read once more.
    void unreadLine() { givenBack = true; }
    // Offset of the first byte of the line last read.
    qint64 lineStart() const { return currentLineStart; }
    // Offset of the first byte of the piece (or line) last read.
    qint64 pieceStart() const { return currentPieceStart; }
    // Offset just after the line last read (after its line end).
    qint64 position() const { return givenBack ? currentLineStart : bufferBase + begin; }
    // The bytes read from the file but not handed out yet: they start at position(), and the device
    // stands just after them. Empty while a line is given back.
    QByteArrayView unreadBytes() const
    {
        return givenBack ? QByteArrayView() : QByteArrayView(buffer.constData() + begin, dataEnd() - begin);
    }

private:
    bool fill();
    // The index of the first line end from begin on, reading more of the file as needed; -1 when the
    // data ends first or, with maxPiece not negative, that many bytes hold none.
    qsizetype findLineEnd(qsizetype maxPiece);
    // The index just after the line end at at (both bytes of a CRLF).
    qsizetype passLineEnd(qsizetype at);
    // The end of the bytes that may be handed out: the buffer's, or the limit's when it lies inside.
    qsizetype dataEnd() const
    {
        return limit >= 0 ? qsizetype(qBound<qint64>(begin, limit - bufferBase, end)) : end;
    }
    bool atLimit() const { return limit >= 0 && bufferBase + end >= limit; }

    QIODevice* device;
    qint64 limit;
    bool readsPastLimit = false;
    // The file's size, asked once: every question is a system call.
    qint64 deviceSize = -1;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    qint64 bufferBase = 0;
    bool deviceAtEnd = false;
    bool givenBack = false;
    QByteArrayView lastLine;
    bool lastComplete = true;
    // Whether the piece last handed out left its line unfinished.
    bool insideLine = false;
    qint64 currentLineStart = 0;
    qint64 currentPieceStart = 0;
    // The line end this file was last seen to use, sought first.
    char usualLineEnd = '\n';
};

// The offset just after the last byte of the device that is not zero: where its text ends when a
// crash or a full disk left zero bytes after it. The device's position is kept.
qint64 textEndOf(QIODevice& device);

// How the readers open a file: unbuffered, since they read in large blocks of their own, and a buffered
// read of a few bytes would read on past the end of a small record.
constexpr QIODevice::OpenMode kReaderOpenMode = QIODevice::ReadOnly | QIODevice::Unbuffered;

// Blank: space, tab, carriage return or line feed.
inline bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline bool isLineEndByte(char c)
{
    return c == '\n' || c == '\r';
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

// The index of the first zero byte of v, -1 when it holds none. No text file holds one, so a file
// that does is no sequence file (an image, an archive) or is damaged there.
inline qsizetype zeroByteIn(QByteArrayView v)
{
    const void* zero = v.isEmpty() ? nullptr : std::memchr(v.data(), 0, size_t(v.size()));
    return zero != nullptr ? qsizetype(static_cast<const char*>(zero) - v.data()) : -1;
}

// The lines of a file in pieces, so that a line of any length costs no more memory than a short one;
// only a piece that starts its line can start a record. A zero byte ends the reading at once, its
// offset kept: the rest of such a file is never read.
class LinePieces {
public:
    explicit LinePieces(LineReader& reader)
        : in(reader)
    {
    }

    bool next()
    {
        startsLine = nextStartsLine;
        if (zeroByteAt >= 0 || !in.readLinePart(line, complete))
            return false;
        if (const qsizetype zero = zeroByteIn(line); zero >= 0) {
            zeroByteAt = in.pieceStart() + zero;
            return false;
        }
        nextStartsLine = complete;
        return true;
    }
    // The piece just read, which started its line, comes again from the next call.
    void giveBack()
    {
        in.unreadLine();
        nextStartsLine = true;
    }
    bool skipToLineStartingWith(const char* prefix)
    {
        nextStartsLine = true;
        return in.skipToLineStartingWith(prefix, zeroByteAt);
    }

    QByteArrayView line;
    bool complete = true;  // the piece ends its line
    bool startsLine = true;
    // The offset of the zero byte that ended the reading, -1 while none did.
    qint64 zeroByteAt = -1;

private:
    LineReader& in;
    bool nextStartsLine = true;
};
