#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh test

bash tools/build.sh build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build-tests --output-on-failure -j "$(nproc)"

echo "== under AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZENDRIK_SANITIZE=address,undefined -DZENDRIK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== the audio thread against the user-interface thread, under ThreadSanitizer"
bash tools/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_SANITIZE=thread -DZENDRIK_BENCH=OFF
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan --output-on-failure -L stress

echo "== fuzzing, a bounded time per target"
CC=clang CXX=clang++ bash tools/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENDRIK_FUZZ=ON -DZENDRIK_SANITIZE=address,undefined -DZENDRIK_BENCH=OFF
fuzz_seconds=${ZENDRIK_FUZZ_SECONDS:-60}
for target in build-fuzz/tests/fuzz_*; do
  corpus=$(mktemp -d)
  "$target" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
  rm -rf "$corpus"
done

echo "== the Windows DLLs, cross-built, their tests under Wine"
bash tools/windows-test.sh build-tests
