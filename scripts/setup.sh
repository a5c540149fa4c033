#!/bin/sh
# Installs what building and testing Davururi need, where it is missing (Debian). A first
# argument --no-install-recommends installs the packages without what they recommend.
set -eu
options=""
if [ "${1:-}" = --no-install-recommends ]; then
    options=$1
    shift
fi
need=""
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for package in "$@"; do
    have "$package" || need="$need $package"
done
[ -z "$need" ] && exit 0
echo "Installing:$need"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# As root no sudo is needed; through sudo, which resets the environment, the setting is
# passed on by env.
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $options $need
