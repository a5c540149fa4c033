#!/bin/sh
# scripts/web.sh on a port that another program holds: one plain line on standard error and
# status 1, no traceback. The page is built first, as web.sh builds it.
#   sh web/serve-test.sh
set -u
cd "$(dirname "$0")/.."
ports=$(mktemp)
trap 'rm -f "$ports"' EXIT
# A listener on a free port, held for the test's length.
python3 -c 'import socket, sys, time
held = socket.socket()
held.bind(("127.0.0.1", 0))
held.listen()
print(held.getsockname()[1], flush=True)
time.sleep(120)' >"$ports" &
holder=$!
while [ ! -s "$ports" ]; do sleep 0.1; done
port=$(cat "$ports")
said=$(PORT=$port sh scripts/web.sh 2>&1 >/dev/null)
status=$?
kill "$holder"
wanted="web.sh: cannot serve on 127.0.0.1:$port: Address already in use. Another program may be using the port: choose another with PORT=8081 sh scripts/web.sh"
if [ "$status" = 1 ] && [ "$said" = "$wanted" ]; then
    echo "ok   a port in use: one line, status 1"
else
    printf 'FAIL a port in use\n     status %s, said [%s]\n     wanted status 1, [%s]\n' "$status" "$said" "$wanted"
    exit 1
fi
