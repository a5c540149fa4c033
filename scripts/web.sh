#!/bin/sh
# Builds the browser edition and serves its page on this machine only, on port $PORT (8080
# unless given).
set -eu
cd "$(dirname "$0")/.."
ADDRESS=127.0.0.1
PORT=${PORT:-8080}
case $PORT in
    '' | *[!0-9]*)
        echo "web.sh: PORT must be a port number, not '$PORT'" >&2
        exit 2
        ;;
esac
sh scripts/setup-web.sh
sh scripts/setup.sh cmake ninja-build
cmake --preset web >/dev/null
cmake --build --preset web
# The server is Python's own, started here so that a port in use is reported in one line.
exec python3 - "$ADDRESS" "$PORT" build-web/site <<'SERVER'
import functools
import http.server
import sys

address, port, site = sys.argv[1], int(sys.argv[2]), sys.argv[3]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer((address, port), handler)
except OSError as error:
    sys.exit(f"web.sh: cannot serve on {address}:{port}: {error.strerror}. "
             f"Another program may be using the port: choose another with PORT=8081 sh scripts/web.sh")
print(f"Davururi in your browser: http://{address}:{port}/ (Ctrl-C here stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
SERVER
