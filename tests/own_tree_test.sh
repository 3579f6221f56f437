#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# own_tree.sh gives a test its own home and temporary folder and removes them
# even when the test crashes: what a crashed test made there is gone.
#   own_tree_test.sh OWN_TREE_SCRIPT
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/bin/sh "$1" "$scratch" /bin/sh -c '
  case $HOME$TMPDIR$XDG_CONFIG_HOME$XDG_DATA_HOME in *"'"$scratch"'"*) ;; *) exit 0 ;; esac
  mkdir "$TMPDIR/zendrik-dialog-1" "$HOME/.config" && kill -SEGV $$'
status=$?
[ "$status" -ne 0 ] || { echo "FAIL: the crash did not reach own_tree.sh's caller"; exit 1; }
left=$(ls -A "$scratch")
[ -z "$left" ] || { echo "FAIL: left behind: $left"; exit 1; }
echo "a crashed program (exit $status) left nothing behind"
