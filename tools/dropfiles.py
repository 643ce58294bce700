"""Drop files as a BBS writes them for a door: DOOR.SYS, DOOR32.SYS,
DORINFOn.DEF and CHAIN.TXT, line by line, each line ended by CR LF.

Shared by the stand-in BBS (bbs-sim) and the benchmarks; a script imports it
from its own directory or the one above. Each writer returns the file's
lines; write_drop_file puts them on disk.
"""

import time


def split_user(user):
    """A caller's name "FIRST LAST..." as (first, last); GUEST when empty."""
    words = user.split()
    first = words[0] if words else "GUEST"
    last = " ".join(words[1:])
    return first, last


def full_name(user):
    first, last = split_user(user)
    return (first + " " + last).strip()


# DOOR.SYS, its 52 lines in order: (field, the value when none is given).
# Fields given None are filled from the call.
DOOR_SYS_FIELDS = [
    ("port", "COM1:"),               # 1 port, COM0: for a local caller
    ("speed", "38400"),              # 2 speed
    ("data_bits", "8"),              # 3 data bits
    ("node", None),                  # 4 node
    ("locked_speed", "38400"),       # 5 caller's speed (locked rate)
    ("screen", "Y"),                 # 6 screen
    ("printer", "Y"),                # 7 printer
    ("page_bell", "Y"),              # 8 page bell
    ("caller_alarm", "Y"),           # 9 caller alarm
    ("name", None),                  # 10 caller's name
    ("location", "Fenland"),         # 11 calling from
    ("phone", "000-000-0000"),       # 12 phone
    ("data_phone", "000-000-0000"),  # 13 data phone
    ("password", ""),                # 14 password (left empty)
    ("security", "30"),              # 15 security level
    ("times_on", "1"),               # 16 times on
    ("last_date", None),             # 17 last date called
    ("seconds_left", None),          # 18 seconds left
    ("minutes_left", None),          # 19 minutes left
    ("graphics", "GR"),              # 20 graphics: ANSI
    ("page_length", "25"),           # 21 page length
    ("expert", "Y"),                 # 22 expert mode
    ("conferences", "1"),            # 23 conferences registered
    ("conference", "1"),             # 24 conference exited to the door from
    ("expiration", "12/31/99"),      # 25 expiration date
    ("record", None),                # 26 user record number
    ("protocol", "Z"),               # 27 default protocol
    ("uploads", "0"),                # 28 uploads
    ("downloads", "0"),              # 29 downloads
    ("daily_k", "0"),                # 30 daily K downloaded
    ("daily_k_limit", "9999"),       # 31 daily K limit
    ("birth_date", "01/01/70"),      # 32 birth date
    ("main_dir", "/tmp/"),           # 33 main directory
    ("general_dir", "/tmp/"),        # 34 general directory
    ("sysop", "Sim Sysop"),          # 35 sysop's name
    ("alias", None),                 # 36 alias
    ("event_time", "00:00"),         # 37 event time
    ("error_correcting", "Y"),       # 38 error-correcting connection
    ("ansi_in_ng", "Y"),             # 39 ANSI in NG mode
    ("record_locking", "Y"),         # 40 record locking
    ("colour", "7"),                 # 41 default colour
    ("time_credits", "0"),           # 42 time credits
    ("new_files_scan", None),        # 43 last new-files scan
    ("call_time", None),             # 44 time of this call
    ("last_call_time", "00:00"),     # 45 time of last call
    ("file_limit", "9999"),          # 46 daily file limit
    ("files_today", "0"),            # 47 files downloaded today
    ("k_up", "0"),                   # 48 total K uploaded
    ("k_down", "0"),                 # 49 total K downloaded
    ("comment", ""),                 # 50 comment
    ("doors_opened", "0"),           # 51 doors opened
    ("messages_left", "0"),          # 52 messages left
]


def door_sys_lines(count=len(DOOR_SYS_FIELDS), **values):
    """The first count lines of a DOOR.SYS: each field its value, or its
    default. A field without a default must be given."""
    lines = []
    for field, default in DOOR_SYS_FIELDS[:count]:
        value = values.pop(field, default)
        if value is None:
            raise ValueError("DOOR.SYS needs a value for " + field)
        lines.append(str(value))
    if values:
        raise ValueError("not DOOR.SYS fields: " + ", ".join(sorted(values)))
    return lines


def door_sys(node, user, minutes, rows, local):
    """The whole DOOR.SYS of a caller on node with minutes left."""
    first, _ = split_user(user)
    today = time.strftime("%m/%d/%y")
    return door_sys_lines(
        port="COM0:" if local else "COM1:", node=node, name=full_name(user),
        last_date=today, seconds_left=minutes * 60, minutes_left=minutes, page_length=rows,
        record=node, alias=first, new_files_scan=today, call_time=time.strftime("%H:%M"))


def door32_sys(node, user, minutes, comm_type, handle):
    full = full_name(user)
    return [
        str(comm_type),   # 1 comm type: 0 local, 1 serial, 2 telnet
        str(handle),      # 2 handle
        "38400",          # 3 speed
        "Fen Sim BBS",    # 4 BBS name
        str(node),        # 5 user number
        full,             # 6 real name
        full,             # 7 alias
        "30",             # 8 security
        str(minutes),     # 9 minutes left
        "1",              # 10 emulation: ANSI
        str(node),        # 11 node
    ]


def dorinfo_def(node, user, minutes):
    first, last = split_user(user)
    return [
        "Fen Sim BBS",         # 1 BBS name
        "SIM", "SYSOP",        # 2-3 sysop's names
        "COM1",                # 4 port
        "38400 BAUD,N,8,1",    # 5 speed
        "0",                   # 6 networked
        first.upper(),         # 7 first name
        last.upper(),          # 8 last name
        "Fenland",             # 9 location
        "1",                   # 10 graphics: ANSI
        "30",                  # 11 security
        str(minutes),          # 12 minutes left
        "-1",                  # 13 fossil
    ]


def chain_txt(node, user, minutes):
    full = full_name(user)
    return [
        str(node),                    # 1 user number
        full,                         # 2 alias (the name the door reads)
        full,                         # 3 real name
        "",                           # 4 callsign
        "30",                         # 5 age
        "M",                          # 6 sex
        "0",                          # 7 gold
        time.strftime("%m/%d/%y"),    # 8 last date on
        "80",                         # 9 columns
        "25",                         # 10 lines
        "30",                         # 11 security
        "0", "0",                     # 12-13 co-sysop, sysop
        "1",                          # 14 ANSI
        "1",                          # 15 remote
        "%d.00" % (minutes * 60),     # 16 seconds left
        "/tmp/", "/tmp/",             # 17-18 gfiles and data directories
        "sim.log",                    # 19 log file
        "38400",                      # 20 speed
        "1",                          # 21 port
        "Fen Sim BBS",                # 22 BBS name
        "Sim Sysop",                  # 23 sysop's name
        "0", "0", "0", "0", "0", "0", "8N1",  # 24-31 timing and line details
    ]


# The file names; a DORINFO's names its node.
DROP_NAMES = {
    "doorsys": "DOOR.SYS",
    "door32": "DOOR32.SYS",
    "dorinfo": None,  # DORINFOn.DEF, n the node
    "chain": "CHAIN.TXT",
}


def dorinfo_name(node):
    """DORINFO1.DEF to DORINFO9.DEF, then A to Z for nodes 10 to 35."""
    if 1 <= node <= 9:
        return "DORINFO%d.DEF" % node
    if 10 <= node <= 35:
        return "DORINFO%s.DEF" % chr(ord("A") + node - 10)
    return "DORINFO%d.DEF" % node


def write_drop_file(path, lines):
    """The lines at path, each ended by CR LF."""
    with open(path, "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))
