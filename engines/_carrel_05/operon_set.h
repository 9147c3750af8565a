#pragma once

// _carrel_05: groups the coding sequences of GenBank files into operons. Genes that follow one
// another on the same strand share an operon while the gap between them is at most a distance.

#include <cstdio>
#include <string>
#include <string_view>

namespace carrel {

// Exit statuses; the carrel plug-in shows a text of its own for each.
enum Status {
    kOk = 0,
    kBadArguments = 1,
    kConfigCannotOpen = 2,
    kConfigCannotRead = 3,
    kGenBankCannotOpen = 4,
    kGenesCannotCreate = 5,
    kOperonsCannotCreate = 6,
    kGenBankCannotRead = 7,
};

constexpr int kDefaultDistance = 50;

bool is_separator(char c);

// The maximal runs of non-separator characters of one line, one after another.
class LineTokenizer {
public:
    explicit LineTokenizer(std::string_view line) : m_line(line) {}
    void reset() { m_pos = 0; }
    bool next(std::string_view &token);

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

struct Location {
    int start = 0;
    int end = 0;
};

// Start and end of a location text: its first and last numbers. Partial ends ("<", ">") and
// joined parts ("join(1..10,20..30)" gives 1 and 30) keep the gene's real span.
Location parse_location(std::string_view text);
// The characters after the first "(" up to the next ")"; to the text's end when no ")" follows.
std::string_view strip_parentheses(std::string_view text);
// The characters after the first double quote up to the next; empty when the line holds no pair.
bool first_quoted_value(std::string_view line, std::string &value);

// Output names of an entry: "genes_" and "operons_" + the word's text before its first ".".
std::string base_name(std::string_view fileName);

// Processes the whole configuration file and returns the exit status.
int run_configuration(const std::string &configPath);

} // namespace carrel
