#pragma once

// The tagged sequence-set format in which the motif engines exchange sets of equal-length
// sequences:
//
//   IN                   start of the set
//   PS                   (no content)
//   FN TEST              name line
//   NA <n>               number of records
//   LA <l>               letters per record
//   SN <k>               record k, then its letters on "SQ " lines
//   SQ acgt...
//   //                   end of the set (no line end after it)
//
// Only the first two bytes of a line identify it. A record in memory is an array of codes
// (letter_codes.h): element 0 holds the number of letters stored, element p - window start + 1 the
// letter at position p of the window, 17 every slot that received no letter.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

using SequenceRecord = std::vector<int32_t>;

struct TaggedSet {
    int declaredCount = 0;   // from the NA line
    int declaredLength = 0;  // from the LA line
    std::vector<SequenceRecord> records;
};

struct TaggedSetWindow {
    int start = 1;  // first position stored, counted from 1
    int size = 0;   // number of positions stored
    // Positions beyond this are not stored; a negative bound means the length on the LA line.
    int lengthBound = -1;
    // Elements allocated for each record (at least one); a record grows past it only when the
    // window asks for more.
    int slots = 1;
    // The LA length must be at least this; 0 accepts any length.
    int requiredLength = 0;
};

enum class TaggedReadStatus { Ok, CannotOpen, Malformed, TooShort };

struct TaggedReadResult {
    TaggedReadStatus status = TaggedReadStatus::Ok;
    std::string message;  // the reason, for every status but Ok
};

// Reads a set. Besides the letter rules the reader insists on a sound layout: NA before LA, both
// before the first record, no record before NA, a set that starts over ("IN" after a record) or
// records beyond the NA count rejected, and exactly as many records as announced.
TaggedReadResult readTaggedSet(const std::string &path, const TaggedSetWindow &window, TaggedSet &set);

// Writes a set in the layout above, the way Test writes it. The caller writes the letters.
class TaggedSetWriter {
public:
    explicit TaggedSetWriter(std::FILE *out) : m_out(out) {}

    void header(int count, int length);
    void beginRecord(int number);
    void breakLine();
    void letter(char c) { std::fputc(c, m_out); }
    void endRecord();
    void finish();

private:
    std::FILE *m_out;
};

} // namespace engine
