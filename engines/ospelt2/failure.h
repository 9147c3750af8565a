#pragma once

#include <cstdio>

namespace ospelt2 {

// Thrown to end the run with a status once its message is out; main() turns it into the exit
// status, so every open file is flushed and closed on the way.
struct EngineExit {
    int status;
};

// Writes the message on the standard output (where the plug-in collects the engine's reasons)
// and ends the run with status 1.
[[noreturn]] void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// printf into a file; the one place where report layouts are written.
void put(std::FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Ratios whose divisor is 0 (or the logarithm of 0) print as 0 in their line's own format.
double finiteOr0(double value);

} // namespace ospelt2
