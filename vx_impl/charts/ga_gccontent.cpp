/*
 * Gives, for each window, the percentage of its bytes that are one of two chosen letters. A
 * 256-entry table of 0s and 1s is summed over each window by SlidingWindows.
 */
#include "ga_gccontent.h"

#include "slidingwindows.h"

#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <array>

GA_GCContent::GA_GCContent(char first, char second, QObject* parent, Workspace* workspace, const QString& name,
                           const QString& detailsText)
    : GraphAlgorithm(parent, workspace, name, QStringLiteral("%"), detailsText)
    , first(first)
    , second(second)
{
}

void GA_GCContent::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    auto* series = new GraphData(params.count, getGraphColor(0), getName(), 0);
    result.push_back(series);
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    if (sequence == nullptr || !SlidingWindows::fits(params, sequence->getLength()))
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(sequence->getData());
    std::array<int, 256> counted{};
    counted[static_cast<unsigned char>(first)] = 1;
    // If both letters are the same, the table holds a single 1, so that letter counts once.
    counted[static_cast<unsigned char>(second)] = 1;
    const double windowSize = static_cast<unsigned>(params.windowSize);
    // Example: 30 counted bytes in a window of 120 give 30 / 120 × 100 = 25.
    SlidingWindows::forEach<qint64>(
        params, params.windowSize, [&](qint64& n, qint64 p) { n += counted[data[p]]; },
        [&](int i, qint64 n) { series->values[i] = static_cast<float>(n / windowSize * 100); });
}
