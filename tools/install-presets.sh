#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fills a preset folder for a new user: install-presets.sh [FOLDER]
# Copies the factory presets into FOLDER, the preset grooves into
# FOLDER/presetGrooves and the example loops (the factory presets' loop)
# into FOLDER/waveloops, each file only when it is missing, and creates
# FOLDER/userGrooves. Without FOLDER it uses the preset folder the plug-in has
# stored, else the default one. While no existing folder is stored, the one
# filled is stored, so that the plug-in finds it without asking.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

config_home=${XDG_CONFIG_HOME:-$HOME/.config}
[[ $config_home == /* ]] || config_home=$HOME/.config
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
settings=$config_home/Orvanek/Zendrik.conf

stored=""
if [ -f "$settings" ]; then
  stored=$(sed -n 's/^PresetPath=//p' "$settings" | head -n 1)
fi
folder=${1:-${stored:-$data_home/Zendrik}}

# The setting is one line: a name with a line break would store another folder.
refuse_line_break() {
  if [[ $1 == *$'\n'* ]]; then
    echo "install-presets.sh: the folder's name holds a line break, which the setting cannot store" >&2
    exit 1
  fi
}
refuse_line_break "$folder"
store_folder=no
[ -n "$stored" ] && [ -d "$stored" ] || store_folder=yes

# Copies each file into the folder only when the folder has none of that name.
copy_missing() {
  local destination=$1
  shift
  local file
  for file in "$@"; do
    [ -e "$destination/$(basename "$file")" ] || cp "$file" "$destination/"
  done
}

mkdir -p "$folder/presetGrooves" "$folder/waveloops" "$folder/userGrooves"
folder=$(cd "$folder" && pwd)
refuse_line_break "$folder"
shopt -s nullglob
copy_missing "$folder/presetGrooves" "$root"/resources/presetGrooves/*.gro
copy_missing "$folder/waveloops" "$root"/examples/*.wav
copy_missing "$folder" "$root"/resources/presets/*.preset

if [ "$store_folder" = yes ]; then
  mkdir -p "$(dirname "$settings")"
  temporary=$(mktemp "$(dirname "$settings")/.Zendrik.conf.XXXXXX")
  printf 'PresetPath=%s\n' "$folder" > "$temporary"
  mv -f "$temporary" "$settings"
fi
echo "Preset folder: $folder"
