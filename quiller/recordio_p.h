#pragma once

// Record I/O shared by the stages: the free-form reader of the configuration files, the fixed-column
// number formats of the data files, line-oriented text files and the fixed-length record file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillerlib {

// A configuration value that is missing or cannot be read as the type asked for.
class ConfigError : public std::exception {
public:
    explicit ConfigError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Reads a value list in free form: values are separated by blanks, commas or line ends; a text may be
// quoted with ' or " (a doubled quote inside stands for one quote); a bare "/" ends the current read.
// Every read (beginRead) starts on a new line and drops what its predecessor left on its last line;
// a read may run on over as many lines as its values need.
class FreeFormReader {
public:
    // Returns nothing when the file cannot be opened.
    static std::optional<FreeFormReader> open(const std::filesystem::path& path);
    static FreeFormReader fromText(std::string_view text, std::string name = "text");

    void beginRead();
    // A text cut or blank-padded to width; width 0 keeps the value as it stands.
    std::string text(std::size_t width = 0);
    // A label word: read and ignored.
    void label();
    std::int32_t integer();
    double real();
    bool logical();
    // True when the current read has no further value (end of file or a "/").
    bool atEnd();

    const std::string& name() const { return m_name; }

private:
    FreeFormReader(std::vector<std::string> lines, std::string name);
    std::optional<std::string> nextToken();
    [[noreturn]] void fail(const std::string& what) const;

    std::vector<std::string> m_lines;
    std::string m_name;
    std::size_t m_line = 0;    // line of the next character to read
    std::size_t m_column = 0;  // column of the next character to read
    bool m_started = false;
    bool m_slashSeen = false;
};

// Fixed-column formats. A number that does not fit its width is written as width asterisks.
std::string formatI(std::int64_t value, int width);
std::string formatA(std::string_view text, std::size_t width);
// Ew.d: sign position, "0.", d digits, "E", exponent sign, two exponent digits, right-aligned in w.
std::string formatE(double value, int width, int decimals);
// Fw.d: fixed point with d decimals, right-aligned in w.
std::string formatF(double value, int width, int decimals);
// A free-format output line: a leading blank, the items separated by blanks.
std::string freeLine(std::initializer_list<std::string_view> items);

// Text without its trailing blanks.
std::string_view trimRight(std::string_view text);
// Columns first..last (counted from 1) of a line, blank-padded where the line is shorter.
std::string columns(std::string_view line, std::size_t first, std::size_t last);

// A text file created for writing (replacing an old file). A symbolic link of the same name is never
// followed: the temporary folder may be shared with other users.
class OutputFile {
public:
    static std::unique_ptr<OutputFile> create(const std::filesystem::path& path);
    ~OutputFile();
    void line(std::string_view text);
    void write(std::string_view bytes);
    // Flushes and closes; false when any write failed.
    bool close();

private:
    explicit OutputFile(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
    bool m_failed = false;
};

// Reads a text file line by line, lines of any length, without their line end ("\n" or "\r\n").
class LineReader {
public:
    static std::unique_ptr<LineReader> open(const std::filesystem::path& path);
    ~LineReader();
    bool next(std::string& line);
    bool failed() const { return m_failed; }

private:
    explicit LineReader(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
    bool m_failed = false;
};

// Direct-access file of fixed-length text records, numbered from 1, each stored as its characters and
// a line end so that the file also reads as text.
class RecordFile {
public:
    static constexpr std::size_t recordLength = 60;

    static std::unique_ptr<RecordFile> create(const std::filesystem::path& path);
    static std::unique_ptr<RecordFile> open(const std::filesystem::path& path);
    ~RecordFile();
    // Appends the next record: the text cut or blank-padded to the record length.
    bool append(std::string_view text);
    // Record n; nothing when it does not exist.
    std::optional<std::string> read(std::int64_t n);
    bool close();

private:
    explicit RecordFile(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
    bool m_failed = false;
};

// Opens a file for writing without following a symbolic link; null on failure.
std::FILE* createFileNoFollow(const std::filesystem::path& path);

} // namespace quillerlib
