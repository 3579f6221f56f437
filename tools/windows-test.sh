#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows stage: cross-builds zendrik.dll and its tests with mingw-w64 for
# x64 and for 32-bit x86, checks each DLL's export and import tables, zips it
# stripped with the factory content (build-win64/zendrik-1.0-win64.zip), runs
# the tests under Wine in a fresh prefix: without a display, then the window
# tests in an X server of their own (Xvfb). Given the directory of a Linux
# build, presets also go from that build to the Windows one and back.
#   windows-test.sh [LINUX_BUILD_DIR]
# ZENDRIK_WIN64_BUILD and ZENDRIK_WIN32_BUILD name other build folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
linux_build=${1:-}

WINEPREFIX=$(mktemp -d)
exchange=$(mktemp -d)
display_file=$(mktemp)
# Wine's first start writes menus, desktop entries and MIME types into the
# home folder, and the Linux tests run here outside ctest: the stage has a home
# of its own, and Wine's menu builder is off.
stage_home=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$exchange" "$display_file" "$stage_home"
}
trap cleanup EXIT
export HOME=$stage_home XDG_CONFIG_HOME=$stage_home/.config XDG_DATA_HOME=$stage_home/.local/share \
  XDG_CACHE_HOME=$stage_home/.cache
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wineboot --init >/dev/null 2>&1
wineserver -w

# The server dies with this script, however the script ends.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
display=:$(head -n 1 "$display_file")

passed=0 failed=0 skipped=0

# Runs one GoogleTest program and adds up its counts. Wine prints CRLF line
# endings, and a program that Wine cannot run may print nothing and exit 0:
# only the program's own summary line counts.
run_tests() {
  local name=$1 may_skip=$2
  shift 2
  local log status=0
  log=$(mktemp)
  # A program that hangs under Wine fails in minutes rather than holding CI to its end.
  timeout --kill-after=30 900 bash -c '"$@"' run_tests "$@" 2>&1 | tr -d '\r' >"$log" || status=$?
  local ran failures skips
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log")
  failures=$(grep -cE '^\[  FAILED  \] [A-Za-z_]' "$log" || true)
  skips=$(grep -cE '^\[  SKIPPED \] [A-Za-z_]' "$log" || true)
  if [ "$status" -ne 0 ] || [ -z "$ran" ] || [ "$failures" -ne 0 ] ||
     { [ "$may_skip" = no ] && [ "$skips" -ne 0 ]; }; then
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

# Wine keeps one desktop per session, with a display or without: each phase starts its own.
new_wine_session() { wineserver -k 2>/dev/null || true; wineserver -w; }

# Runs a program of the Windows build beside its DLL.
under_wine() {
  local build=$1 program=$2
  shift 2
  (cd "$build" && env "$@" wine "./$program")
}
export -f under_wine  # run_tests runs it in a shell of its own, under timeout

# One target: build, DLL tables, the tests under Wine, the preset exchange.
test_target() {
  local triple=$1 build=$2
  echo "== Windows $triple"
  bash tools/windows-deps.sh "$root/cmake/mingw-w64-$triple.cmake" "$root/$build/deps"
  bash tools/build.sh "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$triple.cmake" \
    -DZENDRIK_WINDOWS_DEPS="$root/$build/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_BENCH=OFF \
    -DZENDRIK_WERROR=ON
  bash tools/check-windows-dll.sh "$build/zendrik.dll" "$triple-w64-mingw32-objdump"
  bash tools/check-windows-zip.sh "$build" "$triple-w64-mingw32-objdump"

  local exchanging=no
  if [ -n "$linux_build" ]; then
    exchanging=yes
    rm -rf "${exchange:?}"/*
    run_tests "Linux build saves a preset and its renders" no env ZENDRIK_EXCHANGE_DIR="$exchange" \
      "$linux_build/tests/zendrik_exchange_tests" --gtest_filter='PresetExchange.*:RenderExchange.*'
  fi
  local program may_skip
  new_wine_session
  while read -r program; do
    # Only the exchange waits for a preset that a Linux build may not have saved.
    may_skip=no
    [ "$program" = zendrik_exchange_tests.exe ] && [ $exchanging = no ] && may_skip=yes
    run_tests "$program under Wine" "$may_skip" \
      under_wine "$build" "$program" ZENDRIK_EXCHANGE_DIR="$(winepath -w "$exchange")"
  done <"$build/windows-tests.txt"
  if [ $exchanging = yes ]; then
    run_tests "Linux build loads the Windows build's preset and renders its scenarios alike" no env ZENDRIK_EXCHANGE_DIR="$exchange" \
      "$linux_build/tests/zendrik_exchange_tests" --gtest_filter='ForeignPreset.*:ForeignRender.*'
  fi
  new_wine_session
  while read -r program; do
    run_tests "$program under Wine in Xvfb" no under_wine "$build" "$program" DISPLAY="$display"
  done <"$build/windows-window-tests.txt"
}

test_target x86_64 "${ZENDRIK_WIN64_BUILD:-build-win64}"
test_target i686 "${ZENDRIK_WIN32_BUILD:-build-win32}"

echo "Windows: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
