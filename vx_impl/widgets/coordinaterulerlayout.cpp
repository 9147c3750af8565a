/*
 * Turns a value range and a pixel length into ruler ticks. It picks a 1-2-5 step wide enough for
 * the estimated labels, then places a tick at each multiple of that step strictly inside the
 * range. A tick shows its label only where the label clears both end labels.
 */
#include "coordinaterulerlayout.h"

#include "numberformat.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Counts digits while ignoring the sign: 0 gives 1 and -12345 gives 5.
int decimalDigits(qint64 n)
{
    int digits = 1;
    for (n = std::llabs(n); n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

// Example: range 1000, 4 digits, digitWidth 6 gives an estimate of 32 px per label. For length
// 300, steps 1 through 50 need too much, and step 100 needs 320; step 200 needs 160, so 200 is
// returned.
qint64 CoordinateRulerLayout::chooseStep(int length, qint64 range, int digits, int digitWidth)
{
    const qint64 estimatedWidth = qint64(digits) * digitWidth * 4 / 3;
    // Labels of steps above 1,000 carry a suffix in place of three digits, so they are narrower.
    auto pixelsNeeded = [&](qint64 s) {
        const qint64 labelWidth = s > 1000 ? estimatedWidth - 2 * digitWidth : estimatedWidth;
        return qint64(double(labelWidth) * double(range) / double(s));
    };
    qint64 s = 1;
    if (range > 2) {
        for (;;) {
            const qint64 needed = pixelsNeeded(s);
            if (needed < length)
                break;
            if (needed / 2 < length && pixelsNeeded(2 * s) < length) {
                s *= 2;
                break;
            }
            if (needed / 5 < length && pixelsNeeded(5 * s) < length) {
                s *= 5;
                break;
            }
            s *= 10;
            // Growth stops once the step reaches half the range.
            if (range <= 2 * s)
                break;
        }
    }
    // Halved back until it no longer exceeds the range, and never below 1.
    while (s > range)
        s /= 2;
    return std::max<qint64>(s, 1);
}

CoordinateRulerLayout::CoordinateRulerLayout(int length, int first, int last, int digitWidth, int firstLabelWidth,
                                             int lastLabelWidth, const TextWidth& drawnWidth)
{
    const qint64 range = std::llabs(qint64(last) - first);
    if (range == 0)
        return;
    // A font without a width for "0" would otherwise ask for a tick at every position of a genome.
    digitWidth = std::max(digitWidth, 1);
    const int digits = std::max(decimalDigits(first), decimalDigits(last));
    step = chooseStep(length, range, digits, digitWidth);

    // No multiple of the step separates the two ends, so there are no ticks.
    if (first / step == last / step)
        return;
    const float pixelsPerValue = float(length) / float(range);
    const int leftLimit = firstLabelWidth + 5;
    const int rightLimit = length - lastLabelWidth - 5;
    // Ticks start at the first multiple of the step above first and stop before last.
    for (qint64 t = (first / step + 1) * step; t < last; t += step) {
        Tick tick;
        tick.value = int(t);
        tick.x = int(float(t - first) * pixelsPerValue);
        tick.label = formatShortNumber(tick.value);
        // The label is centred on its tick using the digit-width estimate.
        const int labelWidth = int(tick.label.size()) * digitWidth;
        tick.labelX = tick.x - labelWidth / 2;
        const int extent = drawnWidth ? std::max(labelWidth, drawnWidth(tick.label)) : labelWidth;
        // The label is shown only if it stays 5 pixels clear of both end labels.
        tick.labelShown = tick.labelX >= leftLimit && tick.labelX + extent <= rightLimit;
        ticks.append(tick);
    }
}
