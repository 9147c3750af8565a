#include "profilereader.h"

#include <charconv>

namespace qlx::profilescan {

namespace {

constexpr std::size_t bufferBytes = 1 << 20;

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

ProfileReader::ProfileReader(const QString& path) : file(path), buffer(bufferBytes) {}

bool ProfileReader::open()
{
    return file.open(QIODevice::ReadOnly);
}

bool ProfileReader::rewind()
{
    cursor = end = 0;
    bufferOffset = 0;
    atEnd = stopped = false;
    return file.seek(0);
}

bool ProfileReader::fill()
{
    const std::size_t left = end - cursor;
    if (cursor != 0 && left != 0)
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(cursor), buffer.begin() + static_cast<std::ptrdiff_t>(end),
                  buffer.begin());
    bufferOffset += static_cast<qint64>(cursor);
    cursor = 0;
    end = left;
    const qint64 read = file.read(buffer.data() + end, static_cast<qint64>(buffer.size() - end));
    if (read < 0) {
        stopped = true;
        return false;
    }
    if (read == 0)
        atEnd = true;
    end += static_cast<std::size_t>(read);
    return true;
}

bool ProfileReader::next(float& value)
{
    while (!stopped) {
        while (cursor < end && isSpace(buffer[cursor]))
            ++cursor;
        if (cursor == end) {
            if (atEnd || !fill())
                return false;
            continue;
        }
        std::size_t wordEnd = cursor;
        while (wordEnd < end && !isSpace(buffer[wordEnd]))
            ++wordEnd;
        if (wordEnd == end && !atEnd) {
            // The word may go on in the next block; a word that fills the whole buffer is no number.
            if (cursor == 0 && end == buffer.size()) {
                stopped = true;
                return false;
            }
            if (!fill())
                return false;
            continue;
        }
        const char* first = buffer.data() + cursor;
        const char* last = buffer.data() + wordEnd;
        const std::from_chars_result result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last) {
            stopped = true;
            return false;
        }
        cursor = wordEnd;
        return true;
    }
    return false;
}

} // namespace qlx::profilescan
