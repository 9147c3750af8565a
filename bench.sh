#!/usr/bin/env bash
# Builds Release and runs every benchmark program; each prints one line per figure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=ON "${launcher[@]}"
cmake --build build/release --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Lines a benchmark marks "summary:" (a figure beside its peer and the aim) are repeated at the end.
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
for b in build/release/bench/*; do
    if [ -f "$b" ] && [ -x "$b" ]; then
        "$b" "$PWD/tests/data" | tee -a "$summary"
    fi
done
echo
echo "Summary:"
grep '^summary:' "$summary" | sed 's/^summary: /  /' || true
