#pragma once

#include <openapi/graphalgorithm.h>

#include <QtGlobal>

#include <deque>

// One pass over the windows of a WindowParams layout. The windows are measured in units (bytes, or
// the pairs of neighbouring bytes). The counts of the units from the first window's start on are
// kept as one running total, which every unit enters once; a window's counts are the total at its
// end less the total at its start. So a chart over a whole genome reads every byte once, however
// much its windows overlap.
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

// For window i = 0 .. count - 1, take(i, counts) receives the counts of the units
// [start + i * step, start + i * step + units); enter(total, u) adds unit u to a running total.
// Counts start at zero when value-initialised and subtract with operator-.
template <typename Counts, typename Enter, typename Take>
void forEach(const WindowParams& params, int units, Enter enter, Take take)
{
    Counts total{};
    qint64 position = params.start;
    const auto advanceTo = [&](qint64 to) {
        for (; position < to; ++position)
            enter(total, position);
    };
    const auto windowStart = [&](int i) { return params.start + static_cast<qint64>(i) * params.step; };
    // The totals at the starts of the windows whose end has not been reached yet, oldest first.
    std::deque<Counts> starts;
    int nextStart = 0;
    for (int i = 0; i < params.count; ++i) {
        const qint64 end = windowStart(i) + units;
        for (; nextStart < params.count && windowStart(nextStart) <= end; ++nextStart) {
            advanceTo(windowStart(nextStart));
            starts.push_back(total);
        }
        advanceTo(end);
        take(i, total - starts.front());
        starts.pop_front();
    }
}

} // namespace SlidingWindows
