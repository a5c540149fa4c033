#!/bin/sh
# The Node build's own rules: with a terminal on either side it writes one line on standard
# error and exits with 2, reading and writing nothing else; its options are the native
# program's. What it does on files and pipes is checked by the redirected end-to-end tests.
#   sh web/node-test.sh [build-web]
set -u
build=$(cd "${1:-$(dirname "$0")/../build-web}" && pwd)
program="node $build/node/davururi.js"
refusal="davururi: this build is for redirected use: give it a file or a pipe as standard input and as standard output"
passed=0
failed=0
check() {
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
        echo "ok   $1"
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n     got    [%s]\n     wanted [%s]\n' "$1" "$2" "$3"
    fi
}

# script(1) gives the command a terminal; its status is the command's (-e). Standard error
# goes to a file, so that what reaches the terminal is only what the program wrote there.
errors=$(mktemp)
terminal=$(mktemp)
trap 'rm -f "$errors" "$terminal"' EXIT
for side in "both sides" "standard input" "standard output"; do
    case $side in
        "both sides") redirect="" ;;
        "standard input") redirect=">/dev/null" ;;
        "standard output") redirect="</dev/null" ;;
    esac
    script -qec "$program $redirect 2>$errors" /dev/null </dev/null >"$terminal"
    check "terminal on $side: exit status 2" "$?" 2
    check "terminal on $side: nothing on the terminal" "$(tr -d '\r' <"$terminal")" ""
    check "terminal on $side: one line on standard error" "$(cat "$errors")" "$refusal"
done

check "--version through a pipe" "$($program --version </dev/null | head -n 1 | cut -d' ' -f1)" davururi
$program --bogus </dev/null >/dev/null 2>"$errors"
check "an unknown option: exit status 2" "$?" 2
check "an unknown option: named on standard error" "$(cat "$errors")" \
    "davururi: unknown option '--bogus'; see 'davururi --help'"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
