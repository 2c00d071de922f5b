#!/usr/bin/env bash
# Renders one PNG of every screen and panel of the game into DIR, with an index
# (DIR/index.md): the shots listed in scripts/gallery/shots.txt, each a windowed run of
# its script on the virtual display (1280 x 720, Mesa's software renderer), on a fresh
# data folder, at a fixed seed. Fails (exit 1) when a run fails, writes no picture or
# logs an unknown sprite (a picture drawn as a plain rectangle).
#
#   scripts/gallery.sh DIR
#
# It builds the game as scripts/run.sh does (Release, in build/); LEANWAY_BIN=FILE uses
# that binary instead (build-test/leanway works too, only slower). JOBS limits the
# build's parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -ne 1 ]; then
  echo "usage: scripts/gallery.sh DIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
shots=scripts/gallery/shots.txt
seed=7

scripts/setup.sh

if [ -n "${LEANWAY_BIN:-}" ]; then
  bin=$(realpath "$LEANWAY_BIN")
else
  build=build
  jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEANWAY_TESTS=OFF -DLEANWAY_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target leanway
  bin=$root/$build/leanway
fi

mkdir -p "$out/logs"
trim() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }

index=$out/index.md
{
  echo "# Leanway gallery"
  echo
  echo "Every screen and panel at 1280 x 720, seed $seed, each from a fresh data folder"
  echo "(\`scripts/gallery.sh\`, shots from \`$shots\`). Commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')."
  echo
  echo "| shot | what it shows | run |"
  echo "|---|---|---|"
} >"$index"

failed=()
count=0
while IFS='|' read -r name scene options script what; do
  name=$(trim "$name")
  case "$name" in '' | '#'*) continue ;; esac
  scene=$(trim "$scene")
  options=$(trim "$options")
  script=$(trim "$script")
  what=$(trim "$what")
  args=(--scene "$scene" --script "$root/scripts/gallery/$script" --seed "$seed" --seconds 240)
  environment=(LIBGL_ALWAYS_SOFTWARE=1)
  for option in $options; do
    case "$option" in
      -) ;;
      vr) args+=(--vr) ;;
      autopilot) args+=(--autopilot) ;;
      config=*) environment+=("LEANWAY_CONFIG=$root/scripts/gallery/${option#config=}") ;;
      *)
        echo "gallery: $name: unknown option '$option'" >&2
        exit 2
        ;;
    esac
  done
  data=$(mktemp -d "${TMPDIR:-/tmp}/leanway-gallery.XXXXXX")
  png=$out/$name.png
  rm -f "$png"
  echo "gallery: $name"
  code=0
  xvfb-run -a -s "-screen 0 1280x720x24" \
    env "${environment[@]}" "$bin" "${args[@]}" --data-dir "$data" --screenshot "$png" \
    >"$out/logs/$name.json" 2>"$out/logs/$name.log" || code=$?
  rm -rf "$data"
  errors=$(sed -n 's/^ *"log_errors": \([0-9]*\).*/\1/p' "$out/logs/$name.json")
  problem=
  if [ "$code" -ne 0 ]; then
    problem="exit $code: $(grep -m1 '"error"' "$out/logs/$name.json" | sed 's/^ *"error": //' || true)"
  elif [ ! -s "$png" ]; then
    problem="no picture written"
  fi
  if grep -q "unknown sprite" "$out/logs/$name.log"; then
    problem="${problem:+$problem; }$(grep -o "unknown sprite '[^']*'" "$out/logs/$name.log" | sort -u | paste -sd, -)"
  fi
  if [ -n "$problem" ]; then
    failed+=("$name ($problem)")
    status="**FAILED**: $problem"
  else
    status="ok, ${errors:-?} errors logged"
  fi
  echo "| [$name]($name.png) | $what | $status |" >>"$index"
  count=$((count + 1))
done <"$shots"

{
  echo
  for name in $(grep -v '^#' "$shots" | cut -d'|' -f1); do
    [ -f "$out/$name.png" ] && printf '## %s\n\n![%s](%s.png)\n\n' "$name" "$name" "$name"
  done
} >>"$index"

echo "gallery: $count shots in $out (index: $index)"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'gallery: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
