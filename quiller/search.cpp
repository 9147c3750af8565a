/*
 * Runs a maximizing search over an interval with four trial points. initialPoints lays them out at
 * golden-section spacing and runSearch evaluates all four; after that, each four_point_step
 * replaces the point farthest from the best with a mirror image, and runSearch evaluates only that
 * point. The arrays x, v and r stay index-aligned, so v[k] and r[k] belong to x[k] once that point
 * has been evaluated.
 */
#include "search_p.h"

#include "recordio_p.h"

#include <cmath>

namespace quillerlib {

// This is about 0.382, so the interior points of [0, 10] fall at 3.82 and 6.18.
const double intervalFraction = 2.0 / (3.0 + std::sqrt(5.0));

FourPointStep four_point_step(std::array<double, 4>& x, const std::array<double, 4>& v)
{
    FourPointStep step;
    // A later value replaces the best only when strictly larger, so a value that is not a number never does.
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        if (v[static_cast<std::size_t>(i)] > v[static_cast<std::size_t>(best)])
            best = i;
    }
    // The point farthest from the best is the one that gets replaced.
    int next = 0;
    double farthest = -1;
    for (int i = 0; i < 4; ++i) {
        const double d = std::fabs(x[static_cast<std::size_t>(best)] - x[static_cast<std::size_t>(i)]);
        if (d > farthest) {
            farthest = d;
            next = i;
        }
    }
    std::array<double, 3> y{};
    std::size_t kept = 0;
    for (int i = 0; i < 4; ++i) {
        if (i != next)
            y[kept++] = x[static_cast<std::size_t>(i)];
    }
    std::size_t hi = 0;
    std::size_t lo = 0;
    for (std::size_t i = 1; i < 3; ++i) {
        if (y[i] > y[hi])
            hi = i;
        if (y[i] < y[lo])
            lo = i;
    }
    // The indices 0, 1 and 2 sum to 3, so the middle index is what remains after hi and lo. hi
    // equals lo only when all three kept points are equal.
    const std::size_t mid = hi == lo ? 2 : 3 - hi - lo;
    // Example from [0, 10] with the best at 3.82: the step drops 10, keeps 0, 3.82 and 6.18, and
    // places the new point at 6.18 + 0 - 3.82 = 2.36. The span returned is 6.18.
    x[static_cast<std::size_t>(next)] = y[hi] + y[lo] - y[mid];
    // Point numbers are returned counting from 1, so callers subtract one before indexing.
    step.best = best + 1;
    step.next = next + 1;
    step.span = y[hi] - y[lo];
    return step;
}

std::array<double, 4> initialPoints(double from, double to)
{
    return {from, from + intervalFraction * (to - from), to - intervalFraction * (to - from), to};
}

SearchOutcome runSearch(const SearchSpec& spec, const std::function<IndexValue(double)>& evaluate,
                        const std::function<void(const std::string&)>& log)
{
    const SearchTexts& texts = spec.texts;
    // Only the value passed to evaluate and logged is truncated; x keeps the untruncated
    // golden-section positions.
    const auto trial = [&spec](double x) { return spec.integral ? std::trunc(x) : x; };
    const auto number = [&spec](double x) {
        return spec.integral ? freeNumber(static_cast<std::int64_t>(x)) : freeNumber(x);
    };
    const double spanLimit = spec.integral ? integralSpanLimit : realSpanLimit;
    SearchOutcome outcome;
    std::array<double, 4> x = initialPoints(spec.from, spec.to);
    std::array<double, 4> v{};
    std::array<double, 4> r{};
    for (const std::string& line : texts.beginLines)
        log(freeLine({line}));
    IndexValue last;
    for (std::size_t k = 0; k < 4; ++k) {
        last = evaluate(trial(x[k]));
        ++outcome.evaluations;
        v[k] = last.value;
        r[k] = last.radius;
    }
    log(freeLine({"initial (x)=", number(trial(x[0])), number(trial(x[1])), number(trial(x[2])), number(trial(x[3]))}));
    log(freeLine({texts.valuesLabel, freeNumber(v[0]), freeNumber(v[1]), freeNumber(v[2]), freeNumber(v[3])}));
    // next starts at 4, so the first pass stores the fourth evaluation into v[3] again, where it
    // already is. After that, each pass stores the result for the point the previous step moved.
    int next = 4;
    // The counter numbers the log lines from 2 and also counts iterations. The loop stops once it
    // passes 20 or once the span of the kept points falls to 0.025, or to 2 for an integral
    // search.
    int counter = 2;
    FourPointStep step;
    while (true) {
        v[static_cast<std::size_t>(next - 1)] = last.value;
        r[static_cast<std::size_t>(next - 1)] = last.radius;
        step = four_point_step(x, v);
        next = step.next;
        const std::size_t best = static_cast<std::size_t>(step.best - 1);
        log(freeLine({freeNumber(static_cast<std::int64_t>(counter)), texts.stepLabel, freeNumber(v[best]),
                      texts.radiusLabel, freeNumber(r[best])}));
        ++counter;
        if (counter > searchIterationLimit || step.span <= spanLimit)
            break;
        // Only the moved point is evaluated, so each iteration costs one call.
        last = evaluate(trial(x[static_cast<std::size_t>(next - 1)]));
        ++outcome.evaluations;
    }
    const std::size_t best = static_cast<std::size_t>(step.best - 1);
    // Hitting the iteration limit still returns the best point found, after a failure line.
    if (counter > searchIterationLimit)
        log(freeLine({texts.failureLine}));
    outcome.setting = trial(x[best]);
    outcome.best = {v[best], r[best]};
    outcome.span = step.span;
    outcome.iterations = counter;
    // An integral search logs a blank line first and writes its span truncated to a whole number.
    if (spec.integral) {
        log("  ");
        log(freeLine({texts.resultLabel, number(outcome.setting), texts.spanLabel,
                      freeNumber(static_cast<std::int64_t>(std::trunc(step.span)))}));
    } else {
        log(freeLine({texts.resultLabel, freeNumber(outcome.setting), texts.spanLabel, freeNumber(step.span)}));
    }
    log(freeLine({texts.indexLabel, freeNumber(outcome.best.value), "(+-)", freeNumber(outcome.best.radius)}));
    log(freeLine({texts.endLine}));
    return outcome;
}

} // namespace quillerlib
