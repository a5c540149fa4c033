#!/bin/sh
# Builds the browser edition and serves its page on this machine only.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-web.sh
sh scripts/setup.sh cmake ninja-build
cmake --preset web >/dev/null
cmake --build --preset web
ADDRESS=127.0.0.1
PORT=8080
echo "Davururi in your browser: http://$ADDRESS:$PORT/ (Ctrl-C here stops the server)"
exec python3 -m http.server "$PORT" --bind "$ADDRESS" --directory build-web/site
