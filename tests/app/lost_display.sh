#!/usr/bin/env bash
# Honest ends of the game in a real X server: an option stepped in the menu is in olvend.dat at once, so
# that it survives the X server's death (the game ends at once with one line on stderr and status 1),
# another program killing the game's connection or destroying its window (the same); a final save that
# fails ends with status 1.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"
command -v xkill >/dev/null || fail "xkill is missing (bash scripts/deps.sh test installs x11-utils)"

saved() { [[ -f olvend.dat && $(settings_bytes) == "$1" ]]; }

# one_line WHAT TEXT: game.log has exactly one line with TEXT, and none of Xlib's own report.
one_line() {
    [[ $(grep -c "$2" "$work/game.log") == 1 ]] || fail "no single line \"$2\" on stderr after $1"
    echo "stderr after $1: $(grep "$2" "$work/game.log")"
    grep -q 'XIO:\|X connection to .* broken\|X Error of failed request' "$work/game.log" &&
        fail "Xlib's own report after $1"
    return 0
}

# 1. MODE stepped once in the menu (a press queued during the fade is handled in the menu) is saved at
#    once, without closing the game.
start_game
click 180 250
click 100 135
wait_for 10 "MODE saved when stepped" saved "$(settings_of 1 1 0 0 0 0 0)"

# 2. The X server dies: status 1, one line, MODE still in the file.
kill -KILL "${xsession_pids[0]}"
wait "${xsession_pids[0]}" 2>/dev/null
expect_end "the X server's death" 1
one_line "the X server's death" "connection to the X display .* was lost"
saved "$(settings_of 1 1 0 0 0 0 0)" || fail "olvend.dat holds [$(settings_bytes)] after the X server's death"

# 3. Another program kills the game's window (xkill closes its connection to the server): the same.
xsession_stop
xsession_start "$work"
rm olvend.dat
start_game
click 180 250
click 100 150
wait_for 10 "DIFFICULTY LEVEL saved when stepped" saved "$(settings_of 0 2 0 0 0 0 0)"
xkill -id "$window" >/dev/null
expect_end "xkill on the window" 1
one_line "xkill on the window" "connection to the X display .* was lost"
saved "$(settings_of 0 2 0 0 0 0 0)" || fail "olvend.dat holds [$(settings_bytes)] after xkill"

# 4. Another program destroys the game's window (BadWindow at the game's next request): the same.
rm olvend.dat
start_game
click 180 250
click 100 195
wait_for 10 "ARRANGEMENT saved when stepped" saved "$(settings_of 0 1 0 0 1 0 0)"
xdotool windowclose "$window" 2>/dev/null
expect_end "the window destroyed by another program" 1
one_line "the window destroyed by another program" "refused a request of the game's window (BadWindow"
saved "$(settings_of 0 1 0 0 1 0 0)" || fail "olvend.dat holds [$(settings_bytes)] after the window was destroyed"

# 5. A settings file that cannot be written (read-only, for an ordinary user: root may write any file):
#    the step in the menu says so once on stderr, and the final save at SIGTERM fails with status 1.
write_settings 2 0 0 0 0 0 0
chmod 0444 olvend.dat
frozen=$(settings_bytes)
if [[ $(id -u) == 0 ]]; then
    command -v setpriv >/dev/null || missing "setpriv (util-linux), to run the game as an ordinary user"
    chown -R 65534:65534 "$work" # the trace too, which start_game empties but keeps
    start_game setpriv --reuid=65534 --regid=65534 --clear-groups
else
    start_game
fi
click 180 250
click 100 165
wait_for 10 "the failed save told on stderr" grep -q 'could not be saved.*Permission denied' "$work/game.log"
kill -TERM "$game_pid"
expect_end "SIGTERM with a read-only settings file" 1
[[ $(grep -c 'could not be saved' "$work/game.log") == 2 ]] ||
    fail "expected one line for the step and one for the final save"
[[ $(settings_bytes) == "$frozen" ]] || fail "the read-only olvend.dat changed to [$(settings_bytes)]"
echo "PASS"
