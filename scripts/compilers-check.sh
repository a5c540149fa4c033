#!/bin/sh
# The build with clang, warning-free with warnings as errors, and its unit tests: once with
# GCC's C++ library (libstdc++, as the native and cross builds use it) and once with LLVM's
# (libc++), against a GoogleTest built from its sources with the same library.
set -eu
cd "$(dirname "$0")/.."
clang_major=$(sh scripts/setup.sh clang >/dev/null && clang -dumpversion | cut -d. -f1)
sh scripts/setup.sh cmake ninja-build googletest libgtest-dev libncurses-dev libvterm-dev pkg-config \
    "libc++-$clang_major-dev" "libc++abi-$clang_major-dev"

for library in libstdc++ libc++; do
    echo "-- clang with $library"
    build=build-clang-$library
    gtest_from_source=OFF
    [ "$library" = libc++ ] && gtest_from_source=ON
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_FLAGS="-stdlib=$library" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DDAVURURI_BENCHMARKS=OFF \
        -DDAVURURI_GTEST_FROM_SOURCE=$gtest_from_source >/dev/null
    cmake --build "$build" --target davururi davururi_tests davururi_emulation_tests
    (cd "$build" && ctest -j8 --output-on-failure -LE e2e -E NOT_BUILT)
done
