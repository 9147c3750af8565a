/*
 * Reads the tagged sequence-set format in one pass into records of letter codes, storing only the
 * letters inside the window, and writes the same layout back through TaggedSetWriter. NA and LA
 * lines fix the count and length, each SN line opens a record, and the SQ lines after it fill that
 * record. The first layout error ends the read with a message that starts with the path.
 */
#include "common/tagged_set.h"

#include "common/letter_codes.h"
#include "common/text_input.h"

#include <string_view>

namespace engine {

namespace {

TaggedReadResult failure(TaggedReadStatus status, std::string message)
{
    return {status, std::move(message)};
}

TaggedReadResult malformed(const std::string &path, const std::string &reason)
{
    return failure(TaggedReadStatus::Malformed, path + ": " + reason);
}

void storeLetter(SequenceRecord &record, size_t index, int32_t code)
{
    // Grows the record with filler when a window position lies past the allocated slots; element 0
    // counts the letters stored.
    if (record.size() <= index)
        record.resize(index + 1, kCodeEmpty);
    record[index] = code;
    ++record[0];
}

} // namespace

TaggedReadResult readTaggedSet(const std::string &path, const TaggedSetWindow &window, TaggedSet &set)
{
    // A reused set starts empty, so no record from an earlier read remains.
    set = TaggedSet{};
    LineReader in(path);
    if (!in.isOpen())
        return failure(TaggedReadStatus::CannotOpen, path + ": " + in.openError());

    bool haveCount = false;
    bool haveLength = false;
    bool inRecordHeader = false;  // an SN line was accepted and no SQ line has followed yet
    int position = 0;
    int bound = 0;
    // At least one slot, so element 0, the letter count, always exists.
    const size_t slots = window.slots < 1 ? 1 : static_cast<size_t>(window.slots);

    std::string line;
    while (in.next(line)) {
        const std::string_view tag = std::string_view(line).substr(0, 2);
        // The value starts after the two-letter tag and one separator; a line of three characters
        // or fewer has none.
        const std::string_view value = line.size() > 3 ? std::string_view(line).substr(3) : std::string_view();
        if (tag == "IN") {
            if (!set.records.empty())
                return malformed(path, "a second set starts after the records");
            inRecordHeader = false;
        } else if (tag == "NA") {
            if (haveCount)
                return malformed(path, "more than one NA line");
            set.declaredCount = leadingInt(value);
            if (set.declaredCount < 0)
                return malformed(path, "negative number of records");
            haveCount = true;
        } else if (tag == "LA") {
            if (!haveCount)
                return malformed(path, "LA line before the NA line");
            if (haveLength)
                return malformed(path, "more than one LA line");
            set.declaredLength = leadingInt(value);
            if (set.declaredLength < 0)
                return malformed(path, "negative record length");
            haveLength = true;
            if (set.declaredLength < window.requiredLength)
                return failure(TaggedReadStatus::TooShort, path + ": records shorter than the window");
            // Example: LA 100 with lengthBound -1 stores positions up to 100.
            bound = window.lengthBound < 0 ? set.declaredLength : window.lengthBound;
        } else if (tag == "SN") {
            // A second SN line before any SQ line opens no new record.
            if (inRecordHeader)
                continue;
            if (!haveCount || !haveLength)
                return malformed(path, "a record before the NA and LA lines");
            if (set.records.size() >= static_cast<size_t>(set.declaredCount))
                return malformed(path, "more records than the NA line announces");
            set.records.emplace_back(slots, kCodeEmpty);
            set.records.back()[0] = 0;
            position = 0;
            inRecordHeader = true;
        } else if (tag == "SQ") {
            if (set.records.empty())
                return malformed(path, "letters before the first record");
            inRecordHeader = false;
            SequenceRecord &record = set.records.back();
            // The tag letters and spaces have no sequence code, so scanning the whole line counts
            // only letters.
            for (const char c : line) {
                const int code = sequenceCode(c);
                if (code == kNoCode)
                    continue;
                ++position;
                // Gaps take a position but are never stored; with window start 5 and size 3,
                // positions 5, 6 and 7 land in elements 1, 2 and 3.
                if (code == kCodeGap || position < window.start || position > bound)
                    continue;
                // Widened so that start plus size cannot overflow int.
                if (static_cast<long long>(position) >= static_cast<long long>(window.start) + window.size)
                    continue;
                storeLetter(record, static_cast<size_t>(position - window.start + 1), code);
            }
        } else if (tag == "//") {
            // Lines after the end mark are not read.
            break;
        }
    }
    if (!haveCount || !haveLength)
        return malformed(path, "no NA or LA line");
    if (set.records.size() != static_cast<size_t>(set.declaredCount))
        return malformed(path, "the NA line announces " + std::to_string(set.declaredCount) + " records, the file holds "
                                   + std::to_string(set.records.size()));
    return {};
}

void TaggedSetWriter::header(int count, int length)
{
    std::fprintf(m_out, "IN \nPS \nFN TEST  \nNA %d\nLA %d\n", count, length);
}

void TaggedSetWriter::beginRecord(int number)
{
    // No line end follows the number; breakLine starts each SQ line and endRecord ends the last
    // one.
    std::fprintf(m_out, "SN %d", number);
}

void TaggedSetWriter::breakLine()
{
    std::fputs("\nSQ ", m_out);
}

void TaggedSetWriter::endRecord()
{
    std::fputc('\n', m_out);
}

void TaggedSetWriter::finish()
{
    std::fputs("//", m_out);
}

} // namespace engine
