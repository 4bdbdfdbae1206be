#!/usr/bin/env bash
# A player in the real window under Xvfb: the title, the menu, START, a move of the player and the
# computer's reply seen on screen; then options changed in the menu, the program closed by its close box,
# and the same options found again in the menu after a restart.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

squares() { board_squares "$work/$1.png"; }

# 1. Title, menu, START; the first click takes the start message away.
start_game
shot title
click 180 250
shot menu
cmp -s "$work/title.png" "$work/menu.png" && fail "the menu did not open"
click 100 225
click 180 180
shot start
board=$(squares start)
[[ $(count_of "$board" B) == 2 && $(count_of "$board" W) == 2 ]] || fail "start position shows $board"

# 2. Black plays D3; the computer's reply follows on screen: three discs each.
click 160 120
shot reply
board=$(squares reply)
[[ ${board:19:1} == B ]] || fail "no black disc on D3: $board"
[[ $(count_of "$board" B) == 3 && $(count_of "$board" W) == 3 ]] || fail "after the reply the board shows $board"

# 3. Back to the title, the menu: MODE, DIFFICULTY LEVEL and GENEALOGY stepped once each.
click 349 11
click 180 250
for y in 135 150 165; do click 100 "$y"; done
move_to 180 300 # off the lines, so none stays highlighted
shot changed
cmp -s "$work/menu.png" "$work/changed.png" && fail "the menu looks the same after three changes"
click 349 11 # to the title
press 349 11 # and the program ends
expect_end "the close box on the title"
[[ $(settings_bytes) == "$(settings_of 1 2 1 0 0 0 0)" ]] ||
    fail "olvend.dat holds [$(settings_bytes)], expected [$(settings_of 1 2 1 0 0 0 0)]"

# 4. After a restart the menu shows the same options, pixel for pixel.
start_game
click 180 250
move_to 180 300
shot again
compare -metric AE "$work/changed.png" "$work/again.png" null: 2>"$work/diff" ||
    fail "the menu after a restart differs from the one left in $(cat "$work/diff") pixels"
