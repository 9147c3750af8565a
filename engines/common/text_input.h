#pragma once

// Line and number reading shared by the engine programs. Lines are read whole, whatever their
// length, so a long header or configuration line never spills into a following "line".

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class LineReader {
public:
    explicit LineReader(const std::string &path);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // The system's reason when the file could not be opened.
    const std::string &openError() const { return m_openError; }

    // Reads the next line without its line end (a trailing CR is dropped too, so CRLF files read
    // like LF files). False when no line could be read.
    bool next(std::string &line);
    // True once a read has met the end of the file: after a last line without a line end, or after
    // a read that found nothing.
    bool atEnd() const;
    void rewind();

private:
    std::FILE *m_file = nullptr;
    char *m_buffer = nullptr;
    size_t m_capacity = 0;
    std::string m_openError;
};

// The C library's leading-number rule: leading white space and a sign are allowed, reading stops
// at the first non-digit, and a text without a number reads as 0. Values beyond int are clamped.
int leadingInt(std::string_view text);
// As leadingInt, but reports whether the text starts with a number at all.
bool parseLeadingInt(std::string_view text, int &value);
// Strict whole-text integer, for command-line arguments.
bool parseInt(std::string_view text, int &value);
// The leading decimal number of a text (strtod rules); 0 when there is none.
double leadingDouble(std::string_view text);

} // namespace engine
