#!/usr/bin/env bash
# Builds the Debian package olvendra_<version>_<arch>.deb from a Release build: the project's own
# install under /usr, the programs in /usr/games, dependencies found by dpkg-shlibdeps.
# Usage: scripts/package.sh [OUTPUT-FOLDER [BUILD-TREE]]
#   OUTPUT-FOLDER (default build-package/) is emptied first, and the Release build made from scratch in
#   its build/ folder; with BUILD-TREE the build is made there instead and kept, so that the next run
#   only brings it up to date (the test suite builds its package so, once per change).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/build-package}")
tree=$(realpath -m "${2:-$out/build}")
bash "$root/scripts/deps.sh" package

# The folder is emptied: never the checkout itself or a folder above it.
[[ $out != / && $root/ != "$out"/* ]] || { echo "package.sh: will not empty $out" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
# Debian's hardening flags (fortified calls, a read-only GOT bound at start), as the archive's packages
# are built. Debian's amd64 baseline is plain x86-64, so the package does without x86-64-v2.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The flags are given on every configure: a kept tree takes them from its cache, not from the environment.
# A unity build, each folder's files compiled as one: half the compiler's time of a file at a time.
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DOLV_X86_64_V2=OFF \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$tree" -j"$(nproc)" --target olv_installable
(cd "$tree" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/olvendra_*.deb
