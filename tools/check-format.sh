#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on any tracked C++ file whose layout differs from .clang-format, and
# names each place. The layout is clang-format 14's, Debian 12's; another
# version may lay out a few lines otherwise.
#   bash tools/check-format.sh
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i    # formats them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
formatter=$(command -v clang-format-14 || command -v clang-format)
# Tracked files only: build folders and scratch files are never checked.
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run --Werror; then
  echo "FAIL: the files above differ from .clang-format (format them with clang-format -i)"
  exit 1
fi
