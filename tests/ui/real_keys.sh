#!/usr/bin/env bash
# A player with the keyboard alone in the real window under Xvfb, against EASY: the menu (GENEALOGY
# changed, START), the start message taken away, a typed square and a square reached with the arrow keys;
# a move taken back shows the earlier board again; the hint marks the engine's square for the player;
# Escape leads to the title and ends the program there, the changed option saved; between two players,
# "h5" typed at once plays H5.
set -u
engine=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

# The mean brightness, 0 to 255, of the W x H rectangle at (X, Y) of the picture $work/NAME.png.
brightness() {
    convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:int(255*mean)]' info:
}

# Menu line I shows the highlight: its strip is brighter than on the plain menu.
line_lit() {
    local top=$((128 + 15 * $1))
    shot now && (($(brightness now 54 "$top" 252 14) > $(brightness menu 54 "$top" 252 14) + 30))
}
# The move hints show, the start message gone: D3 is brighter than C3 beside it.
hints_shown() { shot now && (($(brightness now 150 110 20 20) > $(brightness now 110 110 20 20) + 10)); }
# The keyboard cursor's bright frame shows on square (X, Y): its left edge, over the grid line.
cursor_at() { shot now && (($(brightness now $((19 + 40 * $1)) $((30 + 40 * $2)) 3 20) > 120)); }
# The board shows BOARD, with the cursor on square (X, Y).
board_is() { cursor_at "$2" "$3" && [[ $(board_squares "$work/now.png") == "$1" ]]; }
# A move of black's on square (X, Y) and the computer's reply are done, N discs in all: the cursor is
# back on the square.
replied() {
    local board
    cursor_at "$1" "$2" && board=$(board_squares "$work/now.png") &&
        [[ ${board:$((8 * $2 + $1)):1} == B && $(($(count_of "$board" B) + $(count_of "$board" W))) == "$3" ]]
}
# check WHAT COMMAND...: the game has dealt with every key (keys waits for that), so the state is final.
check() {
    local what=$1
    shift
    "$@" || fail "$what is not shown"
}

write_settings 0 0 0 0 0 0 0 # HUMAN VS COMPUTER, EASY
start_game
shot title

# 1. The title opens the menu; the first Down takes MODE, two more GENEALOGY, Enter changes it; START.
keys Return
shot menu
differs() { ! cmp -s "$work/$1.png" "$work/$2.png"; }
check "the menu" differs title menu
keys Down
check "the highlight on MODE" line_lit 0
keys Down Down
check "the highlight on GENEALOGY" line_lit 2
keys Return Down Down Down Down
check "the highlight on START" line_lit 6
keys Return

# 2. Enter takes the start message away; the first arrow shows the cursor on D3.
keys Return
check "the move hints" hints_shown
start="...........................WB......BW..........................."
keys Left
check "the cursor on D3" board_is "$start" 3 2

# 3. D3 typed, the computer's reply C3; then F5 reached with the arrows and played with Enter.
keys d 3
after_d3="..................WB.......WB......BW..........................."
check "D3 and the reply" board_is "$after_d3" 3 2
keys Right Right Down Down
check "the cursor on F5" cursor_at 5 4
keys Return
check "F5 and the reply" replied 5 4 8

# 4. Backspace takes F5 and its reply back: the board after D3 again.
keys BackSpace
check "the board after D3 again" board_is "$after_d3" 5 4

# 5. H marks the square the engine chooses for black at HARD with a pale disc.
choice=$("$engine" choose "$(tr 'BW.' 'XO-' <<<"$after_d3")" 0 2 1 2)
read -r hint_x hint_y <<<"$choice"
at=$((8 * hint_y + hint_x))
[[ ${after_d3:$at:1} == . ]] || fail "the engine chose '$choice'"
with_hint="${after_d3:0:$at}B${after_d3:$((at + 1))}"
keys h
check "the hint on the engine's square $choice" board_is "$with_hint" 5 4

# 6. Escape goes back to the title, where Escape ends the program; GENEALOGY NO is saved.
cp "$work/now.png" "$work/game.png"
keys Escape
shot title_again
check "the title" cmp -s "$work/title.png" "$work/title_again.png"
xdotool key --window "$window" Escape
expect_end "Escape on the title"
[[ $(settings_bytes) == "$(settings_of 0 0 1 0 0 0 0)" ]] ||
    fail "olvend.dat holds [$(settings_bytes)], expected [$(settings_of 0 0 1 0 0 0 0)]"

# 7. Two players: after f5 f4 f3 g4, "h5" typed at once (one burst of keys, the 5 usually arriving while
#    the hint for h is searched) plays H5 for black and shows no hint.
write_settings 2 0 1 0 0 0 0
start_game
keys Return Down Down Down Down Down Down Down Return Return
keys f 5 f 4 f 3 g 4
xdotool key --delay 0 --window "$window" h 5
keys_sent=$((keys_sent + 2))
wait_for 60 "the game's handling of h and 5" settled
shot now
after_h5=$(board_squares "$work/now.png")
[[ ${after_h5:39:1} == B && $(($(count_of "$after_h5" B) + $(count_of "$after_h5" W))) == 9 ]] ||
    fail "after h5 typed at once the board shows $after_h5"
echo "PASS"
