#pragma once

#include <openapi/graphalgorithm.h>

#include <QtGlobal>

// One pass over the windows of a WindowParams layout. The windows are measured in units (bytes, or
// the pairs of neighbouring bytes); each unit enters the running counts once when the first window
// reaches it and leaves once when the windows have passed it, so a chart over a whole genome reads
// every byte about twice, however much its windows overlap.
namespace SlidingWindows {

// True when every window of params lies inside a sequence of seqLength bytes.
inline bool fits(const WindowParams& params, int seqLength)
{
    if (params.count <= 0)
        return params.count == 0;
    if (params.start < 0 || params.windowSize <= 0 || (params.count > 1 && params.step <= 0))
        return false;
    const qint64 lastEnd =
        static_cast<qint64>(params.start) + static_cast<qint64>(params.count - 1) * params.step + params.windowSize;
    return lastEnd <= seqLength;
}

// For window i = 0 .. count - 1: units [start + i * step, start + i * step + units) are entered,
// every unit before them has left, and take(i) reads the counts.
template <typename Enter, typename Leave, typename Take>
void forEach(const WindowParams& params, int units, Enter enter, Leave leave, Take take)
{
    qint64 begin = params.start;
    qint64 end = params.start;
    for (int i = 0; i < params.count; ++i) {
        const qint64 a = params.start + static_cast<qint64>(i) * params.step;
        const qint64 b = a + units;
        while (begin < a && begin < end)
            leave(begin++);
        if (begin < a)
            begin = end = a;
        while (end < b)
            enter(end++);
        take(i);
    }
}

} // namespace SlidingWindows
