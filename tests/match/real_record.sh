#!/usr/bin/env bash
# The record through the desktop's clipboard in the real window: Ctrl+C puts the game's moves on it, Ctrl+V
# on the title opens the game of a record put there by another program, Backspace and R take its last move
# back and play it again frame for frame, and a record with an illegal move changes nothing. With
# OLV_SHOTS=FOLDER the screenshots are kept there.
# Usage: real_record.sh GAME
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"
command -v xclip >/dev/null || missing "xclip is not installed (bash scripts/deps.sh test)"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# Another program's text on the clipboard; xclip stays to serve it until the X server ends.
put_on_clipboard() { printf "%s" "$1" | xclip -i -selection clipboard 2>/dev/null; }
same() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>/dev/null; }

# 1. Two players, at two moves: Ctrl+C copies them.
write_settings 2 0 0 0 0 0 0
start_game
start_playing
click 160 120 # D3
click 120 120 # C3
keys ctrl+c
wait_for 10 "the record on the clipboard" eval '[[ $(clipboard) == d3c3 ]]'
echo "copied: $(clipboard)"

# 2. On the title, a record from another program, with move numbers, capitals and commas.
keys Escape
put_on_clipboard "1. F5 d6 2. c3, d3"
keys ctrl+v
shot pasted-start
click 180 180
shot pasted
board=$(board_squares "$work/pasted.png")
# Black on C3, E4, E5 and F5, white on D3 to D6; rows from the top.
[[ $board == ..................BW.......WB......WBB.....W.................... ]] ||
    fail "after pasting f5d6c3d3 the board shows $board"
echo "pasted: $board"

# 3. Taken back and played again: the frame of the pasted game.
keys BackSpace
shot taken-back
same pasted taken-back && fail "Backspace took nothing back"
keys r
shot redone
same pasted redone || fail "R did not give the frame before the take back"

# 4. An illegal record: its message goes and the game is as it was.
put_on_clipboard "f5 f5"
keys ctrl+v
shot after-illegal
same pasted after-illegal || fail "a record with an illegal move changed the game"
[[ -n ${OLV_SHOTS:-} ]] && cp "$work"/pasted*.png "$work/redone.png" "$OLV_SHOTS"/
kill -TERM "$game_pid"
expect_end "SIGTERM"
echo "PASS"
