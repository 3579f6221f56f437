#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's commands (its ```sh blocks) as written, in order, as a new
# user does on a fresh clone: in a copy of the checked-in files whose build/
# is the build under test, with a HOME of its own and the user's own loop
# (myloop.wav, the example loop). Commands this cannot run here are covered
# elsewhere, each by what the table below names; a command that is neither
# run nor covered fails the test, so that a new one is never left untried.
#   readme_commands.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

declare -A covered=(
  ["bash tools/demo.sh"]="tools/test.sh, its stage \"the README's first command: the demo\""
  ["bash tools/test.sh"]="itself: this test is one of the tests it runs"
  ["bash tools/deps.sh test && bash tools/windows-test.sh"]="tools/test.sh, its Windows stage"
  ["(cd build && cpack -G DEB)"]="tools/check-package.sh, which tools/test.sh runs on its Release build"
  ["sudo apt install ./build/zendrik_1.0_amd64.deb"]="tools/check-package.sh: lintian and hosts on the package's extracted tree"
)

# The checked-in files only, as a clone has them.
clone=$sandbox/clone
mkdir -p "$clone" "$sandbox/home"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && tar --null -T - -cf -) | tar -C "$clone" -xf -
# build/ holds what the build under test made; what the commands write stays in the sandbox.
mkdir "$clone/build"
for entry in "$build"/*; do ln -s "$entry" "$clone/build/$(basename "$entry")"; done
cp "$clone/examples/drumloop.wav" "$clone/myloop.wav"
# tools/demo.sh's render, so that the demo is there to be listened to; a sound card that plays nothing.
(cd "$clone" && build/zendrik-render --preset examples/demo.preset --loop examples/drumloop.wav \
  --midi examples/demo.mid --out build/demo.wav >/dev/null)
echo 'pcm.!default { type null }' >"$sandbox/home/.asoundrc"

# The commands, one a line, continued lines joined.
commands=$(awk '
  /^```sh$/ { on = 1; next }
  /^```/ { on = 0; next }
  on && /\\$/ { sub(/\\$/, ""); line = line $0; next }
  on { print line $0; line = "" }' "$clone/README.md")
[ -n "$commands" ] || { echo "FAIL: the README has no sh blocks"; exit 1; }

ran=0
while IFS= read -r command; do
  key=$(sed -E 's/[[:space:]]+#.*$//; s/[[:space:]]+$//; s/[[:space:]]+/ /g' <<<"$command")
  [ -n "$key" ] || continue
  if [ -n "${covered[$key]:-}" ]; then
    echo "covered: $key -- by ${covered[$key]}"
    continue
  fi
  echo "run: $key"
  if ! (cd "$clone" && env -i PATH="$PATH" HOME="$sandbox/home" bash -euo pipefail -c "$command" \
          </dev/null >"$sandbox/log" 2>&1); then
    cat "$sandbox/log"
    echo "FAIL: the README's command does not run as written: $command"
    exit 1
  fi
  ran=$((ran + 1))
done <<<"$commands"
echo "$ran of the README's commands ran as written"
