#pragma once

#include <QtGlobal>

#include <optional>

// The arithmetic of a sequence view, kept apart from the widget: zoom levels, the visible range and
// its moves, and the conversion between positions and pixels.
//
// Positions are 0-based offsets into a sequence of L bases. The zoom level is the slider bar's value
// between 1 and its maximum; the distance d = maximum - value is 0 at the base level, where one base
// takes one character cell of the sequence font, and each further level shows 3 times as many bases,
// starting from 1,000.
class SequenceViewScale {
public:
    enum Kind { PanoramicKind = 1, DetailedKind = 2 };

    // The moves of the visible range; each computes a target start, or nothing when it is a no-op.
    enum class Move { SetStart, SetStartForced, Center, Ensure, LineLeft, LineRight, PageLeft, PageRight, MoveTo };

    // Where a view draws its coordinate ruler. The detailed view at the base level starts the ruler in
    // the middle of the first base's cell, after a short lead line with a tick from 0 to originX;
    // otherwise a tick at x = 2 marks the start and the ruler begins at 0.
    struct RulerGeometry {
        int originX;
        int length;
        int first;
        int last;
    };

    // The slider bar of a view, as it is set up for a sequence.
    struct ZoomSetup {
        int maximum;
        int value;
        bool enabled;
    };

    static constexpr int firstZoomLength = 1000;
    static constexpr int zoomFactor = 3;

    SequenceViewScale(int kind, int sequenceLength);

    int getKind() const { return kind; }
    int getSequenceLength() const { return sequenceLength; }
    int getVisibleStart() const { return visibleStart; }
    int getVisibleLength() const { return visibleLength; }
    float getPixelsPerBase() const { return pixelsPerBase; }
    int getImageWidth() const { return imageWidth; }

    const ZoomSetup& getZoomSetup() const { return zoom; }
    // The number of bases a level shows at distance d >= 1 from the base level.
    qint64 getScaleLength(int distance) const;
    // Recomputes the visible length for an image of the given width, keeping the range inside the
    // sequence; at the base level the character width decides how many bases fit.
    void updateVisibleLength(int width, int characterWidth, int distance);
    // The scroll bar that goes with the visible range.
    int getScrollBarMaximum() const { return sequenceLength - visibleLength; }
    int getScrollBarPageStep() const;
    // The slider value that shows a stretch of the given length: never a wider level than the current
    // one, so a stretch wider than the window sends the view to the base level.
    int getScaleValueForLength(int length) const;

    std::optional<int> targetOf(Move move, int position = 0) const;
    // The target start kept inside the sequence.
    int clampStart(int target) const;
    // Runs a move: the new visible start, or nothing when the move was a no-op.
    std::optional<int> apply(Move move, int position = 0);
    // Where the visible start goes when the zoom level changes from oldLength bases to the current
    // visible length, so that the middle of the window stays where it was.
    int zoomTarget(int oldLength) const;

    bool isBaseLevel() const { return distance == 0; }
    RulerGeometry getRulerGeometry() const;

    bool isRangeVisible(int a, int b) const;
    // s <= p < s + v - 10: the position lies in the window, clear of its last 10 bases.
    bool isWellVisible(int position) const;

    int positionToX(int position, bool clamp) const;
    // The position under pixel column x; never past the window's end, and never before the sequence's
    // start even while the pointer is dragged beyond the left edge.
    int positionAtX(int x) const;

    // When the detailed window [detStart, detStart + detLength) lies inside the panoramic one, nothing;
    // otherwise the new panoramic start that brings the right ends (moving right) or the left ends
    // (moving left) together.
    static std::optional<int> panoramicStartFollowing(int detStart, int detLength, int panStart, int panLength);
    // The panoramic view always shows at least as much as the detailed one: true when the other view's
    // slider must take this view's value after this view changed its zoom level.
    bool otherViewFollowsZoom(int otherVisibleLength) const;

    // Nearest integer, a value exactly halfway going to the larger one.
    static qint64 nearest(double x);

private:
    int kind;
    int sequenceLength;
    ZoomSetup zoom;
    int visibleStart = 0;
    int visibleLength = 0;
    int imageWidth = 0;
    int distance = 0;
    float pixelsPerBase = 0;
};
