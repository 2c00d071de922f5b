#!/usr/bin/env bash
# The engine layer's threads under ThreadSanitizer (the services' hand-over and the saved
# state's writer thread): builds the engine layer with -fsanitize=thread in its own folder
# (only that library), links the services tests (tests/platform/services_*.cpp), the
# store's writer tests (tests/platform/store_writer_test.cpp) and the test kit against it,
# and runs them. Takes about
# two minutes from scratch, seconds when only the services changed.
#   tests/platform/services_tsan.sh [build-folder]   (default: build-tsan; JOBS=N caps the build)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-tsan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DLEANWAY_TESTS=OFF -DLEANWAY_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target leanway_platform

# The test world builds its engine through the app's runtime; these tests never ask it for
# the bot, which needs the whole game, so a stand-in that stops takes its place here.
mkdir -p "$build"
cat > "$build/no_bot.cpp" <<'EOF_STUB'
#include <cstdlib>

#include "app/runtime.h"
#include "platform/core/log.h"

std::unique_ptr<lw::EngineSystem> lw::app::Runtime::MakeAutopilot() {
  lw::Log::Error("runtime: this build has no bot");
  std::abort();
}
EOF_STUB

# The kit's gallery player needs the headless runner and the source tree: left out.
kit=()
for f in tests/testkit/*.cpp; do [[ $f == */gallery_shots.cpp ]] || kit+=("$f"); done
# The services' tests read the game's product settings (framework/product_config).
sources=(tests/platform/services_*.cpp tests/platform/store_writer_test.cpp "${kit[@]}"
         src/app/runtime.cpp src/framework/product_config.cpp)
out="$build/services_tsan"
newest=$(ls -t "${sources[@]}" "$build/libleanway_platform.a" | head -n 1)
if [[ ! -x "$out" || "$newest" -nt "$out" ]]; then
  ${CXX:-c++} -std=c++20 -fsanitize=thread -g -O1 -Isrc -Itests \
    -DGLM_FORCE_XYZW_ONLY -DGLM_ENABLE_EXPERIMENTAL -DLEANWAY_BINARY='""' \
    $(pkg-config --cflags sdl2 epoxy stb bullet 2>/dev/null) \
    "${sources[@]}" "$build/no_bot.cpp" -o "$out" "$build/libleanway_platform.a" \
    -lgtest -lgtest_main -lsqlite3 $(pkg-config --libs sdl2 epoxy stb bullet) -lopenal -lpthread
fi
ALSOFT_DRIVERS=null TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$out"
