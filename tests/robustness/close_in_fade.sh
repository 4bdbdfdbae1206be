#!/usr/bin/env bash
# The window manager's close request during a fade, after a game won on the real window (resumed from its
# game file one move before the win, and that move played): the program ends at once, with status 0, and
# the settings file holds what a close from the title would write, the board just won included. Then
# SIGINT and SIGHUP on the title, each with its own settings, and a save that fails at a quit: the
# program still ends at once, with status 1, and says which file and why.
# Usage: close_in_fade.sh GAME PLANNER
set -u
planner=$2
limit_ms=${OLV_QUIT_LIMIT_MS:-1000}
source "$(dirname "${BASH_SOURCE[0]}")/xgame.sh"
command -v wmctrl >/dev/null || fail "wmctrl is missing (bash scripts/deps.sh test installs it)"

# 1. A game at EASY with the hints off on the PARALLEL start, one board won before, one move from the
#    human's win, worked out with the game's own code: its game file, and the presses that resume it from
#    the title and play that move.
mkdir "$work/plan" && cd "$work/plan"
write_settings 0 0 0 1 1 0 1
"$planner" easy-win $(seq 1 30) >plan.txt || fail "no plan for a game the human wins"

# 2. The win: "YOU WIN!", then "GOT A NEW BOARD!" with the second board won and chosen.
cd "$work"
write_settings 0 0 0 1 1 0 1
cp plan/olvend.game .
start_game
play_plan plan/plan.txt 1 "$(wc -l <plan/plan.txt)"

# 3. A press on the finished game fades back to the title (20 steps of 15 ms); the close request comes
#    while the game stands still in the middle of it, and the trace shows that it was seen there.
press_and_freeze 180 180 15 20
wm_close
asked=$(now_us)
thaw
expect_end_within "$asked" "$limit_ms" "the window manager's close request during the fade"
quit_during 15 20 || fail "the close request did not come during the fade: $(after_last_press | tr '\n' ' ')"
expected=$(settings_of 0 0 0 1 1 2 2)
[[ $(settings_bytes) == "$expected" ]] || fail "olvend.dat holds [$(settings_bytes)], expected [$expected]"

# 4. SIGINT and SIGHUP on the title keep settings that differ from the defaults in every field.
for signal in INT HUP; do
    write_settings 2 2 1 1 1 3 4
    [[ $signal == HUP ]] && write_settings 1 1 1 0 0 4 4
    expected=$(settings_bytes)
    rm -f olvend.dat.*
    start_game
    asked=$(now_us)
    kill -"$signal" "$game_pid"
    expect_end_within "$asked" "$limit_ms" "SIG$signal on the title"
    [[ $(settings_bytes) == "$expected" ]] || fail "olvend.dat holds [$(settings_bytes)] after SIG$signal"
done

# 5. A folder where the settings file belongs: read and save both fail. After SIGTERM no message box
#    waits for the player; the line on stderr names the file and the reason, the folder stays as it was,
#    and the status 1 tells that the settings were not saved.
rm -f olvend.dat
mkdir -p olvend.dat/kept
start_game
asked=$(now_us)
kill -TERM "$game_pid"
expect_end_within "$asked" "$limit_ms" "SIGTERM with a save that fails" 1
grep -q 'olvend.dat.*Is a directory' "$work/game.log" || fail "no line names olvend.dat and the reason"
[[ -d olvend.dat/kept ]] && ! compgen -G 'olvend.dat.*' >/dev/null ||
    fail "the failed save changed the folder or left a file behind: $(ls -A)"
echo "PASS"
