#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace ospelt2 {

// Letter codes of a sequence: 0..A-1 for the alphabet's letters, A for the ambiguity letters of
// a four-letter alphabet. NoMatch never equals a mapped letter; it also ends every buffer
// (so that a look one past the last letter is defined) and separates the records of a
// two-sequence run.
constexpr unsigned char NoMatch = 255;

// Largest alphabet whose codes and ambiguity code fit the twelve letter codes of the index.
constexpr int MaxAlphabetSize = 11;

using Sequence = std::vector<unsigned char>;

// Maps applied to the later copy before it is compared with the earlier one: every byte that is
// not a letter of the alphabet maps to NoMatch, so it matches nothing.
struct LetterMaps {
    int alphabetSize = 0;
    std::array<unsigned char, 256> identity{};
    std::array<unsigned char, 256> complement{};

    explicit LetterMaps(int alphabetSize);
};

// Reads FASTA-like text and turns it into letter codes: '>' or '<' starts a header line, '/'
// starts a comment up to the line end, bytes without a code are skipped.
class FastaReader {
public:
    static constexpr int EndOfHeader = 1000;
    static constexpr int EndOfInput = -1;

    explicit FastaReader(const std::string &alphabet);

    int alphabetSize() const { return m_alphabetSize; }
    int codeOf(unsigned char byte) const { return m_codes[byte]; }

    void setFile(std::FILE *file);
    // The next letter code, EndOfHeader at the end of a header line, EndOfInput at the end.
    int nextCode();
    // Reads one record whole (no length limit): its `length` letters go into `buffer`, followed
    // by one NoMatch byte; returns EndOfHeader or EndOfInput.
    int readSequence(Sequence &buffer, int &length);

    // Sets the complement map from a complement function (one letter per code, in code order);
    // returns false and leaves the map alone when the function does not fit the alphabet.
    bool complementFunction(const std::string &function, LetterMaps &maps) const;

private:
    enum State { InSequence, InHeader, InComment };

    std::array<int, 256> m_codes{};
    int m_alphabetSize = 0;
    std::FILE *m_file = nullptr;
    std::vector<unsigned char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    State m_state = InSequence;
};

} // namespace ospelt2
