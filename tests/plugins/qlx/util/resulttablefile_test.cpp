/*
 * Tests the result-table readers and the cached file loader. readIntRows and readWordRows split a
 * QIODevice into rows line by line. ResultTableFile reads its path when first asked, keeps the
 * rows until told to reread, and holds all integer rows as views into one block. Integer cases go
 * through a helper that copies each row view into plain vectors, so whole tables can be compared
 * with EXPECT_EQ. The fixture writes its files into a temporary folder that is removed along with
 * it.
 */
#include <plugins/qlx/util/resulttablefile.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace qlx::util;

namespace {

// Copies every row out of IntRows, whose rows are views, so the result no longer depends on the
// buffer and can be compared by value.
std::vector<std::vector<int>> intRows(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    IntRows rows;
    readIntRows(buffer, rows);
    std::vector<std::vector<int>> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.emplace_back(rows[i].begin(), rows[i].end());
    return out;
}

using Rows = std::vector<std::vector<int>>;

// Each word becomes one value: its leading signed digits, or 0 when it has none, clamped to the
// int range. For example "12abc" gives 12, "x9" gives 0 and 99999999999 gives 2147483647. Blank or
// whitespace-only lines give no row, a tabs-only line gives one empty row, a trailing tab or CR
// adds nothing, and a last line with no newline is still read.
TEST(ResultTable, ReadsIntegerRows)
{
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"", {}},
        {"12\t34\t\n", {{12, 34}}},
        {"\t\t\n", {{}}},
        {"   \n\n  \r\n", {}},
        {"Seq.length=5000000 Corrected histogram step (param) from 10 to 157\n",
         {{0, 0, 0, 0, 0, 0, 10, 0, 157}}},
        {"12abc -7 +3 - x9\n", {{12, -7, 3, 0, 0}}},
        {"99999999999 -99999999999\n", {{2147483647, -2147483647 - 1}}},
        {"1 2 3 4 5\n6\n7 8", {{1, 2, 3, 4, 5}, {6}, {7, 8}}},
        {"100\t500\t20\t3\t1\t\r\n", {{100, 500, 20, 3, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(intRows(c.text), c.rows) << "input: " << c.text;
}

// Spaces and tabs both split words, leading blanks are skipped and the empty line gives no row, so
// the two lines yield two rows of four words kept as text.
TEST(ResultTable, ReadsWordRows)
{
    QBuffer buffer;
    buffer.setData("ACGTTG 0.500000 0.010000 -3.200000\n\n  TTGACA\t1 2 3\n");
    buffer.open(QIODevice::ReadOnly);
    WordRows rows;
    readWordRows(buffer, rows);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][0], "ACGTTG");
    EXPECT_EQ(rows[0][3], "-3.200000");
    ASSERT_EQ(rows[1].size(), 4u);
    EXPECT_EQ(rows[1][0], "TTGACA");
}

struct TableFileFixture : ::testing::Test {
    // Truncates so that a rewrite fully replaces a longer earlier text; returns false if the file
    // cannot be opened or not every byte was written.
    bool write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }
    QTemporaryDir dir;
};

// rows() loads on first use. load() on a table already loaded returns true without rereading, so
// the changed file shows only after reload().
TEST_F(TableFileFixture, LoadsOnceUntilReset)
{
    ASSERT_TRUE(write("t.txt", "1\t2\t\n"));
    ResultTableFile table(dir.filePath("t.txt"));
    EXPECT_FALSE(table.isLoaded());
    EXPECT_EQ(table.rows().size(), 1u);
    EXPECT_TRUE(table.isLoaded());

    ASSERT_TRUE(write("t.txt", "5\n6\n7\n"));
    EXPECT_TRUE(table.load());
    EXPECT_EQ(table.rows().size(), 1u);
    EXPECT_TRUE(table.reload());
    ASSERT_EQ(table.rows().size(), 3u);
    EXPECT_EQ(table.rows()[2][0], 7);
}

TEST_F(TableFileFixture, EmptyFileLoadsWithNoRows)
{
    ASSERT_TRUE(write("empty.txt", ""));
    ResultTableFile table(dir.filePath("empty.txt"));
    EXPECT_TRUE(table.load());
    EXPECT_TRUE(table.rows().empty());
}

// Pointing the table at another path clears the loaded flag but keeps the rows, and a failed load
// leaves them in place too.
TEST_F(TableFileFixture, MissingFileKeepsTheOldRows)
{
    ASSERT_TRUE(write("t.txt", "1 2\n3 4\n"));
    ResultTableFile table(dir.filePath("t.txt"));
    EXPECT_TRUE(table.load());
    table.setPath(dir.filePath("missing.txt"));
    EXPECT_FALSE(table.isLoaded());
    EXPECT_EQ(table.rows().size(), 2u);
    EXPECT_FALSE(table.load());
    EXPECT_FALSE(table.isLoaded());

    // Once the file is there, the next load reads it.
    ASSERT_TRUE(write("missing.txt", "9\n"));
    EXPECT_TRUE(table.load());
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(table.rows()[0][0], 9);
}

// Each line holds five values and the trailing tab adds none, so row 1 starts five ints after row
// 0; row 19999 holds 19999 and 2 × 19999 = 39998.
TEST_F(TableFileFixture, ManyRowsShareOneBlock)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i) + '\t' + QByteArray::number(i * 2) + "\t20\t1\t0\t\n";
    ASSERT_TRUE(write("repeats.txt", text));
    ResultTableFile table(dir.filePath("repeats.txt"));
    const IntRows& rows = table.rows();
    ASSERT_EQ(rows.size(), 20000u);
    EXPECT_EQ(rows[19999][1], 39998);
    // The rows are views into one contiguous block of values.
    EXPECT_EQ(rows[1].data(), rows[0].data() + 5);
}

} // namespace
