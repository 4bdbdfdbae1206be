#!/usr/bin/env bash
# A player who presses a second square while their own move still animates, in the real window under
# Xvfb, at EASY and at MEDIUM: the press is taken while the computer thinks and plays nothing, so the
# board shows the player's move and the computer's reply and nothing else.
set -u
game=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xboard.sh"
trap 'xsession_stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [[ -s $work/game.log ]] && cat "$work/game.log"; exit 1; }
xsession_start "$work"
cd "$work"


# The computer answers C4 with C3 at EASY and with C5 at MEDIUM; E6 is black's to play after either.
for difficulty in 0 1; do
    printf '\0\0\0\0\x0'$difficulty'\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >olvend.dat
    start_game
    click 180 250 1.0 # the menu
    click 100 225 1.0 # START
    click 180 180 0.5 # the start message goes
    click 120 160 0.1 # C4
    click 200 240 3.0 # E6, while C4 still turns its disc
    shot reply
    board=$(board_squares "$work/reply.png")
    [[ ${board:26:1} == B ]] || fail "difficulty $difficulty: no black disc on C4: $board"
    [[ ${board:44:1} == . ]] || fail "difficulty $difficulty: the press on E6 was played: $board"
    [[ $(count_of "$board" B) == 3 && $(count_of "$board" W) == 3 ]] ||
        fail "difficulty $difficulty: after the reply the board shows $board"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    echo "difficulty $difficulty: $board"
done
