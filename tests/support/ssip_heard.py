#!/usr/bin/env python3
"""What a listener hears of the speech sent to ssip_server.py, from its log: each sentence with the time it
came, and the times it started and ended as the server said it (at the real service's pace, by the
protocol's priority rules), or cut when it was cut off or dropped.

usage: ssip_heard.py LOG
  prints one line per sentence: came, start (or -), end (or -), "cut" when it was cut off or dropped, the
  priority and the text, tab-separated. As a module: read_log(path), heard(entries).
"""
import sys

PRIORITIES = ("important", "message", "text", "notification", "progress")


class Sentence:
    def __init__(self, sent, priority, text):
        self.sent = sent
        self.priority = priority
        self.text = text
        self.start = None
        self.end = None
        self.cut = False

    def __repr__(self):
        return "%s %r" % (self.priority, self.text)


def read_log(path):
    """The entries of a log: (time, kind, text)."""
    entries = []
    with open(path, encoding="utf-8") as log:
        for line in log:
            when, kind, text = line.rstrip("\n").split("\t", 2)
            entries.append((float(when), kind, text))
    return entries


def heard(entries):
    """Every sentence of the entries, in the order they came, with the time it started and ended, or cut
    set. The server numbers its sentences from 1 in the order they came."""
    sentences = []
    for when, kind, text in sorted(entries, key=lambda entry: entry[0]):
        if kind in PRIORITIES:
            sentences.append(Sentence(when, kind, text))
        elif kind in ("begin", "end", "cut"):
            sentence = sentences[int(text) - 1]
            if kind == "begin":
                sentence.start = when
            else:
                sentence.end = when if sentence.start is not None else None
                sentence.cut = kind == "cut"
    return sentences


def main():
    for s in heard(read_log(sys.argv[1])):
        start = "-" if s.start is None else "%.3f" % s.start
        end = "-" if s.end is None else "%.3f" % s.end
        print("%.3f\t%s\t%s\t%s\t%s\t%s" % (s.sent, start, end, "cut" if s.cut else "", s.priority, s.text))


if __name__ == "__main__":
    main()
