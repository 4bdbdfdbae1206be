#!/usr/bin/env bash
# The game at --scale 2 in a real X server on a 1024 x 768 screen: a 720 x 720 window, centred, showing
# the title picture of a scale-1 run with every pixel doubled; dragged by its frame; the menu, START and C4
# played with presses at doubled positions, the computer's reply seen on the board; the close box at its
# doubled place ends the program, which saves. Then, without --scale, an Xft.dpi of 384 asks for scale 4,
# which is lowered to 2 to fit the screen.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"
real_game=$game

# start_game runs $game without arguments: a small script that execs the game keeps its process id.
with() {
    game=$work/game-$#.sh
    printf '#!/bin/sh\nexec %s "%s" %s\n' "${ENV_PREFIX:-}" "$real_game" "$*" >"$game"
    chmod +x "$game"
    start_game
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
squares() { board_squares "$work/$1.png" 2; }

# 1. The picture at scale 1, for comparison; a bad OLVENDRA_SCALE only earns a line on stderr.
ENV_PREFIX="env OLVENDRA_SCALE=abc" with
geometry
[[ $WIDTH == 360 && $HEIGHT == 360 ]] || fail "with OLVENDRA_SCALE=abc the window is ${WIDTH}x${HEIGHT}"
grep -q 'OLVENDRA_SCALE="abc"' "$work/game.log" || fail "no warning about OLVENDRA_SCALE=abc"
shot single
press 349 11
expect_end "the close box at scale 1"
rm -f olvend.dat

# 2. At --scale 2: 720 x 720, centred on the 1024 x 768 screen, the same title with every pixel doubled.
with --scale 2
geometry
[[ $WIDTH == 720 && $HEIGHT == 720 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 720x720"
[[ $X == 152 && $Y == 24 ]] || fail "window at ($X, $Y), not centred at (152, 24)"
shot title
convert "$work/title.png" -sample 50% "png:$work/halved.png"
convert "$work/halved.png" -sample 200% "png:$work/blocks.png"
[[ $(differing "$work/halved.png" "$work/single.png") == 0 ]] ||
    fail "the title at scale 2 is not the scale-1 title: $(differing "$work/halved.png" "$work/single.png") pixels differ"
[[ $(differing "$work/blocks.png" "$work/title.png") == 0 ]] || fail "the title's pixels are not 2 x 2 blocks"
[[ -n ${OLV_SHOT:-} ]] && cp "$work/title.png" "$OLV_SHOT"

# 3. Dragged by its left frame strip (game pixel 10, 180), the window follows the pointer exactly.
drag_by 40 30 20 360
window_at 192 54 || fail "after a drag by (40, 30) the window is at ($X, $Y), not (192, 54)"

# 4. The menu, START, and the first click that takes the start message away, all at doubled positions.
click 360 500
shot menu
cmp -s "$work/title.png" "$work/menu.png" && fail "the menu did not open"
click 200 450
click 360 360
shot start
board=$(squares start)
[[ $(count_of "$board" B) == 2 && $(count_of "$board" W) == 2 ]] || fail "start position shows $board"

# 5. Black plays C4 (game pixel 120, 160); the computer's reply follows on screen: three discs each.
click 240 320
shot reply
board=$(squares reply)
[[ ${board:26:1} == B ]] || fail "no black disc on C4: $board"
[[ $(count_of "$board" B) == 3 && $(count_of "$board" W) == 3 ]] || fail "after the reply the board shows $board"

# 6. The close box at its doubled place: back to the title, then the program ends and saves.
click 698 22
press 698 22
expect_end "the close box at scale 2"
[[ -f olvend.dat ]] || fail "olvend.dat was not written"
[[ $(settings_bytes) == "$(settings_of 0 1 0 0 0 0 0)" ]] || fail "olvend.dat holds [$(settings_bytes)]"

# 7. No option: the desktop's Xft.dpi of 384 asks for 4, and 1440 pixels do not fit 768 lines.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	384" || fail "cannot set Xft.dpi"
with
geometry
[[ $WIDTH == 720 && $HEIGHT == 720 ]] || fail "with Xft.dpi 384 the window is ${WIDTH}x${HEIGHT}, not 720x720"
press 698 22
expect_end "the close box at the scale from Xft.dpi"
echo "PASS"
