#include <vx_impl/seqview/detviewlayout.h>
#include <vx_impl/widgets/sequenceviewscale.h>

#include <gtest/gtest.h>

namespace {

constexpr int h = 10;

} // namespace

TEST(DetViewLayout, NineRowsFromTheDirectFramesDownToTheComplementFrames)
{
    const DetViewLayout layout(h, 100);
    EXPECT_EQ(layout.getDirectFrameRowY(0), 1);
    EXPECT_EQ(layout.getDirectFrameRowY(1), 11);
    EXPECT_EQ(layout.getDirectFrameRowY(2), 21);
    EXPECT_EQ(layout.getDirectRowY(), 31);
    EXPECT_EQ(layout.getRulerY(), 41);
    EXPECT_EQ(layout.getComplementRowY(), 54);
    // The complement frames run the other way: frame 2 right under the strand.
    EXPECT_EQ(layout.getComplementFrameRowY(2), 64);
    EXPECT_EQ(layout.getComplementFrameRowY(1), 74);
    EXPECT_EQ(layout.getComplementFrameRowY(0), 84);
    EXPECT_EQ(layout.getDrawHeight(), 95);
}

TEST(DetViewLayout, LocationRowFollowsStrandAndReadingFrame)
{
    const DetViewLayout layout(h, 100);
    struct Case {
        int start, end;
        bool complement, onTranslation;
        int y;
    };
    const Case cases[] = {
        {10, 20, false, false, 31},  // strand rows ignore the frame
        {11, 20, false, false, 31},
        {10, 20, true, false, 54},
        {9, 20, false, true, 1},     // direct translation: the frame of the start
        {10, 20, false, true, 11},
        {11, 20, false, true, 21},
        {11, 99, false, true, 21},   // ... whatever the end
        {10, 100, true, true, 84},   // complement translation: the frame of the end, counted from L
        {10, 99, true, true, 74},
        {10, 98, true, true, 64},
        {11, 98, true, true, 64},    // ... whatever the start
        {0, 3, true, true, 74},      // (100 - 3) mod 3 = 1
        {90, 101, true, true, 64},   // an end past the sequence still lands on a translation row
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.getLocationRowY(c.start, c.end, c.complement, c.onTranslation), c.y)
            << "[" << c.start << ", " << c.end << ") complement " << c.complement << " on translation "
            << c.onTranslation;
}

TEST(DetViewLayout, RowRectanglesAreClampedToTheWindowAndAtLeastAPixelWide)
{
    // 100 bases of 8 pixels visible from position 50 of 1,000.
    SequenceViewScale scale(SequenceViewScale::DetailedKind, 1000);
    scale.updateVisibleLength(800, 8, 0);
    scale.apply(SequenceViewScale::Move::SetStartForced, 50);
    ASSERT_EQ(scale.getVisibleLength(), 100);
    const DetViewLayout layout(h, 1000);
    using Row = DetViewLayout::Row;
    struct Case {
        Row row;
        int a, b;
        QRect rect;
    };
    const Case cases[] = {
        {Row::DirectStrand, 60, 70, QRect(80, 31, 80, h)},
        {Row::ComplementStrand, 60, 70, QRect(80, 54, 80, h)},
        {Row::DirectTranslation, 60, 63, QRect(80, 1, 24, h)},          // 60 mod 3 = 0
        {Row::ComplementTranslation, 62, 65, QRect(96, 64, 24, h)},     // (1000 - 65) mod 3 = 2
        {Row::DirectStrand, 40, 55, QRect(0, 31, 40, h)},               // starts left of the window
        {Row::DirectStrand, 140, 200, QRect(720, 31, 80, h)},           // ends right of it
        {Row::DirectStrand, 60, 60, QRect(80, 31, 1, h)},               // empty stretch: one pixel
        {Row::DirectStrand, 300, 310, QRect(800, 31, 1, h)},            // wholly right of the window
        {Row::DirectStrand, 50, 151, QRect(0, 31, 800, h)},             // the strand background
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.getRowRect(scale, c.row, c.a, c.b), c.rect) << "[" << c.a << ", " << c.b << ")";
}

TEST(DetViewLayout, BaseColours)
{
    struct Case {
        char base;
        QColor color;
    };
    const Case cases[] = {
        {'A', QColor(0, 150, 0)}, {'C', QColor(0, 0, 200)},   {'G', QColor(0, 0, 0)},
        {'T', QColor(200, 0, 0)}, {'N', QColor(100, 100, 100)},
        // Everything else stands out in red, lower-case bases included.
        {'a', QColor(255, 0, 0)}, {'n', QColor(255, 0, 0)},   {'-', QColor(255, 0, 0)},
        {'\xC4', QColor(255, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetViewLayout::getBaseColor(c.base), c.color) << c.base;
}
