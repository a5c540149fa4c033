#!/bin/sh
# Builds Davururi with its tests and runs every test.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libgtest-dev libbenchmark-dev libncurses-dev libvterm-dev pkg-config tmux locales groff-base man-db mandoc dpkg-dev file python3
cmake --preset default
cmake --build --preset default
ctest --preset default
