#!/usr/bin/env bash
# A won board survives the end of the program during the result's messages: a game at EASY, resumed from
# its game file one move before the human's win; that move is played, and at the first wait of "YOU WIN!"
# the game is killed (SIGKILL: nothing of its own runs any more); and again, with the X server killed at
# that moment instead (status 1, one line saying the settings were saved). Either way olvend.dat holds
# the new board.
# Usage: end_in_result.sh GAME PLANNER
set -u
planner=$2
source "$(dirname "${BASH_SOURCE[0]}")/xgame.sh"

# 1. A game at EASY, hints off, on the second board, one move from the human's win, worked out with the
#    game's own code: its game file, and the presses that resume it from the title and play that move.
mkdir "$work/plan" && cd "$work/plan"
write_settings 0 0 0 1 0 1 1
"$planner" easy-win $(seq 1 60) >plan.txt || fail "no plan for a game won at EASY"
lines=$(grep -c '^press' plan.txt)
read -r _ last_x last_y _ < <(grep '^press' plan.txt | tail -n 1)
echo "plan: the last press at ($last_x, $last_y) ends the game"
won=$(settings_of 0 0 0 1 0 2 2)

# win_until_the_result: the kept game resumed and its last move pressed, the game stopped at the first
# 2 s wait: the "YOU WIN!" message (before it come only 40 ms put frames, 20 ms flip frames and no other
# long wait).
win_until_the_result() {
    cd "$work"
    write_settings 0 0 0 1 0 1 1
    cp plan/olvend.game .
    start_game
    play_plan plan/plan.txt 1 $((lines - 1))
    press_and_freeze "$last_x" "$last_y" 2000 2
}

# 2. SIGKILL while "YOU WIN!" shows.
win_until_the_result
kill -KILL "$game_pid"
thaw 2>/dev/null
wait "$game_pid"
status=$?
((status == 137)) || fail "the killed game ended with status $status"
[[ $(settings_bytes) == "$won" ]] || fail "olvend.dat holds [$(settings_bytes)] after a kill during YOU WIN!, expected [$won]"
echo "killed during YOU WIN!: olvend.dat holds the won board"

# 3. The X server dies while "YOU WIN!" shows: status 1, one line, the board kept.
xsession_stop
xsession_start "$work"
win_until_the_result
kill -KILL "${xsession_pids[0]}"
wait "${xsession_pids[0]}" 2>/dev/null
thaw
expect_end "the X server's death during YOU WIN!" 1
[[ $(grep -c 'the settings were saved when they changed' "$work/game.log") == 1 ]] ||
    fail "no single line on the lost display: $(cat "$work/game.log")"
[[ $(settings_bytes) == "$won" ]] ||
    fail "olvend.dat holds [$(settings_bytes)] after the display was lost during YOU WIN!, expected [$won]"
echo "display lost during YOU WIN!: status 1, one line, olvend.dat holds the won board"
echo "PASS"
