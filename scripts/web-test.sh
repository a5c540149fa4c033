#!/bin/sh
# Builds the browser edition and tests it: the page in headless Chromium, on a desktop and on an
# emulated phone (which prints the page's CPU use at rest and its loading on a slow link), the
# Node build's refusal of terminals, web.sh on a port in use, and the Node build through the
# redirected end-to-end tests, which must give the native program's bytes exactly (they run once
# more here on the native binary).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-web.sh
# The browser test's own: Debian's Chromium, and a font for the page's text around the screen
# in its screenshots.
sh scripts/setup.sh --no-install-recommends chromium fonts-dejavu-core
sh scripts/setup.sh g++ cmake ninja-build libgtest-dev libbenchmark-dev libncurses-dev libvterm-dev pkg-config
cmake --preset web >/dev/null
cmake --build --preset web
node web/page-test.mjs build-web
sh web/node-test.sh build-web
sh web/serve-test.sh

cmake --preset default >/dev/null
cmake --build --preset default --target davururi davururi_redirected_tests
echo "-- redirected tests: the native program"
./build/tests/davururi_redirected_tests --gtest_brief=1
echo "-- redirected tests: node build-web/node/davururi.js"
DAVURURI_COMMAND="node $(pwd)/build-web/node/davururi.js" ./build/tests/davururi_redirected_tests --gtest_brief=1
