#!/bin/sh
# Makes the README's picture of the terminal edition, doc/terminal-results.png: the program run
# in an 80x25 tmux pane with --no-pauses, a whole calculation typed (2 litres, 10 kilometers, a
# cost of 3, confirmed), and the pane's rows and cursor rendered as an image.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh g++ cmake ninja-build libncurses-dev tmux python3-pil fonts-dejavu-core
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
work=$(mktemp -d)
# A tmux server of its own, so that no other session is touched.
socket=$work/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "TERM=xterm-256color LC_ALL=C.UTF-8 ./build-release/app/davururi --no-pauses; sleep 60"

# Waits until the pane shows the text, for at most ten seconds.
wait_for() {
    tries=0
    until tmux -S "$socket" capture-pane -p | grep -qF "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "the screen never showed '$1'"; exit 1; }
        sleep 0.1
    done
}
for reply in 2 10 3 y; do
    wait_for "?"
    tmux -S "$socket" send-keys "$reply" Enter
    sleep 0.3
done
wait_for "Would you like to do another calculation?"
tmux -S "$socket" capture-pane -p > "$work/rows.txt"
cursor=$(tmux -S "$socket" display-message -p '#{cursor_y} #{cursor_x}')
# shellcheck disable=SC2086
/usr/bin/python3 scripts/render-screen.py "$work/rows.txt" $cursor doc/terminal-results.png
echo "doc/terminal-results.png"
