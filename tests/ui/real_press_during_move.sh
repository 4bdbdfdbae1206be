#!/usr/bin/env bash
# A player who presses a second square while their own move still animates, in the real window under
# Xvfb, at EASY and at MEDIUM: the press is taken while the computer thinks and plays nothing, so the
# board shows the player's move and the computer's reply and nothing else.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

# The computer answers C4 with C3 at EASY and with C5 at MEDIUM; E6 is black's to play after either.
for difficulty in 0 1; do
    write_settings 0 "$difficulty" 0 0 0 0 0
    rm -f olvend.game # the game that SIGTERM ended would be resumed at the title's press
    start_game
    start_playing
    press_and_freeze 120 160 40 4 # C4
    press 200 240 # E6, while C4 is put down: it waits in the X server until the game runs on
    thaw
    wait_for 30 "the end of the move and the reply" settled
    # The moment aimed at: E6 was pressed after the put began and before the game waited again.
    sed -n '/^press left 120 160$/,/^idle$/p' "$work/trace" | grep -q '^press left 200 240$' ||
        fail "difficulty $difficulty: E6 was not pressed during the move: $(tr '\n' ' ' <"$work/trace")"
    shot reply
    board=$(board_squares "$work/reply.png")
    [[ ${board:26:1} == B ]] || fail "difficulty $difficulty: no black disc on C4: $board"
    [[ ${board:44:1} == . ]] || fail "difficulty $difficulty: the press on E6 was played: $board"
    [[ $(count_of "$board" B) == 3 && $(count_of "$board" W) == 3 ]] ||
        fail "difficulty $difficulty: after the reply the board shows $board"
    kill -TERM "$game_pid"
    expect_end "SIGTERM"
    echo "difficulty $difficulty: $board"
done
