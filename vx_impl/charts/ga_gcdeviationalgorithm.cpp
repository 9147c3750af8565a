/*
 * Computes, per window, the skew (a - b) / (a + b) of the first letter's count a against the
 * second's count b. Both counts ride in one 64-bit sum that SlidingWindows accumulates.
 */
#include "ga_gcdeviationalgorithm.h"

#include "slidingwindows.h"

#include <openapi/sequence.h>
#include <openapi/workspace.h>

#include <algorithm>
#include <array>

GA_GCDeviationAlgorithm::GA_GCDeviationAlgorithm(char first, char second, QObject* parent, Workspace* workspace,
                                                 const QString& name, const QString& detailsText)
    : GraphAlgorithm(parent, workspace, name, QString(), detailsText)
    , first(first)
    , second(second)
{
}

void GA_GCDeviationAlgorithm::calculate(const WindowParams& params, std::vector<GraphData*>& result)
{
    auto* series = new GraphData(params.count, getGraphColor(0), getName(), 0);
    result.push_back(series);
    const Sequence* sequence = workspace != nullptr ? workspace->getSequence() : nullptr;
    if (sequence == nullptr || !SlidingWindows::fits(params, sequence->getLength()))
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(sequence->getData());
    // One counter per letter, packed so that one table entry adds to either: a in the low half.
    constexpr qint64 bUnit = qint64(1) << 32;
    std::array<qint64, 256> weight{};
    weight[static_cast<unsigned char>(second)] = bUnit;
    weight[static_cast<unsigned char>(first)] = 1;
    SlidingWindows::forEach<qint64>(
        params, params.windowSize, [&](qint64& packed, qint64 p) { packed += weight[data[p]]; },
        [&](int i, qint64 packed) {
            const double a = static_cast<double>(packed & (bUnit - 1));
            const double b = static_cast<double>(packed >> 32);
            // For a window with neither letter, 0.001 keeps the result at 0 / 0.001 = 0. Example:
            // a = 30, b = 10 gives 20 / 40 = 0.5.
            series->values[i] = static_cast<float>((a - b) / std::max(a + b, static_cast<double>(0.001f)));
        });
}
