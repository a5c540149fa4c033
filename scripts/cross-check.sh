#!/bin/sh
# The figures must come out the same on other CPUs too: builds the program and its unit tests
# for aarch64 (binary128 long double) and s390x (big-endian, binary128 long double) with clang,
# and runs the unit tests and the redirected end-to-end tests under qemu-user.
#
# Each target's libraries and headers are its own Debian packages, fetched with apt-get download
# from indices kept in the build directory and unpacked with dpkg-deb into a sysroot there: the
# machine's dpkg architectures stay as they were, and nothing of the target is installed. The
# program is linked dynamically against that sysroot, so that the C library finds its
# character-set modules (gconv) under qemu's -L.
#
# Usage: sh scripts/cross-check.sh [CPU...]   (the CPUs: aarch64 s390x; all without one)
set -eu
cd "$(dirname "$0")/.."
targets=${*:-aarch64 s390x}
binutils=""
for cpu in $targets; do binutils="$binutils binutils-$cpu-linux-gnu"; done
# shellcheck disable=SC2086
sh scripts/setup.sh g++ clang cmake ninja-build googletest libgtest-dev libncurses-dev dpkg-dev \
    qemu-user-static $binutils

# The redirected tests run natively, and start the target's program through qemu.
cmake --preset default >/dev/null
cmake --build --preset default --target davururi_redirected_tests

# The C++ library of the target is the version the machine's own g++ has.
gcc_major=$(g++ -dumpversion | cut -d. -f1)
packages="libc6 libc6-dev linux-libc-dev libgcc-s1 libgcc-$gcc_major-dev libstdc++6
libstdc++-$gcc_major-dev libtinfo6 libncurses6 libncurses-dev"

debian_architecture() {
    case $1 in
        aarch64) echo arm64 ;;
        *) echo "$1" ;;
    esac
}

# Unpacks the target's packages into build-sysroot/CPU (once; remove it to take newer ones).
make_sysroot() {
    cpu=$1
    sysroot=$PWD/build-sysroot/$cpu
    [ -f "$sysroot/.complete" ] && return 0
    architecture=$(debian_architecture "$cpu")
    apt_dir=$PWD/build-sysroot/apt-$architecture
    rm -rf "$sysroot" "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/debs" "$sysroot"
    # The machine's sources, read for the target's architecture into indices of their own.
    set -- -qq -o APT::Architecture="$architecture" -o APT::Architectures::="$architecture" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o Dir::State::status=/dev/null -o APT::Sandbox::User=root
    apt-get "$@" update
    # shellcheck disable=SC2086
    (cd "$apt_dir/debs" && apt-get "$@" download $packages)
    for deb in "$apt_dir/debs"/*.deb; do
        dpkg-deb -x "$deb" "$sysroot"
    done
    rm -rf "$apt_dir"
    touch "$sysroot/.complete"
}

for cpu in $targets; do
    echo "-- $cpu"
    make_sysroot "$cpu"
    build=build-$cpu
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/ClangCross.cmake \
        -DDAVURURI_TARGET="$cpu-linux-gnu" -DDAVURURI_SYSROOT="$PWD/build-sysroot/$cpu" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DDAVURURI_GTEST_FROM_SOURCE=ON -DDAVURURI_BENCHMARKS=OFF \
        -DDAVURURI_EMULATION_TESTS=OFF >/dev/null
    cmake --build "$build" --target davururi davururi_tests
    # The unit tests, each under qemu (the build's test emulator); the layer check is the
    # native build's.
    (cd "$build" && ctest -j8 --output-on-failure -LE e2e -E NOT_BUILT)
    DAVURURI_COMMAND="qemu-$cpu-static -L $PWD/build-sysroot/$cpu $PWD/$build/app/davururi" \
        build/tests/davururi_redirected_tests --gtest_brief=1
done
