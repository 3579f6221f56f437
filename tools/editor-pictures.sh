#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the README's pictures of the editor with the demo preset and loop:
# docs/editor.png (Parts mode), docs/editor-marks.png (Marks mode),
# docs/editor-scale2.png (Parts mode at scale 2), and the guide's,
# docs/guide/*.png (tools/guide-pictures.sh).
#   bash tools/editor-pictures.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build}
bash tools/deps.sh
if [ -f "$dir/build.ninja" ]; then
  cmake --build "$dir" --target zendrik-editor-snapshot
else
  bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_TESTS=OFF -DZENDRIK_BENCH=OFF
fi
# The info line names the loop; the pictures show a neutral path, not this checkout's.
shown=/home/musician/loops/drumloop.wav
# The step view shows D#1, whose pattern stutters into the last beat.
key=3
for face in parts marks; do
  out=docs/editor.png
  [ "$face" = marks ] && out=docs/editor-marks.png
  "$dir/zendrik-editor-snapshot" --preset examples/demo.preset --loop "$root/examples/drumloop.wav" \
    --shown-path "$shown" --key "$key" --face "$face" --out "$out"
  echo "wrote $out"
done
"$dir/zendrik-editor-snapshot" --preset examples/demo.preset --loop "$root/examples/drumloop.wav" \
  --shown-path "$shown" --key "$key" --face parts --scale 2 --out docs/editor-scale2.png
echo "wrote docs/editor-scale2.png"
bash tools/guide-pictures.sh "$dir/zendrik-editor-snapshot" docs/guide
echo "wrote docs/guide/*.png"
