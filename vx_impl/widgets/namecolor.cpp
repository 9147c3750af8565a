#include "namecolor.h"

#include <array>
#include <cstdint>

namespace {

constexpr int paletteSize = 91;

constexpr std::array<QRgb, paletteSize> makePalette()
{
    std::array<QRgb, paletteSize> palette{};
    int n = 0;
    for (int i = 0; i < 216; ++i) {
        const int r = 51 * (i % 6), g = 51 * ((i / 6) % 6), b = 51 * ((i / 36) % 6);
        if (r == 255 || g == 255 || b == 255)
            palette[n++] = 0xff000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
    }
    return palette;
}

constexpr std::array<QRgb, paletteSize> palette = makePalette();

} // namespace

QColor generateColorForName(const QString& name)
{
    // The colours once stored for keys came from signed 32-bit arithmetic that wrapped around; the
    // same values are computed here without overflow, in unsigned arithmetic, and read back as signed.
    std::uint32_t sum = 0;
    for (const char c : name.toLatin1())
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    const auto square = static_cast<std::int32_t>(sum * sum);
    const std::int32_t index = square % paletteSize;
    return QColor::fromRgb(palette[index < 0 ? 0 : index]);
}
