#!/usr/bin/env python3
"""A small speech server for the tests: it speaks the speech service's protocol (SSIP) on a Unix socket,
answers as speech-dispatcher does, and writes each sentence it is asked to say to a log, one line each:
the priority, a tab, the text. It says nothing aloud.

usage: ssip_server.py SOCKET LOG [--die-after N] [--hang-after N]
  --die-after N   the server ends as soon as it has answered N sentences, as a crashed service does
  --hang-after N  after N sentences it reads nothing more and answers nothing, but keeps the connection
"""
import os
import socket
import sys
import threading
import time


def serve(connection, log, limits, count):
    stream = connection.makefile("rb")
    priority = "message"

    def answer(*lines):
        connection.sendall(b"".join(line.encode() + b"\r\n" for line in lines))

    while True:
        raw = stream.readline()
        if not raw:
            return
        words = raw.decode("utf-8", "replace").rstrip("\r\n").split()
        if not words:
            continue
        command = words[0].upper()
        if command == "SPEAK":
            if limits["hang"] is not None and count[0] >= limits["hang"]:
                while True:
                    time.sleep(3600)
            answer("230 OK RECEIVING DATA")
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
            log.write(priority + "\t" + " ".join(lines) + "\n")
            log.flush()
            answer("225-%d" % count[0], "225 OK MESSAGE QUEUED")
            if limits["die"] is not None and count[0] >= limits["die"]:
                os._exit(0)
        elif command == "SET" and len(words) >= 4 and words[2].upper() == "PRIORITY":
            priority = words[3].lower()
            answer("202 OK PRIORITY SET")
        elif command == "SET" and len(words) >= 3 and words[2].upper() == "CLIENT_NAME":
            answer("208 OK CLIENT NAME SET")
        elif command == "SET":
            answer("203 OK SET")
        elif command in ("STOP", "CANCEL"):
            answer("210 OK STOPPED")
        elif command == "QUIT":
            answer("231 HAPPY HACKING")
            return
        else:
            answer("500 ERR UNKNOWN COMMAND")


def main():
    args = sys.argv[1:]
    path, log_path = args[0], args[1]
    limits = {"die": None, "hang": None}
    for i, arg in enumerate(args):
        if arg == "--die-after":
            limits["die"] = int(args[i + 1])
        if arg == "--hang-after":
            limits["hang"] = int(args[i + 1])
    log = open(log_path, "a", encoding="utf-8")
    count = [0]
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".new")
    server.listen(8)
    os.rename(path + ".new", path)  # the socket appears only once it takes connections
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, log, limits, count), daemon=True).start()


if __name__ == "__main__":
    main()
