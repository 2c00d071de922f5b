#!/usr/bin/env bash
# The include order of src/: the folders form a stack, and a file may include headers of its
# own folder and of the folders below it, never above. Outside src/platform no file includes
# a back-end library's header (SDL, GL, OpenAL, Bullet, SQLite, stb). Prints every offending
# file:line with the rule it breaks and exits 1; exits 0 when the tree keeps the order.
#   scripts/check_layers.sh [SRC-FOLDER]   (default: the tree's src/)
#   scripts/check_layers.sh --self-test    (plants a bad include in a copy and expects it found)
# The order is written once more, in words, in README.md ("Layout").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Bottom first. Inside platform/ each module is a layer of its own.
layers=(
  platform/core       # objects, components, scenes, time, log
  platform/store      # saved state
  platform/window     # the window and the screen's size
  platform/input      # keys, axes, touches, devices
  platform/ui         # canvas, widgets, text measuring
  platform/physics    # bodies, colliders, ray casts
  platform/render     # cameras, meshes, particles, the GL and null back-ends
  platform/audio      # clips and sources (the listener follows the main camera)
  platform/services   # ads, consent, analytics, links, the services' settings
  framework           # saved-state keys, tags, product settings, event hub, sounds, tweens, buttons
  art                 # meshes, textures, sprites and sounds made by code
  menus               # wallet, menu screens, garage, settings
  rewards             # ad service wrapper, rewarded offers
  ride                # run manager, bike, crashes, score, modes
  controls            # rider input, camera rig, instruments, engine sound
  road                # traffic, road objects, coins
  promotion           # cross promotion, rating and feedback
  scenes              # scene set-up
  app                 # main(), desktop loop, headless runner
)

# Includes against the order that are still to go, each "file|header|why". An entry that no
# longer matches an include fails the check too, so the list only shrinks.
known=(
  "ride/collision_controller.cpp|controls/input_system.h|its inputSystem field"
  "ride/collision_controller.cpp|road/vehicle_spawner.h|its vehicleSpawner field"
)

check() {
  local src=$1
  [ -d "$src" ] || { echo "check_layers: no folder $src" >&2; return 2; }
  (cd "$src" && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort |
    xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null) |
    awk -v src="$src" -v layers="${layers[*]}" -v known="$(printf '%s\n' "${known[@]}")" '
      function folder(path,   p) {
        split(path, p, "/")
        if (p[1] == "platform" && (2 in p) && (3 in p)) return "platform/" p[2]
        return p[1]
      }
      function exists(path,   line, r) {
        r = (getline line < (src "/" path))
        if (r >= 0) close(src "/" path)
        return r >= 0
      }
      BEGIN {
        n = split(layers, L, " ")
        for (i = 1; i <= n; i++) rank[L[i]] = i
        order = L[1]
        for (i = 2; i <= n; i++) order = order " < " L[i]
        m = split(known, K, "\n")
        for (i = 1; i <= m; i++) {
          if (K[i] == "") continue
          split(K[i], f, "|")
          allowed[f[1] "|" f[2]] = 1
        }
        bad = 0
        upward = 0
      }
      {
        # file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        from = folder(file)
        if (!(from in rank)) {
          if (!(from in unplaced)) {
            print "src/" file ": the folder " from " has no place in the layer order"
            upward = 1
            unplaced[from] = 1
            bad = 1
          }
          next
        }
        if (text ~ /</) {
          hdr = text; sub(/^[^<]*</, "", hdr); sub(/>.*/, "", hdr)
          if (from !~ /^platform\// &&
              hdr ~ /^(SDL2?\/|SDL\.h|epoxy\/|GL\/|GLES[0-9]*\/|EGL\/|AL\/|al\.h|alc\.h|btBullet|bullet\/|BulletCollision\/|BulletDynamics\/|LinearMath\/|sqlite3\.h|stb_)/) {
            print "src/" file ":" line ": includes <" hdr ">: back-end headers stay in src/platform"
            bad = 1
          }
          next
        }
        hdr = text; sub(/^[^"]*"/, "", hdr); sub(/".*/, "", hdr)
        if (!exists(hdr)) next  # not one of ours (a test kit or system header)
        to = folder(hdr)
        if (to == from) next
        if (!(to in rank)) {
          print "src/" file ":" line ": includes \"" hdr "\": the folder " to \
                " has no place in the layer order"
          upward = 1
          bad = 1
          next
        }
        if (rank[to] < rank[from]) next
        if ((file "|" hdr) in allowed) { used[file "|" hdr] = 1; next }
        print "src/" file ":" line ": includes \"" hdr "\": " to " is above " from
        upward = 1
        bad = 1
      }
      END {
        for (k in allowed) {
          if (!(k in used)) {
            split(k, f, "|")
            print "scripts/check_layers.sh: the known exception src/" f[1] " -> " f[2] \
                  " no longer happens; take it off the list"
            bad = 1
          }
        }
        if (upward) print "check_layers: a folder includes only from its own and the folders below it; the order, bottom first: " order
        exit bad
      }'
}

self_test() {
  local tmp
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  cp -r "$here/../src" "$tmp/src"
  if ! check "$tmp/src" >"$tmp/clean.txt"; then
    echo "self-test: the unchanged tree fails:" >&2
    cat "$tmp/clean.txt" >&2
    return 1
  fi
  # An engine header reaching up into the game, one game folder into a higher one, and a
  # back-end header in game code: each must be named with its file and line.
  echo '#include "ride/bike_controller.h"' >>"$tmp/src/platform/core/log.h"
  echo '#include "scenes/level_scenes.h"' >>"$tmp/src/framework/kite_events.h"
  echo '#include <SDL2/SDL.h>' >>"$tmp/src/menus/coin_sum.cpp"
  local lines
  lines=$(wc -l <"$tmp/src/platform/core/log.h")
  local out status=0
  out=$(check "$tmp/src") || status=$?
  local ok=1
  [ "$status" -eq 1 ] || { echo "self-test: exit $status, expected 1" >&2; ok=0; }
  for want in "src/platform/core/log.h:$lines: includes \"ride/bike_controller.h\": ride is above platform/core" \
              "src/framework/kite_events.h:" "scenes is above framework" "the order, bottom first: platform/core < " \
              "src/menus/coin_sum.cpp:" "back-end headers stay in src/platform"; do
    grep -qF "$want" <<<"$out" || { echo "self-test: missing \"$want\" in:" >&2; echo "$out" >&2; ok=0; }
  done
  [ "$(grep -c '^src/' <<<"$out")" -eq 3 ] || { echo "self-test: expected 3 findings:" >&2; echo "$out" >&2; ok=0; }
  [ "$ok" -eq 1 ] && echo "self-test: the planted includes are found"
  [ "$ok" -eq 1 ]
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check "${1:-$here/../src}"
fi
