#include "profilereader.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace qlx::profilescan {

namespace {

constexpr std::size_t bufferBytes = 1 << 20;

constexpr std::array<bool, 256> makeSpaceTable()
{
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\n', '\t', '\r', '\v', '\f'})
        table[c] = true;
    return table;
}

constexpr std::array<bool, 256> spaceTable = makeSpaceTable();

inline bool isSpace(char c)
{
    return spaceTable[static_cast<unsigned char>(c)];
}

// Powers of ten that a float holds exactly.
constexpr float exactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// The largest integer up to which every integer is a float.
constexpr std::uint32_t exactFloatIntegers = 1u << 24;

// The words the engines write ("-1.234", "0.997123"): a sign, digits, a point and digits, followed by
// white space. When the digits make an integer m below 2^24 with at most ten of them after the point,
// m / 10^k of two exact floats is the correctly rounded value, the same float from_chars gives, at a
// fraction of its cost. Anything else (exponents, long mantissas, a word at the end of the buffer)
// answers false and goes the general way.
inline bool parseSimple(const char* first, const char* last, float& value, const char*& wordEnd)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint32_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; p != last; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++digits > 9)
                return false;
            mantissa = mantissa * 10 + static_cast<std::uint32_t>(c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (p == last || !isSpace(*p) || digits == 0 || mantissa >= exactFloatIntegers || decimals > 10)
        return false;
    const float magnitude = static_cast<float>(mantissa) / exactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    wordEnd = p;
    return true;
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
        const char* simpleEnd = nullptr;
        if (parseSimple(buffer.data() + cursor, buffer.data() + end, value, simpleEnd)) {
            cursor = static_cast<std::size_t>(simpleEnd - buffer.data());
            return true;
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
