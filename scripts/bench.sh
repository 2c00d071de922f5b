#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each, then each again pinned to two cores
# (`taskset -c 0,1`: a phone is closer to two cores than to many); every one prints a JSON
# line last, whose "cpus" key says how many CPUs it could use.
#   BENCH_PINNED=0         skip the pinned runs
#   BENCH_MEMORY_MINUTES=M bench_render's windowed VR ride rides M minutes of game time
#                          (default 1) and prints its RSS at each minute: 20 shows that
#                          memory does not grow (about half an hour on 15 cores)
#   BENCH_MEMORY_DRAW_EVERY=N  that ride draws one frame in N (the game runs every frame):
#                          with 6, the 20 minutes take some minutes
# Other options go to each bench by hand, e.g. build-bench/bench_ride --minutes 60.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEANWAY_TESTS=OFF -DLEANWAY_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)"
# The logic on a busy road: four times Level1's traffic spawners.
busy=(build-bench/bench_ride --minutes 3 --traffic 4)
for b in build-bench/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
echo "== bench_ride --traffic 4"
"${busy[@]}"
if [ "${BENCH_PINNED:-1}" != 0 ]; then
  if command -v taskset >/dev/null; then
    for b in build-bench/bench_*; do
      echo "== $(basename "$b") (taskset -c 0,1)"
      taskset -c 0,1 "$b"
    done
    echo "== bench_ride --traffic 4 (taskset -c 0,1)"
    taskset -c 0,1 "${busy[@]}"
  else
    echo "bench: no taskset (util-linux): the runs on two cores are skipped" >&2
  fi
fi
