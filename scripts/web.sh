#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web/site/: the page, its script, the
# wasm, the icons (painted by a tool built for this machine) and the service worker, a folder any
# static web host can serve (README, "On a phone"). Sets the machine up first (Debian's
# emscripten). With --serve it also serves the folder on http://127.0.0.1:8080/ (--port N).
# ORVANTA_WEB_LEADERBOARD=FILE puts that leaderboard settings file beside the page.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh --web
# The leaderboard settings the page hands the game (see README); none: the game plays offline.
leaderboard="${ORVANTA_WEB_LEADERBOARD:-}"

# emscripten's JavaScript optimiser finds Debian's acorn module here.
export NODE_PATH=/usr/share/nodejs
# emscripten compiles its system libraries on first use into its cache; where the system's cache
# is not writable (not root) a copy in the build folder is used.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="$PWD/build/web/emcache"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi
jobs="${ORVANTA_JOBS:-$(nproc)}"
emcmake cmake -S . -B build/web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web/cmake --target orvanta -j "$jobs"
# The icons are the game's own art, painted at build time by a program of this machine.
cmake -S . -B build/web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_SDL=OFF \
  -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null
cmake --build build/web/host --target orvanta_web_icons -j "$jobs"
build/web/host/src/app/orvanta_web_icons build/web/icons

site=build/web/site
rm -rf "$site.new"
node scripts/web_site.mjs build/web/cmake/src/app build/web/icons src/platform/web/site \
  "$site.new" ${leaderboard:+"$leaderboard"}
rm -rf "$site"
mv "$site.new" "$site"
echo "Built $site: $(du -sh "$site" | cut -f1) ($(gzip -9c "$site"/orvanta.*.wasm | wc -c) bytes of wasm compressed)"

if [ "$serve" = 1 ]; then
  exec node scripts/web_serve.mjs "$site" "$port"
fi
