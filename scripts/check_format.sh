#!/usr/bin/env bash
# Fails when a C++ file in the repository differs from the checked-in .clang-format, and
# names each one. --fix formats them in place instead. CI runs the check (scripts/test.sh
# and the ctest "format" test), so nobody formats by hand or argues about spaces.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${CLANG_FORMAT:-clang-format}
if ! command -v "$tool" >/dev/null; then
  echo "check_format: $tool is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P 4 "$tool" -i
  exit 0
fi

# One line per file that would change.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 32 -P 4 "$tool" --dry-run 2>&1 | grep -oE '^[^:]+\.(cpp|h):' | sort -u | tr -d ':' || true)
if [ -n "$bad" ]; then
  echo "check_format: these files differ from .clang-format (scripts/check_format.sh --fix):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files match .clang-format"
