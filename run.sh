#!/usr/bin/env bash
# Installs what is missing, builds Release into build/release and starts Velmora on a sequence file
# (by default a small GenBank sample shipped in data/samples).
set -euo pipefail

if [ $# -ge 1 ]; then
    # The path is taken relative to where the command was given, before moving to the repository.
    file="$(realpath -m -- "$1")"
fi
cd "$(dirname "$0")"
file="${file:-$PWD/data/samples/NC_005816.gb}"

scripts/install-deps

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build/release --parallel "$(nproc)"

exec build/release/bin/Velmora "$file"
