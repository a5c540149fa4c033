#!/bin/sh
# The figures, pictures and conversions must come out the same on every platform: runs the unit
# tests and the redirected end-to-end tests with the extended format computed in software, and
# in a 32-bit x87 build optimised across units (where a compiler may keep floats unrounded).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libgtest-dev googletest g++-multilib libncurses-dev lib32ncurses-dev python3

for build in software-extended:build-soft x87:build-x87; do
    preset=${build%%:*}
    echo "-- $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -LE e2e
    "${build#*:}/tests/davururi_redirected_tests"
done
