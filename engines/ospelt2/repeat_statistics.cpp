/*
 * Accumulates the lengths and distances of repeats and prints them as a report.
 * recordRepeatStatistics files each repeat by length: in a fixed array below ShortLengths, in a
 * list of up to MaxLongerEntries distinct longer lengths, or in overflow counts. It also adds the
 * repeat's distance to histograms for all repeats and for those over 21 letters. specialStatistics
 * derives counts, total lengths, means, ratios and distance averages from these, with column 0
 * always holding the sum over types 1 to 4. RunningStatistics keeps only a count, a range and
 * single-precision sums for one record.
 */
#include "repeat_statistics.h"

#include "failure.h"

#include <algorithm>
#include <cmath>

namespace ospelt2 {

namespace {

const char *const TypeNames[5] = {"Total   ", "Direct  ", "Symmetr.", "Complem.", "Inverted"};

// Repeats that found the list of longer lengths full count with this length.
constexpr double OverflowLength = 1600;

// Sums print truncated to integers; they can outgrow 32 bits on a large table.
long long truncated(double value)
{
    // Converting a double outside the range of long long is undefined, so infinite or huge values
    // print as 0.
    return std::isfinite(value) && std::fabs(value) < 9e18 ? static_cast<long long>(value) : 0;
}

} // namespace

void RepeatStatistics::Distances::add(int bin, int type, double distance)
{
    // Each repeat counts twice, in column 0 and in its type's column: add(3, 2, 10) raises
    // bins[3][0] and bins[3][2], adds 10 to both sums and adds 100 to both sums of squares.
    for (const int t : {0, type}) {
        ++bins[bin][t];
        sum[t] += distance;
        sumOfSquares[t] += distance * distance;
    }
}

int RepeatStatistics::bin(int distance) const
{
    // A step of 0 has no bins of its own: a distance of 0 goes first, any other last.
    if (m_histogramStep < 1)
        return distance > 0 ? DistanceBins - 1 : 0;
    // With a step of 50, a distance of 120 lands in bin 2 and 900 lands in the last bin, 10.
    return std::min(distance / m_histogramStep, DistanceBins - 1);
}

int RepeatStatistics::recordRepeatStatistics(int length, int type, int distance)
{
    // Negative input returns -1 before anything is counted, so m_recorded counts only accepted
    // repeats.
    if (length < 0 || type < 0 || distance < 0)
        return -1;
    // Type 0 is filed as type 1, so column 0 never gets the same repeat twice.
    if (type == 0)
        type = 1;
    if (type > 4)
        return -1;
    // m_maxLength keeps per-type maxima; its column 0 stays 0 and is never printed.
    m_maxLength[type] = std::max(m_maxLength[type], length);
    if (length < ShortLengths) {
        ++m_lengths[length][0];
        ++m_lengths[length][type];
    } else {
        // Linear search among the distinct longer lengths seen so far. Once MaxLongerEntries
        // lengths exist, new lengths only raise the overflow counts.
        auto entry = std::find_if(m_longer.begin(), m_longer.end(),
                                  [length](const LongerEntry &e) { return e.length == length; });
        if (entry != m_longer.end()) {
            ++entry->counts[0];
            ++entry->counts[type];
        } else if (static_cast<int>(m_longer.size()) < MaxLongerEntries) {
            LongerEntry added{length, {}};
            added.counts[0] = 1;
            added.counts[type] = 1;
            m_longer.push_back(added);
        } else {
            ++m_overflow[0];
            ++m_overflow[type];
        }
    }
    const int distanceBin = bin(distance);
    m_all.add(distanceBin, type, distance);
    // Lengths of 22 and over also go to the second histogram.
    if (length > 21)
        m_longerThan21.add(distanceBin, type, distance);
    ++m_recorded;
    return 0;
}

void RepeatStatistics::specialStatistics(std::FILE *report) const
{
    TypeSums N{}, L{}, N100{}, L100{}, N22{}, L22{};
    for (int t = 0; t < 5; ++t) {
        for (int length = 0; length < ShortLengths; ++length) {
            N[t] += m_lengths[length][t];
            L[t] += double(length) * m_lengths[length][t];
            if (length >= 22) {
                N22[t] += m_lengths[length][t];
                L22[t] += double(length) * m_lengths[length][t];
            }
        }
        for (const LongerEntry &entry : m_longer) {
            N100[t] += entry.counts[t];
            L100[t] += double(entry.length) * entry.counts[t];
        }
        N22[t] += N100[t];
        L22[t] += L100[t];
        // N100 covers only the listed longer lengths. Overflow repeats join only the totals, each
        // counted as OverflowLength letters: three of them add 3 to N and 4800 to L.
        N[t] += N100[t] + m_overflow[t];
        L[t] += L100[t] + OverflowLength * m_overflow[t];
    }
    const auto mean = [](double length, double number) { return number > 0 ? length / number : 0.0; };

    int maximal = 0;
    int maximalType = 1;
    // Walking down with >= lets ties go to the lowest type: equal maxima for types 1 and 3 report
    // type 1. With nothing recorded, the line shows 0 and type 1.
    for (int t = 4; t >= 1; --t) {
        if (m_maxLength[t] >= maximal) {
            maximal = m_maxLength[t];
            maximalType = t;
        }
    }
    put(report, "Maximal Repeats = %i (type) %s:\n", maximal, TypeNames[maximalType]);
    for (int t = 1; t <= 4; ++t)
        put(report, "\t%i", m_maxLength[t]);
    put(report, "\n");

    put(report, "Repeats ---- Type of repeats:\n");
    put(report, "Length Number    1-Standard 2-Symm. 3-Compl. 4-Inverted, (Check 1+2+3+4=Number)\n");
    for (int length = 0; length < ShortLengths; ++length) {
        put(report, "%i\t%i\t", length, m_lengths[length][0]);
        for (int t = 1; t <= 4; ++t)
            put(report, "\t%i", m_lengths[length][t]);
        put(report, "\n");
    }

    put(report, "Excel log histogram August 2003\n");
    put(report, "--------------\n");
    put(report, "Longer components\n");
    put(report, "2 -- sorted -------------Longer components\n");
    // Sorts a copy, so m_longer keeps its first-seen order for later calls.
    std::vector<LongerEntry> sorted = m_longer;
    std::sort(sorted.begin(), sorted.end(), [](const LongerEntry &a, const LongerEntry &b) { return a.length < b.length; });
    for (const LongerEntry &entry : sorted) {
        put(report, "%i\t%i\t", entry.length, entry.counts[0]);
        for (int t = 1; t <= 4; ++t)
            put(report, "\t%i", entry.counts[t]);
        put(report, "\n");
    }
    put(report, "\nUnsorted list: length\t%i\t\n", m_overflow[0]);
    for (int t = 1; t <= 4; ++t)
        put(report, "\t%i", m_overflow[t]);
    put(report, "\n");

    const double logarithm = finiteOr0(std::log(L[0]));
    put(report, "Complexity = number of components %.2f\n", N[0]);
    put(report, "Length of sequence analysed - Check length=(sum of components) %.2f\n", L[0]);
    put(report, "Mean component length %.2f\n", mean(L[0], N[0]));
    put(report, "Logarithm length %.2f\n", logarithm);
    put(report, "Relation constant log (N) / Mean  %.2f\n", finiteOr0(logarithm / mean(L[0], N[0])));

    put(report, "Num. of component  Length(nt)  Mean\n");
    for (int t = 0; t < 5; ++t)
        put(report, "%s\t%lld\t%lld\t%.3f\n", TypeNames[t], truncated(N[t]), truncated(L[t]), mean(L[t], N[t]));

    put(report, "Longer (>100) components\n Number Length(nt) Mean\n");
    for (int t = 0; t < 5; ++t)
        put(report, "%s\t%.0f\t%.0f\t%.3f\n", TypeNames[t], N100[t], L100[t], mean(L100[t], N100[t]));

    put(report, "----- Check1 total length ----\n");
    put(report, "special_dist_number=%i\n", m_recorded);
    for (int t = 0; t < 5; ++t)
        put(report, "total_comp[%i]=%.lld\n", t, truncated(N[t]));

    put(report, "\n Ratio of components (Longer>100)/Total: Number, Length /TotalLength\n");
    for (int t = 0; t < 5; ++t) {
        put(report, "%s", TypeNames[t]);
        if (N[t] > 0)
            put(report, "\t%.4f", N100[t] / N[t]);
        else
            put(report, "\t0.0");
        put(report, "\t%.4f", finiteOr0(L100[t] / L[t]));
        put(report, "\t%.4f\n", finiteOr0(L100[t] / L[0]));
    }

    put(report, "\nLonger (>21) components\n Number Length(nt) Mean  >(21+100)/TotalLength\n");
    for (int t = 0; t < 5; ++t)
        put(report, "%s\t%.2f\t%.2f\t%.2f\t%.2f\n", TypeNames[t], N22[t], L22[t], mean(L22[t], N22[t]),
            finiteOr0((L100[t] + L22[t]) / L[0]));

    // Prints the record count and the per-type totals; it is used twice, around the histograms.
    const auto totals = [&](const char *title) {
        put(report, "%s", title);
        put(report, "special_dist_number=%i\n", m_recorded);
        for (int t = 0; t < 5; ++t)
            put(report, "total_comp[%i]=%lld\n", t, truncated(N[t]));
    };
    totals("----- Check2 total length ----\n");

    const auto histogram = [&](const char *title, const Distances &distances) {
        put(report, "%s", title);
        for (int k = 0; k < DistanceBins; ++k) {
            // Each histogram row is labelled with its bin's lower edge, k times the step.
            put(report, "%i", k * m_histogramStep);
            for (int t = 0; t < 5; ++t)
                put(report, "\t%i", distances.bins[k][t]);
            put(report, "\n");
        }
    };
    histogram("---------- Distance D. S. C. I. -------------\n", m_all);
    histogram("------- Distance (Fragment>20) D. S. C. I. -----------\n", m_longerThan21);
    totals("----- Check total length ----\n");

    const auto averages = [&](const char *title, const Distances &distances, const TypeSums &counts) {
        put(report, "%s", title);
        std::array<double, 5> average{}, dispersion{};
        for (int t = 0; t < 5; ++t) {
            // Types with fewer than two repeats keep 0 for both values, since the sample variance
            // needs n - 1 above 0.
            if (N[t] <= 1)
                continue;
            const double n = counts[t];
            average[t] = finiteOr0(distances.sum[t] / n);
            // Sample variance from the running sums: distances 2 and 4 give sum 6 and squares 20,
            // so (20 - 36/2)/1 = 2, with an average of 3 and a dispersion of 1.41.
            const double variance = (distances.sumOfSquares[t] - distances.sum[t] * distances.sum[t] / n) / (n - 1);
            dispersion[t] = finiteOr0(std::sqrt(variance));
        }
        put(report, "Aver:");
        for (int t = 0; t < 5; ++t)
            put(report, "\t%lld", truncated(average[t]));
        put(report, "\n");
        put(report, "Disp:");
        for (int t = 0; t < 5; ++t)
            put(report, "\t%.2f", dispersion[t]);
        put(report, "\n");
    };
    averages("----- Average distance ----\n", m_all, N);
    TypeSums longerCounts{};
    for (int t = 0; t < 5; ++t)
        longerCounts[t] = N100[t] + N22[t];
    averages("----- Average distance (>21)----\n", m_longerThan21, longerCounts);
}

void RunningStatistics::add(int length)
{
    ++m_count;
    m_minimum = std::min(m_minimum, length);
    m_maximum = std::max(m_maximum, length);
    m_sum += static_cast<float>(length);
    m_sumOfSquares += static_cast<float>(length) * static_cast<float>(length);
}

void RunningStatistics::write(std::FILE *report) const
{
    put(report, "Counted items:%i\n", m_count);
    // With no items only the count is printed, avoiding a division by zero.
    if (m_count == 0)
        return;
    const float average = m_sum / static_cast<float>(m_count);
    put(report, "Range:[%i;%i]\n", m_minimum, m_maximum);
    put(report, "Average:%f\n", double(average));
    // One item has no dispersion, so the report stops after the average.
    if (m_count < 2)
        return;
    // Lengths 10, 12 and 14 give sum 36 and squares 440: (440 - 432)/2 = 4, so the deviation is 2,
    // the average 12 and the range [7;17].
    const float dispersion =
        (m_sumOfSquares - m_sum * m_sum / static_cast<float>(m_count)) / static_cast<float>(m_count - 1);
    const float deviation = std::sqrt(dispersion);
    // The "3-sigma" range of the report spans 2.5 standard deviations.
    put(report, "Dispersion:%f\n", double(dispersion));
    put(report, "St.dev:%f\n", finiteOr0(deviation));
    put(report, "3-sigma range:[%f;%f]\n", finiteOr0(average - 2.5f * deviation), finiteOr0(average + 2.5f * deviation));
}

} // namespace ospelt2
