#!/bin/sh
# Builds Davururi and starts it in this terminal.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libncurses-dev
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build-release/app/davururi "$@"
