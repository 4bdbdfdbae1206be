#!/usr/bin/env python3
"""The end of a game played by ear at a practised pace in the real window, and what a listener hears of it.

The game has just been started on the title, with a game kept from an earlier run (RECORD, black to move,
against EASY), its trace in TRACE, and speech spoken to ssip_server.py, which says it at the real
service's pace and logs to LOG. This player: plus three times (a practised listener's rate), Enter resumes
the game, Enter begins it at once; then each turn, as soon as the computer's reply has been said and its
discs have turned (the last sound; a move typed during an animation is dropped), L, and a quarter of a
second later the first legal square it names; on the first turn also I, during the move's animation.
After the result, Control.

What the server said (ssip_heard.py): the game's first turn starts within 1 s of the Enter that begins it
(the resumed game's words are cut off); every move of the player's starts within 1 s of its key (the legal
squares are cut off), every reply as soon as the move before it has been said, neither cut off; the I
asked during the animation is heard whole before the reply; the moves said, replayed by the rules from
RECORD, turn what they say and give the result's counts.

usage: ear_pace.py WINDOW LOG TRACE RECORD
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import ssip_heard  # noqa: E402

PLAYER_MOVE = re.compile(r"([A-H])([1-8]), turns (\d+)\.$")
REPLY = re.compile(r"White ([A-H])([1-8]), turns (\d+)\.$")
RESULT = re.compile(r"Game over\. .* Black (\d+), white (\d+)\.")
# The player's pace: a practised player types the square this long after asking for the legal squares.
PACE_S = 0.25
# From a key to the words it brings, heard: the key's way through the X server and the game, a cut of what
# is said and the next sentence handed over (some 0.15 s with the real service after a cut).
KEY_TO_WORDS_S = 1.0
# From the end of one sentence to the start of the next that waited for it.
NEXT_S = 0.5


def fail(message):
    print("FAIL: " + message)
    if LOG is not None:
        print("--- what the speech server was sent:")
        with open(LOG, encoding="utf-8") as log:
            print(log.read(), end="")
    sys.exit(1)


LOG = None


class Game:
    def __init__(self, window, log, trace):
        self.window = window
        self.log = log
        self.trace = trace
        self.keys_sent = 0

    def key(self, *names):
        subprocess.run(["xdotool", "key", "--window", self.window] + list(names), check=True)
        self.keys_sent += sum(len(name.split("+")) for name in names)

    def settled(self, entries):
        """The game has handled every key sent and waits for the next: its trace (app/Trace.h) says so."""
        with open(self.trace, encoding="utf-8") as trace:
            lines = trace.read().splitlines()
        return sum(line.startswith("key ") for line in lines) >= self.keys_sent and lines[-1:] == ["idle"]

    def entries(self):
        return ssip_heard.read_log(self.log)

    def wait_for(self, what, test, seconds=30):
        """Waits with a deadline for test(entries) to give something; returns it."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = test(self.entries())
            if found:
                return found
            time.sleep(0.01)
        fail(what + " did not happen within %d s" % seconds)

    def said_after(self, since, pattern):
        """A test for the first sentence matching pattern sent after the time since."""
        def test(entries):
            for when, kind, text in entries:
                if when > since and kind not in ("cancel", "stop") and re.search(pattern, text):
                    return (when, text)
            return None
        return test

    def all_said(self, entries):
        """Everything sent has been said or cut off."""
        return all(s.cut or s.end is not None for s in ssip_heard.heard(entries))


def board_of(record):
    board = {(3, 3): -1, (4, 4): -1, (3, 4): 1, (4, 3): 1}
    colour = 1
    for i in range(0, len(record), 2):
        x, y = ord(record[i]) - ord("a"), int(record[i + 1]) - 1
        if not turns(board, x, y, colour):
            colour = -colour  # the side that had no move passed
        play(board, x, y, colour)
        colour = -colour
    return board


def turns(board, x, y, colour):
    squares = []
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            run, cx, cy = [], x + dx, y + dy
            while (dx or dy) and board.get((cx, cy)) == -colour:
                run.append((cx, cy))
                cx, cy = cx + dx, cy + dy
            if run and board.get((cx, cy)) == colour:
                squares += run
    return squares if (x, y) not in board else []


def play(board, x, y, colour):
    turned = turns(board, x, y, colour)
    for square in turned:
        board[square] = colour
    board[(x, y)] = colour
    return len(turned)


def main():
    global LOG
    window, log, trace, record = sys.argv[1:5]
    LOG = log
    game = Game(window, log, trace)
    # 1. The title says that Enter resumes the game; plus three times, each said; Enter resumes the game and
    #    Enter begins it as soon as its words start.
    game.wait_for("the title's words", game.said_after(0, r"Enter resumes your game"))
    for _ in range(3):
        pressed = time.monotonic()
        game.key("plus")
        game.wait_for("faster", game.said_after(pressed, r"^Faster\.$"))
    game.key("Return")
    game.wait_for("the resumed game's words", game.said_after(0, r"^Game resumed at move"))
    begun = time.monotonic()
    game.key("Return")
    game.wait_for("black's turn", game.said_after(0, r"^Your move, black\.$"))
    # 2. The turns at a practised pace.
    asked = []  # (time the I was sent, time the reply after it was sent)
    keyed = []  # the time each move's key was sent
    turn = 0
    while True:
        game.wait_for("the end of the reply's animation", game.settled)
        if any(RESULT.search(text) for _, _, text in game.entries()):
            break
        game.wait_for("the reply said", game.all_said)
        pressed = time.monotonic()
        game.key("l")
        _, legal = game.wait_for("the legal squares said", game.said_after(pressed, r"^Legal for black: "))
        square = re.match(r"Legal for black: ([A-H][1-8]) ", legal)
        if square is None:
            fail("L said %r" % legal)
        time.sleep(max(0.0, pressed + PACE_S - time.monotonic()))
        keyed.append(time.monotonic())
        game.key(square[1][0].lower(), square[1][1])
        if turn == 0:
            game.key("i")
            counts, _ = game.wait_for("the counts said", game.said_after(pressed, r"^Black \d+, white \d+\. "))
            reply, _ = game.wait_for("the reply", game.said_after(pressed, r"^White [A-H][1-8]|^Game over"))
            asked.append((counts, reply))
        game.wait_for("the reply or the result", game.said_after(pressed, r"^White [A-H][1-8]|^Game over"))
        turn += 1
        if turn > 8:
            fail("black has played 8 moves and the game is not over")
    # Control cuts off the result if it is still being said.
    controlled = time.monotonic()
    game.key("Control_L")
    result = [s for s in ssip_heard.heard(game.entries()) if RESULT.search(s.text)][0]
    if result.end is None or result.end > controlled:
        game.wait_for("the result cut off by Control", lambda entries: any(k == "cancel" for _, k, _ in entries))
    # 3. What a listener hears.
    game.wait_for("everything said", game.all_said)
    heard = ssip_heard.heard(game.entries())
    print("heard (handed over, start, end, cut):")
    for s in heard:
        print("  %.3f %s %s %s %s %r" % (s.sent, "-" if s.start is None else "%.3f" % s.start,
                                         "-" if s.end is None else "%.3f" % s.end, "cut" if s.cut else "   ",
                                         s.priority, s.text))
    moves = [s for s in heard if PLAYER_MOVE.match(s.text) or REPLY.match(s.text)]
    if len(moves) < 2 * turn - 1:
        fail("%d moves said for %d turns" % (len(moves), turn))
    first_turn = [s for s in heard if s.text == "Your move, black."][0]
    if first_turn.start is None or first_turn.start - begun > KEY_TO_WORDS_S:
        fail("the first turn was said %s s after the Enter that began it" %
             ("never" if first_turn.start is None else "%.2f" % (first_turn.start - begun)))
    delays = []
    for s in moves:
        if s.start is None or s.cut:
            fail("%r was cut off" % s.text)
    for s, key in zip([s for s in moves if PLAYER_MOVE.match(s.text)], keyed):
        delays.append(s.start - key)
        if s.start - key > KEY_TO_WORDS_S:
            fail("%r started %.2f s after its key, more than %.1f s" % (s.text, s.start - key, KEY_TO_WORDS_S))
    for before, s in zip(moves, moves[1:]):
        if REPLY.match(s.text) and s.start - max(before.end, s.sent) > NEXT_S:
            fail("%r started %.2f s after the move before it had been said" % (s.text, s.start - before.end))
    for counts, reply in asked:
        said = [s for s in heard if s.sent >= counts and s.text.startswith("Black ")]
        replies = [s for s in heard if s.sent >= reply and REPLY.match(s.text)]
        if not said or said[0].cut or said[0].end is None or not replies or said[0].end > replies[0].start:
            fail("I pressed during the move's animation was not heard whole before the reply")
    # 4. The moves said, by the rules, from the kept record.
    board = board_of(record)
    for s in moves:
        player = PLAYER_MOVE.match(s.text)
        match = player or REPLY.match(s.text)
        colour = 1 if player else -1
        turned = play(board, ord(match[1]) - ord("A"), int(match[2]) - 1, colour)
        if turned != int(match[3]):
            fail("said %r, the rules turn %d" % (s.text, turned))
    result = [s.text for s in heard if RESULT.search(s.text)]
    counts = (sum(v == 1 for v in board.values()), sum(v == -1 for v in board.values()))
    if not result or tuple(int(n) for n in RESULT.search(result[0]).groups()) != counts:
        fail("the result said %r, the moves said give %s" % (result, counts))
    delays.sort()
    print("moves started after their key: median %.3f s, worst %.3f s" % (delays[len(delays) // 2], delays[-1]))
    print("the result said matches the moves said: " + result[0])


if __name__ == "__main__":
    main()
