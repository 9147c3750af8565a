/*
 * Tests SequenceViewScale, which spreads the bases of a sequence over a view's pixel width by zoom
 * level (a distance from the base level). It keeps a visible window [start, start + length) inside
 * the sequence, moves that window, and converts between positions and x. scaleAt() builds a scale
 * in the order the tests rely on: construct it with a kind and a length, call
 * updateVisibleLength() with the width, 8-pixel letters and a distance, then force the start. The
 * cases fix levels that triple from 1,000 bases, the moves and their no-ops, rounding of positions
 * and pixels, the panoramic window following the detailed one, and ruler geometry.
 */
#include <vx_impl/widgets/sequenceviewscale.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Move = SequenceViewScale::Move;

// The two view kinds differ in the zoom value a view opens at and in the ruler's origin.
constexpr int det = SequenceViewScale::DetailedKind;
constexpr int pan = SequenceViewScale::PanoramicKind;

// A view of `length` bases drawn `width` pixels wide at distance d from the base level (8-pixel
// letters), its window starting at `start`.
SequenceViewScale scaleAt(int length, int width, int distance, int start = 0, int kind = det)
{
    SequenceViewScale scale(kind, length);
    scale.updateVisibleLength(width, 8, distance);
    // The forced move sets the start even when it equals the current one; the window length is set
    // first because the start is clamped against it.
    scale.apply(Move::SetStartForced, start);
    return scale;
}

} // namespace

TEST(SequenceViewScale, ZoomLevelsGrowByThreeFromAThousandBasesToTheWholeSequence)
{
    struct Case {
        int length, kind, maximum, value;
        bool enabled;
    };
    const Case cases[] = {
        {5000000, det, 10, 10, true},      // the detailed view starts at the base level
        {5000000, pan, 10, 9, true},       // the panoramic view a level above it
        {999, det, 1, 1, false},           // too short to zoom: both views stay at the base level
        {999, pan, 1, 1, false},
        {0, pan, 1, 1, false},
        {1000, pan, 3, 2, true},
        {2000000000, det, 16, 16, true},   // level lengths beyond 32 bits on the way
    };
    for (const Case& c : cases) {
        // maximum is the number of zoom values and value the one a view opens at: the base level
        // for the detailed view and one above it for the panoramic view. Below 1,000 bases both
        // are 1, with zoom disabled.
        const SequenceViewScale::ZoomSetup zoom = SequenceViewScale(c.kind, c.length).getZoomSetup();
        EXPECT_EQ(zoom.maximum, c.maximum) << c.length;
        EXPECT_EQ(zoom.value, c.value) << c.length << " kind " << c.kind;
        EXPECT_EQ(zoom.enabled, c.enabled) << c.length;
    }

    const SequenceViewScale genome(det, 5000000);
    // Distance d shows 1,000 times 3 to the power d minus 1 bases, capped at the sequence length;
    // at d = 9 that would be 6,561,000, which is capped to 5,000,000. Distance 0 is the letter
    // level, with no fixed length.
    const qint64 lengths[] = {0, 1000, 3000, 9000, 27000, 81000, 243000, 729000, 2187000, 5000000, 5000000};
    for (int d = 0; d <= 10; ++d)
        EXPECT_EQ(genome.getScaleLength(d), lengths[d]) << "distance " << d;
}

TEST(SequenceViewScale, VisibleLengthFollowsTheLevelAndTheWindowStaysInsideTheSequence)
{
    struct Case {
        int length, width, distance, start;
        int visibleLength, visibleStart;
        float pixelsPerBase;
        int scrollMax, pageStep;
    };
    // At distance 0 each base takes one 8-pixel cell, so 800 pixels show 100 bases. The scroll
    // maximum is the sequence length minus the window, and the page step is the window, or 0 once
    // the whole sequence fits.
    const Case cases[] = {
        {5000000, 800, 0, 0, 100, 0, 8.0f, 4999900, 100},             // one letter cell per base
        {5000000, 800, 2, 0, 3000, 0, 800.0f / 3000, 4997000, 3000},  // value 8 of 10
        {5000000, 800, 9, 0, 5000000, 0, 800.0f / 5000000, 0, 0},     // value 1: the whole sequence
        {5000000, 800, 2, 4999900, 3000, 4997000, 800.0f / 3000, 4997000, 3000},
        {50, 800, 0, 0, 50, 0, 16.0f, 0, 0},                          // fewer bases than letter cells
        {0, 800, 0, 0, 0, 0, 0.0f, 0, 0},                             // an empty sequence has no scale
        {5000000, 0, 0, 0, 0, 0, 0.0f, 5000000, 0},                   // nor a view not laid out yet
    };
    for (const Case& c : cases) {
        SequenceViewScale scale(det, c.length);
        // The start is set at distance 0 before the real width and distance apply, so a start near
        // the end shows a longer window pulled back inside the sequence: 4999900 becomes 5000000
        // minus 3000, that is 4997000.
        scale.updateVisibleLength(800, 8, 0);
        scale.apply(Move::SetStartForced, c.start);
        scale.updateVisibleLength(c.width, 8, c.distance);
        EXPECT_EQ(scale.getVisibleLength(), c.visibleLength) << c.length << " d " << c.distance;
        EXPECT_EQ(scale.getVisibleStart(), c.visibleStart) << c.length << " d " << c.distance;
        EXPECT_FLOAT_EQ(scale.getPixelsPerBase(), c.pixelsPerBase) << c.length << " d " << c.distance;
        EXPECT_EQ(scale.getScrollBarMaximum(), c.scrollMax) << c.length << " d " << c.distance;
        EXPECT_EQ(scale.getScrollBarPageStep(), c.pageStep) << c.length << " d " << c.distance;
    }
}

TEST(SequenceViewScale, ZoomToSelectionNeverZoomsOut)
{
    struct Case {
        int distance, selection, value;
    };
    // At value 8 the window holds 3,000 bases: a selection of 1,001 to 3,000 bases keeps value 8,
    // and one of 1,000 or fewer moves to 9, the 1,000-base level. At distance 9 the whole sequence
    // is on view, so any length gives 1.
    const Case cases[] = {
        {2, 5000, 10},   // wider than the 3,000-base window: the base level
        {2, 3000, 8},
        {2, 2999, 8},
        {2, 1001, 8},
        {2, 1000, 9},
        {2, 500, 9},
        {9, 5000000, 1},
        {9, 4999999, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleAt(5000000, 800, c.distance).getScaleValueForLength(c.selection), c.value)
            << c.selection << " bases at distance " << c.distance;
}

TEST(SequenceViewScale, MovesOfTheVisibleRange)
{
    struct Case {
        int start;
        Move move;
        int position;
        std::optional<int> result;  // the new start; nothing for a no-op
    };
    // 10,000 bases, a window of 1,000: a line is 50 bases, a page 1,000.
    const Case cases[] = {
        {0, Move::LineLeft, 0, std::nullopt},
        {30, Move::LineLeft, 0, 0},
        {500, Move::LineLeft, 0, 450},
        {0, Move::LineRight, 0, 50},
        {8990, Move::LineRight, 0, 9000},
        {9000, Move::LineRight, 0, std::nullopt},
        {500, Move::PageLeft, 0, 0},
        {2500, Move::PageLeft, 0, 1500},
        {0, Move::PageLeft, 0, std::nullopt},
        {8500, Move::PageRight, 0, 9000},
        {9000, Move::PageRight, 0, 9000},   // aims at the sequence's end, so it is not a no-op
        {4000, Move::Center, 4000, 3500},
        {3500, Move::Center, 4000, std::nullopt},
        {0, Move::Center, 100, 0},
        {4000, Move::Ensure, 4989, std::nullopt},  // 11 bases before the window's end
        {4000, Move::Ensure, 4995, 4495},          // 5 bases before it
        {4000, Move::Ensure, 4990, 4490},
        {4000, Move::Ensure, 3999, 3499},
        {4000, Move::MoveTo, 4000, std::nullopt},
        {4000, Move::MoveTo, 10000, 9000},  // End: the window ends at the last base
        {4000, Move::MoveTo, 0, 0},         // Home
        {4000, Move::SetStart, 4000, std::nullopt},
        {4000, Move::SetStartForced, 4000, 4000},
        {4000, Move::SetStart, -20, 0},
    };
    for (const Case& c : cases) {
        // Distance 1 gives a 1,000-base window over 10,000 bases, so starts run from 0 to 9000.
        // Line moves clamp to that range, so 8990 goes to 9000, not to 9040.
        SequenceViewScale scale = scaleAt(10000, 800, 1, c.start);
        ASSERT_EQ(scale.getVisibleStart(), c.start);
        // apply() returns the new start, or nullopt when the window would not change, in which
        // case the start stays as it was.
        EXPECT_EQ(scale.apply(c.move, c.position), c.result)
            << "from " << c.start << " move " << int(c.move) << " with " << c.position;
        EXPECT_EQ(scale.getVisibleStart(), c.result.value_or(c.start));
    }

    // 120 pixels divided by 8-pixel letters gives 15 cells; with so short a window the tests
    // expect no line moves at all.
    SequenceViewScale fewBases = scaleAt(10000, 120, 0, 100);  // 15 letters wide
    ASSERT_EQ(fewBases.getVisibleLength(), 15);
    EXPECT_EQ(fewBases.apply(Move::LineRight), std::nullopt) << "fewer than 20 bases do not move by lines";
    EXPECT_EQ(fewBases.apply(Move::LineLeft), std::nullopt);
}

TEST(SequenceViewScale, ZoomingKeepsTheMiddleOfTheWindow)
{
    // The argument is the previous window length. The old window [4000, 7000) has its middle at
    // 5500, so the 1,000-base window starts at 5000. Growing from [4000, 5000) puts 4500 minus
    // 1500 at 3000. From [500, 1500), a 9,000-base window would start below 0 and is clamped to 0.
    SequenceViewScale scale = scaleAt(10000, 800, 2, 4000);  // [4000, 7000)
    scale.updateVisibleLength(800, 8, 1);
    EXPECT_EQ(scale.zoomTarget(3000), 5000);
    scale = scaleAt(10000, 800, 1, 4000);
    scale.updateVisibleLength(800, 8, 2);
    EXPECT_EQ(scale.zoomTarget(1000), 3000);
    scale = scaleAt(10000, 800, 1, 500);
    scale.updateVisibleLength(800, 8, 3);
    EXPECT_EQ(scale.zoomTarget(1000), 0);
}

TEST(SequenceViewScale, PositionsAndPixelsRoundHalfwayUp)
{
    // 500 pixels over a 1,000-base window give half a pixel per base, so 4001 maps to 0.5 and 3997
    // to minus 1.5, which round to 1 and minus 1. Clamping keeps x within 0 to 500, and
    // positionAtX() stops at the window's end, 5000, but not at its start.
    const SequenceViewScale scale = scaleAt(10000, 500, 1, 4000);  // half a pixel per base
    struct ToX {
        int position;
        bool clamp;
        int x;
    };
    const ToX toX[] = {
        {4000, false, 0},  {4001, false, 1},  {4003, false, 2},  {3999, false, 0}, {3997, false, -1},
        {6000, false, 1000}, {3999, true, 0}, {4001, true, 1},    {5000, true, 500}, {6000, true, 500},
    };
    for (const ToX& c : toX)
        EXPECT_EQ(scale.positionToX(c.position, c.clamp), c.x) << c.position << (c.clamp ? " clamped" : "");

    const std::pair<int, int> atX[] = {{0, 4000}, {1, 4002}, {500, 5000}, {900, 5000}, {-100, 3800}};
    for (const auto& [x, position] : atX)
        EXPECT_EQ(scale.positionAtX(x), position) << "x " << x;

    // nearest() rounds halves up, towards positive infinity, so minus 1.5 gives minus 1 and minus
    // 0.5 gives 0.
    EXPECT_EQ(SequenceViewScale::nearest(1.5), 2);
    EXPECT_EQ(SequenceViewScale::nearest(-1.5), -1);
    EXPECT_EQ(SequenceViewScale::nearest(-0.5), 0);
    EXPECT_EQ(SequenceViewScale::nearest(2.4999), 2);
}

TEST(SequenceViewScale, DraggingPastTheLeftEdgeNeverGivesANegativePosition)
{
    const SequenceViewScale atStart = scaleAt(10000, 500, 1, 0);
    EXPECT_EQ(atStart.positionAtX(-100), 0);
    EXPECT_EQ(atStart.positionAtX(-1), 0);
    // From start 30, x = minus 100 would be 30 minus 200; the result stops at 0. An empty sequence
    // gives 0 for any x.
    EXPECT_EQ(scaleAt(10000, 500, 1, 30).positionAtX(-100), 0);
    EXPECT_EQ(scaleAt(0, 500, 0).positionAtX(40), 0);
}

TEST(SequenceViewScale, VisibilityOfRangesAndPositions)
{
    // Window [4000, 5000): a range is visible when its closed ends overlap the window. A position
    // is well visible from the start up to 4989, 11 bases before the end.
    const SequenceViewScale scale = scaleAt(10000, 800, 1, 4000);
    EXPECT_FALSE(scale.isRangeVisible(3000, 3999));
    EXPECT_TRUE(scale.isRangeVisible(3000, 4000));
    EXPECT_TRUE(scale.isRangeVisible(4999, 6000));
    EXPECT_FALSE(scale.isRangeVisible(5000, 6000));
    EXPECT_TRUE(scale.isWellVisible(4000));
    EXPECT_TRUE(scale.isWellVisible(4989));
    EXPECT_FALSE(scale.isWellVisible(4990));
    EXPECT_FALSE(scale.isWellVisible(3999));
}

TEST(SequenceViewScale, ThePanoramicWindowFollowsTheDetailedOne)
{
    // The panoramic window [1000, 4000).
    EXPECT_EQ(SequenceViewScale::panoramicStartFollowing(1500, 100, 1000, 3000), std::nullopt);
    // While the detailed window lies inside [1000, 4000) the panoramic start is kept. When it
    // pokes out on the right, 3950 + 100 minus 3000 puts the new start at 1050; on the left, the
    // panoramic window starts where the detailed one does.
    EXPECT_EQ(SequenceViewScale::panoramicStartFollowing(1000, 3000, 1000, 3000), std::nullopt);
    EXPECT_EQ(SequenceViewScale::panoramicStartFollowing(3950, 100, 1000, 3000), 1050);  // right ends meet
    EXPECT_EQ(SequenceViewScale::panoramicStartFollowing(900, 100, 1000, 3000), 900);    // left ends meet

    const SequenceViewScale detailed = scaleAt(10000, 800, 2, 0, det);  // 3,000 bases
    // The call is true when the panoramic window is shorter than the detailed one, whichever view
    // it is called on: 1,000 against 3,000.
    EXPECT_TRUE(detailed.otherViewFollowsZoom(1000));
    EXPECT_FALSE(detailed.otherViewFollowsZoom(3000));
    const SequenceViewScale panoramic = scaleAt(10000, 800, 1, 0, pan);  // 1,000 bases
    EXPECT_TRUE(panoramic.otherViewFollowsZoom(3000));
    EXPECT_FALSE(panoramic.otherViewFollowsZoom(1000));
}

TEST(SequenceViewScale, TheRulerSpansTheVisibleBasesFromTheFirstToTheLast)
{
    struct Case {
        int kind, width, distance, start;
        SequenceViewScale::RulerGeometry ruler;
    };
    // first and last are 1-based. At letter level the detailed ruler starts mid-cell at x = 4 and
    // spans 99 cells, 792 pixels, while the panoramic one starts at 0. Zoomed out, the length is
    // the number of visible bases minus one, times pixels per base, rounded half up.
    const Case cases[] = {
        {det, 800, 0, 4000, {4, 792, 4001, 4100}},    // 100 cells of 8 pixels, from the middle of the first
        {pan, 800, 0, 4000, {0, 792, 4001, 4100}},
        {det, 800, 1, 4000, {0, 799, 4001, 5000}},    // 999 * 0.8 = 799.2
        {det, 500, 1, 0, {0, 500, 1, 1000}},          // 999 * 0.5 = 499.5 rounds up
    };
    for (const Case& c : cases) {
        const SequenceViewScale::RulerGeometry ruler =
            scaleAt(10000, c.width, c.distance, c.start, c.kind).getRulerGeometry();
        EXPECT_EQ(ruler.originX, c.ruler.originX) << c.kind << " d " << c.distance;
        EXPECT_EQ(ruler.length, c.ruler.length) << c.kind << " d " << c.distance;
        EXPECT_EQ(ruler.first, c.ruler.first);
        EXPECT_EQ(ruler.last, c.ruler.last);
    }
}
