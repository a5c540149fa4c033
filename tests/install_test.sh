#!/bin/sh
# Installs into a temporary prefix, as the README says, and drives the installed program through
# a pipe.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
test -x "$prefix/bin/davururi"
file "$prefix/bin/davururi" | grep -q ', stripped' || { echo "the installed program is not stripped"; exit 1; }
version=$("$prefix/bin/davururi" --version | sed -n '1s/^davururi \([0-9.]*\)$/\1/p')
[ -n "$version" ] || { echo "--version names no version"; exit 1; }
page="$prefix/share/man/man1/davururi.1.gz"
test -f "$page"
# The manual's footer names the same version.
zcat "$page" | grep -q "^\.TH DAVURURI 1 [0-9-]* \"Davururi $version\" " ||
    { echo "the manual's footer is not of version $version"; exit 1; }
# mandoc's checks, its style remarks (such as lines too long to read in the source) included.
warnings=$(zcat "$page" | mandoc -T lint -W style 2>&1)
[ -z "$warnings" ] || { echo "mandoc: $warnings"; exit 1; }
warnings=$(zcat "$page" | groff -ww -man -Tutf8 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man -l warnings: $warnings"; exit 1; }

# No controlling terminal, so nothing is drawn on the terminal the tests run from.
status=0
printf '2\n10\n3\ny\nn\n' | setsid "$prefix/bin/davururi" --no-pauses > "$prefix/out" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
tr -d '\r' < "$prefix/out" > "$prefix/out.txt"
grep -q '^NUMBER OF KILOMETERS PER LITRE IS :.*5\.00$' "$prefix/out.txt"
grep -q '^COST OF FUEL PER MILE IS:.*\$ 0\.48$' "$prefix/out.txt"
grep -q '^Thank you for using this program\.$' "$prefix/out.txt"
tail -n 1 "$prefix/out.txt" | grep -q 'All correspondence will be aknowledged\.$'
echo "installed program works"
