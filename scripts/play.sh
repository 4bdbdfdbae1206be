#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it in the current directory, where it keeps
# its settings file.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target olvendra
exec "$root/build/bin/olvendra"
