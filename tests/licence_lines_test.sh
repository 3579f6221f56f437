#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence at its top (after a #! line):
#   licence_lines_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r -d '' file; do
  if ! head -n 2 "$file" | grep -qF "$tag"; then
    echo "no licence line at the top of $file"
    missing=1
  fi
done < <(find . \( -name '.git' -o -name 'build*' \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \) -print0)
exit "$missing"
