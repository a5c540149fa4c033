#!/bin/sh
# Installs what building and testing Davururi need, where it is missing (Debian), through sudo
# unless it runs as root. It says one line per step; apt's and dpkg's own output goes to a log
# that is shown only when a step fails. Another apt or dpkg may be running at the same moment
# (a second build, the system's own updates): it waits for them instead of failing. A first
# argument --no-install-recommends installs the packages without what they recommend.
set -eu
options=""
if [ "${1:-}" = --no-install-recommends ]; then
    options=$1
    shift
fi
# How long to wait for another apt or dpkg to finish, in seconds: a large install takes minutes.
LOCK_WAIT=900
need=""
# Only a package wholly installed counts: one that another install left unpacked, half
# configured or with triggers pending is installed again, and apt-get configures it.
have() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }
for package in "$@"; do
    have "$package" || need="$need $package"
done
[ -z "$need" ] && exit 0
need=${need# }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "setup: $need must be installed, which needs root, and there is no sudo: run 'apt-get install $need' as root (su -), then this command again" >&2
        exit 1
    fi
    SUDO=sudo
fi
# As root no sudo is needed; through sudo, which resets the environment, the setting is
# passed on by env.
apt_get() {
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT "$@"
}
log=$(mktemp "${TMPDIR:-/tmp}/davururi-setup.XXXXXX")
trap 'rm -f "$log"' EXIT
failed() {
    cat "$log"
    echo "setup: $1 failed (its output is above)" >&2
    exit 1
}

# apt-get update does not wait for the lock of the package lists: it is tried again while
# another update holds it.
echo "setup: updating the package lists"
waited=0
until apt_get update -qq > "$log" 2>&1; do
    if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge "$LOCK_WAIT" ]; then
        failed "apt-get update"
    fi
    [ "$waited" -eq 0 ] && echo "setup: waiting for another apt or dpkg to finish"
    sleep 5
    waited=$((waited + 5))
done

# An interrupted dpkg (a machine stopped during an install) is configured, by apt's own
# advice, once apt has said so; then the install is tried again.
configured=no
while :; do
    echo "setup: installing $need"
    # shellcheck disable=SC2086
    apt_get install -y -qq $options $need > "$log" 2>&1 && exit 0
    if [ "$configured" = no ] && grep -q "dpkg was interrupted" "$log"; then
        echo "setup: an earlier dpkg was interrupted: dpkg --configure -a"
        configured=yes
        # dpkg takes the lock itself and refuses if another install took it meanwhile; the
        # next apt-get then waits for that one.
        $SUDO env DEBIAN_FRONTEND=noninteractive dpkg --configure -a > "$log" 2>&1 || true
        continue
    fi
    failed "apt-get install"
done
