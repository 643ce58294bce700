#!/usr/bin/env python3
"""Starts a door on a telnet socket inside a terminal of its own (tmux),
the way a BBS hands a caller's socket to a door: connects to 127.0.0.1:PORT
(the test's end of the pair listens there), keeps the descriptor open
across exec, writes DOOR32.SYS (comm type 2, the descriptor's number) into
DROPDIR, and replaces itself with the door.

    door_on_socket.py PORT DROPDIR NAME MINUTES DOOR [ARGS...]
"""

import os
import socket
import sys


def main():
    port, drop_dir, name, minutes = sys.argv[1:5]
    door = sys.argv[5:]
    conn = socket.create_connection(("127.0.0.1", int(port)), timeout=5)
    conn.setblocking(True)
    fd = conn.fileno()
    os.set_inheritable(fd, True)
    lines = ["2", str(fd), "38400", "Fen Test BBS", "1", name, name, "30", minutes, "1", "1"]
    with open(os.path.join(drop_dir, "DOOR32.SYS"), "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))
    os.execv(door[0], door)


if __name__ == "__main__":
    main()
