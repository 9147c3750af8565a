/*
 * Implements the run's exit and report helpers: fail prints to standard output, flushes, and
 * throws EngineExit with status 1, so main unwinds normally.
 */
#include "failure.h"

#include <cmath>
#include <cstdarg>

namespace ospelt2 {

void fail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
    throw EngineExit{1};
}

void put(std::FILE *file, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
}

double finiteOr0(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace ospelt2
