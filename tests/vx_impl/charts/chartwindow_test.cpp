#include <vx_impl/charts/chartwindow.h>

#include <gtest/gtest.h>

TEST(ChartWindow, AutomaticChoiceFollowsTheVisibleLength)
{
    struct Row {
        int position, length, width;
        int min, max, window, step, shownPosition;
    };
    const Row rows[] = {
        {1, 200, 800, 10, 100, 20, 4, 1},
        {1, 299, 800, 10, 100, 20, 4, 1},
        {1, 300, 800, 25, 250, 50, 10, 1},
        {1, 5000, 800, 25, 250, 50, 10, 1},
        {1, 50000, 800, 310, 3100, 620, 124, 1},
        {3, 5000, 800, 25, 250, 100, 20, 3},
        // A position left over from the slider's first range of 0 to 10.
        {10, 5000, 800, 25, 250, 75, 15, 2},
        // More pixels than bases: windows of a few bases, never of none.
        {1, 10000, 20000, 5, 50, 10, 2, 1},
    };
    for (const Row& row : rows) {
        ChartWindow window;
        window.maxWindowSize = 1; // a window was chosen before, so the position counts
        const int shown = window.chooseAuto(row.position, row.length, row.width);
        EXPECT_EQ(window.minWindowSize, row.min) << row.length;
        EXPECT_EQ(window.maxWindowSize, row.max) << row.length;
        EXPECT_EQ(window.windowSize, row.window) << row.length;
        EXPECT_EQ(window.step, row.step) << row.length;
        EXPECT_EQ(shown, row.shownPosition) << row.length;
        EXPECT_TRUE(window.stepInPercent);
        EXPECT_EQ(window.stepPercent, 20);
    }
    // The first choice starts at position 1 whatever the slider says.
    ChartWindow first;
    EXPECT_EQ(first.chooseAuto(7, 200, 800), 1);
    EXPECT_EQ(first.windowSize, 20);
}

TEST(ChartWindow, SliderPositionsAndStepGuards)
{
    ChartWindow window;
    window.minWindowSize = 10;
    window.maxWindowSize = 100;
    window.stepPercent = 20;
    window.applySliderValue(9);
    EXPECT_EQ(window.windowSize, 100);
    EXPECT_EQ(window.step, 20);
    // Percent mode: the slider's step has a lower bound of 1, the properties' figure has none.
    window.minWindowSize = window.maxWindowSize = 4;
    window.applySliderValue(0);
    EXPECT_EQ(window.step, 1);
    EXPECT_EQ(window.getStepValue(), 0);
    // One slider position would divide by zero: the window is the minimum.
    window.sliderPositions = 1;
    window.minWindowSize = 30;
    window.maxWindowSize = 300;
    window.applySliderValue(5);
    EXPECT_EQ(window.windowSize, 30);
    // Absolute steps stay as set.
    window.stepInPercent = false;
    window.step = 7;
    window.applySliderValue(0);
    EXPECT_EQ(window.step, 7);
    EXPECT_EQ(window.getStepValue(), 7);
}

TEST(ChartWindow, CoverWidensByHalfAWindowAndStaysInTheSequence)
{
    struct Row {
        int visibleStart, visibleEnd, length, window, step;
        bool computed;
        int start, count;
    };
    const Row rows[] = {
        {0, 1000, 1000, 100, 20, true, 0, 46},
        {1000, 2000, 10000, 100, 20, true, 940, 52},
        {1010, 2000, 10000, 100, 30, true, 960, 34},
        // Narrower than one window.
        {0, 99, 1000, 100, 20, false, 0, 0},
        // A window longer than the sequence is the sequence.
        {0, 10, 10, 50, 1, true, 0, 1},
        // A step of 0 counts as 1.
        {0, 10, 10, 5, 0, true, 0, 6},
        // A step larger than the window near the end leaves no whole window.
        {0, 10, 10, 4, 7, true, 0, 1},
        {0, 10, 10, 4, 11, false, 0, 0},
        {0, 0, 0, 4, 1, false, 0, 0},
    };
    for (const Row& row : rows) {
        const auto params = ChartWindow::cover(row.visibleStart, row.visibleEnd, row.length, row.window, row.step);
        ASSERT_EQ(params.has_value(), row.computed) << row.visibleStart << " " << row.window << " " << row.step;
        if (!params)
            continue;
        EXPECT_EQ(params->start, row.start) << row.visibleStart;
        EXPECT_EQ(params->count, row.count) << row.visibleStart;
        EXPECT_GE(params->windowSize, 1);
        EXPECT_GE(params->step, 1);
        EXPECT_LE(qint64(params->start) + qint64(params->count - 1) * params->step + params->windowSize, row.length);
    }
}

TEST(ChartWindow, BoundsSetByHandPlaceTheWindowOnTheSlider)
{
    struct Row {
        int min, max, positions, window;
        int position, windowAfter;
    };
    const Row rows[] = {
        // Between two positions: the next larger one, the window stays until the slider moves.
        {100, 1000, 10, 350, 3, 350},
        // Exactly at a position: that position, so confirming unchanged bounds changes nothing.
        {100, 1000, 10, 400, 3, 400},
        {100, 1000, 10, 100, 0, 100},
        {100, 1000, 10, 50, 0, 100},
        {100, 1000, 10, 1000, 9, 1000},
        {100, 1000, 10, 5000, 9, 1000},
        // One position has no interval to divide: the minimum.
        {100, 1000, 1, 350, 0, 100},
    };
    for (const Row& row : rows) {
        ChartWindow window;
        window.minWindowSize = row.min;
        window.maxWindowSize = row.max;
        window.sliderPositions = row.positions;
        window.windowSize = row.window;
        EXPECT_EQ(window.positionForWindow(), row.position) << row.window << " " << row.positions;
        EXPECT_EQ(window.windowSize, row.windowAfter) << row.window << " " << row.positions;
    }
}
