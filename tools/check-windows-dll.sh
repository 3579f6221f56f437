#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built zendrik.dll: it exports exactly VSTPluginMain and main (one
# entry under two names) and imports only DLLs that every Windows has.
#   check-windows-dll.sh PATH [OBJDUMP]
set -euo pipefail
dll=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
table=$("$objdump" -p "$dll")

# Exported names, from the "[Ordinal/Name Pointer] Table" block.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && NF == 0 {on=0} on {print $NF}' <<<"$table" | sort)
if [ "$exports" != $'VSTPluginMain\nmain' ]; then
  echo "FAIL: exports are not exactly VSTPluginMain and main:" >&2
  echo "$exports" >&2
  exit 1
fi
addresses=$(awk '/^Export Address Table -- Ordinal Base/ {on=1; next} on && NF == 0 {on=0} on {print $(NF-2)}' <<<"$table" | sort -u)
if [ "$(wc -l <<<"$addresses")" -ne 1 ]; then
  echo "FAIL: main and VSTPluginMain are not the same entry: $addresses" >&2
  exit 1
fi

system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|comdlg32|ole32|msvcrt)\.dll$'
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$table" | sort -u)
unexpected=$(grep -Ev "$system_dlls" <<<"$imports" || true)
if [ -n "$unexpected" ]; then
  echo "FAIL: $dll imports DLLs that are not part of Windows:" >&2
  echo "$unexpected" >&2
  exit 1
fi
echo "ok: $dll exports VSTPluginMain and main, imports only $(tr '\n' ' ' <<<"$imports")"
