#!/usr/bin/env bash
# The Windows stage: cross-builds zendrik.dll and its tests with mingw-w64,
# checks the DLL's export and import tables, and runs the tests under Wine in a
# fresh, headless prefix. Given the directory of a Linux build, presets also go
# from that build to the Windows one and back.
#   windows-test.sh [LINUX_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
linux_build=${1:-}
build=build-win64

bash tools/build.sh "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_BENCH=OFF
bash tools/check-windows-dll.sh "$build/zendrik.dll"

# A prefix of its own, made without a display: no test may open a window here.
WINEPREFIX=$(mktemp -d)
exchange=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$exchange"' EXIT
wineboot --init >/dev/null 2>&1
wineserver -w

passed=0 failed=0 skipped=0

# Runs one GoogleTest program and adds up its counts. Wine prints CRLF line
# endings, and a program that Wine cannot run prints nothing and exits 0: only
# a summary line of the program itself counts.
run_tests() {
  local name=$1 may_skip=$2
  shift 2
  local log status=0
  log=$(mktemp)
  "$@" 2>&1 | tr -d '\r' >"$log" || status=$?
  local ran failures skips
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log")
  failures=$(grep -cE '^\[  FAILED  \] [A-Za-z_]' "$log" || true)
  skips=$(grep -cE '^\[  SKIPPED \] [A-Za-z_]' "$log" || true)
  if [ "$status" -ne 0 ] || [ -z "$ran" ] || [ "$failures" -ne 0 ] || { [ "$may_skip" = no ] && [ "$skips" -ne 0 ]; }; then
    cat "$log"
    echo "FAIL: $name (exit $status, ${ran:-no} tests ran, $failures failed, $skips skipped)"
    failed=$((failed + (failures > 0 ? failures : 1)))
  else
    echo "$name: $((ran - skips)) passed, $skips skipped"
  fi
  passed=$((passed + ${ran:-0} - failures - skips))
  skipped=$((skipped + skips))
  rm -f "$log"
}

if [ -n "$linux_build" ]; then
  run_tests "Linux build saves a preset" no \
    env ZENDRIK_EXCHANGE_DIR="$exchange" "$linux_build/tests/zendrik_exchange_tests" --gtest_filter='PresetExchange.*'
  ZENDRIK_EXCHANGE_DIR=$(winepath -w "$exchange")
  export ZENDRIK_EXCHANGE_DIR
fi

while read -r program; do
  may_skip=yes
  [ "$program" = zendrik_exchange_tests.exe ] && [ -n "$linux_build" ] && may_skip=no
  run_tests "$program under Wine" "$may_skip" bash -c 'cd "$1" && wine "./$2"' - "$build" "$program"
done <"$build/windows-tests.txt"

if [ -n "$linux_build" ]; then
  run_tests "Linux build loads the Windows build's preset" no \
    env ZENDRIK_EXCHANGE_DIR="$exchange" "$linux_build/tests/zendrik_exchange_tests" --gtest_filter='ForeignPreset.*'
fi

echo "Windows stage: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
