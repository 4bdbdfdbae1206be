#!/usr/bin/env bash
# SIGTERM while the computer searches 12 plies deep at HARD, late in a game played on the real window:
# the program ends within half a second, with status 0, and leaves the settings file exactly as a close
# from the title would: the options as last set in the menu and the boards won.
# Usage: sigterm_in_search.sh GAME PLANNER
set -u
game=$1
planner=$2
work=$(mktemp -d)
limit_ms=${OLV_QUIT_LIMIT_MS:-500}
source "$(dirname "${BASH_SOURCE[0]}")/xgame.sh"
start_x

# 1. The game the presses will play, worked out with the game's own code: HARD, CROSS, human black,
#    the settings as they stand after the menu press of step 3. Seeds known to reach a long search first.
mkdir "$work/plan" && cd "$work/plan"
write_settings 0 2 0 0 0 2 3
"$planner" hard-search 109 101 32 $(seq 1 300) >plan.txt || fail "no plan for a game reaching a long search"
read -r _ target_x target_y before_ms nodes < <(grep '^search' plan.txt)
lines=$(grep -c '^press' plan.txt)
echo "plan: $lines presses, then ($target_x, $target_y), whose reply searches $nodes nodes"

# 2. Settings with GENEALOGY off, three boards won and the third one chosen.
cd "$work"
write_settings 0 2 1 0 0 2 3
start_game

# 3. The title opens the menu; GENEALOGY goes back on; then START, the first click and the moves.
play_plan plan/plan.txt 1 1
press_and_wait 100 165 0
play_plan plan/plan.txt 2 "$lines"

# 4. The press whose reply is the long search; the signal goes once the search is running.
press "$target_x" "$target_y"
wait_for_search $((before_ms * 2 + 3000)) ||
    fail "the computer did not start searching after the press at ($target_x, $target_y) (the main thread" \
        "worked at most $search_load % of 20 ms): the game left the plan"
asked=$(now_us)
kill -TERM "$game_pid"
echo "SIGTERM with the search running (the main thread working $search_load % of 20 ms)"
expect_end_within "$asked" "$limit_ms" "SIGTERM during the search"

# 5. What a close from the title writes: the menu's change and the boards won, nothing else.
expected=$(settings_of 0 2 0 0 0 2 3)
[[ $(settings_bytes) == "$expected" ]] || fail "olvend.dat holds [$(settings_bytes)], expected [$expected]"
echo "PASS"
