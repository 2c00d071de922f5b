#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each; every one prints a JSON line last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEANWAY_TESTS=OFF -DLEANWAY_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)"
for b in build-bench/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
