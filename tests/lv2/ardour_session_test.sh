#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Zendrik's LV2 build in Ardour, headless: a session with the instrument on a
# MIDI track gets a record and its loop, is saved, closed and opened again;
# what the reopened instrument saves is the record and the loop it was given.
#   ardour_session_test.sh LV2_FOLDER SOURCE_DIR
set -euo pipefail
lv2_folder=$1
source_dir=$2
# Debian names Ardour's programs after its major version (ardour7-lua, ...).
ardour_lua=$(compgen -c ardour | grep -m 1 -xE 'ardour[0-9]+-lua' || true)
[ -n "$ardour_lua" ] || { echo "no ardour<version>-lua on PATH (Debian package ardour)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(realpath "$work")
export HOME=$work/home LV2_PATH="$lv2_folder:$work/presets:/usr/lib/lv2"
mkdir -p "$HOME" "$work/presets/check.lv2"

# The example preset, naming the example loop where this test keeps it.
loop=$work/loops/drumloop.wav
mkdir -p "$work/loops"
cp "$source_dir/examples/drumloop.wav" "$loop"
{ printf '%s' "$loop"; head -c $((525 - ${#loop})) /dev/zero; tail -c +526 "$source_dir/examples/demo.preset"; } \
  >"$work/record.bin"
[ "$(stat -c %s "$work/record.bin")" = 15056 ] || { echo "the record is not 15056 bytes"; exit 1; }
cat >"$work/presets/check.lv2/manifest.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
<check.ttl> a pset:Preset ; lv2:appliesTo <urn:orvanek:zendrik> ; rdfs:seeAlso <check.ttl> .
TTL
cat >"$work/presets/check.lv2/check.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
<> a pset:Preset ; lv2:appliesTo <urn:orvanek:zendrik> ; rdfs:label "Check" ;
  state:state [
    <urn:orvanek:zendrik#record> """$(base64 -w 76 "$work/record.bin")"""^^xsd:base64Binary ;
    <urn:orvanek:zendrik#loop> <file://$loop>
  ] .
TTL

# Ardour 7.3 itself sometimes aborts while it registers a new track's ports
# ("Port already exists"), before any plug-in runs, more often on a busy
# machine: a step gets five tries.
session=$work/session
run_step() {
  local step=$1
  for try in 1 2 3 4 5; do
    [ "$step" = create ] && rm -rf "$session"
    if timeout 300 "$ardour_lua" "$source_dir/tests/lv2/ardour_session.lua" "$session" beats "$step" \
        >"$work/$step.log" 2>&1 && grep -q "ZENDRIK: $step saved" "$work/$step.log"; then
      return 0
    fi
    echo "$ardour_lua try $try at $step failed:"; tail -n 5 "$work/$step.log"
  done
  return 1
}
run_step create || { echo "Ardour could not make the session"; exit 1; }
run_step reopen || { echo "Ardour could not reopen the session"; exit 1; }

# The state each snapshot names, as Ardour wrote it from the live instrument.
state_of() { sed -n 's/.*<lv2 .*state-dir="\([^"]*\)".*/\1/p' "$session/$1.ardour" | head -n 1; }
first=$(find "$session/plugins" -path "*/$(state_of beats)/state.ttl" | head -n 1)
again=$(find "$session/plugins" -path "*/$(state_of again)/state.ttl" | head -n 1)
[ -n "$first" ] && [ -n "$again" ] || { echo "a snapshot names no plug-in state"; exit 1; }
[ "$first" != "$again" ] || { echo "the reopened session saved no state of its own"; exit 1; }
record_in() { perl -0777 -ne 'print $1 if /zendrik#record>\s*"""([^"]*)"""/' "$1" | base64 -d -i; }
record_in "$first" >"$work/first.bin"
record_in "$again" >"$work/again.bin"
cmp "$work/first.bin" "$work/again.bin" || { echo "the reopened instrument holds another record"; exit 1; }
# The record is the one given, with its loop loaded: the loop's path, and its length instead of 320.
cmp -n 525 "$work/record.bin" "$work/again.bin" || { echo "the record does not name the loop"; exit 1; }
wave_length=$(od -An -t d4 -j $((0x274)) -N 4 "$work/again.bin" | tr -d ' ')
[ "$wave_length" -gt 320 ] || { echo "the loop was not loaded (wave length $wave_length)"; exit 1; }
cmp -i $((0x2A0)) "$work/record.bin" "$work/again.bin" || { echo "the patterns are not the ones given"; exit 1; }
link=$(dirname "$again")/$(sed -n 's/.*zendrik#loop> <\([^>]*\)>.*/\1/p' "$again")
[ "$(readlink -f "$link")" = "$loop" ] || { echo "the reopened instrument's loop is $(readlink -f "$link"), not $loop"; exit 1; }
echo "Ardour: the reopened instrument holds the saved record and its loop"
