#!/usr/bin/env bash
# The browser test: builds the browser version (scripts/web.sh, which sets the machine up),
# installs the test's browser driver from the npm registry (puppeteer-core; it drives the
# chromium on PATH and downloads no browser), plays a hand on an emulated phone, looks at the
# game on screens of every shape (shapes_test.mjs), watches the loading bar fill on a slow
# first visit (loading_test.mjs) and opens a table from the page's address (address_test.mjs).
# Screenshots go to build/web/shots/.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web.sh
driver=build/web/driver
if [ ! -d "$driver/node_modules/puppeteer-core" ]; then
  mkdir -p "$driver"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund --silent \
    puppeteer-core@24
fi
rm -rf build/web/shots
ORVANTA_WEB_DRIVER="$driver" node tests/web/hand_test.mjs build/web/site build/web/shots
ORVANTA_WEB_DRIVER="$driver" node tests/web/shapes_test.mjs build/web/site build/web/shots/shapes
ORVANTA_WEB_DRIVER="$driver" node tests/web/loading_test.mjs build/web/site build/web/shots/loading
ORVANTA_WEB_DRIVER="$driver" node tests/web/address_test.mjs build/web/site build/web/shots/address
ORVANTA_WEB_DRIVER="$driver" node tests/web/a11y_test.mjs build/web/site build/web/shots/a11y
