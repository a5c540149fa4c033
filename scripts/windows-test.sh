#!/bin/sh
# Builds the Windows console edition with mingw-w64 and tests it under wine: every layer's unit
# tests but the POSIX platform's, the ZIP's contents and the program's resources, the options,
# the redirected end-to-end tests with the Windows program as the command (its bytes must be the
# native program's exactly), the native terminal tests with it in wine's console under tmux, the
# tests of the console's modes, keys and calls there, and a second build of the ZIP, which must
# give the same bytes. One wineserver serves the whole run, in a prefix of its own that is
# removed at the end, and one wine process stays alive in it meanwhile.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++-mingw-w64-x86-64-posix googletest g++ cmake ninja-build libgtest-dev \
    libbenchmark-dev libncurses-dev libvterm-dev pkg-config tmux python3 groff-base librsvg2-bin \
    icoutils
# wine64 recommends wine32, which on a machine with a foreign architecture pulls in that
# architecture's libraries.
sh scripts/setup.sh --no-install-recommends wine64

# Debian 12 has no wine64 on PATH, and /usr/bin/wine starts a 32-bit loader whenever one is
# installed. Without WINEDEBUG=-all wine's own messages land in the program's standard error,
# which the tests compare; without the overrides wineboot offers to install Mono and Gecko.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/davururi-wine.XXXXXX")
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
keeper=""
finish() {
    exec 3>&-
    [ -z "$keeper" ] || kill "$keeper" 2>/dev/null || true
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT
# The persistent server first: wineboot would start a short-lived one of its own.
"$WINESERVER" -p
"$WINE" wineboot -i >/dev/null 2>&1
# One wine process kept alive for the whole run (cmd, waiting for a line on a FIFO that this
# shell holds open): with none, wine's services start again for each program, and the first key
# typed into each stalls for seconds.
mkfifo "$WINEPREFIX/keep"
"$WINE" cmd.exe < "$WINEPREFIX/keep" >/dev/null 2>&1 &
keeper=$!
exec 3> "$WINEPREFIX/keep"

cmake --preset windows >/dev/null
cmake --build --preset windows
# Each test is a wine start of its own; on a loaded machine a start now and then fails before
# the test runs (no output, a hundredth of a second): such a test is run once more, and a test
# that fails twice fails.
ctest --preset windows --repeat until-pass:2

echo "-- the ZIP"
cmake --build --preset windows --target zip
# The version is the changelog's top entry, as the build reads it.
zip=build-windows/davururi-$(sed -n '1s/^davururi (\([^)]*\)).*/\1/p' debian/changelog)-windows-x64.zip
listing=$(cmake -E tar tf "$zip")
echo "$listing"
for file in davururi.exe README.txt MANUAL.txt LICENSE.txt; do
    echo "$listing" | grep -q "/$file\$" || { echo "$file is not in $zip"; exit 1; }
done
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/davururi-zip.XXXXXX")
zip_path=$(realpath "$zip")
(cd "$unpacked" && cmake -E tar xf "$zip_path")
for file in README.txt MANUAL.txt LICENSE.txt; do
    # Every line ends with CR LF.
    text="$unpacked/$(basename "$zip" .zip)/$file"
    [ "$(grep -c "$(printf '\r')\$" "$text")" = "$(wc -l < "$text")" ] ||
        { echo "$file has lines without CR LF"; exit 1; }
done
grep -q "^NAME" "$unpacked/$(basename "$zip" .zip)/MANUAL.txt" || { echo "MANUAL.txt is not the manual"; exit 1; }
rm -rf "$unpacked"

echo "-- the program's resources"
headers=$(x86_64-w64-mingw32-objdump -p build-windows/app/davururi.exe)
# The resource directory's types: 3 icon, 14 icon group, 16 version, 24 manifest.
for type in 000003 00000e 000010 000018; do
    echo "$headers" | grep -q "^0[0-9a-f]*   Entry: ID: 0x$type," ||
        { echo "no resource of type 0x$type"; exit 1; }
done
echo "$headers" | grep -q "^Time/Date.*1970" || { echo "the link has a time stamp"; exit 1; }
version=$(sed -n '1s/^davururi (\([^)]*\)).*/\1/p' debian/changelog)
strings -el build-windows/app/davururi.exe | grep -A1 '^ProductVersion$' | grep -qx "$version" ||
    { echo "the version resource does not say $version"; exit 1; }
for setting in 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' '>UTF-8</activeCodePage>'; do
    strings build-windows/app/davururi.exe | grep -qF "$setting" ||
        { echo "the manifest lacks $setting"; exit 1; }
done
echo "version $version, icon, manifest; no time stamp"

cmake --preset default >/dev/null
cmake --build --preset default --target davururi davururi_redirected_tests davururi_e2e_tests \
    davururi_wine_console_tests
echo "-- options: the native program's output, standard error and status"
out=$(mktemp -d "${TMPDIR:-/tmp}/davururi-options.XXXXXX")
for options in --help --version --bogus "--no-pauses extra"; do
    # shellcheck disable=SC2086
    { ./build/app/davururi $options > "$out/native.out" 2> "$out/native.err"; echo $? >> "$out/native.out"; } || true
    # --help gives the Windows forms of its example and of where the rest is told.
    if [ "$options" = --help ]; then
        sed -i -e "s/^  printf .* | davururi --no-pauses\$/  type replies.txt | davururi --no-pauses/" \
            -e 's/^See davururi(1) for/See README.txt for/' "$out/native.out"
    fi
    # shellcheck disable=SC2086
    { "$WINE" build-windows/app/davururi.exe $options > "$out/windows.out" 2> "$out/windows.err"; echo $? >> "$out/windows.out"; } || true
    if ! cmp -s "$out/native.out" "$out/windows.out" || ! cmp -s "$out/native.err" "$out/windows.err"; then
        echo "davururi $options differs on Windows"
        diff "$out/native.out" "$out/windows.out" || true
        diff "$out/native.err" "$out/windows.err" || true
        exit 1
    fi
done
rm -rf "$out"
echo "-- redirected tests: $WINE build-windows/app/davururi.exe"
DAVURURI_COMMAND="$WINE $(pwd)/build-windows/app/davururi.exe" \
    ./build/tests/davururi_redirected_tests --gtest_brief=1
echo "-- terminal tests: $WINE build-windows/app/davururi.exe in wine's console under tmux"
# The native program's sessions, typing and options; not what types Home and End, which wine's
# console drops (the edited-replies session, for which WineConsoleTest types Ctrl-K and Ctrl-N,
# and the randomized edits), nor the bells counted in the terminal's bytes, which wine's console
# draws with its own calls, nor what is about POSIX signals, line mode chosen by TERM or locales.
DAVURURI_COMMAND="$WINE $(pwd)/build-windows/app/davururi.exe" \
    ./build/tests/davururi_e2e_tests --gtest_brief=1 \
    --gtest_filter='Session.*:Typing.*:Terminals/WholeSession.*:Options/*-Session.EditedRepliesAreEchoedAndConverted:Session.SignalsIgnoredAtStartStayIgnored:Typing.EachRefusalAtTheLimitRingsOnce:Typing.StopDuringAPauseDropsTheKeysTypedBeforeIt'
echo "-- the program in wine's console"
DAVURURI_WINDOWS_PROGRAM="$(pwd)/build-windows/app/davururi.exe" \
DAVURURI_WINDOWS_PROBE="$(pwd)/build-windows/tests/console_probe.exe" \
DAVURURI_WINDOWS_UNIT_TESTS="$(pwd)/build-windows/tests/davururi_tests.exe" \
    ./build/tests/davururi_wine_console_tests --gtest_brief=1
echo "-- a second build of the ZIP"
sh scripts/windows-reproducible-check.sh "$zip"
