// The repeat-density chart's arithmetic: the engine's command line, the row search, the resampling to
// pixel columns, the density file's step-correction note and the annotation names.
#include <plugins/qlx/ospelt/densitytable.h>
#include <plugins/qlx/ospelt/ospeltgraph.h>
#include <plugins/qlx/ospelt/repeatfeatureprovider.h>

#include <tests/plugins/qlx/testkit/kitworkspace.h>
#include <tests/vx_impl/qtapplication.h>

#include <gtest/gtest.h>

#include <QBuffer>

#include <vector>

using namespace qlx::ospelt;

namespace {

// Feeds the text through readIntRows by way of an in-memory buffer, so tests need no files on
// disk.
qlx::util::IntRows rowsOf(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    qlx::util::IntRows rows;
    qlx::util::readIntRows(buffer, rows);
    return rows;
}

// Density rows as the engine writes them, one window every `step` bases from 0 below `length`; the
// covered count of each window is its start divided by the step.
QByteArray densityText(int length, int step)
{
    // For length 1005 and step 10 this gives 101 rows, from "0\t0\t0\t0" to "1000\t100\t0\t0"; the
    // row at 500 holds 50.
    QByteArray text;
    for (int start = 0; start < length; start += step)
        text += QByteArray::number(start) + '\t' + QByteArray::number(start / step) + "\t0\t0\n";
    return text;
}

} // namespace

// The input path always comes first, then -x with the first value, -y with the third, -w with the
// second and a fixed -m1. After these come -d, -s, -i and -c, in that order, for each kind that is
// switched on.
TEST(OspeltArguments, FollowTheDialogValues)
{
    struct Case {
        const char* what;
        OspeltParamsValues values;
        QStringList expected;
    };
    const QString input = QStringLiteral("/home/ospelt/input_temp.seq");
    const Case cases[] = {
        {"the dialog's defaults", {20, 10, 0, true, true, true, true},
         {input, "-x20", "-y0", "-w10", "-m1", "-d", "-s", "-i", "-c"}},
        {"only direct repeats", {30, 500, 2, true, false, false, false}, {input, "-x30", "-y2", "-w500", "-m1", "-d"}},
        {"inverted and complementary", {5, 1, 3, false, false, true, true},
         {input, "-x5", "-y3", "-w1", "-m1", "-i", "-c"}},
        {"symmetric alone", {1000, 1000, 1, false, true, false, false},
         {input, "-x1000", "-y1", "-w1000", "-m1", "-s"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OspeltGraph::buildEngineArguments(c.values, input), c.expected) << c.what;
}

TEST(OspeltDensityRows, RowSearchAndValues)
{
    // 101 rows at 0, 10, …, 1000, so the row index equals the count.
    const qlx::util::IntRows tenBases = rowsOf(densityText(1005, 10));
    struct Case {
        const char* what;
        int start;
        int count;
        std::vector<float> expected;
    };
    // Row 99 is at 990 and row 100 at 1000, the last one; windows at 1010 and 1020 find no row and
    // stay 0.
    const Case cases[] = {
        {"the first window", 0, 3, {0, 1, 2}},
        {"a chart starting at 500 takes the rows of 500, 510, 520", 500, 3, {50, 51, 52}},
        {"past the table's last row the values are 0", 990, 4, {99, 100, 0, 0}},
        {"a chart wholly past the table", 5000, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that every slot is written, including those past the table.
        std::vector<float> values(std::size_t(c.count), -1.0f);
        fillDensityValues(tenBases, c.start, 10, values);
        EXPECT_EQ(values, c.expected) << c.what;
    }
    EXPECT_EQ(findFirstRow(tenBases, 500, 10), 50u);
    // A start between windows: the first window that reaches the chart window's centre (start + 5).
    EXPECT_EQ(findFirstRow(tenBases, 503, 10), 50u);
    // A start of 506 puts the centre at 511; the row at 500 ends at 510 and misses it, so the row
    // at 510 (index 51) is taken.
    EXPECT_EQ(findFirstRow(tenBases, 506, 10), 51u);

    // Counts are bases, not fractions; rows without a count field give 0.
    const qlx::util::IntRows ragged = rowsOf("0\t10\t10\t0\n10\n20\t3\t3\t0\n");
    std::vector<float> values(3);
    fillDensityValues(ragged, 0, 10, values);
    EXPECT_EQ(values, (std::vector<float>{10, 0, 3}));
}

TEST(OspeltDensityFile, CorrectionNoteGivesTheStepAndIsNoWindow)
{
    struct Case {
        QByteArray line;
        int step;
    };
    // Only a complete note yields a step. A missing number, a number too large for an int, a data
    // row and an empty line all give 0, and a CRLF line end is accepted.
    const Case cases[] = {
        {"Seq.length=4641652 Corrected histogram step (param) from 10 to 144\n", 144},
        {"Seq.length=15 Corrected histogram step (param) from 20 to 15\r\n", 15},
        {"Seq.length=15 Corrected histogram step (param) from 20 to\n", 0},
        {"Seq.length=15 Corrected histogram step (param) from 20 to 99999999999\n", 0},
        {"0\t3\t3\t0\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DensityTableFile::parseCorrectionNote(c.line), c.step) << c.line.constData();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("repeat_density.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The note is the first line and the two data rows follow, so a loaded table must keep the
    // note out of its rows.
    file.write("Seq.length=400000 Corrected histogram step (param) from 10 to 11\n0\t4\t4\t0\n11\t6\t6\t0\n");
    file.close();
    DensityTableFile table(path);
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(table.hasCorrectedStep());
    // Once a correction is present, the requested 10 is overridden by the engine's 11.
    EXPECT_EQ(table.windowStep(10), 11);
    ASSERT_EQ(table.rows().size(), 2u);
    EXPECT_EQ(table.rows()[0][1], 4);

    // The same table without the note: the rows start at once and the requested step stands.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("0\t4\t4\t0\n10\t6\t6\t0\n");
    file.close();
    // reload() reads the same path again and must clear the note state that the previous load left
    // behind.
    ASSERT_TRUE(table.reload());
    EXPECT_FALSE(table.hasCorrectedStep());
    EXPECT_EQ(table.windowStep(10), 10);
    EXPECT_EQ(table.rows().size(), 2u);
}

TEST(OspeltFitToScreen, EachColumnTakesTheNearestWindow)
{
    KitWorkspace workspace(QByteArray(1000, 'a'));
    OspeltGraph graph(&workspace, nullptr, QString());
    // The filler written into columns when there is no window to take a value from.
    const float noValue = 1e-30f;
    const auto indices = [](int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
            values.push_back(float(i));
        return values;
    };
    struct Case {
        const char* what;
        std::vector<float> source;
        // Window centres come in base positions, and the visible range is spread over `width`
        // pixel columns.
        int firstCenter, lastCenter, visibleStart, visibleEnd, width;
        std::vector<float> expected; // the first columns, or all of them when as many as the width
    };
    // In the 200-column case each column spans 5 bases. Columns 1 and 2, around 7.5 and 12.5, fall
    // nearer centres 5 and 15 respectively, which gives the pairs 0, 0, 1, 1 and so on. The tie
    // case puts its single column at 10, exactly half-way between 5 and 15.
    const Case cases[] = {
        {"one column per window", indices(10), 5, 95, 0, 100, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"200 columns over 1000 bases, windows every 10", indices(100), 5, 995, 0, 1000, 200, {0, 0, 1, 1, 2, 2, 3}},
        {"a column half-way between two centres takes the later window", indices(2), 5, 15, 9, 10, 1, {1}},
        {"a column nearer the earlier centre takes it", indices(2), 5, 15, 8, 9, 1, {0}},
        {"one window: every column takes it", {7}, 5, 5, 0, 100, 4, {7, 7, 7, 7}},
        {"coinciding centres: every column takes the first window", {4, 5, 6}, 50, 50, 0, 100, 3, {4, 4, 4}},
        {"columns before the first centre take the first window", indices(3), 500, 520, 0, 100, 2, {0, 0}},
        {"columns past the last centre take the last window", indices(3), 5, 25, 500, 600, 2, {2, 2}},
        {"no windows: nothing is drawn", {}, 5, 5, 0, 100, 2, {noValue, noValue}},
        {"no columns", indices(3), 5, 25, 0, 100, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> target;
        EXPECT_TRUE(graph.fitToScreen(c.source, c.firstCenter, c.lastCenter, target, c.visibleStart, c.visibleEnd,
                                      c.width, noValue))
            << c.what;
        ASSERT_EQ(target.size(), std::size_t(c.width)) << c.what;
        // Only the listed prefix is compared; the size check above covers the rest.
        EXPECT_EQ(std::vector<float>(target.begin(), target.begin() + c.expected.size()), c.expected) << c.what;
    }
    std::vector<float> wide;
    // The last of the 200 columns lies beyond the last centre, 995, and so takes window 99.
    graph.fitToScreen(indices(100), 5, 995, wide, 0, 1000, 200, noValue);
    EXPECT_EQ(wide.back(), 99.0f);
}

// The name is "_", then D, S, I, C or "_" for each kind in that order, then "L" with the minimum
// length and "_" with the mismatch count; the window size has no part in it.
TEST(OspeltAnnotationNames, FromTheSearchParameters)
{
    struct Case {
        OspeltParamsValues values;
        const char* name;
    };
    const Case cases[] = {
        {{20, 10, 0, true, false, false, true}, "_D__CL20_0"},
        {{20, 10, 0, true, true, true, true}, "_DSICL20_0"},
        {{1000, 10, 3, false, true, false, false}, "__S__L1000_3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepeatFeatureProvider::buildAnnotationName(c.values), c.name);
    // Engine codes 1 to 4 have names; 0, 5 and, below, -1 fall back to UNKNOWN.
    const QStringList names = {"UNKNOWN", "DIRECT", "SYMMETRIC", "COMPLEMENTARY", "INVERTED", "UNKNOWN"};
    for (int type = 0; type < names.size(); ++type)
        EXPECT_EQ(RepeatFeatureProvider::repeatTypeName(type), names[type]);
    EXPECT_EQ(RepeatFeatureProvider::repeatTypeName(-1), "UNKNOWN");
}
