#!/usr/bin/env bash
# A game outlives its window: after SIGTERM, SIGKILL right after a move, the X server's death and the window
# manager's close, the next start's first press on the title fades back into the game, and once its start
# message is clicked away the frame is the frame before the end, pixel for pixel. Leaving it through the
# close box forgets it. With OLV_SHOTS=FOLDER the screenshots are kept there.
# Usage: real_resume.sh GAME
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"

kept() { [[ -s olvend.game ]] && grep -q "^played $1\$" olvend.game; }
forgotten() { [[ -f olvend.game && ! -s olvend.game ]]; }

# A game at EASY: the player's D3 and the computer's reply.
play_a_turn() {
    start_game
    start_playing
    click 160 120 # D3
    wait_for 10 "the game kept after the first turn" kept 2
}

resume_and_compare() {
    local end=$1
    start_game
    click 180 180 # the title: back into the game, with its start message
    shot "$end-start"
    click 180 180 # the start message goes
    shot "$end-resumed"
    compare -metric AE "$work/$end-before.png" "$work/$end-resumed.png" null: 2>"$work/diff.txt" ||
        fail "after $end the resumed frame differs from the frame before in $(cat "$work/diff.txt") pixels"
    echo "after $end: the resumed frame equals the frame before the end"
    [[ -n ${OLV_SHOTS:-} ]] && cp "$work/$end-"*.png "$OLV_SHOTS"/
    # Left through the close box: not resumed again.
    click 349 11
    wait_for 10 "the game forgotten after the close box" forgotten
    kill -TERM "$game_pid"
    expect_end "SIGTERM on the title"
}

# 1. SIGTERM.
play_a_turn
shot sigterm-before
kill -TERM "$game_pid"
expect_end "SIGTERM in a game"
kept 2 || fail "olvend.game does not hold the game after SIGTERM"
resume_and_compare sigterm

# 2. SIGKILL at once after a move: the game was stored with the move.
play_a_turn
shot sigkill-before
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
resume_and_compare sigkill

# 3. The X server dies under the game: it ends with one line and status 1, the game kept.
play_a_turn
shot display-before
kill -KILL "${xsession_pids[0]}"
wait "${xsession_pids[0]}" 2>/dev/null
expect_end "the X server's death" 1
xsession_stop
xsession_start "$work"
resume_and_compare display

# 4. The window manager's close.
play_a_turn
shot wm-before
wm_close
expect_end "the window manager's close"
resume_and_compare wm
echo "PASS"
