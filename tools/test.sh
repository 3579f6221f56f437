#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: the normal build, optimised builds with GCC (and
# its Debian package) and clang, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer.
# Warnings are errors in every build here (ZENDRIK_WERROR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh test

echo "== the layout of the code, as .clang-format gives it"
bash tools/check-format.sh

# A run that finds no tests fails, and so does a test that hangs.
run_ctest() { ctest --no-tests=error --timeout 300 --output-on-failure "$@"; }

bash tools/build.sh build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_WERROR=ON
run_ctest --test-dir build-tests -j "$(nproc)"

# GCC 12 at -O3 warns falsely of uninitialised vectors in some test tables, so
# its optimised build is the user's one, without the tests; clang builds all.
echo "== the optimised build a user makes, with GCC, its Debian package, and everything with clang"
bash tools/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DZENDRIK_TESTS=OFF -DZENDRIK_WERROR=ON
bash tools/check-package.sh build-release
CC=clang CXX=clang++ bash tools/build.sh build-clang -DCMAKE_BUILD_TYPE=Release -DZENDRIK_WERROR=ON
run_ctest --test-dir build-clang -j "$(nproc)"

echo "== the README's first command: the demo"
rm -f build-demo/demo.wav
bash tools/demo.sh build-demo
[ -s build-demo/demo.wav ] || { echo "FAIL: tools/demo.sh wrote no build-demo/demo.wav"; exit 1; }

echo "== under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZENDRIK_SANITIZE=address,undefined -DZENDRIK_BENCH=OFF \
  -DZENDRIK_WERROR=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest --test-dir build-asan -j "$(nproc)"

echo "== the audio thread against the user-interface thread, under ThreadSanitizer"
bash tools/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_SANITIZE=thread -DZENDRIK_BENCH=OFF \
  -DZENDRIK_WERROR=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_ctest --test-dir build-tsan -L stress

echo "== fuzzing, a bounded time per target"
CC=clang CXX=clang++ bash tools/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENDRIK_FUZZ=ON -DZENDRIK_SANITIZE=address,undefined -DZENDRIK_BENCH=OFF -DZENDRIK_WERROR=ON
fuzz_seconds=${ZENDRIK_FUZZ_SECONDS:-60}
# Each target starts from the valid inputs kept in tests/fuzz/corpus/<target>/;
# what it finds goes to a scratch corpus, a crash input to build-fuzz/.
for target in build-fuzz/tests/fuzz_*; do
  name=$(basename "$target")
  seeds=tests/fuzz/corpus/$name
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "FAIL: $name has no seed inputs in $seeds"
    exit 1
  fi
  corpus=$(mktemp -d)
  log=$(mktemp)
  if ! "$target" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 \
       -artifact_prefix=build-fuzz/ "$corpus" "$seeds" >"$log" 2>&1; then
    cat "$log"
    echo "FAIL: $name"
    exit 1
  fi
  tail -n 1 "$log"  # the run count
  rm -rf "$corpus" "$log"
done

echo "== the Windows DLLs, cross-built, their tests under Wine"
bash tools/windows-test.sh build-tests
