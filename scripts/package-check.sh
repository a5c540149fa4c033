#!/bin/sh
# Builds the Debian package and checks what it holds and declares.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh dpkg-dev file
cmake --preset default >/dev/null
cmake --build --preset default --target davururi
(cd build && rm -f davururi_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/davururi_*.deb)
echo "$deb"
dpkg-deb --info "$deb" | sed -n 's/^ *\(Package\|Version\|Architecture\|Depends\):/&/p'
dpkg-deb --contents "$deb"
dpkg-deb --contents "$deb" | grep -q '\./usr/bin/davururi$'
dpkg-deb --contents "$deb" | grep -q '\./usr/share/man/man1/davururi\.1'
dpkg-deb --field "$deb" Depends | grep -q 'libc6'
echo "package check passed"
