#!/bin/sh
# Builds the Debian source and binary packages with dpkg-buildpackage -us -uc (unsigned) from a
# copy of the tree: in a git clone the last commit with the uncommitted changes to tracked files,
# as a clean clone has it; in an unpacked source tarball (no git) its files but what builds
# leave there. The copy is made in a temporary directory, since dpkg-buildpackage writes its
# results beside the source tree; the results (.dsc, .tar.xz, .deb, -dbgsym .deb, .buildinfo,
# .changes) are moved into OUTPUT, emptied first.
#
# Usage: sh scripts/debian-package.sh [OUTPUT]   (OUTPUT defaults to build-deb)
set -eu
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-build-deb}")
# The build's tools and debian/control's Build-Depends; dpkg-buildpackage checks the latter.
sh scripts/setup.sh dpkg-dev debhelper g++ cmake ninja-build libncurses-dev libgtest-dev \
    libvterm-dev pkgconf python3
in_git=no
[ -e .git ] && in_git=yes && sh scripts/setup.sh git

version=$(dpkg-parsechangelog -S Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/davururi-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source=$work/davururi-$version
# The source package keeps the modes of the copy: the same ones whatever the caller's umask
# or git's settings.
(umask 022 && mkdir "$source")
if [ "$in_git" = yes ]; then
    # A stash commit needs a name, which a fresh clone may not have configured.
    tree=$(git -c user.name=davururi -c user.email=build@davururi.invalid stash create)
    git -c tar.umask=022 archive "${tree:-HEAD}"
else
    # What builds leave in the tree, as .gitignore names it (a source package has no
    # .gitignore): the presets' build directories, the page's npm packages, clangd's cache.
    tar -c --exclude='./build*' --exclude=./web/node_modules --exclude=./.cache \
        --exclude='*.deb' .
fi | (umask 022 && tar -x --no-same-permissions -C "$source")

# As many jobs as there are cores, up to 8.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
(cd "$source" && dpkg-buildpackage -us -uc -J"$jobs")

rm -rf "$output"
mkdir -p "$output"
mv "$work"/davururi_* "$work"/davururi-dbgsym_* "$output"/
ls "$output"
