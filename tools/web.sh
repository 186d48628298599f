#!/usr/bin/env bash
# Builds the game as a web page into build-web/page, a folder any static web server can serve:
#   bash tools/web.sh                 installs what is missing, builds the libraries (once) and the page
#   bash tools/web.sh --serve [PORT]  the same, then serves the folder on 127.0.0.1:PORT (default 8000)
# ER_WEB_BIND=0.0.0.0 serves it to the other machines of the network too (a phone, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/web-deps.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "${ER_JOBS:-$(nproc 2>/dev/null || echo 2)}"
page=$PWD/build-web/page
echo "the page: $page"
if [ "${1:-}" = "--serve" ]; then
  port=${2:-8000}
  bind=${ER_WEB_BIND:-127.0.0.1}
  echo "serving it on http://$bind:$port/ (Ctrl+C stops)"
  cd "$page"
  exec python3 -m http.server "$port" --bind "$bind"
fi
