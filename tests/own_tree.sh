#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program with a home, XDG folders and a temporary folder of its
# own below SCRATCH (in the build tree), and removes them when the program
# ends, also when it crashed: no test touches the user's home or leaves files
# in the system's temporary folder.
#   own_tree.sh SCRATCH PROGRAM [ARGUMENTS...]
set -u
scratch_root=$1
shift
mkdir -p "$scratch_root"
scratch=$(mktemp -d "$scratch_root/run.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/tmp"
# The temporary folder is open to every user as the system's is: some tests run a tool as another user.
chmod 755 "$scratch" && chmod 1777 "$scratch/tmp"
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache \
  TMPDIR=$scratch/tmp "$@"
