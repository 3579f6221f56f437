#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the pictures of docs/guide.md with the snapshot tool, each from the
# demo preset and loop and what a musician does to the editor (--do, in form
# coordinates), into OUT_FOLDER (docs/guide for the guide itself):
#   guide-pictures.sh SNAPSHOT_PROGRAM OUT_FOLDER
# The preset folder and the setting are the script's own, in a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
snapshot=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY ZENDRIK_DIALOG_PROGRAM
# One preset in the preset folder, so the list is the same on every file system.
mkdir -p "$work/presets" "$XDG_CONFIG_HOME/Orvanek"
cp "$root/examples/demo.preset" "$work/presets/demo.preset"
printf 'PresetPath=%s\n' "$work/presets" >"$XDG_CONFIG_HOME/Orvanek/Zendrik.conf"
# A loop that is an AIFF file under a .wav name, shown as if in the musician's loops.
printf 'FORM\0\0\0\x2eAIFFCOMM' >"$work/mybeat.wav"

# The edit modes on the strip left of the steps, the PRESETS button, the first
# list entry, the groove label, and key E1 on the keyboard.
parts=30,97 volume=30,127 pitch=30,157 marks=30,212
presets=186,265 save_line=92,102 groove=127,14 key_e1=427,348

draw() {
  local name=$1
  shift
  "$snapshot" --preset "$root/examples/demo.preset" --loop "$root/examples/drumloop.wav" \
    --shown-path /home/musician/loops/drumloop.wav --key 3 "$@" --out "$out/$name.png"
}
draw parts --do click:$parts
draw volume --do click:$volume
draw pitch --do click:$pitch
draw marks --do click:$marks
draw preset-list --do click:$presets
draw naming --do click:$presets --do click:$save_line --do backspace:12 --do "type:my first beat"
draw groove-chooser --do press:$groove --do move:127,32
draw held-key --do click:$key_e1 --do click:$key_e1
draw refused-file --shown-drop-folder /home/musician/loops --do "drop:$work/mybeat.wav"
