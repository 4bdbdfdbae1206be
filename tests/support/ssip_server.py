#!/usr/bin/env python3
"""A small speech server for the tests: it speaks the speech service's protocol (SSIP) on a Unix socket,
answers as speech-dispatcher 0.11 does, and "says" each sentence for as long as the real service with
espeak-ng takes to say it, by the priority rules of the protocol's manual (doc/ssip.texi, "Priority
Categories"), sending the events a client asked for (SET SELF NOTIFICATION). It writes what happens to a
log, one line each, with the time (seconds of the monotonic clock, which ssip_heard.py reads):
  TIME<tab>PRIORITY<tab>TEXT   a sentence came (SPEAK), with the priority set before it
  TIME<tab>cancel<tab>         CANCEL (of the client's own speech)
  TIME<tab>stop<tab>           STOP
  TIME<tab>rate<tab>N          SET SELF RATE N
  TIME<tab>language<tab>TAG    SET SELF LANGUAGE TAG (the language a client asks its words to be said in)
  TIME<tab>begin<tab>ID        the sentence with that id (the n-th sentence, from 1) starts to be heard
  TIME<tab>end<tab>ID          ... has been heard to its end
  TIME<tab>cut<tab>ID          ... is cut off, or dropped before it started
It says nothing aloud.

usage: ssip_server.py SOCKET LOG [--die-after N] [--hang-after N] [--garbage] [--die-in-reply]
                      [--slowness F]
  --die-after N   the server ends as soon as it has answered N sentences, as a crashed service does
  --hang-after N  after N sentences it answers nothing more (0: not even the connection's first command),
                  but keeps the connection
  --garbage       the first command is answered with a line that is no answer of the protocol
  --die-in-reply  the first sentence's answer stops half-way: the server ends after its first line
  --slowness F    every sentence takes F times as long as the real service takes (default 1)
"""
import os
import socket
import sys
import threading
import time

RANK = {"important": 0, "message": 1, "text": 2, "notification": 3, "progress": 3}
# How long the real service takes to say a sentence of n characters at the default rate, measured with
# speech-dispatcher 0.11.4 and espeak-ng (English) through a real-time audio sink, from BEGIN to END:
# 12 characters 1.84 s, 18 2.18 s, 52 5.53 s, 162 12.47 s; the line through the shortest and the longest.
FIXED_S = 0.99
PER_CHARACTER_S = 0.0709
# The time at SET SELF RATE N, as a share of the time at rate 0: measured 0.52 at 50 and 0.34 at 100; from
# 0 down to -100 taken as doubling.
RATE_SHARES = [(-100, 2.0), (0, 1.0), (50, 0.52), (100, 0.34)]
# After a sentence is cut off the next one starts this much later (the output module stopping): measured
# 0.07 and 0.15 s; from the end of one to the start of the next, 0.003 to 0.01 s.
AFTER_CUT_S = 0.15


def rate_share(rate):
    rate = max(-100, min(100, rate))
    for (r0, s0), (r1, s1) in zip(RATE_SHARES, RATE_SHARES[1:]):
        if r0 <= rate <= r1:
            return s0 + (s1 - s0) * (rate - r0) / (r1 - r0)
    return 1.0


class Sentence:
    def __init__(self, ident, client, priority, text, rate):
        self.ident = ident
        self.client = client
        self.priority = priority
        self.text = text
        self.rate = rate


class Client:
    def __init__(self, connection, ident):
        self.connection = connection
        self.ident = ident
        self.lock = threading.Lock()  # held from a command's line to its answer: no event in between
        self.events = set()  # the events asked for: begin, end, cancel
        self.priority = "message"
        self.rate = 0

    def send(self, *lines):
        self.connection.sendall(b"".join(line.encode() + b"\r\n" for line in lines))

    def event(self, kind, sentence):
        codes = {"begin": ("701", "BEGIN"), "end": ("702", "END"), "cancel": ("703", "CANCELED")}
        if kind not in self.events:
            return
        code, word = codes[kind]
        with self.lock:
            try:
                self.send("%s-%d" % (code, sentence.ident), "%s-%d" % (code, self.ident), "%s %s" % (code, word))
            except OSError:
                pass


class Speaker:
    """The sentences waiting and the one being said, by the priority rules."""

    def __init__(self, log, slowness):
        self.log = log
        self.log_lock = threading.Lock()
        self.slowness = slowness
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)
        self.waiting = []
        self.playing = None
        self.ends = None
        self.quiet_until = 0.0
        threading.Thread(target=self.run, daemon=True).start()

    def write(self, kind, text=""):
        with self.log_lock:
            self.log.write("%.6f\t%s\t%s\n" % (time.monotonic(), kind, text))
            self.log.flush()

    def cut(self, sentence):
        self.write("cut", sentence.ident)
        sentence.client.event("cancel", sentence)

    def add(self, sentence):
        with self.lock:
            rank = RANK[sentence.priority]
            if rank == 3 and (self.playing is not None or self.waiting):
                self.cut(sentence)  # a notification or progress report is said only into silence
                return

            def cancels(other):
                return RANK[other.priority] > rank or (rank == 2 and other.priority == "text") or \
                    (rank == 0 and other is self.playing and RANK[other.priority] > 0)

            for dropped in [s for s in self.waiting if cancels(s)]:
                self.waiting.remove(dropped)
                self.cut(dropped)
            self.waiting.append(sentence)
            if self.playing is not None and cancels(self.playing):
                self.cut(self.playing)
                self.playing = None
                self.quiet_until = time.monotonic() + AFTER_CUT_S
            self.changed.notify()

    def cancel(self, client, waiting_too):
        with self.lock:
            if self.playing is not None and self.playing.client is client:
                self.cut(self.playing)
                self.playing = None
                self.quiet_until = time.monotonic() + AFTER_CUT_S
            if waiting_too:
                for dropped in [s for s in self.waiting if s.client is client]:
                    self.waiting.remove(dropped)
                    self.cut(dropped)
            self.changed.notify()

    def run(self):
        with self.lock:
            while True:
                if self.playing is not None and time.monotonic() >= self.ends:
                    self.write("end", self.playing.ident)
                    self.playing.client.event("end", self.playing)
                    self.playing = None
                quiet = self.quiet_until - time.monotonic()
                if self.playing is None and self.waiting and quiet > 0:
                    self.changed.wait(quiet)
                    continue
                if self.playing is None and self.waiting:
                    # "important" first, then "message", in the order they came; "text" when neither waits.
                    self.playing = min(self.waiting, key=lambda s: (RANK[s.priority], s.ident))
                    self.waiting.remove(self.playing)
                    length = (FIXED_S + PER_CHARACTER_S * len(self.playing.text)) * rate_share(self.playing.rate)
                    self.ends = time.monotonic() + length * self.slowness
                    self.write("begin", self.playing.ident)
                    self.playing.client.event("begin", self.playing)
                self.changed.wait(None if self.playing is None else max(0.0, self.ends - time.monotonic()))


def serve(client, speaker, options, count):
    stream = client.connection.makefile("rb")
    first = True
    while True:
        raw = stream.readline()
        if not raw:
            return
        words = raw.decode("utf-8", "replace").rstrip("\r\n").split()
        if not words:
            continue
        if options["hang"] is not None and count[0] >= options["hang"]:
            while True:
                time.sleep(3600)
        with client.lock:
            if first and options["garbage"]:
                client.send("XYZ what")
                first = False
                continue
            first = False
            command = words[0].upper()
            if command == "SPEAK":
                client.send("230 OK RECEIVING DATA")
                lines = []
                while True:
                    line = stream.readline()
                    if not line:
                        return
                    line = line.decode("utf-8", "replace").rstrip("\r\n")
                    if line == ".":
                        break
                    lines.append(line[1:] if line.startswith("..") else line)
                count[0] += 1
                sentence = Sentence(count[0], client, client.priority, " ".join(lines), client.rate)
                speaker.write(client.priority, sentence.text)
                if options["die_in_reply"]:
                    client.send("225-%d" % sentence.ident)
                    os._exit(0)
                client.send("225-%d" % sentence.ident, "225 OK MESSAGE QUEUED")
                if options["die"] is not None and count[0] >= options["die"]:
                    os._exit(0)
            elif command == "SET" and len(words) >= 4 and words[2].upper() == "PRIORITY":
                client.priority = words[3].lower()
                client.send("202 OK PRIORITY SET")
            elif command == "SET" and len(words) >= 3 and words[2].upper() == "CLIENT_NAME":
                client.send("208 OK CLIENT NAME SET")
            elif command == "SET" and len(words) >= 5 and words[2].upper() == "NOTIFICATION":
                kinds = ["begin", "end", "cancel"] if words[3].upper() == "ALL" else [words[3].lower()]
                for kind in kinds:
                    (client.events.add if words[4].lower() == "on" else client.events.discard)(kind)
                client.send("220 OK NOTIFICATION SET")
            elif command == "SET" and len(words) >= 4 and words[2].upper() == "LANGUAGE":
                speaker.write("language", words[3])
                client.send("201 OK LANGUAGE SET")
            elif command == "SET" and len(words) >= 4 and words[2].upper() == "RATE":
                client.rate = int(words[3])
                speaker.write("rate", client.rate)
                client.send("203 OK RATE SET")
            elif command == "SET":
                client.send("203 OK SET")
            elif command in ("STOP", "CANCEL"):
                speaker.write(command.lower())
                client.send("210 OK STOPPED" if command == "STOP" else "213 OK CANCELED")
            elif command == "QUIT":
                client.send("231 HAPPY HACKING")
                return
            else:
                client.send("500 ERR UNKNOWN COMMAND")
        if command in ("STOP", "CANCEL"):  # its events after its answer
            speaker.cancel(client, command == "CANCEL")
        if command == "SPEAK":
            speaker.add(sentence)


def main():
    args = sys.argv[1:]
    path, log_path = args[0], args[1]
    options = {"die": None, "hang": None, "garbage": "--garbage" in args, "die_in_reply": "--die-in-reply" in args}
    slowness = 1.0
    for i, arg in enumerate(args):
        if arg == "--die-after":
            options["die"] = int(args[i + 1])
        if arg == "--hang-after":
            options["hang"] = int(args[i + 1])
        if arg == "--slowness":
            slowness = float(args[i + 1])
    speaker = Speaker(open(log_path, "a", encoding="utf-8"), slowness)
    count = [0]
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".new")
    server.listen(8)
    os.rename(path + ".new", path)  # the socket appears only once it takes connections
    clients = 0
    while True:
        connection, _ = server.accept()
        clients += 1
        threading.Thread(target=serve, args=(Client(connection, clients), speaker, options, count),
                         daemon=True).start()


if __name__ == "__main__":
    main()
