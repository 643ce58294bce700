#!/usr/bin/env python3
"""A stand-in door for the BBS simulator's own tests.

It finds its line the way The Fen does (--connect HOST:PORT; a DOOR32.SYS
with comm type 2 and an open socket; otherwise standard input and output),
tells the caller what it was given (arguments, working directory, the drop
file's lines, the terminal's modes and size), then echoes every chunk of
input in hex. "q" ends it with exit code 0, "x" with 3, "e" writes a line to
standard error, "f" writes the bytes FF FB 01, "p" puts the cursor at the
top left, writes the UTF-8 of e acute (C3 A9) and asks for the cursor's
position (ESC [ 6 n), whose answer it echoes as any input. A hang-up (SIGHUP, end of
input) ends it with 0. With STAND_IN_STUBBORN=1 it ignores SIGHUP, SIGTERM
and the end of its input, as a faulty door might.
Every event also goes to stand-in.log in the working directory, so tests can
read what happened after the line is gone.
"""

import fcntl
import os
import select
import signal
import socket
import struct
import sys
import termios
import time
import tty


def note(text):
    with open("stand-in.log", "a") as out:
        out.write("%d %s\n" % (os.getpid(), text))


def drop_lines(drop_dir):
    """The first drop file found in the directory, as (name, lines)."""
    try:
        names = sorted(os.listdir(drop_dir))
    except OSError:
        return None, []
    for name in names:
        if name.lower() in ("door.sys", "door32.sys", "chain.txt") or (
                name.lower().startswith("dorinfo") and name.lower().endswith(".def")):
            with open(os.path.join(drop_dir, name), "rb") as source:
                text = source.read().decode("latin-1")
            return name, text.split("\r\n")
    return None, []


def main():
    args = sys.argv[1:]
    drop_dir = "."
    connect = None
    for index, word in enumerate(args):
        if word[:2].upper() in ("/P", "-P"):
            drop_dir = word[2:] or (args[index + 1] if index + 1 < len(args) else ".")
        if word == "--connect" and index + 1 < len(args):
            connect = args[index + 1]
    name, lines = drop_lines(drop_dir)

    stubborn = os.environ.get("STAND_IN_STUBBORN") == "1"
    if stubborn:
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    else:
        def hung_up(_signum, _frame):
            note("hangup signal")
            os._exit(0)
        signal.signal(signal.SIGHUP, hung_up)

    line_kind = "stdio"
    in_fd, out_fd = 0, 1
    if connect:
        host, port = connect.rsplit(":", 1)
        conn = socket.create_connection((host, int(port)), timeout=5)
        conn.setblocking(True)
        in_fd = out_fd = conn.fileno()
        line_kind = "connect"
    elif name and name.lower() == "door32.sys" and len(lines) > 1 and lines[0] == "2":
        handle = int(lines[1])
        try:
            os.fstat(handle)
            socket.socket(fileno=os.dup(handle)).getpeername()
            in_fd = out_fd = handle
            line_kind = "socket"
        except (OSError, ValueError):
            line_kind = "stdio"

    modes = "notty"
    if line_kind == "stdio" and os.isatty(in_fd):
        attrs = termios.tcgetattr(in_fd)
        echo = 1 if attrs[3] & termios.ECHO else 0
        icanon = 1 if attrs[3] & termios.ICANON else 0
        rows, cols = struct.unpack("HHHH", fcntl.ioctl(in_fd, termios.TIOCGWINSZ, b"\0" * 8))[:2]
        modes = "echo=%d icanon=%d rows=%d cols=%d" % (echo, icanon, rows, cols)
        tty.setraw(in_fd)   # what a door must do with a cooked line

    def say(text):
        os.write(out_fd, (text + "\r\n").encode("latin-1"))

    note("start line=%s args=%s cwd=%s drop=%s" % (line_kind, args, os.getcwd(), name))
    say("STAND-IN line=%s tty=%s" % (line_kind, modes))
    say("ARGS=" + "|".join(args))
    say("CWD=" + os.getcwd())
    say("DROP=%s %s" % (name, "|".join(lines[:12])))
    say("READY")
    while True:
        ready, _, _ = select.select([in_fd], [], [], 30)
        if not ready:
            note("idle")
            return 0
        try:
            data = os.read(in_fd, 4096)
        except OSError:
            data = b""
        if not data:
            note("end of input")
            if stubborn:
                time.sleep(60)
            return 0
        note("got " + data.hex())
        say("GOT " + data.hex())
        if b"e" in data:
            os.write(2, b"STAND-IN STDERR LINE\n")
        if b"f" in data:
            # A 0xFF in the door's output, followed by what would be WILL ECHO.
            os.write(out_fd, b"\xff\xfb\x01FF-END\r\n")
        if b"p" in data:
            os.write(out_fd, b"\x1b[1;1H\xc3\xa9\x1b[6n")
        if b"x" in data:
            note("exit 3")
            return 3
        if b"q" in data:
            say("BYE")
            note("exit 0")
            return 0


if __name__ == "__main__":
    sys.exit(main())
