#!/usr/bin/env bash
# Playing by ear in the real window under Xvfb when the speech service fails: without one, with one killed
# during a game, with one that stops answering and with one that answers nonsense
# (tests/support/ssip_server.py), the game tells it in one line on stderr and plays on to a normal end,
# its settings saved; Ctrl+Q ends it at once with a service that does not answer. That start is without
# --speak: speech was turned on with S in an earlier one, and is on.
# usage: real_ear_failures.sh GAME
set -u
support=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../support")
source "$support/xtest.sh"
command -v python3 >/dev/null || missing "python3 is not installed (bash scripts/deps.sh test)"

# Both servers start at once: each takes a while on a busy machine.
python3 "$support/ssip_server.py" "$work/speechd.sock" "$work/said.log" >"$work/server.log" 2>&1 &
server=$!
xsession_pids+=($server)
python3 "$support/ssip_server.py" "$work/hang.sock" "$work/hang.log" --hang-after 1 >"$work/server2.log" 2>&1 &
xsession_pids+=($!)
python3 "$support/ssip_server.py" "$work/garbage.sock" "$work/garbage.log" --garbage >"$work/server3.log" 2>&1 &
xsession_pids+=($!)
# The game must never start the real speech-dispatcher.
export SPEECHD_CMD=/bin/false
plain_game=$game
printf '#!/bin/sh\nexec "%s" --speak "$@"\n' "$game" >"$work/speaking"
chmod +x "$work/speaking"
game="$work/speaking"
speech_lines() { grep -c 'without speech' "$work/game.log"; }

# 1. No speech service: one line on stderr, and the game plays on silently.
export SPEECHD_ADDRESS="unix_socket:$work/nobody.sock"
start_game
wait_for 30 "the line about the missing speech service" grep -q 'no speech service answers' "$work/game.log"
keys Return Down Escape
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the missing service"
xdotool key --window "$window" Escape
expect_end "Escape on the title without a speech service"

# 2. The service killed during a game: one line, and the game goes on to its end as usual.
wait_for 30 "the speech server's start" test -S "$work/speechd.sock"
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
write_settings 0 0 0 0 0 0 0 # HUMAN VS COMPUTER, EASY
start_game
keys Return Down Down Down Down Down Down Down Return Return
wait_for 30 "the start said" grep -q "Your move, black." "$work/said.log"
{ kill -KILL "$server" && wait "$server"; } 2>/dev/null
keys l d 3 l
wait_for 30 "the line about the service that stopped" grep -q 'the speech service stopped answering' "$work/game.log"
keys c 4 i Escape
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the service that stopped"
xdotool key --window "$window" Escape
expect_end "Escape on the title after the speech service stopped"
echo "--- the game's lines on stderr after the service stopped:"
cat "$work/game.log"

# 3. Speech turned on with S in an earlier start: without --speak the title is said. The service then
#    stops answering: one line, and Ctrl+Q ends the game at once all the same.
wait_for 30 "the third speech server's start" test -S "$work/hang.sock"
printf '\001' >olvend-speech.dat
export SPEECHD_ADDRESS="unix_socket:$work/hang.sock"
game=$plain_game
start_game
wait_for 20 "the title said after speech was kept on" grep -q $'\ttext\tOlvendra, Reversi. Title.' "$work/hang.log"
keys w
wait_for 20 "the line about the service that does not answer" grep -q 'does not answer' "$work/game.log"
keys Return Down
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the service that does not answer"
started=$(date +%s%N)
xdotool key --window "$window" ctrl+q
expect_end "Ctrl+Q with a speech service that does not answer"
echo "the game ended $((($(date +%s%N) - started) / 1000000)) ms after Ctrl+Q (as seen from here)"

# 4. A service that answers nonsense (its own client library ended the game then, status 1, unsaved): one
#    line, a game played on, and the options stepped in it saved at the end.
wait_for 30 "the fourth speech server's start" test -S "$work/garbage.sock"
export SPEECHD_ADDRESS="unix_socket:$work/garbage.sock"
write_settings 0 0 0 0 0 0 0
start_game
wait_for 20 "the line about the nonsense" grep -q 'cannot read' "$work/game.log"
keys Return Down Down Return Escape
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the service's nonsense"
xdotool key --window "$window" Escape
expect_end "Escape on the title with a service that answers nonsense"
[[ $(od -An -tu1 -j4 -N1 olvend.dat | tr -d ' ') == 1 ]] || fail "the difficulty stepped was not saved"
echo "PASS"
