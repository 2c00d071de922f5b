#!/usr/bin/env bash
# The saved state's long runs, bounded in time and kept out of the normal test run:
# writers killed at random moments (committing on the main thread, and on the store's
# writer thread as the game does), write-ahead logs torn at random places, and the game
# started on stores of random content. Prints one line of counts per run; exits non-zero
# if any run found a corrupt store, a lost committed frame, a crash or a sanitizer report.
# Usage: scripts/reliability.sh [SECONDS_PER_RUN]   (default 60; about 4x that in all)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-test
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEANWAY_SANITIZE=ON \
    -DLEANWAY_TESTS=ON >/dev/null || exit 1
fi
cmake --build "$build" -j "${JOBS:-4}" --target leanway test_platform test_app >/dev/null || exit 1

export LEANWAY_RELIABILITY_SECONDS="$seconds"
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
status=0
run() {
  local program="$1" filter="$2" out
  out=$(timeout $((seconds * 2 + 120)) "$build/$program" --gtest_also_run_disabled_tests \
    --gtest_filter="$filter" 2>/dev/null)
  local rc=$?
  grep '^reliability:' <<<"$out" || echo "reliability: $filter printed no counts"
  grep -E '^crash' -A5 <<<"$out" | head -40
  [ $rc -eq 0 ] || { echo "  FAILED: $filter (exit $rc)"; status=1; }
}
run test_platform 'StoreReliability.DISABLED_WritersKilledAtRandomMoments'
run test_platform 'StoreReliability.DISABLED_BackgroundWritersKilledAtRandomMoments'
run test_platform 'StoreReliability.DISABLED_TornJournals'
run test_app 'FuzzedStores.DISABLED_TheGameStartsOnRandomStoresWithoutACrash'
exit $status
