#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the editor kit's libraries for Windows, which Debian ships only as
# Linux binaries: FreeType and libpng from Debian's source packages, compiled
# with the mingw-w64 toolchain into static libraries (zlib comes from
# libz-mingw-w64-dev). Skips what is already built.
#   windows-deps.sh TOOLCHAIN_FILE PREFIX
set -euo pipefail
toolchain=$1
prefix=$2
[ -f "$prefix/lib/libfreetype.a" ] && [ -f "$prefix/lib/libpng.a" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A private source list and package lists: the machine's apt setup stays as it is.
mkdir -p "$work/lists/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$work/sources.list"
# The download runs as the calling user (root in CI), since apt's own user cannot enter a private temporary folder.
apt_options=(-qq -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/lists" -o APT::Get::List-Cleanup=false -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_options[@]}" update
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only freetype libpng1.6 2>/dev/null)
dpkg-source --no-check -x "$work"/src/freetype_*.dsc "$work/freetype" >/dev/null
dpkg-source --no-check -x "$work"/src/libpng1.6_*.dsc "$work/libpng" >/dev/null

build() {
  local name=$1
  shift
  cmake -S "$work/$name" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build-$name" >/dev/null
  cmake --install "$work/build-$name" >/dev/null
}
# Outline fonts only: no colour or compressed fonts beyond what zlib, which libpng needs anyway, reads.
build freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_USE_STATIC_LIBS=ON
echo "Built FreeType and libpng for Windows into $prefix"
