#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and renders the demo: the example MIDI file playing the
# example preset with the example loop, written to <build folder>/demo.wav.
#   bash tools/demo.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build}
bash tools/deps.sh
bash tools/build.sh "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_TESTS=OFF -DZENDRIK_BENCH=OFF
demo="$root/$dir/demo.wav"
"$root/$dir/zendrik-render" --preset examples/demo.preset --loop examples/drumloop.wav \
  --midi examples/demo.mid --out "$demo"
echo
echo "The demo is $demo"
echo "The plug-in is $root/$dir/zendrik.so"
