#!/usr/bin/env bash
# Builds the game with clang on libc++ (the standard library of the Android NDK) and runs
# the platform, app and scene tests on it, the pinned ride hash among them: code that only
# builds or only behaves on libstdc++ fails here rather than first on a phone. GoogleTest is
# built from its Debian source with the same library. Expects scripts/setup.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${LEANWAY_LIBCXX_BUILD:-build-libcxx}
jobs=$(nproc 2>/dev/null || echo 2)
# -O1: the tests' own speed is not the point, and it keeps this build's compile time low.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-stdlib=libc++" \
  -DLEANWAY_SANITIZE=OFF -DLEANWAY_TESTS=ON -DLEANWAY_BENCH=OFF \
  -DLEANWAY_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build" -j "$jobs" --target leanway test_platform test_app test_scenes

# The standard library really is libc++ (Bullet's own libraries bring libstdc++ along too,
# but pass no standard-library type across their interface).
if ! ldd "$build/leanway" | grep -q 'libc++\.so'; then
  echo "test_libcxx: leanway is not linked with libc++" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 -R '^(platform|app|scenes)\.'
