/*
 * Works out a chart's windows: an automatic window range from the visible length, the window size
 * at each slider position and back, and the windows that cover a visible stretch. chooseAuto sets
 * the bounds and slider count that windowSizeAt, applySliderValue and positionForWindow read, so
 * it must run before them; cover reads no member.
 */
#include "chartwindow.h"

#include <algorithm>

int ChartWindow::chooseAuto(int position, int visibleLength, int drawWidth)
{
    if (maxWindowSize == 0)
        position = 1;
    sliderPositions = 10;
    int k;
    // Roughly bases per pixel. 5000 visible bases give k = 5, so windows run from 25 to 250; 300
    // to 999 bases also give 5; 50 000 bases on 1000 pixels give 50.
    if (visibleLength < 300)
        k = 2;
    else if (visibleLength < 10000)
        k = std::max(visibleLength / 1000, 5);
    else
        k = visibleLength / std::max(1, drawWidth);
    // A stretch of many thousand bases on a very wide chart still gets windows of a few bases.
    k = std::max(k, 1);
    maxWindowSize = 50 * k;
    minWindowSize = (10 * k) / 2;
    stepInPercent = true;
    stepPercent = 20;
    if (position >= sliderPositions)
        position = 2;
    windowSize = windowSizeAt(position);
    // With k ≥ 1 the smallest window is 5 bases, so this step is at least 1.
    step = windowSize * 20 / 100;
    return position;
}

int ChartWindow::windowSizeAt(int v) const
{
    if (sliderPositions < 2)
        return minWindowSize;
    // Sizes rise evenly and are truncated. With 25 to 250 over ten positions, each position adds
    // 25: position 1 gives 50 and position 9 gives 250.
    const double perPosition = static_cast<double>(maxWindowSize - minWindowSize) / (sliderPositions - 1);
    return static_cast<int>(perPosition * v + minWindowSize);
}

void ChartWindow::applySliderValue(int v)
{
    windowSize = windowSizeAt(v);
    if (stepInPercent)
        step = std::max(1, windowSize * stepPercent / 100);
}

int ChartWindow::getStepValue() const
{
    return stepInPercent ? windowSize * stepPercent / 100 : step;
}

int ChartWindow::positionForWindow()
{
    if (windowSize <= minWindowSize || sliderPositions < 2) {
        windowSize = minWindowSize;
        return 0;
    }
    if (windowSize >= maxWindowSize) {
        windowSize = maxWindowSize;
        return sliderPositions - 1;
    }
    // A window that is exactly a position's keeps that position, so that confirming unchanged
    // bounds leaves the window as it was.
    for (int i = 0; i < sliderPositions; ++i) {
        if (windowSizeAt(i) >= windowSize)
            return i;
    }
    return 0;
}

std::optional<WindowParams> ChartWindow::cover(int visibleStart, int visibleEnd, int seqLength, int windowSize,
                                               int step)
{
    if (seqLength <= 0)
        return std::nullopt;
    step = std::max(step, 1);
    windowSize = std::clamp(windowSize, 1, seqLength);
    if (visibleEnd - visibleStart < windowSize)
        return std::nullopt;
    // 64-bit so that visibleEnd + half cannot overflow. Example: visible [1000, 2000), window 100,
    // step 20, 5000 bases. first = 950, rounded down to 940; last = 2040 + 20 = 2060; count =
    // (2060 - 100 - 940) / 20 + 1 = 52, and the last window ends at 2060.
    const qint64 half = windowSize / 2;
    qint64 first = visibleStart - half;
    first = first <= 0 ? 0 : first / step * step;
    qint64 last = (visibleEnd + half) / step * step + step;
    if (last > seqLength)
        last = seqLength / step * step;
    if (last - first < windowSize)
        return std::nullopt;
    WindowParams params;
    params.start = static_cast<qint32>(first);
    params.windowSize = windowSize;
    params.step = step;
    params.count = static_cast<qint32>((last - windowSize - first) / step + 1);
    return params;
}
