#!/bin/sh
# Builds Davururi and starts it in this terminal.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libgtest-dev libbenchmark-dev libtinfo-dev
cmake --preset default >/dev/null
cmake --build --preset default --target davururi
exec ./build/app/davururi
