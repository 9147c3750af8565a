/*
 * Formats ruler labels. The grouped form puts a space before each run of three digits counted from
 * the right. The short form divides by the largest of G, m and k that leaves at most one decimal.
 */
#include "numberformat.h"

QString formatGroupedNumber(int n)
{
    const QString digits = QString::number(n);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // True where a multiple of three digits remains, so 1234567 becomes "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits.at(i);
    }
    return grouped;
}

namespace {

// n / unit with exactly one decimal; n is a multiple of unit / 10, so the digit is exact.
QString withOneDecimal(int n, int unit)
{
    return QString::number(n / unit) + QLatin1Char('.') + QString::number(n % unit / (unit / 10));
}

} // namespace

QString formatShortNumber(int n)
{
    struct Suffix {
        int unit;
        char letter;
    };
    static constexpr Suffix suffixes[] = {{1'000'000'000, 'G'}, {1'000'000, 'm'}, {1'000, 'k'}};
    for (const Suffix& s : suffixes) {
        if (n < s.unit)
            continue;
        if (n % s.unit == 0)
            return QString::number(n / s.unit) + QLatin1Char(s.letter);
        // For example, 2300000 is not a multiple of 1000000 but is one of 100000, so it gives
        // "2.3m". 1234 fits no suffix and falls through as "1234".
        if (n % (s.unit / 10) == 0)
            return withOneDecimal(n, s.unit) + QLatin1Char(s.letter);
    }
    return QString::number(n);
}
