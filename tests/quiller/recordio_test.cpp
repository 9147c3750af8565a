#include "recordio_p.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace quillerlib;

TEST(FixedFormats, NumbersInTheirColumns)
{
    struct Case {
        std::string written;
        std::string expected;
    };
    // formatE writes a 0.ddd mantissa with d digits in w columns; rounding can carry into the
    // exponent (9.999996 with 5 digits gives 0.10000E+02), and a three-digit exponent drops the E.
    // A field too narrow for the value is filled with asterisks, as is -100 in 3 columns because
    // the sign needs a fourth. formatF in 4 columns drops the leading zero, and formatA cuts or
    // pads with blanks on the right.
    const Case cases[] = {
        {formatE(1.2345, 12, 5), " 0.12345E+01"},
        {formatE(0.25, 17, 10), " 0.2500000000E+00"},
        {formatE(-0.25, 17, 10), "-0.2500000000E+00"},
        {formatE(0.0, 17, 10), " 0.0000000000E+00"},
        {formatE(1.0, 17, 10), " 0.1000000000E+01"},
        {formatE(0.000123456, 12, 5), " 0.12346E-03"},
        {formatE(9.999996, 12, 5), " 0.10000E+02"},
        {formatE(1.5e120, 12, 5), " 0.15000+121"},
        {formatE(1.0, 8, 5), "********"},
        {formatF(0.785, 10, 3), "     0.785"},
        {formatF(-12.5, 10, 3), "   -12.500"},
        {formatF(0.5, 4, 3), ".500"},
        {formatF(123456.0, 6, 3), "******"},
        {formatI(1000, 3), "***"},
        {formatI(999, 3), "999"},
        {formatI(-5, 5), "   -5"},
        {formatI(-100, 3), "***"},
        {formatI(42, 9), "       42"},
        {formatA("abcdef", 4), "abcd"},
        {formatA("ab", 4), "ab  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

TEST(FixedFormats, ColumnsAndTrim)
{
    // Columns are 1-based and inclusive; past the end of the text they are filled with blanks, so
    // "ab" columns 2 to 5 give "b" and three blanks.
    EXPECT_EQ(columns("LOCUS       x", 1, 5), "LOCUS");
    EXPECT_EQ(columns("ab", 2, 5), "b   ");
    EXPECT_EQ(trimRight("ab  "), "ab");
    EXPECT_EQ(trimRight("   "), "");
    // freeLine puts one blank before each item.
    EXPECT_EQ(freeLine({"a=", "1"}), " a= 1");
}

TEST(FreeFormReader, ValuesSeparatorsAndQuotes)
{
    // One line with comma and blank separators, a doubled quote inside single quotes read as one
    // quote, a double-quoted text holding a single quote, two logicals and a real written with a d
    // exponent (1d2 is 100).
    FreeFormReader in = FreeFormReader::fromText("label 12, -3 2.5 'it''s a, text' \"5'\" .true. F 1d2\n");
    in.beginRead();
    in.label();
    EXPECT_EQ(in.integer(), 12);
    EXPECT_EQ(in.integer(), -3);
    EXPECT_DOUBLE_EQ(in.real(), 2.5);
    EXPECT_EQ(in.text(), "it's a, text");
    // A width given to text pads the value with blanks to that many columns.
    EXPECT_EQ(in.text(4), "5'  ");
    EXPECT_TRUE(in.logical());
    EXPECT_FALSE(in.logical());
    EXPECT_DOUBLE_EQ(in.real(), 100.0);
    EXPECT_TRUE(in.atEnd());
}

TEST(FreeFormReader, EveryReadStartsOnANewLineAndMayRunOver)
{
    FreeFormReader in = FreeFormReader::fromText("1 2 left-over\n3\n4 5\r\n\n6 / 7\n8\n");
    in.beginRead();
    EXPECT_EQ(in.integer(), 1);
    EXPECT_EQ(in.integer(), 2);
    in.beginRead();                 // drops "left-over"
    EXPECT_EQ(in.integer(), 3);
    EXPECT_EQ(in.integer(), 4);     // runs on to the next line
    in.beginRead();                 // drops "5"
    EXPECT_EQ(in.integer(), 6);     // skips the empty line
    EXPECT_TRUE(in.atEnd());        // "/" ends the read
    EXPECT_THROW(in.integer(), ConfigError);
    // The new read starts on the line after "6 / 7", so the 7 is never read.
    in.beginRead();
    EXPECT_EQ(in.integer(), 8);
}

TEST(FreeFormReader, BadOrMissingValuesAreErrors)
{
    // Each value on this line is wrong for the read that meets it: a word, an integer too long to
    // accept, a real where an integer is wanted, and a word that is not a logical.
    FreeFormReader in = FreeFormReader::fromText("abc 99999999999 1.5 maybe\n");
    in.beginRead();
    EXPECT_THROW(in.integer(), ConfigError);
    EXPECT_THROW(in.integer(), ConfigError);
    EXPECT_THROW(in.integer(), ConfigError);
    EXPECT_THROW(in.logical(), ConfigError);
    EXPECT_THROW(in.text(), ConfigError);
    // A missing file gives an empty optional, not an exception.
    EXPECT_FALSE(FreeFormReader::open("/nonexistent/quiller/param.fil").has_value());
}

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiller-io-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

TEST_F(RecordFiles, RecordsAreFetchedByNumber)
{
    const std::filesystem::path path = m_folder / "records";
    {
        // Every record is stored as exactly 60 columns and a newline: the 70-letter line is cut to
        // 60 and the empty line becomes 60 blanks.
        std::unique_ptr<RecordFile> out = RecordFile::create(path);
        ASSERT_TRUE(out);
        out->append(">header");
        out->append(std::string(70, 'a'));
        out->append("");
        ASSERT_TRUE(out->close());
    }
    // Three records of 61 bytes make 183.
    EXPECT_EQ(std::filesystem::file_size(path), 3u * 61u);
    std::unique_ptr<RecordFile> in = RecordFile::open(path);
    ASSERT_TRUE(in);
    // Records are numbered from 1 and can be read in any order; 0 and numbers past the last record
    // give an empty optional.
    EXPECT_EQ(in->read(2), std::string(60, 'a'));
    EXPECT_EQ(in->read(1), formatA(">header", 60));
    EXPECT_EQ(in->read(3), std::string(60, ' '));
    EXPECT_FALSE(in->read(4).has_value());
    EXPECT_FALSE(in->read(0).has_value());
}

TEST_F(RecordFiles, LinesOfAnyLengthWithEitherLineEnd)
{
    const std::filesystem::path path = m_folder / "lines";
    {
        std::unique_ptr<OutputFile> out = OutputFile::create(path);
        // Mixed line ends, a line far longer than any buffer, an empty line and a last line
        // without a newline.
        out->write("first\r\n" + std::string(100000, 'x') + "\n\nlast");
        ASSERT_TRUE(out->close());
    }
    std::unique_ptr<LineReader> in = LineReader::open(path);
    std::string line;
    ASSERT_TRUE(in->next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(in->next(line));
    EXPECT_EQ(line.size(), 100000u);
    ASSERT_TRUE(in->next(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(in->next(line));
    EXPECT_EQ(line, "last");
    // next returns false only once the last line, even one without a newline, has been returned.
    EXPECT_FALSE(in->next(line));
}

TEST_F(RecordFiles, WorkingFilesNeverFollowASymbolicLink)
{
    const std::filesystem::path target = m_folder / "victim";
    const std::filesystem::path link = m_folder / "vse.cds";
    {
        std::unique_ptr<OutputFile> out = OutputFile::create(target);
        out->line("keep me");
        out->close();
    }
    std::filesystem::create_symlink(target, link);
    // Both writers return nullptr for a path that is a symbolic link, and the file the link points
    // to keeps its line.
    EXPECT_EQ(OutputFile::create(link), nullptr);
    EXPECT_EQ(RecordFile::create(link), nullptr);
    std::unique_ptr<LineReader> in = LineReader::open(target);
    std::string line;
    ASSERT_TRUE(in->next(line));
    EXPECT_EQ(line, "keep me");
}
