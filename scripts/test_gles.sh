#!/usr/bin/env bash
# The display tests and a short ride again on OpenGL ES 3.0, as a phone draws (Mesa through
# EGL on the virtual display), so a desktop-only GL call cannot creep in. Uses the build
# scripts/test.sh made (or the one named as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
jobs=$(nproc 2>/dev/null || echo 2)
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}

# Leaks were checked in the main pass; here LeakSanitizer's exit-time scan would only add
# its rare crash on llvmpipe's threads still running at exit (seen on 2 busy cores).
LEANWAY_GLES=1 ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 \
  -R 'RenderGl|RenderGles|UiRender|RideRender'

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if ! ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 \
  "$build/leanway" --gles --scene Level1 --seconds 5 --seed 3 --autopilot \
  --data-dir "$data/d" --screenshot "$data/ride.png" >"$data/summary.json" 2>"$data/log.txt"; then
  echo "test_gles: the GLES ride failed" >&2
  cat "$data/log.txt" "$data/summary.json" >&2
  exit 1
fi
if ! grep -q "render: OpenGL ES" "$data/log.txt" || ! grep -q '"log_errors": 0' "$data/summary.json"; then
  echo "test_gles: the ride did not draw on OpenGL ES, or logged errors" >&2
  cat "$data/log.txt" "$data/summary.json" >&2
  exit 1
fi
echo "test_gles: the display tests and a 5 s ride passed on OpenGL ES"
