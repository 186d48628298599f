#!/usr/bin/env bash
# Installs what is missing, builds the game four ways and runs every test in each: GCC (default), GCC with
# AddressSanitizer + UndefinedBehaviorSanitizer (asan), clang 14 with both sanitizers (clang), and GCC at -O3
# without the window code (headless); then runs each fuzzer of the clang build for a short smoke time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in default asan clang headless; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz smoke"
bash tools/fuzz.sh "${ER_FUZZ_SECONDS:-20}" build-clang
echo "all tests passed in every build, and the fuzzers found nothing"
