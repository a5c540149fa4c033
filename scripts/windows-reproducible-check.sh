#!/bin/sh
# Two builds of the Windows ZIP from the same tree give the same bytes: the second is made from a
# copy of the tree in a directory of another name and depth, with another umask, time zone and
# locale, and without the tests; only the changelog's date may reach the ZIP. When they differ,
# the entries that differ are named and the program's headers compared.
#
# Usage: sh scripts/windows-reproducible-check.sh FIRST_ZIP
#   FIRST_ZIP: the ZIP of a build already made (scripts/windows-test.sh makes it).
set -eu
cd "$(dirname "$0")/.."
first=$(realpath "$1")
elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/davururi-elsewhere.XXXXXX")
trap 'rm -rf "$elsewhere"' EXIT
copy="$elsewhere/a/much/deeper/directory/davururi"
mkdir -p "$copy"
# The tree as it is, uncommitted changes included; no build directory.
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
(cd "$copy" && umask 0002 && TZ=XYZ-14 LC_ALL=C \
    cmake --preset windows --no-warn-unused-cli -DDAVURURI_TESTS=OFF >/dev/null &&
    cmake --build --preset windows --target zip >/dev/null)
second="$copy/build-windows/$(basename "$first")"

echo "-- comparison"
if cmp -s "$first" "$second"; then
    echo "the two ZIPs are bit-identical: $(sha256sum < "$first" | cut -c1-16)"
    exit 0
fi
echo "the two ZIPs differ"
mkdir "$elsewhere/first" "$elsewhere/second"
(cd "$elsewhere/first" && cmake -E tar xf "$first")
(cd "$elsewhere/second" && cmake -E tar xf "$second")
diff -r "$elsewhere/first" "$elsewhere/second" || true
for exe in "$elsewhere"/first/*/davururi.exe; do
    other="$elsewhere/second/$(basename "$(dirname "$exe")")/davururi.exe"
    cmp -s "$exe" "$other" ||
        diff "$(x86_64-w64-mingw32-objdump -p "$exe" > "$elsewhere/first.p" && echo "$elsewhere/first.p")" \
            "$(x86_64-w64-mingw32-objdump -p "$other" > "$elsewhere/second.p" && echo "$elsewhere/second.p")" |
        head -40 || true
done
exit 1
