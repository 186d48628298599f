#!/usr/bin/env bash
# Installs what is missing, builds the game four ways and runs every test in each: GCC (default), GCC with
# AddressSanitizer + UndefinedBehaviorSanitizer (asan), clang 14 with both sanitizers (clang), and GCC at -O3
# without the window code (headless); then the web build with Debian's emscripten: the core under Node.js
# (wasm-headless, its tests too) and the page (web), which the browser test plays by touch in Debian's Chromium
# as a phone; then runs each fuzzer of the clang build for a short
# smoke time.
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
echo "== wasm libraries"
bash tools/web-deps.sh >/dev/null
for preset in wasm-headless web; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
echo "== wasm-headless tests"
ctest --preset wasm-headless -j "$jobs"
echo "== browser test (the page in Chromium as a phone)"
if [ ! -d tests/web/node_modules ]; then
  npm ci --prefix tests/web --no-audit --no-fund
fi
node tests/web/browser_test.mjs --page build-web/page --bin build/enchanted-room --out build-web/browser-test
echo "== fuzz smoke"
bash tools/fuzz.sh "${ER_FUZZ_SECONDS:-20}" build-clang
echo "all tests passed in every build, and the fuzzers found nothing"
