#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of an optimised build and checks it as a user's
# system would meet it: lintian finds no error, the files are where Linux
# hosts and the shell look for them, and hosts scanning the extracted tree
# find the instrument: our test host (zendrik-render --info) the VST 2
# plug-in, lilv (lv2info with LV2_PATH) the LV2 bundle.
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: package: $*"; exit 1; }

rm -f "$build"/zendrik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zendrik_*.deb)
# lintian warns when it runs as root; only its findings count.
lintian --fail-on error "$deb" 2>/dev/null || fail "lintian found errors in $deb"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no dependencies from dpkg-shlibdeps"

dpkg-deb -x "$deb" "$tree"
for file in usr/lib/vst/zendrik.so usr/lib/lv2/zendrik.lv2/zendrik_lv2.so usr/lib/lv2/zendrik.lv2/manifest.ttl \
            usr/bin/zendrik-render usr/bin/zendrik-slice usr/share/zendrik/waveloops/drumloop.wav \
            usr/share/doc/zendrik/copyright usr/share/doc/zendrik/changelog.gz; do
  [ -f "$tree/$file" ] || fail "no /$file"
done
[ -n "$(ls "$tree"/usr/share/zendrik/*.preset)" ] || fail "no factory presets in /usr/share/zendrik"
[ -n "$(ls "$tree"/usr/share/zendrik/presetGrooves/*.gro)" ] || fail "no preset grooves in /usr/share/zendrik"

# The installed renderer, found on the PATH, loads the plug-in from ../lib/vst.
for plugin in "$tree"/usr/lib/vst/*.so; do
  PATH="$tree/usr/bin:$PATH" zendrik-render --plugin "$plugin" --info | grep -q "unique ID: *0x5A6E646B" ||
    fail "the test host finds no Zendrik in $plugin"
done
PATH="$tree/usr/bin:$PATH" zendrik-render --info | grep -q "effect name: *Zendrik" ||
  fail "the installed zendrik-render does not find the installed plug-in"
LV2_PATH="$tree/usr/lib/lv2" lv2info urn:orvanek:zendrik | grep -q "Binary: *file://$tree/usr/lib/lv2/zendrik.lv2/" ||
  fail "lilv finds no Zendrik in the package's LV2 folder"
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KB) passes lintian, hosts find the instrument in it"
