#pragma once

// The searches of the index stage: a derivative-free search over four trial points that keeps the
// golden-section spacing, shared by the trims of the A index and by the threshold searches.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillerlib {

// The smaller golden-section proportion 2 / (3 + sqrt 5).
extern const double intervalFraction;

struct FourPointStep {
    int best = 1;     // point numbers 1 to 4
    int next = 1;
    double span = 0;
};

// Finds the best of the four points and mirrors the middle of the three points kept inside their
// range into the place of the point farthest from the best; only x(next) changes.
FourPointStep four_point_step(std::array<double, 4>& x, const std::array<double, 4>& v);

std::array<double, 4> initialPoints(double from, double to);

struct IndexValue {
    double value = 0;    // rasst
    double radius = 0;
};

// The texts a search writes to the run log.
struct SearchTexts {
    std::vector<std::string> beginLines;
    std::string valuesLabel;       // "A(x)="
    std::string stepLabel;         // "   A="
    std::string radiusLabel;       // "Radius="
    std::string failureLine;
    std::string resultLabel;       // "tsmin="
    std::string spanLabel;         // "(+-)"
    std::string indexLabel;        // "A-index="
    std::string endLine;
};

struct SearchSpec {
    double from = 0;
    double to = 0;
    bool integral = false;         // trial values truncated toward zero; stops at a span of 2
    SearchTexts texts;
};

struct SearchOutcome {
    double setting = 0;            // x(best), truncated for an integral search
    IndexValue best;
    double span = 0;
    int iterations = 0;            // the last iteration counter
    int evaluations = 0;
};

inline constexpr int searchIterationLimit = 20;
inline constexpr double realSpanLimit = 0.025;
inline constexpr double integralSpanLimit = 2.0;

// Runs one search: evaluate is called with each trial value (already truncated for an integral search)
// and log with each run-log line.
SearchOutcome runSearch(const SearchSpec& spec, const std::function<IndexValue(double)>& evaluate,
                        const std::function<void(const std::string&)>& log);

} // namespace quillerlib
