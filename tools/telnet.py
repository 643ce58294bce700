"""Telnet for the tools and their tests, either side of a connection: the
stand-in BBS (bbs-sim) and the callers of the soak run and of the tests.

Reading is a little state machine whose state is a value: read(reader, raw)
takes the bytes received and returns the reader's next state, the data
among them and the commands taken out of them, so that a command split
across reads anywhere is still taken out. IAC IAC gives one 0xFF; IAC SB
... IAC SE is one command, bounded as the door bounds it: one that runs
past LONGEST_SUBNEGOTIATION bytes without its IAC SE is dropped and the
bytes after it are data again. What a client's Enter (CR LF or CR NUL)
becomes is the reader's choice: left alone (a caller reading the door's
screens), a lone CR (what the door reads) or CR LF (a BBS that passes Enter
on so).

Option negotiation is a second value, Options: what this side does, what it
lets the other side do, and what is on. answer(options, command) returns the
next Options and the reply the command is due, b"" where a reply would
change nothing (a reply to such a request would start a loop).

Writing: escape() doubles 0xFF in data; command() spells a command out.
A script imports this module from its own directory or the one above.
"""

import dataclasses
import re

IAC, DONT, DO, WONT, WILL, SB, GA, EL, EC, AYT, AO, IP, BRK, DM, NOP, SE = (
    255, 254, 253, 252, 251, 250, 249, 248, 247, 246, 245, 244, 243, 242, 241, 240)
NEGOTIATION = (WILL, WONT, DO, DONT)

ECHO, SGA, TTYPE, NAWS = 1, 3, 24, 31

CR, LF, NUL = 13, 10, 0

# What a client's Enter, CR LF or CR NUL, becomes in the data read.
ENTER_KEPT = "kept"   # left as it came
ENTER_CR = "cr"       # a lone CR, the Enter key a door reads
ENTER_CRLF = "crlf"   # CR LF (a CR LF stays, a CR NUL gives CR LF)

# Far longer than any option's subnegotiation a client sends (window size,
# terminal type, environment).
LONGEST_SUBNEGOTIATION = 256

# Steps of the reader.
DATA, COMMAND, OPTION, SUBNEGOTIATION, SUBNEGOTIATION_COMMAND = (
    "data", "command", "option", "subnegotiation", "subnegotiation-command")

# Data bytes that need no look at the state: anything but IAC, and, where
# Enter is changed, anything but CR besides.
_PLAIN = {
    ENTER_KEPT: re.compile(rb"[^\xff]+"),
    ENTER_CR: re.compile(rb"[^\xff\r]+"),
    ENTER_CRLF: re.compile(rb"[^\xff\r]+"),
}


@dataclasses.dataclass(frozen=True)
class Reader:
    """The reading side's state between two reads."""
    enter: str = ENTER_KEPT
    step: str = DATA
    verb: int = 0              # the WILL, WONT, DO or DONT whose option is awaited
    after_cr: bool = False     # the last data byte was CR: a LF or NUL after it is Enter's
    subnegotiation: bytes = b""   # what came after IAC SB so far, IAC IAC undone
    subnegotiation_size: int = 0  # bytes after IAC SB so far, as they came


def read(reader, raw):
    """Bytes received in; (the reader's next state, the data bytes, the
    commands) out. A command is a tuple: (verb,) for a two-byte command such
    as NOP or GA, (verb, option) for WILL, WONT, DO and DONT, and (SB,
    payload) for a subnegotiation, payload the bytes between IAC SB and IAC
    SE (the option first)."""
    if reader.enter not in _PLAIN:
        raise ValueError("no such Enter form: %r" % (reader.enter,))
    plain = _PLAIN[reader.enter]
    change_enter = reader.enter != ENTER_KEPT
    step, verb, after_cr = reader.step, reader.verb, reader.after_cr
    sub, sub_size = bytearray(reader.subnegotiation), reader.subnegotiation_size
    data = bytearray()
    commands = []
    raw = bytes(raw)
    at, end = 0, len(raw)
    while at < end:
        if step == DATA and not after_cr:
            run = plain.match(raw, at)
            if run:
                data += run.group()
                at = run.end()
                continue
        byte = raw[at]
        at += 1
        if step == DATA:
            if byte == IAC:
                step = COMMAND
            elif after_cr and change_enter and byte in (LF, NUL):
                after_cr = False   # the second half of the client's Enter
                if reader.enter == ENTER_CRLF:
                    data.append(LF)
            else:
                data.append(byte)
                after_cr = byte == CR
        elif step == COMMAND:
            if byte == IAC:
                data.append(IAC)   # an escaped 0xFF data byte
                after_cr = False
                step = DATA
            elif byte in NEGOTIATION:
                verb = byte
                step = OPTION
            elif byte == SB:
                sub.clear()
                sub_size = 0
                step = SUBNEGOTIATION
            else:
                commands.append((byte,))
                step = DATA
        elif step == OPTION:
            commands.append((verb, byte))
            step = DATA
        elif step == SUBNEGOTIATION:
            # Every byte after IAC SB counts towards the bound; one that
            # never ends gives way to data once the bound is reached.
            sub_size += 1
            if byte == IAC:
                step = SUBNEGOTIATION_COMMAND
            elif sub_size >= LONGEST_SUBNEGOTIATION:
                step = DATA
            else:
                sub.append(byte)
        else:
            # IAC SE ends it; IAC IAC is an escaped 0xFF inside it.
            sub_size += 1
            if byte == SE:
                commands.append((SB, bytes(sub)))
                step = DATA
            elif sub_size >= LONGEST_SUBNEGOTIATION:
                step = DATA
            else:
                if byte == IAC:
                    sub.append(IAC)
                step = SUBNEGOTIATION
    # Between commands the state holds nothing of the last one.
    if step != OPTION:
        verb = 0
    if step not in (SUBNEGOTIATION, SUBNEGOTIATION_COMMAND):
        sub.clear()
        sub_size = 0
    state = dataclasses.replace(reader, step=step, verb=verb, after_cr=after_cr,
                                subnegotiation=bytes(sub), subnegotiation_size=sub_size)
    return state, bytes(data), commands


@dataclasses.dataclass(frozen=True)
class Options:
    """One side's option negotiation: the options it performs when asked
    (DO gets WILL), those it lets the other side perform (WILL gets DO),
    which of each are on, and which of its own the other side has answered
    (DO or DONT)."""
    performs: frozenset = frozenset()
    allows: frozenset = frozenset()
    ours: frozenset = frozenset()
    theirs: frozenset = frozenset()
    answered: frozenset = frozenset()


# A telnet caller: the BBS may echo and suppress go-ahead; it does nothing
# itself.
CALLER = Options(allows=frozenset({ECHO, SGA}))


def offer(options, *wanted):
    """Options of ours turned on at once, as a BBS offers them on a new
    connection; (the next Options, the WILL commands to send)."""
    unknown = set(wanted) - options.performs
    if unknown:
        raise ValueError("options not performed: %s" % sorted(unknown))
    offered = options.ours | set(wanted)
    return (dataclasses.replace(options, ours=frozenset(offered)),
            b"".join(command(WILL, option) for option in wanted))


def answer(options, received):
    """One command received; (the next Options, the reply it is due)."""
    if len(received) != 2 or received[0] not in NEGOTIATION:
        return options, b""
    verb, option = received
    ours, theirs = options.ours, options.theirs
    answered = options.answered | {option} if verb in (DO, DONT) else options.answered
    reply = b""
    if verb == DO:
        if option not in options.performs:
            reply = command(WONT, option)
        elif option not in ours:
            ours = ours | {option}
            reply = command(WILL, option)
    elif verb == DONT:
        if option in ours:
            ours = ours - {option}
            reply = command(WONT, option)
    elif verb == WILL:
        if option not in options.allows:
            reply = command(DONT, option)
        elif option not in theirs:
            theirs = theirs | {option}
            reply = command(DO, option)
    elif option in theirs:   # WONT
        theirs = theirs - {option}
        reply = command(DONT, option)
    return (dataclasses.replace(options, ours=ours, theirs=theirs, answered=answered),
            reply)


def answer_all(options, commands):
    """Each command in turn; (the next Options, the replies together)."""
    replies = bytearray()
    for received in commands:
        options, reply = answer(options, received)
        replies += reply
    return options, bytes(replies)


def escape(data):
    """Data as it goes on a telnet connection: each 0xFF doubled."""
    return bytes(data).replace(b"\xff", b"\xff\xff")


def command(verb, option=None):
    """IAC verb, or IAC verb option."""
    return bytes([IAC, verb] if option is None else [IAC, verb, option])
