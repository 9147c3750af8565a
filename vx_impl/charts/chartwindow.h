#pragma once

#include <openapi/graphalgorithm.h>

#include <optional>

// The window arithmetic of a chart, apart from the widget: the automatic window choice, the window
// size for a slider position, and the windows that cover a visible stretch. Everything here is
// whole-number arithmetic on sequence positions; nothing divides by a value it has not checked.
class ChartWindow {
public:
    // The window sizes at the slider's first and last position; maxWindowSize 0 means that no window
    // has been chosen yet.
    int minWindowSize = 0;
    int maxWindowSize = 0;
    int sliderPositions = 10;
    int windowSize = 0;
    int step = 0;
    int stepPercent = 10;
    // Percent mode: the step follows the window size.
    bool stepInPercent = true;

    // Chooses window and step for a visible stretch of visibleLength bases on a drawing area of
    // drawWidth pixels, from the slider position (1 when no window was chosen yet). Returns the
    // position the slider must show.
    int chooseAuto(int position, int visibleLength, int drawWidth);
    // The window size at slider position v; with fewer than two positions the minimum.
    int windowSizeAt(int v) const;
    // The slider moved to v: window size from it, and in percent mode a step of at least 1.
    void applySliderValue(int v);
    // The step as the properties show it: in percent mode window × percent ÷ 100 without a lower bound.
    int getStepValue() const;
    // After new window bounds were set by hand: brings the window size into them and answers the
    // slider position to show, the first whose window is at least the current one. A window between
    // two positions stays as it is until the slider moves.
    int positionForWindow();

    // The windows that cover [visibleStart, visibleEnd) widened by half a window on each side, kept
    // inside a sequence of seqLength bases, starts aligned to the step. Nothing when the stretch is
    // narrower than the window or no whole window fits; a step below 1 counts as 1 and a window
    // longer than the sequence as the sequence.
    static std::optional<WindowParams> cover(int visibleStart, int visibleEnd, int seqLength, int windowSize,
                                             int step);
};
