#!/usr/bin/env bash
# Installs what building and testing Orvanta needs on a Debian machine (apt; root or sudo);
# with --web also what the browser build and its test need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core libsecret-1-dev sqlite3
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libpq-dev postgresql
  libpng-dev libjpeg-dev nlohmann-json3-dev libboost-dev
  xvfb xauth clang libclang-rt-14-dev clang-format clang-tidy
)

# The browser build and its test: emscripten, a headless browser, and npm for the test's driver
# (a node that came with its own npm is kept).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
