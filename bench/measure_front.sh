#!/usr/bin/env bash
# Measures the window with no display (SDL's offscreen video driver, software
# renderer): launch to first frame, CPU while resting on a wall, resident
# memory. See bench/README.md. Usage: bash bench/measure_front.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/enchanted-room}")
runs=${RUNS:-5}
rest=${REST_SECONDS:-20}
work=$(mktemp -d /tmp/er-measure.XXXXXX)
game=""
cleanup() {
  if [[ -n "$game" ]] && kill -0 "$game" 2>/dev/null; then
    kill "$game"
    wait "$game" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

# A save as a returning player has it: the intro seen, music and sound on.
returning() {
  rm -f "$1" "$1-wal" "$1-shm"
  "$bin" --headless --store "$1" --script - <<<"wait 6.2" >/dev/null
}

now_ms() { date +%s%3N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "binary: $bin"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

# 1. Launch to first frame: --screenshot --after 0 writes the very first frame
# and quits, so this is an upper bound (it includes encoding the PNG and
# shutting down).
for kind in first returning; do
  times=()
  for ((i = 0; i < runs; i++)); do
    store="$work/launch.db"
    if [[ $kind == first ]]; then rm -f "$store" "$store-wal" "$store-shm"; else returning "$store"; fi
    start=$(now_ms)
    "$bin" --store "$store" --screenshot "$work/first.png" --after 0 2>/dev/null
    times+=($(($(now_ms) - start)))
  done
  shown=$([[ $kind == first ]] && echo "the intro" || echo "the start screen")
  echo "launch to first frame, $kind launch ($shown): median $(printf '%s\n' "${times[@]}" | median) ms of ${times[*]}"
done

# 2. Resting on the first wall: a returning player taps enter; after the fade
# the game waits for input. CPU over $rest s, whole process (including the sound
# thread mixing the wall's music) and the main thread alone (the game loop).
store="$work/rest.db"
returning "$store"
echo "at 0.5 tapxy 0 -330" >"$work/enter.txt"
"$bin" --store "$store" --replay "$work/enter.txt" 2>/dev/null &
game=$!
sleep 6
ticks() { awk '{print $14 + $15}' "$1"; }
hz=$(getconf CLK_TCK)
p0=$(ticks /proc/$game/stat)
m0=$(ticks /proc/$game/task/$game/stat)
sleep "$rest"
p1=$(ticks /proc/$game/stat)
m1=$(ticks /proc/$game/task/$game/stat)
awk -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v hz="$hz" -v s="$rest" 'BEGIN {
  printf "CPU resting on a wall for %d s: process %.2f%% of one core, main thread %.2f%%\n", s, 100 * p / hz / s, 100 * m / hz / s
}'

# 3. Resident memory at that moment, and its peak since launch.
grep -E 'VmRSS|VmHWM' /proc/$game/status | awk '{printf "%s %.1f MB\n", $1, $2 / 1024}'
kill "$game"
wait "$game" 2>/dev/null || true
game=""
