"""Tests of tools/telnet.py: the reader's bytes in, data and commands out;
the negotiation's replies; the writing side."""

import random
import unittest

import telnet
from telnet import (AYT, CR, DO, DONT, ECHO, ENTER_CR, ENTER_CRLF, ENTER_KEPT, IAC, LF, NAWS,
                    NOP, NUL, SB, SE, SGA, TTYPE, WILL, WONT)


def read_all(raw, enter=ENTER_KEPT, reader=None):
    """raw read in one go: (the reader after it, data, commands)."""
    return telnet.read(reader or telnet.Reader(enter=enter), raw)


def read_in_pieces(raw, cuts, enter=ENTER_KEPT):
    """raw read in pieces cut at the offsets cuts; (data, commands) joined."""
    reader = telnet.Reader(enter=enter)
    data = bytearray()
    commands = []
    start = 0
    for cut in list(cuts) + [len(raw)]:
        reader, piece, found = telnet.read(reader, raw[start:cut])
        data += piece
        commands += found
        start = cut
    return bytes(data), commands


# A stream with every kind of thing a reader meets: data, an escaped 0xFF,
# two-byte commands, negotiation, a window-size subnegotiation holding an
# escaped 0xFF, Enter as CR LF and as CR NUL, a lone LF, and a CR whose LF
# comes after a command.
MIXED = bytes([0x61, IAC, IAC, IAC, NOP, IAC, WILL, NAWS, CR, LF, 0x62, CR, NUL,
               IAC, SB, NAWS, 0, 80, IAC, IAC, 25, IAC, SE, LF, 0x63, CR, IAC, AYT, LF,
               IAC, DO, ECHO, 0x64])
MIXED_COMMANDS = [(NOP,), (WILL, NAWS), (SB, bytes([NAWS, 0, 80, IAC, 25])), (AYT,), (DO, ECHO)]


class ReaderTest(unittest.TestCase):
    def test_data_and_commands_for_each_enter_form(self):
        cases = [
            # (Enter form, data out of MIXED)
            (ENTER_KEPT, b"a\xff\r\nb\r\0\nc\r\nd"),
            # A LF or NUL right after CR is Enter's, even with a command
            # between them; a lone LF is a key.
            (ENTER_CR, b"a\xff\rb\r\nc\rd"),
            (ENTER_CRLF, b"a\xff\r\nb\r\n\nc\r\nd"),
        ]
        for enter, data in cases:
            with self.subTest(enter=enter):
                reader, got, commands = read_all(MIXED, enter)
                self.assertEqual(got, data)
                self.assertEqual(commands, MIXED_COMMANDS)
                self.assertEqual(reader, telnet.Reader(enter=enter), "a fresh state at the end")

    def test_small_cases(self):
        cases = [
            # (what it probes, bytes in, Enter form, data out, commands out)
            ("nothing", b"", ENTER_CR, b"", []),
            ("an escaped 0xFF ends a CR's Enter", bytes([CR, IAC, IAC, LF]), ENTER_CR,
             b"\r\xff\n", []),
            ("CR CR LF: the second CR's Enter", b"\r\r\n", ENTER_CR, b"\r\r", []),
            ("a LF with no CR before it is a key", b"\nx", ENTER_CR, b"\nx", []),
            ("a stray IAC byte inside a subnegotiation is dropped",
             bytes([IAC, SB, TTYPE, 0, IAC, 7, 0x41, IAC, SE, 0x42]), ENTER_KEPT, b"B",
             [(SB, bytes([TTYPE, 0, 0x41]))]),
            ("an empty subnegotiation", bytes([IAC, SB, IAC, SE]), ENTER_KEPT, b"", [(SB, b"")]),
            ("every option byte is an option", bytes([IAC, WONT, IAC, IAC, DONT, SE]),
             ENTER_KEPT, b"", [(WONT, IAC), (DONT, SE)]),
        ]
        for name, raw, enter, data, commands in cases:
            with self.subTest(name):
                _, got, found = read_all(raw, enter)
                self.assertEqual((got, found), (data, commands))

    def test_a_stream_cut_anywhere_reads_the_same(self):
        for enter in (ENTER_KEPT, ENTER_CR, ENTER_CRLF):
            _, whole, commands = read_all(MIXED, enter)
            for cut in range(len(MIXED) + 1):
                with self.subTest(enter=enter, cut=cut):
                    self.assertEqual(read_in_pieces(MIXED, [cut], enter), (whole, commands))
            with self.subTest(enter=enter, cuts="every byte"):
                self.assertEqual(read_in_pieces(MIXED, range(1, len(MIXED)), enter),
                                 (whole, commands))

    def test_random_streams_cut_at_random(self):
        # Streams made mostly of the bytes that change the state.
        rng = random.Random(17)
        alphabet = [IAC, IAC, IAC, SB, SE, WILL, DO, CR, CR, LF, NUL, 0x41, NOP]
        for number in range(300):
            raw = bytes(rng.choice(alphabet) for _ in range(rng.randrange(1, 60)))
            cuts = sorted(rng.sample(range(len(raw) + 1), rng.randrange(0, min(6, len(raw) + 1))))
            for enter in (ENTER_KEPT, ENTER_CR, ENTER_CRLF):
                with self.subTest(number=number, enter=enter):
                    _, whole, commands = read_all(raw, enter)
                    self.assertEqual(read_in_pieces(raw, cuts, enter), (whole, commands), raw)

    def test_a_subnegotiation_without_its_end_gives_way_to_data(self):
        limit = telnet.LONGEST_SUBNEGOTIATION
        cases = [
            # (bytes after IAC SB TTYPE before IAC SE, data, commands)
            # The longest kept: its content short of the bound, its IAC the
            # bound's own byte.
            (limit - 2, b"keys", [(SB, bytes([TTYPE]) + b"x" * (limit - 2))]),
            # Content that reaches the bound: dropped there, so its IAC SE
            # is read as a lone command.
            (limit - 1, b"keys", [(SE,)]),
            (limit, b"xkeys", [(SE,)]),
        ]
        for size, data, commands in cases:
            with self.subTest(size=size):
                raw = bytes([IAC, SB, TTYPE]) + b"x" * size + bytes([IAC, SE]) + b"keys"
                self.assertEqual(read_all(raw)[1:], (data, commands))
        # One that never ends: what comes after the bound is data, read in
        # pieces as in one go.
        raw = bytes([IAC, SB, NAWS]) + b"y" * (2 * limit)
        _, data, commands = read_all(raw)
        self.assertEqual((data, commands), (b"y" * (limit + 1), []))
        self.assertEqual(read_in_pieces(raw, range(7, len(raw), 7)), (data, commands))

    def test_escaped_data_reads_back_whole(self):
        every_byte = bytes(range(256)) * 2
        _, data, commands = read_all(telnet.escape(every_byte))
        self.assertEqual((data, commands), (every_byte, []))

    def test_an_unknown_enter_form_is_refused(self):
        with self.assertRaises(ValueError):
            telnet.read(telnet.Reader(enter="lf"), b"x")


# The stand-in BBS: it echoes and suppresses go-ahead, and lets the caller
# suppress go-ahead.
BBS = telnet.Options(performs=frozenset({ECHO, SGA}), allows=frozenset({SGA}))


class NegotiationTest(unittest.TestCase):
    def replies(self, options, commands):
        """Each command's reply in turn, and the options at the end."""
        replies = []
        for received in commands:
            options, reply = telnet.answer(options, received)
            replies.append(reply)
        return replies, options

    def test_a_bbs_that_offered_echo_and_go_ahead(self):
        options, greeting = telnet.offer(BBS, ECHO, SGA)
        self.assertEqual(greeting, bytes([IAC, WILL, ECHO, IAC, WILL, SGA]))
        cases = [
            # (what it probes, commands received, a reply for each)
            ("agreement to what was offered needs no reply",
             [(DO, ECHO), (DO, SGA)], [b"", b""]),
            ("an option refused is turned off, once",
             [(DONT, ECHO), (DONT, ECHO), (DO, ECHO)],
             [bytes([IAC, WONT, ECHO]), b"", bytes([IAC, WILL, ECHO])]),
            ("what the BBS does not do is refused each time",
             [(DO, TTYPE), (DO, TTYPE)], [bytes([IAC, WONT, TTYPE])] * 2),
            ("the caller's go-ahead suppression taken, once; its window size refused",
             [(WILL, SGA), (WILL, SGA), (WILL, NAWS)],
             [bytes([IAC, DO, SGA]), b"", bytes([IAC, DONT, NAWS])]),
            ("a caller's option taken back is acknowledged; one never on is not",
             [(WILL, SGA), (WONT, SGA), (WONT, SGA), (WONT, NAWS)],
             [bytes([IAC, DO, SGA]), bytes([IAC, DONT, SGA]), b"", b""]),
            ("other commands get nothing", [(NOP,), (SB, bytes([NAWS, 0, 80, 0, 25]))],
             [b"", b""]),
        ]
        for name, commands, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.replies(options, commands)[0], expected)

    def test_answered_options_and_state(self):
        options, _ = telnet.offer(BBS, ECHO, SGA)
        _, options = self.replies(options, [(DO, ECHO), (WILL, SGA), (DONT, SGA), (DO, TTYPE)])
        self.assertEqual(options.answered, {ECHO, SGA, TTYPE})
        self.assertEqual(options.ours, {ECHO})
        self.assertEqual(options.theirs, {SGA})

    def test_a_caller_agrees_to_the_bbs_and_does_nothing_itself(self):
        replies, options = self.replies(
            telnet.CALLER, [(WILL, ECHO), (WILL, SGA), (WILL, ECHO), (WILL, NAWS), (DO, NAWS),
                            (DONT, ECHO)])
        self.assertEqual(replies, [bytes([IAC, DO, ECHO]), bytes([IAC, DO, SGA]), b"",
                                   bytes([IAC, DONT, NAWS]), bytes([IAC, WONT, NAWS]), b""])
        self.assertEqual(options.theirs, {ECHO, SGA})

    def test_answer_all_joins_the_replies(self):
        options, replies = telnet.answer_all(telnet.CALLER, [(WILL, ECHO), (NOP,), (DO, SGA)])
        self.assertEqual(replies, bytes([IAC, DO, ECHO, IAC, WONT, SGA]))
        self.assertEqual(options.theirs, {ECHO})

    def test_two_sides_settle_without_a_loop(self):
        # Each side's replies fed to the other until neither has more to say.
        bbs, to_caller = telnet.offer(BBS, ECHO, SGA)
        caller, to_bbs = telnet.CALLER, telnet.command(WILL, NAWS)
        bbs_reader, caller_reader = telnet.Reader(), telnet.Reader()
        for _ in range(10):
            if not to_caller and not to_bbs:
                break
            caller_reader, _, commands = telnet.read(caller_reader, to_caller)
            caller, next_to_bbs = telnet.answer_all(caller, commands)
            bbs_reader, _, commands = telnet.read(bbs_reader, to_bbs)
            bbs, to_caller = telnet.answer_all(bbs, commands)
            to_bbs = next_to_bbs
        self.assertEqual((to_caller, to_bbs), (b"", b""))
        self.assertEqual((bbs.ours, caller.theirs), ({ECHO, SGA}, {ECHO, SGA}))

    def test_an_offer_of_what_is_not_performed_is_refused(self):
        with self.assertRaises(ValueError):
            telnet.offer(BBS, NAWS)


class WritingTest(unittest.TestCase):
    def test_escape_and_commands(self):
        self.assertEqual(telnet.escape(b"a\xffb\xff\xff"), b"a\xff\xffb\xff\xff\xff\xff")
        self.assertEqual(telnet.escape(bytearray(b"plain")), b"plain")
        self.assertEqual(telnet.command(NOP), bytes([IAC, NOP]))
        self.assertEqual(telnet.command(DO, LF), bytes([IAC, DO, LF]))


if __name__ == "__main__":
    unittest.main()
