#!/usr/bin/env bash
# SIGTERM while the player's own move is being put down, in a game (resumed from its game file) whose
# computer reply to that move would end it with the player winning a board: the program ends at once,
# with status 0, no reply is searched or played, and the settings file holds no new board.
# Usage: sigterm_in_move.sh GAME PLANNER
set -u
planner=$2
limit_ms=${OLV_QUIT_LIMIT_MS:-1000}
source "$(dirname "${BASH_SOURCE[0]}")/xgame.sh"

# 1. A game at EASY, hints off, one move from its end: the computer's reply to that move would end it with
#    the player winning. Worked out with the game's own code: its game file, and the presses that resume
#    it from the title and play that move.
mkdir "$work/plan" && cd "$work/plan"
write_settings 0 0 0 1 0 1 1
"$planner" winning-reply $(seq 1 60) >plan.txt || fail "no plan for a game won by the computer's reply"
read -r _ final_x final_y _ < <(grep '^final' plan.txt)
lines=$(grep -c '^press' plan.txt)
echo "plan: the last press at ($final_x, $final_y), whose reply ends the game"

# 2. The kept game resumed from the title.
cd "$work"
write_settings 0 0 0 1 0 1 1
cp plan/olvend.game .
start_game
play_plan plan/plan.txt 1 "$lines"

# 3. The last move: the signal comes once its disc is being put down (3 frames of 40 ms), before any reply.
press_and_freeze "$final_x" "$final_y" 40 4
kill -TERM "$game_pid"
asked=$(now_us)
thaw
expect_end_within "$asked" "$limit_ms" "SIGTERM during the player's move"
quit_during 40 4 || fail "the signal did not come while the disc was put down: $(after_last_press | tr '\n' ' ')"
expected=$(settings_of 0 0 0 1 0 1 1)
[[ $(settings_bytes) == "$expected" ]] ||
    fail "olvend.dat holds [$(settings_bytes)], expected [$expected]: the reply was played and won a board"
echo "PASS"
