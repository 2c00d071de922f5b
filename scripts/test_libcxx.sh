#!/usr/bin/env bash
# Builds the game and the whole test suite with clang on libc++ (the standard library of
# the Android NDK) and runs the suite there, the pinned ride hash among it: code that only
# builds or only behaves on libstdc++ fails here rather than first on a phone. GoogleTest
# is built from its Debian source with the same library; the benchmarks are left out
# (Google Benchmark is only there built against libstdc++).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=${LEANWAY_LIBCXX_BUILD:-build-libcxx}
jobs=$(nproc 2>/dev/null || echo 2)
# -O1 without debug info: it is the cheapest build to compile that still runs the suite fast.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-stdlib=libc++" \
  -DLEANWAY_SANITIZE=OFF -DLEANWAY_WERROR=ON -DLEANWAY_TESTS=ON -DLEANWAY_BENCH=OFF \
  -DLEANWAY_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build" -j "$jobs"

# The standard library really is libc++ (Bullet's own libraries bring libstdc++ along too,
# but pass no standard-library type across their interface).
if ! ldd "$build/leanway" | grep -q 'libc++\.so'; then
  echo "test_libcxx: leanway is not linked with libc++" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
