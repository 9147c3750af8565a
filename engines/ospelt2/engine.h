#pragma once

namespace ospelt2 {

// The whole program: arguments, inputs, search, output files; returns the exit status.
int runOspelt2(int argc, char **argv);

} // namespace ospelt2
