/*
 * Turns an alphabet string into a byte-to-code table and streams FASTA-like text through it. The
 * constructor builds the table once; setFile resets the buffer and parse state, then nextCode
 * pulls bytes through a 64 KiB buffer and a three-state machine, and readSequence gathers codes
 * until a header line ends or input runs out. LetterMaps holds the identity and complement maps
 * applied before letters are compared; complementFunction replaces the complement map only after
 * the whole function has been checked against the alphabet.
 */
#include "fasta_reader.h"

#include "failure.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace ospelt2 {

LetterMaps::LetterMaps(int size) : alphabetSize(size)
{
    // a-t and g-c pair up under the default alphabet "atgc"; the complement function replaces
    // the first alphabetSize entries when it fits.
    static constexpr unsigned char defaultComplement[] = {1, 0, 3, 2};
    // Every byte outside 0..size-1 stays NoMatch in both maps, so the ambiguity code A and any
    // unmapped byte never equal a letter.
    identity.fill(NoMatch);
    complement.fill(NoMatch);
    for (int code = 0; code < size; ++code) {
        identity[code] = static_cast<unsigned char>(code);
        // Example: size 3 gives complement[0]=1 and complement[1]=0, while code 2 would pair with
        // 3, which is not below 3, so it stays NoMatch.
        if (code < 4 && defaultComplement[code] < size)
            complement[code] = defaultComplement[code];
    }
}

FastaReader::FastaReader(const std::string &alphabet) : m_buffer(1 << 16)
{
    // -1 marks a byte with no code; nextCode skips such bytes.
    m_codes.fill(-1);
    int next = 0;
    bool inGroup = false;
    // Example "a[cg]t": a gets 0, c and g share 1 because the group closes only after both, t gets
    // 2, so the size is 3.
    for (const char ch : alphabet) {
        if (ch == '[') {
            inGroup = true;
            continue;
        }
        if (ch == ']') {
            // A bracketed group shares one code, counted when the group closes.
            inGroup = false;
            ++next;
            continue;
        }
        const auto byte = static_cast<unsigned char>(ch);
        // A repeated letter keeps its first code and does not advance the counter.
        if (m_codes[byte] >= 0)
            continue;
        m_codes[byte] = next;
        // Both cases get the code, so upper- and lower-case input read alike.
        m_codes[static_cast<unsigned char>(std::tolower(byte))] = next;
        m_codes[static_cast<unsigned char>(std::toupper(byte))] = next;
        if (!inGroup)
            ++next;
    }
    m_alphabetSize = next;
    // Ambiguity letters get code 4 only with a four-letter alphabet, and never override a letter
    // the alphabet already claimed.
    if (m_alphabetSize == 4) {
        for (const char ambiguous : std::string("RYMKWSBVHDN")) {
            for (const int byte : {std::toupper(ambiguous), std::tolower(ambiguous)}) {
                if (m_codes[byte] < 0)
                    m_codes[byte] = 4;
            }
        }
    }
}

void FastaReader::setFile(std::FILE *file)
{
    m_file = file;
    m_position = 0;
    m_filled = 0;
    // Text before the first header is read as sequence letters.
    m_state = InSequence;
}

int FastaReader::nextCode()
{
    for (;;) {
        if (m_position == m_filled) {
            // A null file reads as empty, so nextCode returns EndOfInput at once.
            m_filled = m_file ? std::fread(m_buffer.data(), 1, m_buffer.size(), m_file) : 0;
            m_position = 0;
            if (m_filled == 0)
                return EndOfInput;
        }
        const unsigned char byte = m_buffer[m_position++];
        switch (byte) {
        // A newline ends headers and comments alike, but only the end of a header is reported, so
        // comment lines vanish silently.
        case '\n': {
            const bool endsHeader = m_state == InHeader;
            m_state = InSequence;
            if (endsHeader)
                return EndOfHeader;
            break;
        }
        case '>':
        case '<':
            // A '>' or '<' inside a comment stays part of the comment.
            if (m_state != InComment)
                m_state = InHeader;
            break;
        case '/':
            // Inside a header, '/' is ordinary header text.
            if (m_state == InSequence)
                m_state = InComment;
            break;
        default:
            // Header and comment bytes never yield codes.
            if (m_state == InSequence && m_codes[byte] >= 0)
                return m_codes[byte];
            break;
        }
    }
}

int FastaReader::readSequence(Sequence &buffer, int &length)
{
    buffer.clear();
    int code;
    while ((code = nextCode()) != EndOfHeader && code != EndOfInput) {
        // Positions are 32-bit throughout the tables and the output files.
        if (buffer.size() >= static_cast<std::size_t>(INT_MAX) - 2)
            fail("Sequence record too long: more than %d letters\n", INT_MAX - 2);
        // The size limit keeps the length and the size with its terminator representable as int.
        buffer.push_back(static_cast<unsigned char>(code));
    }
    length = static_cast<int>(buffer.size());
    buffer.push_back(NoMatch);
    // EndOfHeader means another record's header has just been read; EndOfInput means none follows.
    return code;
}

bool FastaReader::complementFunction(const std::string &function, LetterMaps &maps) const
{
    if (static_cast<int>(function.size()) != m_alphabetSize)
        return false;
    for (const char ch : function) {
        const int code = m_codes[static_cast<unsigned char>(ch)];
        // Ambiguity letters (code A) are rejected along with bytes that have no code.
        if (code < 0 || code >= m_alphabetSize)
            return false;
    }
    for (int code = 0; code < m_alphabetSize; ++code)
        maps.complement[code] = static_cast<unsigned char>(code);
    for (int i = 0; i < m_alphabetSize; ++i)
        maps.complement[m_codes[static_cast<unsigned char>(function[i])]] = static_cast<unsigned char>(i);
    return true;
}

} // namespace ospelt2
