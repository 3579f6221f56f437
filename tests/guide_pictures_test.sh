#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The guide's pictures are what the snapshot tool draws today: each
# docs/guide/*.png is drawn again and compared byte for byte.
#   guide_pictures_test.sh SNAPSHOT_PROGRAM SOURCE_DIR
set -u
snapshot=$1
source=$2
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
bash "$source/tools/guide-pictures.sh" "$snapshot" "$drawn" || exit 1
status=0
for name in $( (ls "$source/docs/guide"; ls "$drawn") | sort -u); do
  if ! cmp -s "$source/docs/guide/$name" "$drawn/$name"; then
    echo "FAIL: docs/guide/$name differs from what the editor draws (bash tools/editor-pictures.sh draws it again)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$(ls "$drawn" | wc -l) pictures as drawn"
exit $status
