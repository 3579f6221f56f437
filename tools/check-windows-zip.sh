#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the zip a Windows user downloads from a Windows build (cpack -G ZIP):
# the DLL stripped of its debug information, the factory content in content/
# and the licence, and checks what it holds.
#   check-windows-zip.sh BUILD_DIR [OBJDUMP]
set -euo pipefail
build=$(cd "$1" && pwd)
objdump=${2:-x86_64-w64-mingw32-objdump}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: zip: $*" >&2; exit 1; }

rm -f "$build"/zendrik-*.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/zendrik-*.zip)
(cd "$tree" && cmake -E tar xf "$zip")
top="$tree/$(basename "$zip" .zip)"
for file in zendrik.dll LICENSE.txt content/waveloops/drumloop.wav content/stutters.preset \
            content/presetGrooves/swing1b16.gro; do
  [ -f "$top/$file" ] || fail "$(basename "$zip") holds no $file"
done
if "$objdump" -h "$top/zendrik.dll" | grep -q '\.debug_'; then fail "the zipped zendrik.dll keeps its debug information"; fi
echo "zip: $(basename "$zip") ($(du -k "$zip" | cut -f1) KB), zendrik.dll $(du -k "$build/zendrik.dll" | cut -f1) KB" \
  "built, $(du -k "$top/zendrik.dll" | cut -f1) KB stripped"
