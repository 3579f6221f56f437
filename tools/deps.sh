#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (deps.sh build, the default) or
# the build and every test (deps.sh test); only what is missing.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config   # the build
  libx11-dev libfreetype-dev libpng-dev fonts-liberation  # the editor: window, text, artwork, font
  lv2-dev                            # the LV2 bundle: the standard's own headers
  zenity                             # the plug-in's file and folder dialogs (kdialog serves too)
)
test_packages=(
  clang libclang-rt-14-dev           # sanitizers and libFuzzer
  libgtest-dev                       # the test framework
  libsndfile1-dev sox                # an independent WAV reader and writer, tests only
  dpf-plugins-vst ardour             # a plug-in and a host that are not ours, tests only
  libxtst-dev xvfb                   # the editor's tests in an X server of their own
  python3-gi gir1.2-gtk-3.0          # a GTK 3 drag source, as GTK file managers drag files
  liblilv-dev lilv-utils sordi       # an LV2 host library, lv2info and the bundle validator, tests only
  lintian                            # checks the Debian package
  clang-format                       # the layout check (tools/check-format.sh)
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix  # the Windows DLLs, x64 and 32-bit
  googletest libz-mingw-w64-dev dpkg-dev  # sources the Windows tests build, zlib, FreeType and libpng
  wine wine64 wine32:i386            # the Windows tests run under Wine
)

packages=("${build_packages[@]}")
[ "${1:-build}" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# 32-bit Wine is a package of the i386 architecture.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
