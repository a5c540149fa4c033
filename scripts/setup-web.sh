#!/bin/sh
# Installs what the browser edition needs, where it is missing: Debian's emscripten, Chromium
# (for the browser test) and the DejaVu fonts; node and npm unless a node is already there; the
# widget and the browser test's driver from npm, as pinned in web/package-lock.json.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh emscripten chromium fonts-dejavu-core python3
# A node of another origin provides "nodejs" itself and is kept; npm comes with it.
command -v node >/dev/null 2>&1 || sh scripts/setup.sh nodejs
command -v npm >/dev/null 2>&1 || sh scripts/setup.sh npm
# puppeteer-core never downloads a browser, but some of its helpers look at these: the test
# runs Debian's Chromium.
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
if [ ! -f web/node_modules/@xterm/xterm/lib/xterm.js ] || [ ! -d web/node_modules/puppeteer-core ]; then
    (cd web && npm ci --no-audit --no-fund)
fi
