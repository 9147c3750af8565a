#pragma once

#include <array>
#include <cstdio>
#include <vector>

namespace ospelt2 {

// Five counts: all types, then types 1..4.
using TypeCounts = std::array<int, 5>;
using TypeSums = std::array<double, 5>;

// Lengths and distances of every repeat added during the run, for the special statistics.
class RepeatStatistics {
public:
    static constexpr int ShortLengths = 100;
    static constexpr int MaxLongerEntries = 1499;
    static constexpr int DistanceBins = 11;

    explicit RepeatStatistics(int histogramStep) : m_histogramStep(histogramStep) {}

    // 0, or -1 (recording nothing) when an argument is negative.
    int recordRepeatStatistics(int length, int type, int distance);
    void specialStatistics(std::FILE *report) const;

private:
    struct LongerEntry {
        int length;
        TypeCounts counts;
    };
    struct Distances {
        std::array<TypeCounts, DistanceBins> bins{};
        TypeSums sum{};
        TypeSums sumOfSquares{};
        void add(int bin, int type, double distance);
    };

    int bin(int distance) const;

    int m_histogramStep;
    std::array<int, 5> m_maxLength{};
    std::array<TypeCounts, ShortLengths> m_lengths{};
    std::vector<LongerEntry> m_longer;
    TypeCounts m_overflow{};
    Distances m_all;
    Distances m_longerThan21;
    int m_recorded = 0;
};

// Lengths of the repeats added for one record, in single precision as the report prints them.
class RunningStatistics {
public:
    void clear() { *this = RunningStatistics(); }
    void add(int length);
    void write(std::FILE *report) const;

private:
    int m_count = 0;
    int m_minimum = 500000000;
    int m_maximum = 0;
    float m_sum = 0;
    float m_sumOfSquares = 0;
};

} // namespace ospelt2
