#!/bin/sh
# Installs into a temporary prefix and drives the installed program through a pipe.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/davururi"
page="$prefix/share/man/man1/davururi.1"
test -f "$page"
warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }

# No controlling terminal, so nothing is drawn on the terminal the tests run from.
status=0
printf '2\n10\n3\ny\nn\n' | setsid "$prefix/bin/davururi" > "$prefix/out" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
tr -d '\r' < "$prefix/out" > "$prefix/out.txt"
grep -q '^NUMBER OF KILOMETERS PER LITRE IS :.*5\.00$' "$prefix/out.txt"
grep -q '^COST OF FUEL PER MILE IS:.*\$ 0\.48$' "$prefix/out.txt"
grep -q '^Thank you for using this program\.$' "$prefix/out.txt"
tail -n 1 "$prefix/out.txt" | grep -q 'All correspondence will be aknowledged\.$'
echo "installed program works"
