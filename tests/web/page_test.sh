#!/usr/bin/env bash
# The game as a web page in headless Chromium: builds build-web/olvendra.html (scripts/web.sh) and, from
# the desktop build, the desktop's frames and olvendra-engine; then page_client.mjs opens the page from disk
# and checks the title and the frame after a reply pixel for pixel, a tap opening the menu, an option's sound, a game's first move and
# the computer's reply against the engine, a stepped option across a reload, the end by the title's close
# box, and a console without errors throughout; then the same page from a static web server (Python's).
# usage: tests/web/page_test.sh DESKTOP-BUILD-FOLDER   (OLV_WEB_SHOT=FILE.png keeps a screenshot of the game
#        after the computer's reply)
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "${1:?usage: $0 DESKTOP-BUILD-FOLDER}")
work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$root/tests/support/xsession.sh" # for `missing`
source "$root/tests/support/xboard.sh"   # for `wait_for`

# 1. What the test needs: emscripten and Chromium from Debian, and a node with a WebSocket client.
command -v emcc >/dev/null || missing "emscripten is not installed (bash scripts/deps.sh web-test)"
command -v "${CHROMIUM:-chromium}" >/dev/null || missing "chromium is not installed (bash scripts/deps.sh web-test)"
node --experimental-websocket -e 'new URL("ws://x"); if (typeof WebSocket != "function") process.exit(1)' \
    2>/dev/null || missing "node 20 or later with --experimental-websocket is not installed"

# 2. The page, the desktop's frames and the engine.
bash "$root/scripts/web.sh" || fail "the page was not built"
cmake --build "$build" -j"$(nproc)" --target olv_desktop_frames olvendra-engine >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; fail "the desktop's tools were not built"; }
"$build/bin/olv_desktop_frames" "$work" || fail "no frames from the desktop game"

# 3. The page in the browser.
TMPDIR=$work node --experimental-websocket --no-warnings "$root/tests/web/page_client.mjs" test "$root/build-web/olvendra.html" \
    "$work" "$build/bin/olvendra-engine" ${OLV_WEB_SHOT:+"$OLV_WEB_SHOT"} || exit 1

# 3b. What a screen reader finds: the canvas's role, label and focus, and the live region's sentences.
TMPDIR=$work node --experimental-websocket --no-warnings "$root/tests/web/page_client.mjs" words \
    "$root/build-web/olvendra.html" || exit 1

# 4. The same file from a static web server: the page asks it for nothing else.
command -v python3 >/dev/null || missing "python3 is not installed"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/build-web" >"$work/server.log" 2>&1 &
server=$!
port_of() { port=$(sed -n 's|^Serving HTTP on .* port \([0-9]*\) .*|\1|p' "$work/server.log"); [[ -n $port ]]; }
wait_for 10 "the web server's start" port_of
TMPDIR=$work node --experimental-websocket --no-warnings "$root/tests/web/page_client.mjs" served \
    "http://127.0.0.1:$port/olvendra.html" "$work" || exit 1
asked=$(grep -o '"GET [^ ]*' "$work/server.log" | sort -u | tr '\n' ' ')
[[ $asked == '"GET /olvendra.html ' ]] || fail "the page asked the server for: $asked"
echo PASS
