/*
 * Computes where the detailed view's rows lie and which colours they get, from the line height and
 * sequence length alone. Translation rows are chosen from a stretch's frame, which getRowY derives
 * and getLocationRowY and getRowRect reuse.
 */
#include "detviewlayout.h"

#include <vx_impl/widgets/sequenceviewscale.h>

#include <algorithm>

namespace {

// The frame of a position: never negative, even for positions that an odd feature or selection
// places before the sequence's start or past its end.
int frameOf(qint64 offset)
{
    // C++ % keeps the sign of the dividend, so -4 % 3 is -1; adding 3 and taking % 3 again gives
    // 2.
    return int(((offset % 3) + 3) % 3);
}

} // namespace

// A negative length is stored as 0.
DetViewLayout::DetViewLayout(int lineHeight, int sequenceLength)
    : h(lineHeight)
    , sequenceLength(std::max(sequenceLength, 0))
{
}

int DetViewLayout::getDirectFrameRowY(int frame) const
{
    // Frame 0 sits at 1, frame 2 at 2h + 1, just above the direct strand.
    return getDirectRowY() - (3 - frame) * h;
}

int DetViewLayout::getComplementFrameRowY(int frame) const
{
    return getComplementRowY() + (3 - frame) * h;
}

int DetViewLayout::getRowY(Row row, int a, int b) const
{
    switch (row) {
    case Row::DirectStrand:
        return getDirectRowY();
    case Row::DirectTranslation:
        return getDirectFrameRowY(frameOf(a));
    case Row::ComplementStrand:
        return getComplementRowY();
    case Row::ComplementTranslation:
        // With L = 10 and b = 7, L - b = 3 gives frame 0.
        return getComplementFrameRowY(frameOf(qint64(sequenceLength) - b));
    }
    // Only reached if row holds a value outside the enum.
    return getDirectRowY();
}

QRect DetViewLayout::getRowRect(const SequenceViewScale& scale, Row row, int a, int b) const
{
    const int x1 = scale.positionToX(a, true);
    const int x2 = scale.positionToX(b, true);
    return QRect(x1, getRowY(row, a, b), std::max(x2 - x1, 1), h);
}

int DetViewLayout::getLocationRowY(int start, int end, bool complement, bool onTranslation) const
{
    Row row;
    if (complement)
        row = onTranslation ? Row::ComplementTranslation : Row::ComplementStrand;
    else
        row = onTranslation ? Row::DirectTranslation : Row::DirectStrand;
    return getRowY(row, start, end);
}

QColor DetViewLayout::getBaseColor(char base)
{
    switch (base) {
    case 'A':
        return QColor(0, 150, 0);
    case 'C':
        return QColor(0, 0, 200);
    case 'G':
        return QColor(0, 0, 0);
    case 'T':
        return QColor(200, 0, 0);
    case 'N':
        return QColor(100, 100, 100);
    default:
        return QColor(255, 0, 0);
    }
}
