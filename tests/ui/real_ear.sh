#!/usr/bin/env bash
# Playing by ear in the real window under Xvfb. The game started with --speak speaks to a speech server of
# the test's own (tests/support/ssip_server.py), which says each sentence at the real service's pace and
# logs when each came, started, ended or was cut off.
# 1. A game kept near its end (olvend.game, written here) is resumed from the title and finished at a
#    practised pace and rate by ear_pace.py: the stale words cut off, every move heard at once, every
#    answer asked for heard, the words adding up by the rules to the result.
# 2. V and S: full words and speech off, said aloud and kept, with the rate chosen in 1.
# Speech kept on without --speak, and the failures of the service, are in RealByEarFailures.
# usage: real_ear.sh GAME
set -u
support=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../support")
pace=$(realpath "$(dirname "${BASH_SOURCE[0]}")/ear_pace.py")
source "$support/xtest.sh"
command -v python3 >/dev/null || missing "python3 is not installed (bash scripts/deps.sh test)"

python3 "$support/ssip_server.py" "$work/speechd.sock" "$work/said.log" >"$work/server.log" 2>&1 &
xsession_pids+=($!)
wait_for 30 "the speech server's start" test -S "$work/speechd.sock"
: >>"$work/said.log"
# The game finds the server here; it must never start the real speech-dispatcher.
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock" SPEECHD_CMD=/bin/false
printf '#!/bin/sh\nexec "%s" --speak "$@"\n' "$game" >"$work/speaking"
chmod +x "$work/speaking"
game="$work/speaking"

# 1. A game of 56 moves kept from an earlier run, black to move against EASY with four moves to go and
#    no pass on the way when black plays the first legal square each time; all boards already won.
record=f5f4d3f6g3c5e6d6g7g6e7g8c6d7b4b5h8e3c7c8h7f3b6g4g2c4e8f8c3c2f7g5b7h3e2e1b1a7d8a5f1d1h4h5a6g1b2d2h6a1a3c1a4a2f2b3
write_settings 0 0 0 0 0 0 4
printf 'olvendra game 1\nmode 0\ndifficulty 0\narrangement 0\nboard 0\nwon 0\nplayed 56\nmoves %s\n' \
    "$record" >olvend.game
start_game
python3 "$pace" "$window" "$work/said.log" "$work/trace" "$record" || fail "the game by ear at a practised pace"

# 2. Back to the title; V full words and S speech off, each said aloud and kept.
keys Return
wait_for 20 "the title's words" grep -q $'\ttext\tTitle.$' "$work/said.log"
keys v
wait_for 20 "the full words said" grep -q $'\tmessage\tFull words.$' "$work/said.log"
keys s
wait_for 20 "speech off said" grep -q $'\tmessage\tSpeech off.$' "$work/said.log"
[[ $(od -An -tu1 olvend-speech.dat | tr -s ' ') == " 0 1 60" ]] ||
    fail "olvend-speech.dat holds $(od -An -tu1 olvend-speech.dat)"
xdotool key --window "$window" Escape
expect_end "Escape on the title"
grep -q 'speech' "$work/game.log" && fail "the game told of a speech failure: $(cat "$work/game.log")"

echo "PASS"
