#include <vx_impl/charts/chartresampling.h>

#include <gtest/gtest.h>

#include <cfloat>

using namespace ChartResampling;

TEST(ChartResampling, AreaAverageOfTheLineThroughTheValues)
{
    const std::vector<float> values = {0, 10, 20, 40, 40, 0};
    const auto v = [&](float t) {
        const int i = static_cast<int>(t);
        return values[i] + (values[i + 1] - values[i]) * (t - i);
    };
    // Inside one cell: the mean of the two ends.
    EXPECT_FLOAT_EQ(areaAverage(values, 0.5f, 0.25f), (v(0.5f) + v(0.75f)) / 2);
    // [2, 3.5]: the cell [2, 3] once, then half of the next.
    EXPECT_FLOAT_EQ(areaAverage(values, 2, 1.5f), ((20 + 40) / 2.0f + (40 + v(3.5f)) / 2 * 0.5f) / 1.5f);
    // Whole cells between the ends count by their left value.
    EXPECT_FLOAT_EQ(areaAverage(values, 0.5f, 3), ((v(0.5f) + 10) / 2 * 0.5f + 10 + 20 + (40 + 40) / 2 * 0.5f) / 3);
    // Up to the last value.
    EXPECT_FLOAT_EQ(areaAverage(values, 4, 1), (40 + 0) / 2.0f);
    EXPECT_FLOAT_EQ(areaAverage(values, 4.5f, 0.5f), (20 + 0) / 2.0f);
}

TEST(ChartResampling, OneValuePerPixelColumnWithGapsOutsideTheCentres)
{
    struct Row {
        std::vector<float> values;
        int firstCenter, lastCenter, visibleStart, visibleEnd, width;
        std::vector<float> expected;
    };
    const float none = FLT_MIN;
    const Row rows[] = {
        // Centres 5, 15, 25, 35 over ten columns of four bases: columns before 5 and after 35 are gaps.
        {{0, 10, 20, 30}, 5, 35, 0, 40, 10, {none, 0.5f, 3.0f, 7.0f, 11.0f, 15.0f, 19.0f, 23.0f, 27.0f, 29.5f}},
        // One column of 40 bases centred on the visible start: the line from the first centre to 20.
        {{0, 10, 20, 30}, 5, 35, 0, 40, 1, {7.5f}},
        // Far into a genome at the base level a column is a fraction of a base, finer than a float
        // can place a position of millions.
        {{0, 4, 8}, 2319740, 2319748, 2319740, 2319741, 4, {0.0625f, 0.25f, 0.5f, 0.75f}},
        // Fewer than two values: every column is a gap.
        {{7}, 5, 5, 0, 40, 3, {none, none, none}},
        {{}, 0, 0, 0, 40, 2, {none, none}},
    };
    for (const Row& row : rows) {
        std::vector<float> out;
        resampleToPixels(row.values, row.firstCenter, row.lastCenter, out, row.visibleStart, row.visibleEnd, row.width,
                         none);
        ASSERT_EQ(out.size(), row.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (row.expected[i] == none)
                EXPECT_EQ(out[i], none) << "column " << i;
            else
                EXPECT_NEAR(out[i], row.expected[i], 1e-4) << "column " << i;
        }
    }
}
