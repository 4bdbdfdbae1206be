#!/usr/bin/env bash
# The game in a real X server with a window manager: the window shows the title picture, centred, topmost,
# with both icons; it follows a drag by its frame; a left press on the close box then ends the program,
# which writes the default settings. A close request of the window manager and a SIGTERM in the middle of
# a fade end it as well, and save.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

# 1. The game starts without a settings file, on a private X server with openbox.
start_game

# 2. Size, place, stacking and icons.
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 360 && $HEIGHT == 360 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 360x360"
[[ $X == 332 && $Y == 204 ]] || fail "window at ($X, $Y), not centred at (332, 204)"
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window is not kept above others"
title=$(xprop -id "$window" _NET_WM_NAME)
[[ $title == '_NET_WM_NAME(UTF8_STRING) = "Olvendra"' ]] || fail "the window is named $title"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[[ $icons == *"(16 x 16)"*"(32 x 32)"* ]] || fail "icons offered: '$icons', expected 16 x 16 and 32 x 32"

# 3. The title picture, not the black of an unpainted window.
shot shot
[[ $(identify -format '%wx%h' "$work/shot.png") == 360x360 ]] || fail "screenshot is not 360x360"
mean=$(convert "$work/shot.png" -format '%[fx:int(255*mean)]' info:)
(( mean > 20 )) || fail "the window is black (mean $mean): the title picture is not shown"
[[ -n ${OLV_SHOT:-} ]] && cp "$work/shot.png" "$OLV_SHOT"

# 4. Dragged by its left frame strip, the window follows the pointer (drag_by waits until it stands at
#    each half of the way) and then takes presses normally.
drag_by 40 30 10 180
window_at 372 234 || fail "after a drag by (40, 30) the window is at ($X, $Y), not (372, 234)"

# 5. A left press on the close box of the title ends the program.
press 349 11
expect_end "the press on the close box"

# 6. The default settings: 0, 1, 0, 0, 0, 0, 0 as 32-bit little-endian integers.
[[ -f olvend.dat ]] || fail "olvend.dat was not written"
[[ $(settings_bytes) == "$(settings_of 0 1 0 0 0 0 0)" ]] || fail "olvend.dat holds [$(settings_bytes)]"

# 7. Settings 2, 0, 1, 1, 1, 3, 4 survive a close request of the window manager.
write_settings 2 0 1 1 1 3 4
start_game
wm_close
expect_end "the window manager's close request"
[[ $(settings_bytes) == "$(settings_of 2 0 1 1 1 3 4)" ]] || fail "olvend.dat holds [$(settings_bytes)] after a close request"

# 8. SIGTERM while the fade to the options menu plays (20 steps of 15 ms): the program ends at once and
#    saves. The game stands still in the fade while the signal is sent; the trace shows that it was seen
#    there.
rm olvend.dat
start_game
press_and_freeze 180 250 15 20
kill -TERM "$game_pid"
thaw
expect_end "SIGTERM during a fade"
quit_during 15 20 || fail "the signal did not come during the fade: $(tr '\n' ' ' <"$work/trace")"
[[ -f olvend.dat ]] || fail "olvend.dat was not written after SIGTERM"
echo "PASS"
