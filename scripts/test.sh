#!/usr/bin/env bash
# Sets up a fresh machine, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite once; then again in a clang build on libc++.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# The folders' include order first: it takes a moment and names the file and line.
scripts/check_layers.sh
# One layout for every C++ file (.clang-format); --fix rewrites them.
scripts/check_format.sh

build=build-test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEANWAY_SANITIZE=ON \
  -DLEANWAY_WERROR=ON -DLEANWAY_TESTS=ON -DLEANWAY_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# System libraries (D-Bus, X11, the Mesa GL driver) keep a few allocations until exit.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
# The display tests and a short ride again on OpenGL ES 3.0 (as a phone draws).
scripts/test_gles.sh "$build"
# The services' thread hand-over, under ThreadSanitizer (its own small build).
tests/platform/services_tsan.sh
# The suite again, built with clang on libc++ (the Android NDK's standard library).
scripts/test_libcxx.sh
