#pragma once

#include <vector>

// Turns the values of a chart series, one per window, into one value per pixel column: each column
// averages the line through the window centres over the stretch of sequence it covers. Values are
// single precision, as the series are; positions are measured in double precision.
namespace ChartResampling {

// Appends widthPx values to out, one per pixel column of [visibleStart, visibleEnd); a column before
// the first window centre or after the last, and every column of a series with fewer than two
// values, gets noValue.
void resampleToPixels(const std::vector<float>& values, int firstCenter, int lastCenter, std::vector<float>& out,
                      int visibleStart, int visibleEnd, int widthPx, float noValue);

// The mean over [a, a + d] of the line that joins value i at index i to value i + 1; a ≥ 0,
// a + d ≤ values.size() - 1, d > 0.
float areaAverage(const std::vector<float>& values, float a, float d);

} // namespace ChartResampling
