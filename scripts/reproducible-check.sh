#!/bin/sh
# Two builds of the packages from the same tree give the same bytes: the source package and
# every binary package, the debug symbols' included. The second build is made from the first's
# source package, unpacked (a tree without git, as a user who downloads the source has it),
# later, in a directory of another name and depth, with another umask, time zone and locale;
# only the changelog's date (SOURCE_DATE_EPOCH, which dpkg-buildpackage takes from it) may
# reach the packages. When they differ, diffoscope shows how.
#
# Usage: sh scripts/reproducible-check.sh [FIRST]
#   FIRST: the results of a build already made (scripts/package-check.sh leaves them in
#   build-deb), compared with one more build; without it both builds are made here.
set -eu
cd "$(dirname "$0")/.."
first=${1:-build-reproducible/first}
second=build-reproducible/second
[ -n "${1:-}" ] || sh scripts/debian-package.sh "$first"

elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/davururi-elsewhere.XXXXXX")
trap 'rm -rf "$elsewhere"' EXIT
deeper=$elsewhere/a/much/deeper/directory
mkdir -p "$deeper"
dpkg-source --no-check -x "$first"/davururi_*.dsc "$deeper/source" >/dev/null
output=$(realpath -m "$second")
(umask 0002 && cd "$deeper/source" && TMPDIR=$deeper TZ=XYZ-14 LC_ALL=C \
    sh scripts/debian-package.sh "$output")

echo "-- comparison"
differ=""
for file in "$first"/*.deb "$first"/*.dsc "$first"/*.tar.xz; do
    name=$(basename "$file")
    if cmp -s "$file" "$second/$name"; then
        echo "same: $name $(sha256sum < "$file" | cut -c1-16)"
    else
        differ="$differ $name"
    fi
done
[ -z "$differ" ] && { echo "the two builds are bit-identical"; exit 0; }
echo "the two builds differ:$differ"
sh scripts/setup.sh diffoscope-minimal
for name in $differ; do
    diffoscope --text - "$first/$name" "$second/$name" || true
done
exit 1
