#!/bin/sh
# Installs what building and serving the browser edition need, where it is missing, without what
# the packages only recommend: Debian's emscripten and python3 (web.sh's server); node and npm
# unless a node is already there, with the certificates npm needs to reach its registry; the
# widget and the browser test's driver from npm, as pinned in web/package-lock.json. The font is
# in the tree (web/DejaVuSansMono-cp437.ttf); Chromium is installed by the tests that run it
# (scripts/web-test.sh).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh --no-install-recommends emscripten python3
# A node of another origin provides "nodejs" itself and is kept; npm comes with it.
command -v node >/dev/null 2>&1 || sh scripts/setup.sh --no-install-recommends nodejs
command -v npm >/dev/null 2>&1 || sh scripts/setup.sh --no-install-recommends npm ca-certificates
# puppeteer-core never downloads a browser, but some of its helpers look at these: the test
# runs Debian's Chromium.
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROMIUM_DOWNLOAD=1
if [ ! -f web/node_modules/@xterm/xterm/lib/xterm.js ] || [ ! -d web/node_modules/puppeteer-core ]; then
    (cd web && npm ci --no-audit --no-fund)
fi
