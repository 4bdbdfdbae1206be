#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it in the current directory, where it keeps
# its settings file. Only the game is built, in a folder of its own, so nothing for testing is needed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-play"

bash "$root/scripts/deps.sh"

echo "Building Olvendra in $build"
mkdir -p "$build"
log="$build/build.log"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
       cmake --build "$build" -j"$(nproc)" --target olvendra; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "The build failed; its whole output is in $log" >&2
    exit 1
fi

echo "Starting Olvendra"
exec "$build/bin/olvendra" "$@"
