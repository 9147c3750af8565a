#include "chartresampling.h"

#include <cmath>

namespace {

// The line through the values at index t; at the last index the last value.
float lineAt(const std::vector<float>& values, float t)
{
    const auto i = static_cast<std::size_t>(t);
    if (i + 1 >= values.size())
        return values[values.size() - 1];
    return values[i] + (values[i + 1] - values[i]) * (t - static_cast<float>(i));
}

} // namespace

namespace ChartResampling {

void resampleToPixels(const std::vector<float>& values, int firstCenter, int lastCenter, std::vector<float>& out,
                      int visibleStart, int visibleEnd, int widthPx, float noValue)
{
    if (widthPx <= 0)
        return;
    out.reserve(out.size() + static_cast<std::size_t>(widthPx));
    const auto n = static_cast<int>(values.size());
    // With one window there is no spacing between centres to measure columns in.
    if (n < 2 || lastCenter <= firstCenter) {
        out.insert(out.end(), static_cast<std::size_t>(widthPx), noValue);
        return;
    }
    // Positions in double precision: a float holds a position of a few million bases only to a
    // quarter of a base, and at the base level a pixel column is less than that.
    const double bpp = static_cast<double>(visibleEnd - visibleStart) / widthPx;
    const double spacing = static_cast<double>(lastCenter - firstCenter) / (n - 1);
    const double lastIndex = n - 1;
    for (int column = 0; column < widthPx; ++column) {
        const double x = visibleStart + column * bpp;
        double a = (x - bpp * 0.5 - firstCenter) / spacing;
        double b = (x + bpp * 0.5 - firstCenter) / spacing;
        if (a < 0)
            a = 0;
        if (b > lastIndex)
            b = lastIndex;
        const float d = static_cast<float>(b - a);
        out.push_back(d < 0.0001f ? noValue : areaAverage(values, static_cast<float>(a), d));
    }
}

float areaAverage(const std::vector<float>& values, float a, float d)
{
    const float b = a + d;
    const auto ia = static_cast<std::size_t>(a);
    const auto ib = static_cast<std::size_t>(b);
    if (ia == ib)
        return (lineAt(values, a) + lineAt(values, b)) / 2;
    const float leftPart = 1 - (a - static_cast<float>(ia));
    const float left = leftPart > 0.0001f ? (lineAt(values, a) + values[ia + 1]) / 2 * leftPart : 0.0f;
    float middle = 0;
    for (std::size_t k = ia + 1; k < ib; ++k)
        middle += values[k];
    const float rightPart = b - static_cast<float>(ib);
    const float right =
        rightPart > 0.0001f && ib + 1 < values.size() ? (values[ib] + lineAt(values, b)) / 2 * rightPart : 0.0f;
    return (left + middle + right) / d;
}

} // namespace ChartResampling
