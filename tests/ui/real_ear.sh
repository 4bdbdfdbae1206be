#!/usr/bin/env bash
# A whole game played by ear in the real window under Xvfb, against EASY: the game started with --speak
# speaks to a speech server of the test's own (tests/support/ssip_server.py), and every move of black's is
# chosen from what was said: L lists the legal squares, the first is typed. At the end the moves said are
# replayed by the tests' own reading of the rules, which must give each count said and the result's; then
# S turns speech off, said aloud and kept in olvend-speech.dat; a start without --speak after it was kept
# on speaks. Without a speech service, and with one
# killed during a game, the game tells it in one line on stderr and plays on to a normal end.
# usage: real_ear.sh GAME   (OLVENDRA_EAR_LOG=FILE keeps what was said)
set -u
server=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../support/ssip_server.py")
source "$(dirname "${BASH_SOURCE[0]}")/../support/xtest.sh"
command -v python3 >/dev/null || missing "python3 is not installed (bash scripts/deps.sh test)"

python3 "$server" "$work/speechd.sock" "$work/said.log" >"$work/server.log" 2>&1 &
xsession_pids+=($!)
wait_for 20 "the speech server's start" test -S "$work/speechd.sock"
: >>"$work/said.log"
# The game's client library finds the server here; it must never start the real speech-dispatcher.
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock" SPEECHD_CMD=/bin/false
plain_game=$game
printf '#!/bin/sh\nexec "%s" --speak\n' "$game" >"$work/speaking"
chmod +x "$work/speaking"
game="$work/speaking"

# Every event the game handed to its speech (the trace's "say event") has reached the server.
heard_all() { [[ $(grep -c '^say event' "$work/trace") == $(grep -c '^message' "$work/said.log") ]]; }
last_said() { wait_for 30 "the speech of every event" heard_all && grep '^message' "$work/said.log" | tail -n 1 | cut -f2-; }
expect_said() {
    local said
    said=$(last_said)
    [[ $said == $1* ]] || fail "the game said \"$said\", expected \"$1...\""
}

write_settings 0 0 0 0 0 0 0 # HUMAN VS COMPUTER, EASY
start_game
expect_said "Olvendra, Reversi. Title."

# 1. The menu, MODE said as a step, START seventh; the start said, and Enter begins.
keys Return
expect_said "Options menu."
keys Down
wait_for 30 "the menu line said" grep -q $'^text\tMode: human versus computer.$' "$work/said.log"
keys Down Down Down Down Down Down Return
expect_said "New game. You play black against the computer, easy."
keys Return
expect_said "Your move, black."

# 2. Black's moves by ear until the result is said.
moves=0
while :; do
    said=$(last_said)
    [[ $said == "Game over."* ]] && break
    keys l
    said=$(last_said)
    [[ $said =~ ^Legal\ for\ black:\ ([A-H])([1-8])\ turns ]] || fail "L said \"$said\""
    keys "$(tr 'A-H' 'a-h' <<<"${BASH_REMATCH[1]}")" "${BASH_REMATCH[2]}"
    moves=$((moves + 1))
    ((moves <= 40)) || fail "black has played 40 moves and the game is not over"
done
echo "black played $moves moves by ear"

# 3. The moves said, replayed by the rules, give every count said and the result's counts.
python3 - "$work/said.log" <<'PY' || fail "what was said does not add up"
import re, sys
board = {(3, 3): "W", (4, 4): "W", (3, 4): "B", (4, 3): "B"}
def play(x, y, disc):
    other = "W" if disc == "B" else "B"
    turned = 0
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            run, cx, cy = [], x + dx, y + dy
            while (dx or dy) and board.get((cx, cy)) == other:
                run.append((cx, cy)); cx += dx; cy += dy
            if run and board.get((cx, cy)) == disc:
                for square in run: board[square] = disc
                turned += len(run)
    board[(x, y)] = disc
    return turned
def counts():
    return sum(v == "B" for v in board.values()), sum(v == "W" for v in board.values())
for line in open(sys.argv[1]):
    priority, text = line.rstrip("\n").split("\t", 1)
    move = re.match(r"(Black|White) ([A-H])([1-8]), turns (\d+)\. Black (\d+), white (\d+)\.$", text)
    if move:
        turned = play(ord(move[2]) - 65, int(move[3]) - 1, move[1][0])
        said = (int(move[4]), int(move[5]), int(move[6]))
        if said != (turned,) + counts():
            sys.exit(f"said {text!r}, the rules give turns {turned} and {counts()}")
    end = re.match(r"Game over\. .* Black (\d+), white (\d+)\.", text)
    if end:
        if (int(end[1]), int(end[2])) != counts():
            sys.exit(f"said {text!r}, the moves said give {counts()}")
        print("the result said matches the moves said:", text)
PY

# 4. Back to the title; S turns speech off, said aloud, and the choice is kept.
keys Return
expect_said "Olvendra, Reversi. Title."
keys s
expect_said "Speech off."
[[ $(od -An -tu1 olvend-speech.dat | tr -d ' ') == 0 ]] || fail "olvend-speech.dat holds $(od -An -tu1 olvend-speech.dat)"
[[ -n ${OLVENDRA_EAR_LOG:-} ]] && cut -f2- "$work/said.log" >"$OLVENDRA_EAR_LOG"
xdotool key --window "$window" Escape
expect_end "Escape on the title"
grep -q 'speech' "$work/game.log" && fail "the game told of a speech failure: $(cat "$work/game.log")"

# 5. No speech service: one line on stderr, and the game plays on silently.
speech_lines() { grep -c 'without speech' "$work/game.log"; }
export SPEECHD_ADDRESS="unix_socket:$work/nobody.sock"
start_game
wait_for 30 "the line about the missing speech service" grep -q 'no speech service answers' "$work/game.log"
keys Return Down Escape
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the missing service"
xdotool key --window "$window" Escape
expect_end "Escape on the title without a speech service"

# 6. The service killed during a game: one line, and the game goes on to its end as usual.
python3 "$server" "$work/second.sock" "$work/second.log" >"$work/server2.log" 2>&1 &
second=$!
xsession_pids+=($second)
wait_for 20 "the second speech server's start" test -S "$work/second.sock"
export SPEECHD_ADDRESS="unix_socket:$work/second.sock"
start_game
keys Return Down Down Down Down Down Down Down Return Return
wait_for 30 "the start said" grep -q "Your move, black." "$work/second.log"
{ kill -KILL "$second" && wait "$second"; } 2>/dev/null
keys l d 3 l
wait_for 30 "the line about the service that stopped" grep -q 'the speech service stopped answering' "$work/game.log"
keys c 4 i Escape
[[ $(speech_lines) == 1 ]] || fail "the game told $(speech_lines) times of the service that stopped"
xdotool key --window "$window" Escape
expect_end "Escape on the title after the speech service stopped"
echo "--- the game's lines on stderr after the service stopped:"
cat "$work/game.log"

# 7. The kept choice alone, without --speak: S turned speech on in an earlier start, so the title is said.
python3 "$server" "$work/third.sock" "$work/third.log" >"$work/server3.log" 2>&1 &
xsession_pids+=($!)
wait_for 20 "the third speech server's start" test -S "$work/third.sock"
export SPEECHD_ADDRESS="unix_socket:$work/third.sock"
printf '\001' >olvend-speech.dat
game=$plain_game
start_game
wait_for 30 "the title said after speech was kept on" grep -q $'^message\tOlvendra, Reversi. Title.' "$work/third.log"
xdotool key --window "$window" Escape
expect_end "Escape on the title with speech kept on"
echo "PASS"
