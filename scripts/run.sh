#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it. Arguments go to the game
# (see README.md for the options).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEANWAY_TESTS=OFF -DLEANWAY_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target leanway

exec "$build/leanway" "$@"
