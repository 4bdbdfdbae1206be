#!/usr/bin/env bash
# The game in a real X server with a window manager: the window shows the title picture, centred, topmost,
# with both icons; it follows a drag by its frame; a left press on the close box then ends the program,
# which writes the default settings. A close request of the window manager and a SIGTERM in the middle of
# a fade end it as well, and save.
set -u
game=$1
work=$(mktemp -d)
fail() { echo "FAIL: $*"; [[ -s $work/game.log ]] && cat "$work/game.log"; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
trap 'xsession_stop; rm -rf "$work"' EXIT
for tool in convert; do
    command -v $tool >/dev/null || fail "$tool is missing (bash scripts/deps.sh test installs it)"
done

# 1. A private X server on the first free display, and openbox on it.
xsession_start "$work"

# Waits up to $1 tenths of a second for the game to end; it must end with status 0.
expect_end() {
    for _ in $(seq "$1"); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the program is still running $(($1 / 10)) s after $2"
    wait "$game_pid"
    local status=$?
    [[ $status == 0 ]] || { cat "$work/game.log"; fail "the program ended with status $status after $2"; }
}

settings() { od -An -v -tu1 olvend.dat | tr -s ' \n' ' '; }

# 2. The game starts without a settings file.
cd "$work"
start_game

# 3. Size, place, stacking and icons.
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 360 && $HEIGHT == 360 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 360x360"
[[ $X == 332 && $Y == 204 ]] || fail "window at ($X, $Y), not centred at (332, 204)"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window is not kept above others"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ $icons == *"(16 x 16)"*"(32 x 32)"* ]] || fail "icons offered: '$icons', expected 16 x 16 and 32 x 32"

# 4. The title picture, not the black of an unpainted window.
import -window "$window" -depth 8 "$work/shot.png" || fail "no screenshot"
[[ $(identify -format '%wx%h' "$work/shot.png") == 360x360 ]] || fail "screenshot is not 360x360"
mean=$(convert "$work/shot.png" -format '%[fx:int(255*mean)]' info:)
(( mean > 20 )) || fail "the window is black (mean $mean): the title picture is not shown"
[[ -n ${OLV_SHOT:-} ]] && cp "$work/shot.png" "$OLV_SHOT"

# 5. Dragged by its left frame strip, the window follows the pointer and then takes presses normally.
xdotool mousemove --window "$window" 10 180 mousedown 1
sleep 0.15
xdotool mousemove_relative -- 20 15
sleep 0.15
xdotool mousemove_relative -- 20 15
sleep 0.15
xdotool mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $X == 372 && $Y == 234 ]] || fail "after a drag by (40, 30) the window is at ($X, $Y), not (372, 234)"

# 6. A left press on the close box of the title ends the program within a few seconds.
xdotool mousemove --window "$window" 349 11
sleep 0.15
xdotool click 1
expect_end 50 "the press on the close box"

# 7. The default settings: 0, 1, 0, 0, 0, 0, 0 as 32-bit little-endian integers.
[[ -f olvend.dat ]] || fail "olvend.dat was not written"
expected=" 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
[[ $(settings) == "$expected" ]] || fail "olvend.dat holds [$(settings)], expected [$expected]"

# 8. Settings 2, 0, 1, 1, 1, 3, 4 survive a close request of the window manager.
printf '\2\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\3\0\0\0\4\0\0\0' >olvend.dat
expected=$(settings)
start_game
if command -v wmctrl >/dev/null; then
    wmctrl -i -c "$window"
else
    xdotool windowclose "$window" 2>/dev/null || kill -HUP "$game_pid"
fi
expect_end 30 "the window manager's close request"
[[ $(settings) == "$expected" ]] || fail "olvend.dat holds [$(settings)] after a close request"

# 9. SIGTERM while the fade to the options menu plays: the program ends at once and saves.
rm olvend.dat
start_game
xdotool mousemove --window "$window" 180 250 click 1
sleep 0.05
kill -TERM "$game_pid"
expect_end 20 "SIGTERM during a fade"
[[ -f olvend.dat ]] || fail "olvend.dat was not written after SIGTERM"
echo "PASS"
