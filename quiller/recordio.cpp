/*
 * Reads free-form parameter files token by token and writes fixed-width text fields, plain lines
 * and fixed-length record files. FreeFormReader loads the whole file as lines and moves a cursor
 * of line and column through them. beginRead starts each read on a fresh line, the typed readers
 * then pull tokens and throw ConfigError on a missing or malformed value. The format helpers pad
 * to a width and fill the field with asterisks when the text does not fit. OutputFile, LineReader
 * and RecordFile wrap a C FILE; the writers keep a sticky failure flag that close() reports, and
 * RecordFile's fixed-length lines let record n be found by seeking.
 */
#include "recordio_p.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quillerlib {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// Splits on '\n' and drops one trailing '\r' per line. A final newline adds no empty line, because
// the loop stops once start reaches the size: "a\r\nb\n" gives "a" and "b". Empty text gives no
// lines.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// On overflow the field is all asterisks: "12345" at width 3 gives "***". A negative width gives
// an empty string.
std::string rightAligned(const std::string& text, int width)
{
    if (width < 0 || text.size() > static_cast<std::size_t>(width))
        return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

FreeFormReader::FreeFormReader(std::vector<std::string> lines, std::string name)
    : m_lines(std::move(lines)), m_name(std::move(name))
{
}

// Reads in binary so a '\r' survives to be stripped by splitLines. Only the file name is kept, and
// it is used in error messages.
std::optional<FreeFormReader> FreeFormReader::open(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return FreeFormReader(splitLines(text.str()), path.filename().string());
}

FreeFormReader FreeFormReader::fromText(std::string_view text, std::string name)
{
    return FreeFormReader(splitLines(text), std::move(name));
}

void FreeFormReader::beginRead()
{
    if (m_started)
        ++m_line;
    m_started = true;
    m_column = 0;
    m_slashSeen = false;
}

std::optional<std::string> FreeFormReader::nextToken()
{
    if (m_slashSeen)
        return std::nullopt;
    // A token may sit several lines below the cursor: empty and separator-only lines are passed
    // over.
    while (m_line < m_lines.size()) {
        const std::string& line = m_lines[m_line];
        while (m_column < line.size() && isSeparator(line[m_column]))
            ++m_column;
        if (m_column >= line.size()) {
            ++m_line;
            m_column = 0;
            continue;
        }
        const char first = line[m_column];
        // Inside quotes a doubled quote stands for one quote, so 'it''s' gives it's. An unclosed
        // quote takes the rest of the line.
        if (first == '\'' || first == '"') {
            std::string value;
            std::size_t i = m_column + 1;
            while (i < line.size()) {
                if (line[i] == first) {
                    if (i + 1 < line.size() && line[i + 1] == first) {
                        value += first;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            m_column = i;
            return value;
        }
        std::size_t end = m_column;
        // An unquoted token also stops at a slash, so "12/" yields "12" and the next call meets
        // the slash.
        while (end < line.size() && !isSeparator(line[end]) && line[end] != '/')
            ++end;
        if (end == m_column) {  // a bare "/" ends the read
            m_slashSeen = true;
            ++m_column;
            return std::nullopt;
        }
        std::string value = line.substr(m_column, end - m_column);
        m_column = end;
        return value;
    }
    return std::nullopt;
}

// Peeks by calling nextToken and then restores the cursor and the slash flag, so nothing is
// consumed.
bool FreeFormReader::atEnd()
{
    const std::size_t line = m_line;
    const std::size_t column = m_column;
    const bool slash = m_slashSeen;
    const bool end = !nextToken().has_value();
    m_line = line;
    m_column = column;
    m_slashSeen = slash;
    return end;
}

void FreeFormReader::fail(const std::string& what) const
{
    // A file that ends too early is named at its last line, the line that fell short.
    const std::size_t line = std::min(m_line + 1, std::max<std::size_t>(m_lines.size(), 1));
    // The line in the message is 1-based.
    throw ConfigError(m_name + ": " + what + " near line " + std::to_string(line));
}

// A width of 0 returns the token unchanged. Otherwise the token is cut or space-padded to exactly
// width: "abc" at width 5 gives "abc  ".
std::string FreeFormReader::text(std::size_t width)
{
    std::optional<std::string> token = nextToken();
    if (!token)
        fail("a text value is missing");
    if (width == 0)
        return *token;
    std::string value = token->substr(0, width);
    value.resize(width, ' ');
    return value;
}

void FreeFormReader::label()
{
    if (!nextToken())
        fail("a label is missing");
}

std::int32_t FreeFormReader::integer()
{
    std::optional<std::string> token = nextToken();
    if (!token)
        fail("an integer value is missing");
    // The whole token must parse, so "12x" and "1.0" fail, as does a value outside 32 bits. A lone
    // "+" becomes empty and fails.
    std::string_view digits = *token;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        fail("\"" + *token + "\" is not an integer");
    return value;
}

double FreeFormReader::real()
{
    std::optional<std::string> token = nextToken();
    if (!token)
        fail("a real value is missing");
    std::string number = *token;
    // A 'd' exponent marker is read as 'e', so "1.5d3" gives 1500.
    for (char& c : number) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    // Trailing characters, ERANGE and the tokens "inf" or "nan" all count as malformed.
    if (number.empty() || end != number.c_str() + number.size() || errno == ERANGE || !std::isfinite(value))
        fail("\"" + *token + "\" is not a real number");
    return value;
}

// Only the first letter after an optional dot decides, so ".TRUE.", "t" and "Tomato" all read as
// true.
bool FreeFormReader::logical()
{
    std::optional<std::string> token = nextToken();
    if (!token)
        fail("a logical value is missing");
    std::string_view value = *token;
    if (!value.empty() && value.front() == '.')
        value.remove_prefix(1);
    if (!value.empty() && (value.front() == 't' || value.front() == 'T'))
        return true;
    if (!value.empty() && (value.front() == 'f' || value.front() == 'F'))
        return false;
    fail("\"" + *token + "\" is not a logical value");
}

// For example, 42 at width 5 gives "   42", while -12345 at width 5 gives "*****".
std::string formatI(std::int64_t value, int width)
{
    return rightAligned(std::to_string(value), width);
}

std::string formatA(std::string_view text, std::size_t width)
{
    std::string value(text.substr(0, width));
    value.resize(width, ' ');
    return value;
}

std::string formatE(double value, int width, int decimals)
{
    if (std::isnan(value))
        return rightAligned("NaN", width);
    if (std::isinf(value))
        return rightAligned(value < 0 ? "-Infinity" : "Infinity", width);
    std::string digits;
    int exponent = 0;
    if (value == 0.0) {
        digits.assign(static_cast<std::size_t>(decimals), '0');
    } else {
        // %e gives d.ddd with the leading digit non-zero; 0.dddd needs one more in the exponent.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals - 1, std::fabs(value));
        const char* e = std::strchr(buffer, 'e');
        for (const char* p = buffer; p != e; ++p) {
            if (*p != '.')
                digits += *p;
        }
        exponent = std::atoi(e + 1) + 1;
    }
    std::string text = value < 0 ? "-0." : "0.";
    text += digits;
    char exponentText[16];
    const int magnitude = std::abs(exponent);
    // A three-digit exponent is written as a sign and three digits without the E, keeping the same
    // length: exponent -120 gives "-120".
    if (magnitude <= 99)
        std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
    else if (magnitude <= 999)
        std::snprintf(exponentText, sizeof exponentText, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
    else
        return std::string(static_cast<std::size_t>(width), '*');
    text += exponentText;
    return rightAligned(text, width);
}

// For example, 0.5 at width 3 with 2 decimals gives "0.50", which is 4 wide and loses its zero to
// become ".50". Likewise -0.5 at width 4 gives "-.50".
std::string formatF(double value, int width, int decimals)
{
    if (std::isnan(value))
        return rightAligned("NaN", width);
    if (std::isinf(value))
        return rightAligned(value < 0 ? "-Infinity" : "Infinity", width);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // The zero before the decimal point is optional and goes first when the field is tight.
    if (text.size() > static_cast<std::size_t>(width)) {
        if (text.rfind("0.", 0) == 0)
            text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0)
            text.erase(1, 1);
    }
    return rightAligned(text, width);
}

// Every item is preceded by a space, so the line starts with one: {"a", "b"} gives " a b".
std::string freeLine(std::initializer_list<std::string_view> items)
{
    std::string line;
    for (std::string_view item : items) {
        line += ' ';
        line += item;
    }
    return line;
}

std::string freeNumber(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string freeNumber(std::int64_t value)
{
    return std::to_string(value);
}

// Only spaces are trimmed, not tabs. An all-space text gives an empty view.
std::string_view trimRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Columns are 1-based and inclusive, and the field is padded with spaces past the end of the line.
// For example, "abc" with columns 2 to 5 gives "bc  ". A range starting at 0 or running backwards
// gives an empty string.
std::string columns(std::string_view line, std::size_t first, std::size_t last)
{
    if (first < 1 || last < first)
        return {};
    std::string field(last - first + 1, ' ');
    for (std::size_t c = first; c <= last && c <= line.size(); ++c)
        field[c - first] = line[c - 1];
    return field;
}

// O_NOFOLLOW refuses a path whose last component is a symbolic link. O_TRUNC empties an existing
// file, and a new file gets mode 0644 under the umask. If fdopen fails the descriptor is closed so
// it does not leak.
std::FILE* createFileNoFollow(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

std::unique_ptr<OutputFile> OutputFile::create(const std::filesystem::path& path)
{
    std::FILE* file = createFileNoFollow(path);
    if (!file)
        return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(file));
}

OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
}

// A short write sets the sticky flag and writing goes on, so the caller learns of the failure only
// from close().
void OutputFile::write(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_failed = true;
}

void OutputFile::line(std::string_view text)
{
    write(text);
    if (std::fputc('\n', m_file) == EOF)
        m_failed = true;
}

// The result combines fclose with every earlier write failure. m_file is set to null so the
// destructor does not close the file again.
bool OutputFile::close()
{
    const bool ok = std::fclose(m_file) == 0 && !m_failed;
    m_file = nullptr;
    return ok;
}

std::unique_ptr<LineReader> LineReader::open(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    return std::unique_ptr<LineReader>(new LineReader(file));
}

LineReader::~LineReader()
{
    std::fclose(m_file);
}

// Reads byte by byte up to '\n'. A last line without a newline is still returned, an empty line
// returns true with an empty string, and false comes only when no byte was read. A read error sets
// the failure flag.
bool LineReader::next(std::string& line)
{
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::getc(m_file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (c == EOF && std::ferror(m_file))
        m_failed = true;
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::unique_ptr<RecordFile> RecordFile::create(const std::filesystem::path& path)
{
    std::FILE* file = createFileNoFollow(path);
    if (!file)
        return nullptr;
    return std::unique_ptr<RecordFile>(new RecordFile(file));
}

std::unique_ptr<RecordFile> RecordFile::open(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    return std::unique_ptr<RecordFile>(new RecordFile(file));
}

RecordFile::~RecordFile()
{
    if (m_file)
        std::fclose(m_file);
}

// Each record is cut or padded to recordLength and ended with '\n', which keeps every record
// offset fixed. The result is false once any write has failed, including earlier ones.
bool RecordFile::append(std::string_view text)
{
    std::string record = formatA(text, recordLength);
    record += '\n';
    if (std::fwrite(record.data(), 1, record.size(), m_file) != record.size())
        m_failed = true;
    return !m_failed;
}

// n is 1-based, so record 3 starts at 2 * (recordLength + 1). The bound check keeps that
// multiplication from overflowing. A short read or a missing '\n' terminator gives nullopt.
std::optional<std::string> RecordFile::read(std::int64_t n)
{
    constexpr std::int64_t stride = recordLength + 1;
    if (n < 1 || n > INT64_MAX / stride)
        return std::nullopt;
    if (::fseeko(m_file, static_cast<off_t>((n - 1) * stride), SEEK_SET) != 0)
        return std::nullopt;
    char buffer[recordLength + 1];
    if (std::fread(buffer, 1, sizeof buffer, m_file) != sizeof buffer || buffer[recordLength] != '\n')
        return std::nullopt;
    return std::string(buffer, recordLength);
}

bool RecordFile::close()
{
    // The result combines fclose with every earlier append failure. m_file is set to null so the
    // destructor does not close the file again.
    const bool ok = std::fclose(m_file) == 0 && !m_failed;
    m_file = nullptr;
    return ok;
}

} // namespace quillerlib
