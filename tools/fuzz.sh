#!/usr/bin/env bash
# Runs each libFuzzer target of the clang build for SECONDS (default 20: the smoke run of tools/test.sh;
# before a release, 300 or more: see bench/README.md). Exits non-zero when a target finds a crash, a leak
# or a hang; the input that does it is kept in BUILD/fuzz/NAME/ and its path printed.
#   bash tools/fuzz.sh [SECONDS] [BUILD]          BUILD defaults to build-clang (cmake --preset clang)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${2:-build-clang}
status=0

# Seeds: the shipped scene files (the parts that mainScene includes wrapped as scenes of their own),
# the fixture scenes of the tests, and every driver script.
prepare_scene_seeds() {
  python3 - "$1" assets/scenes/*.json $(find tests -path tests/fuzz -prune -o -name '*.json' -path '*scenes*' -print) <<'PY'
import json, os, sys
out = sys.argv[1]
for path in sys.argv[2:]:
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError):
        continue
    if not (isinstance(doc, dict) and "objects" in doc):
        doc = {"scene": "fuzz", "objects": doc if isinstance(doc, list) else [doc]}
    name = path.replace("/", "_")
    with open(os.path.join(out, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
PY
}

prepare_script_seeds() {
  find tests/scripts docs -name '*.play' -exec cp {} "$1" \;
}

run() {
  local name=$1 prepare=$2
  local bin="$build/$name"
  local work="$build/fuzz/$name"
  if [ ! -x "$bin" ]; then
    echo "fuzz.sh: $bin is missing: build the clang preset first (cmake --preset clang && cmake --build --preset clang)" >&2
    exit 2
  fi
  # What an earlier run left is gone: a failure lists only its own input.
  rm -rf "$work/seeds" "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
  mkdir -p "$work/corpus" "$work/seeds"
  "$prepare" "$work/seeds"
  local dict=()
  if [ -f "tests/fuzz/$name.dict" ]; then
    dict=(-dict="tests/fuzz/$name.dict")
  fi
  echo "== fuzzing $name for ${seconds}s"
  # The corpus grows across runs in the build folder; the seeds are read only.
  if ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
     UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
     "$bin" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 "${dict[@]}" \
       -artifact_prefix="$work/" "$work/corpus" "$work/seeds" >"$work/log.txt" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$work/log.txt" || true
  else
    status=1
    tail -n 60 "$work/log.txt"
    echo "fuzz.sh: $name failed; the input is one of:" >&2
    ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | sed 's/^/  /' >&2 || true
    echo "replay it with: $bin FILE" >&2
  fi
}

run fuzz_scene_loader prepare_scene_seeds
run fuzz_driver_script prepare_script_seeds
exit $status
