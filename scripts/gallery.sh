#!/usr/bin/env bash
# Renders one PNG of every screen and panel of the game into DIR, with an index
# (DIR/index.md): the shots listed in scripts/gallery/shots.txt, each a windowed run of
# its script on the virtual display (Mesa's software renderer), on a fresh data folder,
# at a fixed seed, at each screen size of SIZES. Fails (exit 1) when a run fails, writes no picture or
# logs an unknown sprite (a picture drawn as a plain rectangle).
#
#   scripts/gallery.sh DIR
#
# It builds the game as scripts/run.sh does (Release, in build/); LEANWAY_BIN=FILE uses
# that binary instead (build-test/leanway works too, only slower). JOBS limits the
# build's parallel jobs (default: all processors). SIZES lists the screen sizes, WxH
# separated by spaces, or "all" for the four the layout is made for (1280x720 1920x1080
# 2400x1080 720x1280); default 1280x720 alone, since each size adds the whole run's time
# again (about 10 minutes on a busy machine). A shot at 1280x720 is NAME.png, at another
# size NAME-WxH.png; SHOTS (names separated by spaces) keeps only those shots.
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
sizes=${SIZES:-1280x720}
[ "$sizes" = all ] && sizes="1280x720 1920x1080 2400x1080 720x1280"
for size in $sizes; do
  if ! [[ "$size" =~ ^[1-9][0-9]{0,3}x[1-9][0-9]{0,3}$ ]]; then
    echo "gallery: SIZES: '$size' is not WIDTHxHEIGHT" >&2
    exit 2
  fi
done
only=" ${SHOTS:-} "
# The file name of a shot at a size.
picture() { if [ "$2" = 1280x720 ]; then echo "$1"; else echo "$1-$2"; fi; }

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
  echo "Every screen and panel at $sizes, seed $seed, each from a fresh data folder"
  echo "(\`scripts/gallery.sh\`, shots from \`$shots\`). Commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')."
  echo
  echo "| shot | size | what it shows | run |"
  echo "|---|---|---|---|"
} >"$index"

failed=()
count=0
declare -A tall=()
while IFS='|' read -r name scene options script what; do
  name=$(trim "$name")
  case "$name" in '' | '#'*) continue ;; esac
  [ -n "${SHOTS:-}" ] && [[ "$only" != *" $name "* ]] && continue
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
  for size in $sizes; do
    run=("${args[@]}")
    width=${size%x*}
    if [ "$width" -lt "${size#*x}" ]; then
      # A tall screen shows the turn-your-phone cover, which takes every press: one
      # picture of it per scene and options, without the script.
      key="$size $scene $options"
      [ -n "${tall[$key]:-}" ] && continue
      tall[$key]=1
      run=(--scene "$scene" --seed "$seed" --seconds 6)
      for option in $options; do
        case "$option" in vr) run+=(--vr) ;; autopilot) run+=(--autopilot) ;; esac
      done
    fi
    data=$(mktemp -d "${TMPDIR:-/tmp}/leanway-gallery.XXXXXX")
    shot=$(picture "$name" "$size")
    png=$out/$shot.png
    rm -f "$png"
    echo "gallery: $shot"
    code=0
    xvfb-run -a -s "-screen 0 ${size}x24" \
      env "${environment[@]}" "$bin" "${run[@]}" --size "$size" --data-dir "$data" --screenshot "$png" \
      >"$out/logs/$shot.json" 2>"$out/logs/$shot.log" || code=$?
    rm -rf "$data"
    errors=$(sed -n 's/^ *"log_errors": \([0-9]*\).*/\1/p' "$out/logs/$shot.json")
    problem=
    if [ "$code" -ne 0 ]; then
      problem="exit $code: $(grep -m1 '"error"' "$out/logs/$shot.json" | sed 's/^ *"error": //' || true)"
    elif [ ! -s "$png" ]; then
      problem="no picture written"
    fi
    if grep -q "unknown sprite" "$out/logs/$shot.log"; then
      problem="${problem:+$problem; }$(grep -o "unknown sprite '[^']*'" "$out/logs/$shot.log" | sort -u | paste -sd, -)"
    fi
    if [ -n "$problem" ]; then
      failed+=("$shot ($problem)")
      status="**FAILED**: $problem"
    else
      status="ok, ${errors:-?} errors logged"
    fi
    echo "| [$shot]($shot.png) | $size | $what | $status |" >>"$index"
    count=$((count + 1))
  done
done <"$shots"

{
  echo
  for name in $(grep -v '^#' "$shots" | cut -d'|' -f1); do
    for size in $sizes; do
      shot=$(picture "$name" "$size")
      [ -f "$out/$shot.png" ] && printf '## %s\n\n![%s](%s.png)\n\n' "$shot" "$shot" "$shot"
    done
  done
} >>"$index"

echo "gallery: $count shots in $out (index: $index)"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'gallery: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
