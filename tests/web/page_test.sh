#!/usr/bin/env bash
# The game as a web page in three browsers' engines: headless Chromium, headless Firefox ESR and WebKit
# (WebKitGTK's MiniBrowser on a private X server). Builds build-web/olvendra.html (scripts/web.sh) and,
# from the desktop build, the desktop's frames and olvendra-engine; then page_client.mjs opens the page
# from disk in each browser and checks the title and the frame after a reply pixel for pixel, the keys
# the page takes and those it leaves to the browser, a tap opening the menu (where the driver has touch),
# an option's sound, a game's first move and the computer's reply against the engine, a stepped option
# across a reload, a key dropped during a fade, the end by the title's close box and by Ctrl+Q, damaged
# stored settings, two pages sharing the settings' lock, and a console without errors throughout; then
# the same page from a static web server (Python's) in each, and the page in the browser's languages
# (launched anew with other lists of them). The three browsers run side by side.
# usage: tests/web/page_test.sh DESKTOP-BUILD-FOLDER   (OLV_WEB_SHOT=FILE.png keeps a screenshot of the game
#        after the computer's reply, in Chromium; OLV_BROWSERS="chromium firefox" tests only those)
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "${1:?usage: $0 DESKTOP-BUILD-FOLDER}")
work=$(mktemp -d)
server=""
source "$root/tests/support/xsession.sh" # for `missing` and the X server WebKit needs
source "$root/tests/support/xboard.sh"   # for `wait_for`
trap '[[ -n $server ]] && kill "$server"; xsession_stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
browsers=${OLV_BROWSERS:-chromium firefox webkit}

# 1. What the test needs: emscripten and the browsers from Debian, and a node with a WebSocket client.
command -v emcc >/dev/null || missing "emscripten is not installed (bash scripts/deps.sh web-test)"
for browser in $browsers; do
    case $browser in
        chromium) needs=${CHROMIUM:-chromium} ;;
        firefox) needs=${FIREFOX:-firefox-esr} ;;
        webkit)
            needs=${WEBKIT_DRIVER:-WebKitWebDriver}
            MINIBROWSER=${MINIBROWSER:-$(ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser 2>/dev/null | head -n 1)}
            export MINIBROWSER
            [[ -x $MINIBROWSER ]] || missing "WebKit's MiniBrowser is not installed (bash scripts/deps.sh web-test)" ;;
        *) fail "no such browser: $browser" ;;
    esac
    command -v "$needs" >/dev/null || missing "$needs is not installed (bash scripts/deps.sh web-test)"
done
node --experimental-websocket -e 'new URL("ws://x"); if (typeof WebSocket != "function") process.exit(1)' \
    2>/dev/null || missing "node 20 or later with --experimental-websocket is not installed"
command -v python3 >/dev/null || missing "python3 is not installed"

# 2. The page, the desktop's frames and the engine.
bash "$root/scripts/web.sh" || fail "the page was not built"
cmake --build "$build" -j"$(nproc)" --target olv_desktop_frames olvendra-engine >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; fail "the desktop's tools were not built"; }
"$build/bin/olv_desktop_frames" "$work" || fail "no frames from the desktop game"
[[ " $browsers " == *" webkit "* ]] && xsession_start "$work"

# 3. The same file from a static web server: the page asks it for nothing else.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/build-web" >"$work/server.log" 2>&1 &
server=$!
port_of() { port=$(sed -n 's|^Serving HTTP on .* port \([0-9]*\) .*|\1|p' "$work/server.log"); [[ -n $port ]]; }
wait_for 10 "the web server's start" port_of

# 4. The page in each browser, from disk and from the server, the browsers side by side: most of a run is
#    spent waiting for the game's animations and messages. Each browser's output goes to a log of its
#    own, shown whole once it has ended.
# WebKit's web process crashes now and then (WebKitGTK 2.50, at a press after a reload, not the page's
# doing as far as could be found): such a run is said to have crashed and is made once more, whole.
client() {
    local attempt log="$work/client-$1.log"
    for attempt in 1 2; do
        OLV_BROWSER=$1 TMPDIR=$work node --experimental-websocket --no-warnings "$root/tests/web/page_client.mjs" \
            "${@:2}" | tee "$log"
        ((PIPESTATUS[0] == 0)) && return 0
        grep -q "WebKit's web process crashed" "$log" || return 1
        echo "note: WebKit's web process crashed; the $2 run is made again"
    done
    return 1
}
# browser_runs BROWSER: its runs from disk and from the server; in Chromium also what a screen reader
# finds: the canvas's role, label and focus, and the live region's sentences (its accessibility tree).
browser_runs() {
    local shot=""
    [[ $1 == chromium ]] && shot=${OLV_WEB_SHOT:-}
    client "$1" test "$root/build-web/olvendra.html" "$work" "$build/bin/olvendra-engine" ${shot:+"$shot"} &&
        client "$1" served "http://127.0.0.1:$port/olvendra.html" "$work" &&
        client "$1" languages "$root/build-web/olvendra.html" &&
        { [[ $1 != chromium ]] || client chromium words "$root/build-web/olvendra.html"; }
}
declare -A runs
for browser in $browsers; do
    browser_runs "$browser" >"$work/$browser.log" 2>&1 &
    runs[$browser]=$!
done
failed=""
for browser in $browsers; do
    wait "${runs[$browser]}" || failed+=" $browser"
    echo "--- $browser"
    cat "$work/$browser.log"
done
[[ -z $failed ]] || fail "the page failed in:$failed"
asked=$(grep -o '"GET [^ ]*' "$work/server.log" | sort -u | tr '\n' ' ')
[[ $asked == '"GET /olvendra.html ' ]] || fail "the page asked the server for: $asked"
echo PASS
