#!/usr/bin/env bash
# Builds the plug-in and shows what a host sees of it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh
bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
./build/zendrik-render --info
echo
echo "The plug-in is $root/build/zendrik.so"
