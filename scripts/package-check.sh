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
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
echo "$contents" | grep -q '\./usr/bin/davururi$'
echo "$contents" | grep -q '\./usr/share/man/man1/davururi\.1'
dpkg-deb --field "$deb" Depends | grep -q 'libc6'
echo "package check passed"
