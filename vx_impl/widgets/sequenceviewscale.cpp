/*
 * Implements a sequence view's scale. The constructor sets up the zoom slider from the sequence
 * length. updateVisibleLength must then run whenever the image width or zoom distance changes: it
 * sets visibleLength, pulls visibleStart back inside the sequence and derives pixelsPerBase, which
 * the ruler and the pixel conversions use. Moves pass through targetOf, which picks a raw start,
 * and apply, which clamps it with clampStart and stores it.
 */
#include "sequenceviewscale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

SequenceViewScale::ZoomSetup setupScale(int kind, int length)
{
    // For a length of 10000, c takes 1000, 3000 and 9000, giving 4 levels and a slider maximum of
    // 5. Below 1000 bases there is 1 level, and the slider is disabled with maximum 1.
    int levels = 1;
    // 64-bit: the level lengths pass 2^31 for sequences above some 1.6 Gb.
    for (qint64 c = SequenceViewScale::firstZoomLength; c <= length; c *= SequenceViewScale::zoomFactor)
        ++levels;
    SequenceViewScale::ZoomSetup zoom{};
    zoom.enabled = levels > 1;
    zoom.maximum = zoom.enabled ? levels + 1 : 1;
    // The detailed view starts at the base level and the panoramic view one level wider; with
    // maximum 5 they get 5 and 4.
    zoom.value = kind == SequenceViewScale::DetailedKind ? zoom.maximum : std::max(zoom.maximum - 1, 1);
    return zoom;
}

} // namespace

SequenceViewScale::SequenceViewScale(int kind, int sequenceLength)
    : kind(kind)
    , sequenceLength(std::max(sequenceLength, 0))
    , zoom(setupScale(kind, this->sequenceLength))
{
}

qint64 SequenceViewScale::nearest(double x)
{
    return qint64(std::floor(x + 0.5));
}

qint64 SequenceViewScale::getScaleLength(int distance) const
{
    if (distance <= 0)
        return 0;
    // On a 5000-base sequence, distance 3 grows 1000 to 3000 to 9000 and is capped to 5000. Growth
    // also stops early once the length reaches the sequence.
    qint64 length = firstZoomLength;
    for (int i = 1; i < distance && length < sequenceLength; ++i)
        length *= zoomFactor;
    return std::min<qint64>(length, sequenceLength);
}

void SequenceViewScale::updateVisibleLength(int width, int characterWidth, int distance)
{
    imageWidth = width;
    this->distance = distance;
    // At the base level the window holds the whole cells that fit: width 800 with 8-pixel
    // characters gives 100 bases. A zero character width gives an empty window.
    if (distance == 0)
        visibleLength = std::min(characterWidth > 0 ? width / characterWidth : 0, sequenceLength);
    else
        visibleLength = int(getScaleLength(distance));
    visibleLength = std::max(visibleLength, 0);
    // visibleLength never exceeds sequenceLength, so the pulled-back start stays at or above 0.
    if (visibleStart + visibleLength > sequenceLength)
        visibleStart = sequenceLength - visibleLength;
    // An empty window (an empty sequence, or an image not laid out yet) has no scale at all.
    pixelsPerBase = visibleLength > 0 ? float(double(width) / visibleLength) : 0.0f;
}

int SequenceViewScale::getScrollBarPageStep() const
{
    // Stays within the scroll range: on a 150-base sequence with a 100-base window the page step
    // is 50.
    return std::min(visibleLength, sequenceLength - visibleLength);
}

int SequenceViewScale::getScaleValueForLength(int length) const
{
    if (visibleLength < length)
        return zoom.maximum;
    if (length < firstZoomLength)
        return zoom.maximum - 1;
    // With maximum 5, a length of 5000 divides to 1666 and then 555, so n is 3 and the value is 2;
    // that level shows 9000 bases, enough to cover 5000.
    int n = 1;
    while (length > firstZoomLength) {
        length /= zoomFactor;
        ++n;
    }
    return zoom.maximum - n;
}

std::optional<int> SequenceViewScale::targetOf(Move move, int position) const
{
    const int s = visibleStart, v = visibleLength, L = sequenceLength;
    int target = s;
    switch (move) {
    case Move::SetStartForced:
        // Bypasses the no-op test even when position equals the current start; apply still clamps
        // it.
        return position;
    case Move::SetStart:
    case Move::MoveTo:
        target = position;
        break;
    case Move::Ensure:
        if (isWellVisible(position))
            return std::nullopt;
        // Puts the position mid-window: with v 100, position 500 gives 450.
        target = position - v / 2;
        break;
    case Move::Center:
        target = position - v / 2;
        break;
    case Move::LineLeft:
        // Steps a twentieth of the window. Below 20 bases the step is 0 and the move reports
        // nothing.
        target = std::max(s - v / 20, 0);
        break;
    case Move::LineRight:
        target = std::min(s + v / 20, L - v);
        break;
    case Move::PageLeft:
        target = s - v > 0 ? s - v : 0;
        break;
    case Move::PageRight:
        // May pass L - v; clampStart pulls it back.
        target = std::min(s + v, L);
        break;
    }
    if (target == s)
        return std::nullopt;
    return target;
}

int SequenceViewScale::clampStart(int target) const
{
    return std::max(std::min(target, sequenceLength - visibleLength), 0);
}

std::optional<int> SequenceViewScale::apply(Move move, int position)
{
    const std::optional<int> target = targetOf(move, position);
    if (target)
        visibleStart = clampStart(*target);
    // The start answered is the clamped one. It can equal the old start, as with PageRight at the
    // sequence's end.
    return target ? std::optional<int>(visibleStart) : std::nullopt;
}

int SequenceViewScale::zoomTarget(int oldLength) const
{
    const int newLength = visibleLength;
    // Zooming in from 3000 to 1000 bases at start 0 moves the start to 1000, keeping the middle at
    // 1500.
    if (newLength < oldLength)
        return std::min(visibleStart + (oldLength - newLength) / 2, sequenceLength);
    return std::max(visibleStart - (newLength - oldLength) / 2, 0);
}

SequenceViewScale::RulerGeometry SequenceViewScale::getRulerGeometry() const
{
    RulerGeometry ruler{};
    // Half a base cell: 8 pixels per base gives 4.
    ruler.originX = kind == DetailedKind && isBaseLevel() ? int(nearest(pixelsPerBase * 0.5)) : 0;
    // Spans from the first base to the last: 100 bases at 8 pixels give 792.
    ruler.length = int(nearest(double(visibleLength - 1) * pixelsPerBase));
    ruler.first = visibleStart + 1;
    ruler.last = visibleStart + visibleLength;
    return ruler;
}

bool SequenceViewScale::isRangeVisible(int a, int b) const
{
    return a <= visibleStart + visibleLength - 1 && b >= visibleStart;
}

bool SequenceViewScale::isWellVisible(int position) const
{
    return visibleStart <= position && position < visibleStart + visibleLength - 10;
}

int SequenceViewScale::positionToX(int position, bool clamp) const
{
    if (clamp) {
        if (position <= visibleStart)
            return 0;
        if (position >= visibleStart + visibleLength)
            return imageWidth;
    }
    // Computed in 64 bits so that positions far outside the window do not overflow before the
    // clamp to int.
    const qint64 x = nearest(double(qint64(position) - visibleStart) * pixelsPerBase);
    return int(std::clamp<qint64>(x, INT_MIN, INT_MAX));
}

int SequenceViewScale::positionAtX(int x) const
{
    if (pixelsPerBase <= 0)
        return visibleStart;
    const qint64 position = qint64(visibleStart) + nearest(double(x) / pixelsPerBase);
    // The clamp keeps the result at or above 0, so a pointer dragged left of the image never
    // yields a negative position.
    return int(std::clamp<qint64>(position, 0, visibleStart + visibleLength));
}

std::optional<int> SequenceViewScale::panoramicStartFollowing(int detStart, int detLength, int panStart,
                                                              int panLength)
{
    if (detStart >= panStart && detStart + detLength <= panStart + panLength)
        return std::nullopt;
    // Moving right with detailed 500+100 and panoramic 0+400 gives 200, so both windows end at
    // 600.
    return detStart >= panStart ? detStart - panLength + detLength : detStart;
}

bool SequenceViewScale::otherViewFollowsZoom(int otherVisibleLength) const
{
    return kind == DetailedKind ? otherVisibleLength < visibleLength : otherVisibleLength > visibleLength;
}
