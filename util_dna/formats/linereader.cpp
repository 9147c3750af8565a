#include "linereader_p.h"

#include <cstring>

namespace {
// Large reads keep the number of system calls low on whole genomes.
constexpr qsizetype kChunk = 1 << 20;
} // namespace

LineReader::LineReader(QIODevice* device, qint64 limit) : device(device), limit(limit)
{
    bufferBase = device->pos();
    if (!device->isSequential())
        deviceSize = device->size();
}

bool LineReader::seek(qint64 offset)
{
    givenBack = false;
    insideLine = false;
    // A position still in the buffer is reached without reading the file again, so that a
    // record's header and feature table, read one after the other, cost one pass. The device
    // must not have moved behind the reader's back.
    if (offset >= bufferBase && offset <= bufferBase + end && device->pos() == bufferBase + end) {
        begin = qsizetype(offset - bufferBase);
        currentLineStart = offset;
        return true;
    }
    begin = end = 0;
    deviceAtEnd = false;
    if (!device->seek(offset))
        return false;
    bufferBase = offset;
    currentLineStart = offset;
    return true;
}

bool LineReader::fill()
{
    if (deviceAtEnd || atLimit())
        return false;
    if (begin > 0) {
        const qsizetype left = end - begin;
        if (left > 0)
            std::memmove(buffer.data(), buffer.constData() + begin, size_t(left));
        bufferBase += begin;
        begin = 0;
        end = left;
    }
    // A small file, or a small record of a large one, gets a buffer of its own size rather than a
    // whole chunk, and no byte past the limit is read.
    const qint64 at = device->pos();
    qint64 left = device->isSequential() ? kChunk : deviceSize - at;
    if (limit >= 0 && !readsPastLimit)
        left = qMin(left, limit - at);
    if (left <= 0) {
        deviceAtEnd = true;
        return false;
    }
    const qsizetype chunk = qsizetype(qMin<qint64>(left, kChunk));
    if (buffer.size() - end < chunk)
        buffer.resize(end + chunk);
    const qint64 n = device->read(buffer.data() + end, chunk);
    if (n <= 0) {
        deviceAtEnd = true;
        return false;
    }
    end += qsizetype(n);
    return true;
}

bool LineReader::readLine(QByteArrayView& line)
{
    if (givenBack) {
        givenBack = false;
        line = lastLine;
        return true;
    }
    insideLine = false;
    qsizetype searchFrom = begin;
    const char* nl = nullptr;
    for (;;) {
        nl = static_cast<const char*>(
            std::memchr(buffer.constData() + searchFrom, '\n', size_t(dataEnd() - searchFrom)));
        if (nl != nullptr)
            break;
        const qsizetype scanned = dataEnd() - begin;
        if (!fill())
            break;
        searchFrom = begin + scanned;
    }
    if (nl == nullptr && begin >= dataEnd())
        return false;
    const qsizetype lineEnd = nl != nullptr ? qsizetype(nl - buffer.constData()) : dataEnd();
    currentLineStart = bufferBase + begin;
    qsizetype textEnd = lineEnd;
    if (textEnd > begin && buffer[textEnd - 1] == '\r')
        --textEnd;
    line = QByteArrayView(buffer.constData() + begin, textEnd - begin);
    lastLine = line;
    lastComplete = true;
    begin = nl != nullptr ? lineEnd + 1 : lineEnd;
    return true;
}

bool LineReader::readLinePart(QByteArrayView& part, bool& complete)
{
    if (givenBack) {
        givenBack = false;
        part = lastLine;
        complete = lastComplete;
        return true;
    }
    const auto findLineFeed = [this](qsizetype from) {
        return static_cast<const char*>(std::memchr(buffer.constData() + from, '\n', size_t(dataEnd() - from)));
    };
    const char* nl = findLineFeed(begin);
    // The buffer is filled up to a chunk; a whole chunk without a line feed goes out as one piece.
    while (nl == nullptr && dataEnd() - begin < kChunk) {
        const qsizetype scanned = dataEnd() - begin;
        if (!fill())
            break;
        nl = findLineFeed(begin + scanned);
    }
    if (nl == nullptr && begin >= dataEnd())
        return false;
    if (!insideLine)
        currentLineStart = bufferBase + begin;
    const qsizetype pieceEnd = nl != nullptr ? qsizetype(nl - buffer.constData()) : dataEnd();
    complete = nl != nullptr || deviceAtEnd || atLimit();
    qsizetype textEnd = pieceEnd;
    if (nl != nullptr && textEnd > begin && buffer[textEnd - 1] == '\r')
        --textEnd;
    part = QByteArrayView(buffer.constData() + begin, textEnd - begin);
    lastLine = part;
    lastComplete = complete;
    insideLine = !complete;
    begin = nl != nullptr ? pieceEnd + 1 : pieceEnd;
    return true;
}

bool LineReader::skipToLineStartingWith(QByteArrayView start, bool& zeroByte)
{
    givenBack = false;
    // The search below sees only lines after a line feed; standing at the start of a line, that line
    // may be the one sought (a FASTA record without sequence lines is followed by the next header).
    if (!insideLine) {
        while (dataEnd() - begin < start.size() && fill()) {
        }
        if (QByteArrayView(buffer.constData() + begin, dataEnd() - begin).startsWith(start))
            return true;
    }
    insideLine = false;
    const QByteArray needle = '\n' + start.toByteArray();
    for (;;) {
        const qsizetype to = dataEnd();
        const char* from = buffer.constData() + begin;
        const auto* hit = static_cast<const char*>(memmem(from, size_t(to - begin), needle.constData(), size_t(needle.size())));
        const qsizetype passed = hit != nullptr ? qsizetype(hit - from) : to - begin;
        if (passed > 0 && std::memchr(from, 0, size_t(passed)) != nullptr) {
            zeroByte = true;
            return false;
        }
        if (hit != nullptr) {
            begin += passed + 1;
            return true;
        }
        // A match may run across the end of what is read: its first bytes stay.
        begin = qMax(begin, to - (needle.size() - 1));
        if (!fill())
            return false;
    }
}
