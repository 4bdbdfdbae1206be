#!/usr/bin/env bash
# Builds the game as one web page, build-web/olvendra.html: installs Emscripten from Debian when it is
# missing, builds the host tools (the picture packer uses the desktop's own JPEG decoder) and then the
# page. The page opens straight from disk or from any static web server.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-web"
jobs=$(nproc)

bash "$root/scripts/deps.sh" web
# Emscripten's JavaScript optimiser needs the modules Debian keeps there when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# quietly FOLDER COMMAND...: runs a build step with its output in FOLDER/build.log, shown when it fails.
quietly() {
    local folder=$1
    shift
    mkdir -p "$folder"
    if ! "$@" >>"$folder/build.log" 2>&1; then
        grep -E -B2 -A8 'error|Error' "$folder/build.log" | tail -n 60 >&2 || tail -n 60 "$folder/build.log" >&2
        echo "The web build failed; its whole output is in $folder/build.log" >&2
        exit 1
    fi
}

rm -f "$out/host/build.log" "$out/build.log"
# Unity builds, a folder's files compiled as one: half the compiler's time of a file at a time.
quietly "$out/host" cmake -S "$root/web/host" -B "$out/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_UNITY_BUILD=ON
quietly "$out/host" cmake --build "$out/host" -j"$jobs"
quietly "$out" emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
    -DOLV_HOST_TOOLS="$out/host/bin"
quietly "$out" cmake --build "$out" -j"$jobs" --target olvendra

page="$out/olvendra.html"
bytes=$(stat -c %s "$page")
limit=$((4 * 1024 * 1024))
((bytes <= limit)) || { echo "$page is $bytes bytes, more than the 4 MB a page may have" >&2; exit 1; }
echo "built $page ($bytes bytes)"
