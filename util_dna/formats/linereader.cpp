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

qsizetype LineReader::findLineEnd(qsizetype maxPiece)
{
    // Line feeds are sought first, and carriage returns only before the line feed found (or the other
    // way round once a file shows lone carriage returns), over a window at a time: a file of any of the
    // three kinds is scanned about once, and a file that mixes them no more than a window per line.
    constexpr qsizetype kWindow = 4096;
    const char other = usualLineEnd == '\n' ? '\r' : '\n';
    qsizetype from = begin;
    for (;;) {
        const char* base = buffer.constData();
        const qsizetype to = dataEnd();
        qsizetype found = -1;
        while (from < to && found < 0) {
            const qsizetype windowEnd = qMin(to, from + kWindow);
            const auto* usual =
                static_cast<const char*>(std::memchr(base + from, usualLineEnd, size_t(windowEnd - from)));
            const qsizetype before = usual != nullptr ? qsizetype(usual - base) : windowEnd;
            const auto* first = static_cast<const char*>(std::memchr(base + from, other, size_t(before - from)));
            if (first != nullptr)
                found = qsizetype(first - base);
            else if (usual != nullptr)
                found = before;
            from = windowEnd;
        }
        // A carriage return that ends what is read may be the first half of a CRLF: the next byte decides.
        const bool crAtEnd = found >= 0 && base[found] == '\r' && found + 1 == to;
        if (found >= 0 && !crAtEnd)
            return found;
        if (found < 0 && maxPiece >= 0 && to - begin >= maxPiece)
            return -1;
        const qsizetype scanned = (found >= 0 ? found : to) - begin;
        if (!fill())
            return found >= 0 ? begin + scanned : -1;
        from = begin + scanned;
    }
}

qsizetype LineReader::passLineEnd(qsizetype at)
{
    if (buffer[at] == '\n') {
        usualLineEnd = '\n';
        return at + 1;
    }
    if (at + 1 < dataEnd() && buffer[at + 1] == '\n') {
        usualLineEnd = '\n';
        return at + 2;
    }
    usualLineEnd = '\r';
    return at + 1;
}

bool LineReader::readLine(QByteArrayView& line)
{
    if (givenBack) {
        givenBack = false;
        line = lastLine;
        return true;
    }
    insideLine = false;
    const qsizetype lineEnd = findLineEnd(-1);
    if (lineEnd < 0 && begin >= dataEnd())
        return false;
    currentLineStart = currentPieceStart = bufferBase + begin;
    const qsizetype textEnd = lineEnd >= 0 ? lineEnd : dataEnd();
    line = QByteArrayView(buffer.constData() + begin, textEnd - begin);
    lastLine = line;
    lastComplete = true;
    begin = lineEnd >= 0 ? passLineEnd(lineEnd) : textEnd;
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
    // The buffer is filled up to a chunk; a whole chunk without a line end goes out as one piece.
    const qsizetype lineEnd = findLineEnd(kChunk);
    if (lineEnd < 0 && begin >= dataEnd())
        return false;
    if (!insideLine)
        currentLineStart = bufferBase + begin;
    currentPieceStart = bufferBase + begin;
    const qsizetype textEnd = lineEnd >= 0 ? lineEnd : dataEnd();
    complete = lineEnd >= 0 || deviceAtEnd || atLimit();
    part = QByteArrayView(buffer.constData() + begin, textEnd - begin);
    lastLine = part;
    lastComplete = complete;
    insideLine = !complete;
    begin = lineEnd >= 0 ? passLineEnd(lineEnd) : textEnd;
    return true;
}

bool LineReader::skipToLineStartingWith(QByteArrayView start, qint64& zeroByteAt)
{
    givenBack = false;
    // Whether the byte at begin starts a line: the bytes before it may be gone from the buffer.
    bool atLineStart = !insideLine;
    insideLine = false;
    for (;;) {
        const char* base = buffer.constData();
        const qsizetype to = dataEnd();
        qsizetype hit = -1;
        for (qsizetype from = begin; hit < 0 && to - from >= start.size();) {
            const auto* at = static_cast<const char*>(
                memmem(base + from, size_t(to - from), start.data(), size_t(start.size())));
            if (at == nullptr)
                break;
            const qsizetype i = qsizetype(at - base);
            if (i == begin ? atLineStart : isLineEndByte(base[i - 1]))
                hit = i;
            from = i + 1;
        }
        // A match may run across the end of what is read: its first bytes stay.
        const qsizetype passed = hit >= 0 ? hit : qMax(begin, to - (start.size() - 1));
        if (const qsizetype zero = zeroByteIn(QByteArrayView(base + begin, passed - begin)); zero >= 0) {
            zeroByteAt = bufferBase + begin + zero;
            return false;
        }
        if (hit >= 0) {
            begin = hit;
            return true;
        }
        if (passed > begin) {
            atLineStart = isLineEndByte(base[passed - 1]);
            begin = passed;
        }
        if (!fill()) {
            // The bytes kept for a match are passed over too.
            const QByteArrayView rest(buffer.constData() + begin, dataEnd() - begin);
            if (const qsizetype zero = zeroByteIn(rest); zero >= 0)
                zeroByteAt = bufferBase + begin + zero;
            return false;
        }
    }
}

qint64 textEndOf(QIODevice& device)
{
    const qint64 size = device.size();
    if (device.isSequential())
        return size;
    const qint64 at = device.pos();
    constexpr qint64 kBlock = 64 * 1024;
    // A run of zeros longer than what a crash or a full disk leaves is no padding: the text is taken to
    // run to the end, and the listing refuses the file at its first zero byte without reading the rest
    // (a hole of gigabytes would otherwise be read whole).
    constexpr qint64 kLongestPadding = 1 << 20;
    QByteArray block;
    qint64 end = size;
    while (end > 0 && size - end < kLongestPadding) {
        const qint64 from = qMax<qint64>(0, end - kBlock);
        block.resize(qsizetype(end - from));
        if (!device.seek(from) || device.read(block.data(), block.size()) != block.size()) {
            end = size;
            break;
        }
        qsizetype i = block.size();
        while (i > 0 && block[i - 1] == 0)
            --i;
        end = from + i;
        if (i > 0)
            break;
    }
    device.seek(at);
    return size - end <= kLongestPadding ? end : size;
}
