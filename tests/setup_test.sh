#!/bin/sh
# scripts/setup.sh with stand-ins for id, sudo, dpkg-query, apt-get and dpkg on a PATH of their
# own: as root and through sudo, without sudo, with the package lists' lock held by another
# update, an interrupted dpkg, and a failing install. Each case checks what the set-up says
# (standard output and error), its exit status, and the commands it ran.
set -eu
setup=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
for tool in sh cat grep mktemp rm env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

# Each stand-in writes one line per call to $work/calls.
cat > "$bin/id" <<'END'
#!/bin/sh
echo "$FAKE_UID"
END
cat > "$bin/sudo" <<'END'
#!/bin/sh
echo "sudo" >> "$FAKE_CALLS"
exec "$@"
END
cat > "$bin/sleep" <<'END'
#!/bin/sh
END
# Installed: the packages named in FAKE_INSTALLED.
cat > "$bin/dpkg-query" <<'END'
#!/bin/sh
for package in $FAKE_INSTALLED; do [ "$package" = "$3" ] && { echo installed; exit 0; }; done
exit 1
END
cat > "$bin/dpkg" <<'END'
#!/bin/sh
echo "dpkg $*" >> "$FAKE_CALLS"
echo "Setting up everything ..."
END
# FAKE_APT: "ok"; "locked" (the first update finds the lists' lock held); "interrupted" (the
# first install finds an interrupted dpkg); "fails" (every install fails).
cat > "$bin/apt-get" <<'END'
#!/bin/sh
shift 2
echo "apt-get $*" >> "$FAKE_CALLS"
echo "Reading package lists..."
count=$(grep -c "^apt-get $1" "$FAKE_CALLS")
case "$FAKE_APT $1 $count" in
"locked update 1")
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 99 (apt-get)"
    exit 100 ;;
"interrupted install 1")
    echo "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem."
    exit 100 ;;
"fails install"*)
    echo "E: Unable to locate package nosuch"
    exit 100 ;;
esac
END
chmod +x "$bin"/*

failures=0
# name, uid, sudo there (yes/no), FAKE_APT, expected status, expected output, expected calls
check() {
    name=$1 uid=$2 sudo=$3 apt=$4 status=$5 output=$6 calls=$7
    [ "$sudo" = yes ] || mv "$bin/sudo" "$bin/sudo.absent"
    : > "$work/calls"
    got=0
    FAKE_UID=$uid FAKE_APT=$apt FAKE_CALLS=$work/calls FAKE_INSTALLED="g++ cmake" TMPDIR=$work \
        PATH=$bin "$bin/sh" "$setup" g++ nosuch tmux > "$work/output" 2>&1 || got=$?
    [ "$sudo" = yes ] || mv "$bin/sudo.absent" "$bin/sudo"
    if [ "$got" != "$status" ] || [ "$(cat "$work/output")" != "$output" ] ||
        [ "$(cat "$work/calls")" != "$calls" ]; then
        echo "-- $name: status $got (expected $status), output:"
        cat "$work/output"
        echo "-- expected:"
        echo "$output"
        echo "-- calls:"
        cat "$work/calls"
        echo "-- expected:"
        echo "$calls"
        failures=$((failures + 1))
    fi
    leftover=$(find "$work" -maxdepth 1 -name 'davururi-setup.*')
    [ -z "$leftover" ] || { echo "-- $name: the log is left behind"; failures=$((failures + 1)); }
}

updating="setup: updating the package lists"
installing="setup: installing nosuch tmux"
update="apt-get update -qq"
install="apt-get install -y -qq nosuch tmux"

check AsRoot 0 no ok 0 "$updating
$installing" "$update
$install"
check ThroughSudo 1000 yes ok 0 "$updating
$installing" "sudo
$update
sudo
$install"
check WithoutSudo 1000 no ok 1 "setup: nosuch tmux must be installed, which needs root, and there is no sudo: run 'apt-get install nosuch tmux' as root (su -), then this command again" ""
check ListsLocked 0 no locked 0 "$updating
setup: waiting for another apt or dpkg to finish
$installing" "$update
$update
$install"
check DpkgInterrupted 0 no interrupted 0 "$updating
$installing
setup: an earlier dpkg was interrupted: dpkg --configure -a
$installing" "$update
$install
dpkg --configure -a
$install"
check InstallFails 0 no fails 1 "$updating
$installing
Reading package lists...
E: Unable to locate package nosuch
setup: apt-get install failed (its output is above)" "$update
$install"

# Nothing missing: nothing said, nothing run.
: > "$work/calls"
output=$(FAKE_UID=1000 FAKE_APT=ok FAKE_CALLS=$work/calls FAKE_INSTALLED="g++ cmake" \
    PATH=$bin "$bin/sh" "$setup" g++ cmake 2>&1)
if [ -n "$output" ] || [ -s "$work/calls" ]; then
    echo "-- NothingMissing: said '$output', ran $(cat "$work/calls")"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
echo "every case passed"
