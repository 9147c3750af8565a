/*
 * Checks the tagged sequence-set reader and writer, the letter codes and their compatibility
 * rules, and the text-input helpers. Each reader test writes text into a TempFolder and reads it
 * through readTaggedSet with a window of positions. It then compares each stored record: element 0
 * is how many letters were stored, the following slots hold codes, and unused slots hold the empty
 * code E. The expected values below give a as 0, t as 1, g as 2, c as 3 and n as 15.
 */
#include "common/letter_codes.h"
#include "common/tagged_set.h"
#include "common/text_input.h"
#include "engine_process.h"

#include <gtest/gtest.h>

#include <cstdio>

using engine::SequenceRecord;
using engine::TaggedReadStatus;
using engine::TaggedSet;
using engine::TaggedSetWindow;

namespace {

constexpr int32_t E = engine::kCodeEmpty;

// NA gives the declared record count and LA the declared length, as the declaredCount and
// declaredLength checks show.
const char kHeader[] = "IN \nPS \nFN TEST  \nNA 2\nLA 8\n";

struct ReadOutcome {
    TaggedReadStatus status;
    std::string message;
    TaggedSet set;
};

// The folder is removed when the function returns, after the set has been filled.
ReadOutcome readText(const std::string &text, TaggedSetWindow window)
{
    enginetest::TempFolder folder;
    folder.write("set.seq", text);
    ReadOutcome outcome;
    const engine::TaggedReadResult result = engine::readTaggedSet(folder.file("set.seq"), window, outcome.set);
    outcome.status = result.status;
    outcome.message = result.message;
    return outcome;
}

TaggedSetWindow window(int start, int size)
{
    TaggedSetWindow w;
    w.start = start;
    w.size = size;
    return w;
}

// Element 0 is the stored count; the rest are the slots up to the last one that matters.
void expectRecord(const SequenceRecord &record, std::vector<int32_t> expected)
{
    // Padding a copy with E lets an expected list stop at the last meaningful slot even when the
    // record is longer; the loop then requires every slot beyond it to be E.
    SequenceRecord shown = record;
    shown.resize(expected.size(), E);
    EXPECT_EQ(shown, expected);
    for (size_t i = expected.size(); i < record.size(); ++i)
        EXPECT_EQ(record[i], E) << "slot " << i;
}

TEST(TaggedSetReader, StoresTheWindowOfEveryRecord)
{
    // Window start 3, size 4 takes positions 3 to 6: from acgtacgt that is g t a c, codes 2 1 0 3,
    // with 4 letters stored.
    const auto outcome = readText(std::string(kHeader) + "SN 1\nSQ acgtacgt\nSN 2\nSQ tttt\nSQ gggg\n//",
                                  window(3, 4));
    ASSERT_EQ(outcome.status, TaggedReadStatus::Ok) << outcome.message;
    EXPECT_EQ(outcome.set.declaredCount, 2);
    EXPECT_EQ(outcome.set.declaredLength, 8);
    ASSERT_EQ(outcome.set.records.size(), 2u);
    // Positions continue across the SQ lines of one record.
    expectRecord(outcome.set.records[0], {4, 2, 1, 0, 3});
    // The second record joins tttt and gggg, so positions 3 to 6 are t t g g.
    expectRecord(outcome.set.records[1], {4, 1, 1, 2, 2});
}

TEST(TaggedSetReader, LetterRules)
{
    struct Case {
        const char *name;
        std::string records;
        TaggedSetWindow window;
        std::vector<std::vector<int32_t>> expected;
    };
    // Worked example: in ac-gt with window 1 to 5 the gap fills position 3, so slot 3 stays E and
    // only four letters are counted; in the LA case twelve a's are cut to the declared length of
    // 8.
    const std::vector<Case> cases = {
        {"a gap takes a position but no slot", "SN 1\nSQ ac-gt\nSN 2\nSQ aaaa\n", window(1, 5),
         {{4, 0, 3, E, 2, 1}, {4, 0, 0, 0, 0}}},
        {"letters outside the window are not stored", "SN 1\nSQ acgt\nSN 2\nSQ ac\n", window(4, 2),
         {{1, 1}, {0}}},
        {"the SN line's own letters are not read", "SN 1acgt\nSQ tt\nSN 2\nSQ gg\n", window(1, 8),
         {{2, 1, 1}, {2, 2, 2}}},
        {"a second SN line before an SQ line starts no record", "SN 1\nSN 2\nSQ aa\nSN 2\nSQ cc\n", window(1, 8),
         {{2, 0, 0}, {2, 3, 3}}},
        {"N is stored, other characters take no position", "SN 1\nSQ n x1a\nSN 2\nSQ C\r\n", window(1, 8),
         {{2, 15, 0}, {1, 3}}},
        {"letters past the LA length are not stored", "SN 1\nSQ aaaaaaaaaaaa\nSN 2\nSQ c\n", window(1, 20),
         {{8, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = readText(std::string(kHeader) + c.records + "//", c.window);
        ASSERT_EQ(outcome.status, TaggedReadStatus::Ok) << outcome.message;
        ASSERT_EQ(outcome.set.records.size(), c.expected.size());
        for (size_t r = 0; r < c.expected.size(); ++r)
            expectRecord(outcome.set.records[r], c.expected[r]);
    }
}

TEST(TaggedSetReader, RejectsUnsoundLayouts)
{
    struct Case {
        const char *name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"records before NA", "IN \nSN 1\nSQ aa\nNA 1\nLA 2\n//"},
        {"LA before NA", "IN \nLA 2\nNA 1\nSN 1\nSQ aa\n//"},
        {"more records than announced", "IN \nNA 1\nLA 2\nSN 1\nSQ aa\nSN 2\nSQ cc\n//"},
        {"fewer records than announced", "IN \nNA 3\nLA 2\nSN 1\nSQ aa\n//"},
        {"NA 0 followed by a record", "IN \nNA 0\nLA 2\nSN 1\nSQ aa\n//"},
        {"letters before any record", "IN \nNA 1\nLA 2\nSQ aa\nSN 1\nSQ aa\n//"},
        {"a second set after the records", "IN \nNA 1\nLA 2\nSN 1\nSQ aa\nIN \nSN 1\nSQ cc\n//"},
        {"a negative count", "IN \nNA -1\nLA 2\n//"},
        {"a negative length", "IN \nNA 0\nLA -2\n//"},
        {"no header at all", "SQ acgt\n"},
        {"an empty file", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every layout must give Malformed with a non-empty message, whatever the window.
        const auto outcome = readText(c.text, window(1, 2));
        EXPECT_EQ(outcome.status, TaggedReadStatus::Malformed);
        EXPECT_FALSE(outcome.message.empty());
    }
}

TEST(TaggedSetReader, EmptySetAndShortSetAndMissingFile)
{
    const auto empty = readText("IN \nPS \nFN TEST  \nNA 0\nLA 10\n//", window(1, 5));
    EXPECT_EQ(empty.status, TaggedReadStatus::Ok);
    EXPECT_TRUE(empty.set.records.empty());

    // requiredLength is checked against LA: 13 is refused as TooShort and 14 accepted, so the
    // bound is inclusive.
    TaggedSetWindow demanding = window(5, 10);
    demanding.requiredLength = 14;
    EXPECT_EQ(readText("IN \nNA 0\nLA 13\n//", demanding).status, TaggedReadStatus::TooShort);
    EXPECT_EQ(readText("IN \nNA 0\nLA 14\n//", demanding).status, TaggedReadStatus::Ok);

    TaggedSet set;
    const auto missing = engine::readTaggedSet("/nonexistent/velmora/set.seq", window(1, 5), set);
    EXPECT_EQ(missing.status, TaggedReadStatus::CannotOpen);
    EXPECT_NE(missing.message.find("/nonexistent/velmora/set.seq"), std::string::npos);
}

TEST(TaggedSetWriter, WritesTheLayoutThatTheReaderReadsBack)
{
    enginetest::TempFolder folder;
    std::FILE *out = std::fopen(folder.file("set.seq").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    engine::TaggedSetWriter writer(out);
    // header(2, 3) shows up as NA 2 and LA 3 after the fixed IN, PS and FN lines.
    writer.header(2, 3);
    for (int record = 1; record <= 2; ++record) {
        writer.beginRecord(record);
        writer.breakLine();
        for (const char c : std::string(record == 1 ? "acg" : "tnt"))
            writer.letter(c);
        writer.endRecord();
    }
    writer.finish();
    std::fclose(out);
    EXPECT_EQ(folder.read("set.seq"), "IN \nPS \nFN TEST  \nNA 2\nLA 3\nSN 1\nSQ acg\nSN 2\nSQ tnt\n//");

    TaggedSet set;
    ASSERT_EQ(engine::readTaggedSet(folder.file("set.seq"), window(1, 3), set).status, TaggedReadStatus::Ok);
    // Reading back with window 1 to 3: acg gives 0 3 2 and tnt gives 1 15 1, so the n written by
    // the writer reads as 15.
    expectRecord(set.records[0], {3, 0, 3, 2});
    expectRecord(set.records[1], {3, 1, 15, 1});
}

TEST(LetterCodes, CompatibilityFollowsTheBaseSets)
{
    const auto code = [](char c) { return engine::letterCode(c); };
    // Each pair is checked in both orders, and lower and upper case give the same code.
    for (const auto &[a, b] : std::vector<std::pair<char, char>>{{'A', 'R'}, {'A', 'N'}, {'R', 'V'}, {'R', 'D'},
                                                                 {'W', 'H'}, {'g', 'S'}, {'C', 'c'}}) {
        EXPECT_TRUE(engine::compatible(code(a), code(b))) << a << b;
        EXPECT_TRUE(engine::compatible(code(b), code(a))) << b << a;
    }
    for (const auto &[a, b] : std::vector<std::pair<char, char>>{{'R', 'M'}, {'R', 'B'}, {'M', 'K'}, {'A', 'T'}})
        EXPECT_FALSE(engine::compatible(code(a), code(b))) << a << b;
    // A sequence N (15) meets only an undetermined motif letter (15), never the motif's N (14).
    EXPECT_FALSE(engine::compatible(engine::kCodeN, code('N')));
    EXPECT_TRUE(engine::compatible(engine::kCodeN, code('-')));
    // Gap and empty codes in a sequence match no motif code at all, from 0 to kCodeCount minus 1.
    for (int motif = 0; motif < engine::kCodeCount; ++motif) {
        EXPECT_FALSE(engine::compatible(engine::kCodeGap, motif));
        EXPECT_FALSE(engine::compatible(engine::kCodeEmpty, motif));
    }
    // An unknown character such as x maps to 15, the code a sequence N has in the reader tests.
    EXPECT_EQ(code('x'), 15);
    // Complementing twice must return every motif code to itself.
    for (int c = 0; c < engine::kMotifCodes; ++c)
        EXPECT_EQ(engine::kComplement[static_cast<size_t>(engine::kComplement[static_cast<size_t>(c)])], c);
}

TEST(TextInput, LeadingNumbers)
{
    // leadingInt skips leading spaces, reads an optional sign and digits, stops at the first other
    // character, gives 0 when no digits start the text and saturates at 2147483647.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42}, {"  -7abc", -7}, {"+3", 3}, {"x1", 0}, {"", 0}, {"99999999999", 2147483647}, {"5\t# step", 5}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(engine::leadingInt(text), value) << text;
    int value = 0;
    // parseInt, unlike leadingInt, fails unless the whole text is a number, and fails on empty
    // text.
    EXPECT_TRUE(engine::parseInt("-12", value));
    EXPECT_EQ(value, -12);
    EXPECT_FALSE(engine::parseInt("12x", value));
    EXPECT_FALSE(engine::parseInt("", value));
    EXPECT_DOUBLE_EQ(engine::leadingDouble(" 1.5e1 rest"), 15.0);
}

TEST(TextInput, LinesOfAnyLengthAndTheirEnd)
{
    enginetest::TempFolder folder;
    const std::string longLine(5000, 'a');
    // A 5000-character line ending in CRLF, then a last line without a newline: the first comes
    // back whole without the CR, and atEnd turns true only once the last line is read.
    folder.write("lines.txt", ">" + longLine + "\r\nlast");
    engine::LineReader in(folder.file("lines.txt"));
    std::string line;
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, ">" + longLine);
    EXPECT_FALSE(in.atEnd());
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, "last");
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.next(line));
}

} // namespace
