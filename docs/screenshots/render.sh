#!/bin/sh
# Renders every screenshot in this folder, once, with the driver scripts beside
# them. A script that starts from the middle of the game names its save in
# "# store: {...}" lines; they are written into a fresh store first, through
# the game's own store code (er_seed_store), as the test suite does.
# From the project's root, after a build:  sh docs/screenshots/render.sh [BUILD_DIR]
set -eu
build=${1:-build}
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in walk east north_puzzles west south ceiling views finish help hints; do
  script=docs/screenshots/$name.play
  store=$tmp/$name.db
  grep '^# store: ' "$script" | sed 's/^# store: //' | while IFS= read -r keys; do
    "$build/er_seed_store" "$store" "$keys"
  done
  echo "$script"
  "$build/enchanted-room" --headless --store "$store" --script "$script"
done
du -sh docs/screenshots
