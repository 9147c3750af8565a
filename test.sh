#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests; then
# builds the Release program as run.sh does and runs in it the tests that load libraries or start
# programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_SHARED_LIBS=ON "${launcher[@]}"
cmake --build build/test --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build/test --output-on-failure --parallel "$(nproc)"

# The sanitizer build is not the build users run: the optimiser and the linker of Release drop what
# nothing visibly uses (a library left out of a helper's NEEDED passed every sanitizer test). The
# program is built where run.sh builds it, so a later ./run.sh has nothing left to compile.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build/release --parallel "$(nproc)" --target Velmora release_tests
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" --label-regex '^release$'
