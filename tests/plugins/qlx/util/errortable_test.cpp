#include <plugins/qlx/util/errortable.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryFile>

using namespace qlx::util;

namespace {

ThresholdTable read(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    buffer.readAll(); // the reader starts from the beginning wherever the file stands
    return readErrorTable(buffer);
}

std::string dump(const ThresholdTable& table)
{
    QString out;
    for (const ThresholdRow& row : table)
        out += QStringLiteral("(%1,%2,%3)").arg(row.threshold, row.fnRate, row.fpRate);
    return out.toStdString();
}

TEST(ErrorTable, ReadsRowsAfterTheHeader)
{
    const struct {
        const char* text;
        const char* rows;
    } cases[] = {
        {"", ""},
        {"threshold FN FP\n", ""},
        {"1 2 3 header with numbers\n0.5 0.1 0.01\n", "(0.5,0.1,0.01)"},
        {"h\n  0.5 \t\t0.1   0.01\t\n", "(0.5,0.1,0.01)"},
        {"h\r\n0.5 0.1 0.01\r\n0.9 0.3 less\r\n", "(0.5,0.1,0.01)(0.9,0.3,0)"},
        {"h\n0.9 less 0.2\n", "(0.9,less,0.2)"},
        {"h\n0.9\n", "(0.9,,)"},
        {"h\n0.9 0.1\n", "(0.9,0.1,)"},
        {"h\n0.9 0.1 0.2 extra fields\n", "(0.9,0.1,0.2)"},
        {"h\n\n   \n\t\n0.9 0.1 0.2", "(0.9,0.1,0.2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(read(c.text)), c.rows) << "input: " << c.text;
}

// The form would read a field that is no number as 0 (a threshold of 0 makes features without a
// word); such a table is named with its line and value instead.
TEST(ErrorTable, ARowThatCannotBeUsedIsNamed)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"threshold FN FP\n-0.35 0.303 5.00e-02 4.75e-02\n\n-0.036 0.461 less\n", ""},
        {"threshold FN FP\n-0.35 0.303 5.00e-02\n\nabc 0.461 2.00e-02\n",
         "t.ert, line 4: the threshold \"abc\" is not a number."},
        {"h\n0.5 less 0.1\n", "t.ert, line 2: the FN rate \"less\" is not a number of 0 or more."},
        {"h\n0.5 0.1 -0.1\n", "t.ert, line 2: the FP rate \"-0.1\" is not a number of 0 or more."},
        {"h\n0.5 0.1\n", "t.ert, line 2: the FP rate \"\" is not a number of 0 or more."},
        {"h\r\n0.5 0.1 0.2\r\ninf 0.1 0.2\r\n", "t.ert, line 3: the threshold \"inf\" is not a number."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorTableProblem(read(c.text), "t.ert").toStdString(), c.problem) << "input: " << c.text;
}

TEST(ErrorTable, LongLinesStayWhole)
{
    // A row padded far past any fixed buffer must stay one row, not split into pieces.
    const QByteArray header = "header " + QByteArray(1000, 'h') + "\n";
    const QByteArray row = "0.85" + QByteArray(600, ' ') + "0.2" + QByteArray(600, '\t') + "0.001\n";
    EXPECT_EQ(dump(read(header + row + "0.9 0.3 less\n")), "(0.85,0.2,0.001)(0.9,0.3,0)");
}

TEST(ErrorTable, ReadsAFileFromItsStart)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("Threshold FN FP\n0.7 0.2 0.05\n");
    ASSERT_TRUE(file.flush());
    EXPECT_EQ(dump(readErrorTable(file)), "(0.7,0.2,0.05)");
}

} // namespace
