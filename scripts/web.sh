#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web/site/: the page, its script and
# the wasm, a folder any static web host can serve. Sets the machine up first (Debian's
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
emcmake cmake -S . -B build/web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web/cmake --target orvanta -j "$(nproc)"

site=build/web/site
rm -rf "$site.new"
mkdir -p "$site.new"
cp src/platform/web/site/* "$site.new/"
cp build/web/cmake/src/app/orvanta.js build/web/cmake/src/app/orvanta.wasm "$site.new/"
if [ -n "$leaderboard" ]; then
  cp "$leaderboard" "$site.new/leaderboard.json"
else
  echo '{}' >"$site.new/leaderboard.json"
fi
rm -rf "$site"
mv "$site.new" "$site"
echo "Built $site: $(du -sh "$site" | cut -f1) ($(gzip -9c "$site/orvanta.wasm" | wc -c) bytes of wasm compressed)"

if [ "$serve" = 1 ]; then
  exec node scripts/web_serve.mjs "$site" "$port"
fi
