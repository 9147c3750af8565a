/*
 * Reads files a whole line at a time through POSIX getline, which grows one buffer the reader
 * owns, and parses integers: parseLeadingInt follows the C leading-number rule with clamping, and
 * leadingInt and parseInt build on it.
 */
#include "common/text_input.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {

LineReader::LineReader(const std::string &path)
{
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        m_openError = std::strerror(errno);
}

LineReader::~LineReader()
{
    if (m_file)
        std::fclose(m_file);
    // getline allocates the buffer with malloc, so it is released with free.
    std::free(m_buffer);
}

bool LineReader::next(std::string &line)
{
    if (!m_file)
        return false;
    const ssize_t n = ::getline(&m_buffer, &m_capacity, m_file);
    if (n < 0)
        return false;
    size_t length = static_cast<size_t>(n);
    // The newline goes first, then a CR before it, so CRLF lines lose both.
    if (length > 0 && m_buffer[length - 1] == '\n')
        --length;
    if (length > 0 && m_buffer[length - 1] == '\r')
        --length;
    line.assign(m_buffer, length);
    return true;
}

bool LineReader::atEnd() const
{
    return !m_file || std::feof(m_file);
}

void LineReader::rewind()
{
    if (m_file)
        std::rewind(m_file);
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool parseLeadingInt(std::string_view text, int &value)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long magnitude = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Accumulation stops once the magnitude passes INT_MAX, so a long digit run cannot
        // overflow long long; later digits are still consumed, and "99999999999" clamps to
        // INT_MAX.
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (negative)
        magnitude = -magnitude;
    if (magnitude > INT_MAX)
        magnitude = INT_MAX;
    if (magnitude < INT_MIN)
        magnitude = INT_MIN;
    value = digits ? static_cast<int>(magnitude) : 0;
    return digits;
}

int leadingInt(std::string_view text)
{
    int value = 0;
    parseLeadingInt(text, value);
    return value;
}

bool parseInt(std::string_view text, int &value)
{
    if (text.empty())
        return false;
    size_t i = 0;
    if (text[0] == '+' || text[0] == '-')
        ++i;
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    int parsed = 0;
    parseLeadingInt(text, parsed);
    // A clamped value cannot be told from an exact one, so both limits are refused, including an
    // exact 2147483647.
    if (parsed == INT_MAX || parsed == INT_MIN)
        return false;
    value = parsed;
    return true;
}

double leadingDouble(std::string_view text)
{
    // The copy supplies the terminating NUL that strtod needs and a string_view lacks.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace engine
