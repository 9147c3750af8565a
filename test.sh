#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests; then
# runs in a Release build, as run.sh makes it, the tests of the plug-in helper and of the engines.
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
# nothing visibly uses (a library left out of the plug-in helper's NEEDED passed every sanitizer
# test). The test programs that load libraries or start the engines without the program's own
# libraries run in the Release build as well, in build/release, where run.sh then finds them built.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build/release --parallel "$(nproc)" --target release_tests
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" --label-regex '^release$'
