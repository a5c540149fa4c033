#!/bin/sh
# Builds the Debian package and checks it: lintian finds no error and no warning, the files
# installed are exactly the expected ones, the program is hardened and stripped, and the
# changelog's version is the package's.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libgtest-dev libbenchmark-dev libtinfo-dev libvterm-dev pkg-config dpkg-dev file lintian devscripts python3
cmake --preset default >/dev/null
cmake --build --preset default --target davururi changelog manual
(cd build && rm -f davururi_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/davururi_*.deb)
echo "$deb"
dpkg-deb --info "$deb" | sed -n 's/^ *\(Package\|Version\|Architecture\|Maintainer\|Depends\):/&/p'

echo "-- lintian"
# Info tags are shown and allowed (doc/design.md lists them); errors and warnings fail.
lintian --info --display-info --fail-on error,warning "$deb"

echo "-- installed files"
expected='./usr/
./usr/bin/
./usr/bin/davururi
./usr/share/
./usr/share/doc/
./usr/share/doc/davururi/
./usr/share/doc/davururi/changelog.gz
./usr/share/doc/davururi/copyright
./usr/share/lintian/
./usr/share/lintian/overrides/
./usr/share/lintian/overrides/davururi
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/davururi.1.gz'
installed=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sort)
if [ "$installed" != "$expected" ]; then
    echo "installed files differ from the expected ones:"
    printf '%s\n' "$expected" > build/files.expected
    printf '%s\n' "$installed" > build/files.installed
    diff build/files.expected build/files.installed || true
    exit 1
fi
echo "$installed"

echo "-- hardening"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
program="$unpacked/usr/bin/davururi"
# PIE, stack protector, fortified functions, RELRO and BIND_NOW are required. Control-flow
# protection is not: Debian 12's start files lack its marking, so the linker never sets it.
hardening-check --nocfprotection "$program"
file "$program" | grep -q ', stripped' || { echo "the program is not stripped"; exit 1; }

echo "-- fields"
dpkg-deb --field "$deb" Depends | grep -q 'libc6'
version=$(dpkg-deb --field "$deb" Version)
changelog_version=$(zcat "$unpacked/usr/share/doc/davururi/changelog.gz" | sed -n '1s/^davururi (\([^)]*\)).*/\1/p')
[ "$version" = "$changelog_version" ] || { echo "changelog $changelog_version, package $version"; exit 1; }
"$program" --version | head -n 1 | grep -qx "davururi $version" || { echo "--version is not $version"; exit 1; }
echo "package check passed"
