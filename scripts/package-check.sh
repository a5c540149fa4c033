#!/bin/sh
# Builds the Debian source and binary packages (scripts/debian-package.sh) and checks them:
# lintian on the .changes (source and binaries) finds no error and no warning and shows the
# pedantic and informational tags, the files installed are exactly the expected ones, the program
# is hardened and stripped, the changelog's version is the package's and the program's, and the
# autopkgtest passes on this machine (the null runner), which is left without the package.
#
# Usage: sh scripts/package-check.sh [OUTPUT]   (the packages stay in OUTPUT, default build-deb)
set -eu
cd "$(dirname "$0")/.."
output=${1:-build-deb}
sh scripts/setup.sh lintian devscripts file autopkgtest
sh scripts/debian-package.sh "$output"
version=$(dpkg-parsechangelog -S Version)
architecture=$(dpkg --print-architecture)
deb=$output/davururi_${version}_$architecture.deb
changes=$output/davururi_${version}_$architecture.changes
dpkg-deb --info "$deb" | sed -n 's/^ *\(Package\|Version\|Architecture\|Maintainer\|Depends\):/&/p'

echo "-- lintian"
# Pedantic, informational and overridden tags are shown and allowed (doc/debian-package.md
# lists them); errors and warnings fail. Root is warned of, and is what CI runs as.
status=0
lintian --pedantic --display-info --show-overrides --fail-on error,warning "$changes" \
    > "$output/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges is not recommended!$' "$output/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian found errors or warnings"; exit 1; }

echo "-- installed files"
expected='./
./usr/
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
    printf '%s\n' "$expected" > "$output/files.expected"
    printf '%s\n' "$installed" > "$output/files.installed"
    diff "$output/files.expected" "$output/files.installed" || true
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
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
    { echo "changelog $version, package $(dpkg-deb --field "$deb" Version)"; exit 1; }
"$program" --version | head -n 1 | grep -qx "davururi $version" || { echo "--version is not $version"; exit 1; }
zcat "$unpacked/usr/share/man/man1/davururi.1.gz" | grep -q "^\.TH .* \"Davururi $version\" " ||
    { echo "the manual's footer is not of version $version"; exit 1; }

echo "-- autopkgtest"
# The null runner installs the package and the build dependencies here; the package is purged
# again whatever the result.
installed_before=no
dpkg-query -W -f='${db:Status-Status}' davururi 2>/dev/null | grep -qx installed && installed_before=yes
status=0
autopkgtest "$changes" -- null || status=$?
if [ "$installed_before" = no ]; then
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=900 davururi >/dev/null
fi
# 2: some tests were skipped, which none of them is.
[ "$status" -eq 0 ] || { echo "autopkgtest failed with status $status"; exit 1; }
echo "package check passed"
