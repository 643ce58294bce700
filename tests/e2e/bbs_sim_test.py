"""Tests of tools/bbs-sim and tools/fen-node against the stand-in door.

Each test starts the simulator on a free loopback port in a fresh temporary
directory, calls it as a telnet client would, and reads what the stand-in
door reports on the line and in its log. Every wait is bounded; teardown
stops the simulator and kills anything still running inside the directory.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(SOURCE, "tools", "bbs-sim")
WRAPPER = os.path.join(SOURCE, "tools", "fen-node")
STAND_IN = os.path.join(HERE, "stand_in_door.py")

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import telnet  # noqa: E402
from telnet import DONT, IAC, WILL  # noqa: E402


class Caller:
    """A telnet caller: records the server's option commands, agrees to
    ECHO and SUPPRESS-GO-AHEAD, keeps the data bytes."""

    def __init__(self, port):
        deadline = time.monotonic() + 5
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=1)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.sock.settimeout(0.1)
        self.data = bytearray()
        self.commands = []   # the server's (verb, option) commands
        self.closed = False
        self.reader = telnet.Reader()
        self.options = telnet.CALLER

    def _parse(self, raw):
        self.reader, data, commands = telnet.read(self.reader, raw)
        self.data += data
        self.commands += [c for c in commands if c[0] in telnet.NEGOTIATION]
        self.options, replies = telnet.answer_all(self.options, commands)
        if replies:
            self.sock.sendall(replies)

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not self.closed:
            try:
                raw = self.sock.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                raw = b""
            if not raw:
                self.closed = True
                break
            self._parse(raw)

    def wait_for(self, text, seconds=10):
        if isinstance(text, str):
            text = text.encode("latin-1")
        deadline = time.monotonic() + seconds
        while text not in self.data and time.monotonic() < deadline and not self.closed:
            self.pump(0.1)
        return text in self.data

    def wait_closed(self, seconds=10):
        deadline = time.monotonic() + seconds
        while not self.closed and time.monotonic() < deadline:
            self.pump(0.1)
        return self.closed

    def send(self, raw):
        self.sock.sendall(raw)

    def text(self):
        return self.data.decode("latin-1")

    def line_with(self, prefix):
        for line in self.text().split("\r\n"):
            if line.startswith(prefix):
                return line[len(prefix):]
        return None

    def close(self):
        self.sock.close()
        self.closed = True


class SimTestCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="fen-sim-test-")
        self.door_dir = os.path.join(self.dir, "door")
        self.nodes_dir = os.path.join(self.dir, "bbs nodes")   # a blank in the path on purpose
        os.makedirs(self.door_dir)
        os.makedirs(self.nodes_dir)
        self.sim = None
        self.callers = []

    def tearDown(self):
        self.stop_sim()
        for pid in processes_under(self.dir):
            os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.dir, ignore_errors=True)

    def stop_sim(self):
        """Stops the simulator and hangs up its callers."""
        for caller in self.callers:
            caller.close()
        self.callers = []
        if self.sim is None:
            return
        if self.sim.poll() is None:
            self.sim.send_signal(signal.SIGTERM)
            try:
                self.sim.wait(10)
            except subprocess.TimeoutExpired:
                self.sim.kill()
                self.sim.wait()
        self.sim.stdout.close()
        self.sim.stderr.close()
        self.sim = None

    def next_case(self):
        """A clean start for the next case of a table: no simulator, no
        node directories, no door log."""
        self.stop_sim()
        shutil.rmtree(self.nodes_dir)
        os.makedirs(self.nodes_dir)
        shutil.rmtree(self.door_dir)
        os.makedirs(self.door_dir)

    def start_sim(self, *options, env=None, wrapper=False):
        """Starts the simulator; the door is the stand-in, directly or
        through the fen-node wrapper. Returns the port."""
        environment = dict(os.environ)
        environment.update(env or {})
        command = [sys.executable, SIM, "--port", "0", "--door-dir", self.door_dir,
                   "--workdir", self.nodes_dir]
        if wrapper:
            environment["FEN_DIR"] = self.door_dir
            environment["FEN_BINARY"] = STAND_IN
            environment["FEN_NODE_DIR"] = os.path.join(self.nodes_dir, "node@NODE@")
            command += ["--door", WRAPPER]
        else:
            command += ["--door", STAND_IN]
        command += list(options)
        # Unbuffered, so that a line read leaves the next ones in the pipe,
        # where a wait for them sees them.
        self.sim = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    env=environment, start_new_session=True, bufsize=0)
        line = self.sim.stderr.readline().decode()
        self.assertIn("listening on 127.0.0.1:", line)
        return int(line.rsplit(":", 1)[1])

    def call(self, port, **kwargs):
        caller = Caller(port, **kwargs)
        self.callers.append(caller)
        return caller

    def sim_line(self, seconds=10):
        """The simulator's next line on standard output."""
        import selectors
        selector = selectors.DefaultSelector()
        selector.register(self.sim.stdout, selectors.EVENT_READ)
        if selector.select(seconds):
            return self.sim.stdout.readline().decode().strip()
        return None

    def sim_diagnostic(self, pattern, seconds=10):
        """The first match of pattern among the simulator's next lines on
        standard error."""
        import re
        import selectors
        selector = selectors.DefaultSelector()
        selector.register(self.sim.stderr, selectors.EVENT_READ)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not selector.select(max(0, deadline - time.monotonic())):
                break
            line = self.sim.stderr.readline().decode()
            if not line:
                break
            match = re.search(pattern, line)
            if match:
                return match
        return None

    def door_processes(self):
        """Processes still running in the door's directory, the simulator
        itself left out."""
        sim = self.sim.pid if self.sim is not None else None
        return [pid for pid in processes_under(self.door_dir) if pid != sim]

    def stand_in_log(self):
        try:
            with open(os.path.join(self.door_dir, "stand-in.log")) as source:
                return source.read()
        except OSError:
            return ""

    def wait_for_log(self, text, seconds=8):
        deadline = time.monotonic() + seconds
        while text not in self.stand_in_log() and time.monotonic() < deadline:
            time.sleep(0.05)
        return text in self.stand_in_log()


def processes_under(directory):
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            cwd = os.readlink("/proc/%s/cwd" % name)
            with open("/proc/%s/cmdline" % name, "rb") as source:
                cmdline = source.read().decode("latin-1")
        except OSError:
            continue
        if cwd == directory or cwd.startswith(directory + "/") or directory in cmdline:
            found.append(int(name))
    return found


class DropFileTest(SimTestCase):
    """Each drop file carries the caller, the node and the line where the
    door's readers look for them."""

    def test_door_sys_through_the_wrapper_on_a_raw_pty(self):
        port = self.start_sim("--drop", "doorsys", "--drop-case", "lower", "--user",
                              "Mary Marsh", "--minutes", "42", wrapper=True)
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"), caller.text())
        # The BBS's offers, first thing on the line.
        self.assertEqual(caller.commands[:2], [(WILL, 1), (WILL, 3)])
        node_dir = os.path.join(self.nodes_dir, "node1")
        # The wrapper passes the node and the node's drop-file directory, and
        # runs the door in the door's directory.
        self.assertEqual(caller.line_with("ARGS="), "/N1|/P" + node_dir)
        self.assertEqual(caller.line_with("CWD="), self.door_dir)
        self.assertIn("line=stdio tty=echo=0 icanon=0 rows=25 cols=80", caller.text())
        self.assertEqual(os.listdir(node_dir).count("door.sys"), 1)
        with open(os.path.join(node_dir, "door.sys"), newline="") as source:
            lines = source.read().split("\r\n")
        self.assertEqual(lines[0], "COM1:")
        self.assertEqual(lines[9], "Mary Marsh")
        self.assertEqual(lines[18], "42")
        self.assertEqual(lines[19], "GR")
        self.assertGreaterEqual(len(lines), 52)
        caller.send(b"q")
        self.assertTrue(caller.wait_closed(), caller.text())
        self.assertEqual(self.sim_line(), "node 1 drop %s/door.sys exit 0" % node_dir)

    def test_layouts_of_the_other_drop_files(self):
        cases = [
            # (drop, file name, {line number: text})
            ("door32", "DOOR32.SYS", {1: "0", 2: "0", 6: "Mary Marsh", 9: "42", 10: "1",
                                     11: "1"}),
            ("dorinfo", "DORINFO1.DEF", {4: "COM1", 5: "38400 BAUD,N,8,1", 7: "MARY",
                                        8: "MARSH", 10: "1", 12: "42"}),
            ("chain", "CHAIN.TXT", {2: "Mary Marsh", 14: "1", 15: "1", 16: "2520.00",
                                   20: "38400", 21: "1"}),
        ]
        for drop, name, expected in cases:
            with self.subTest(drop=drop):
                port = self.start_sim("--drop", drop, "--door32", "local", "--user",
                                      "Mary Marsh", "--minutes", "42", "--args",
                                      "/P{dropdir}")
                caller = self.call(port)
                self.assertTrue(caller.wait_for("READY"), caller.text())
                path = os.path.join(self.nodes_dir, "node1", name)
                with open(path, newline="") as source:
                    lines = source.read().split("\r\n")
                for number, text in expected.items():
                    self.assertEqual(lines[number - 1], text, "line %d of %s" % (number, name))
                caller.send(b"q")
                self.assertTrue(caller.wait_closed())
                self.assertEqual(self.sim_line(), "node 1 drop %s exit 0" % path)
                self.next_case()


class RelayTest(SimTestCase):
    """What the caller types reaches the door as a BBS passes it on."""

    def test_telnet_commands_and_the_byte_after_cr_are_taken_out(self):
        port = self.start_sim("--drop", "doorsys", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        # a, IAC IAC (one 0xFF), IAC NOP, IAC WILL NAWS, CR LF, b, CR NUL.
        caller.send(bytes([0x61, IAC, IAC, IAC, 241, IAC, WILL, 31, 13, 10, 0x62, 13, 0]))
        self.assertTrue(caller.wait_for("GOT"), caller.text())
        time.sleep(0.3)
        caller.pump(0.3)
        got = "".join(line[4:] for line in caller.text().split("\r\n") if line.startswith("GOT "))
        self.assertEqual(got, "61ff0d620d")
        # NAWS is refused.
        self.assertIn((DONT, 31), caller.commands)
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())

    def test_crlf_passes_enter_on_as_cr_lf(self):
        port = self.start_sim("--drop", "doorsys", "--pty", "cooked", "--crlf",
                              "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        # CR LF, a, CR NUL, b, a lone LF, an escaped 0xFF: only the client's
        # CR NUL changes.
        caller.send(bytes([13, 10, 0x61, 13, 0, 0x62, 10, IAC, IAC]))
        self.assertTrue(caller.wait_for("GOT"), caller.text())
        time.sleep(0.3)
        caller.pump(0.3)
        got = "".join(line[4:] for line in caller.text().split("\r\n") if line.startswith("GOT "))
        self.assertEqual(got, "0d0a610d0a620aff")
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())

    def test_door_output_ff_is_doubled_towards_the_caller(self):
        port = self.start_sim("--drop", "doorsys", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        commands_before = len(caller.commands)
        caller.send(b"f")
        self.assertTrue(caller.wait_for("FF-END"), caller.text())
        # Doubled, the door's FF FB 01 is data; a lone IAC would have been
        # taken as the command WILL ECHO.
        self.assertIn(b"\xff\xfb\x01FF-END", caller.data)
        self.assertEqual(len(caller.commands), commands_before)
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())

    def test_convert_sends_the_doors_cp437_as_utf8(self):
        port = self.start_sim("--drop", "doorsys", "--convert", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        commands_before = len(caller.commands)
        caller.send(b"f")
        self.assertTrue(caller.wait_for("FF-END"), caller.text())
        # FF FB 01 in CP437 is a no-break space, a square root and a control
        # byte passed on: no IAC reaches the caller to be doubled or taken.
        self.assertIn("\u00a0\u221a\x01FF-END".encode("utf-8"), caller.data)
        self.assertEqual(len(caller.commands), commands_before)
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())

    def test_convert_is_refused_with_connect_back(self):
        result = subprocess.run([sys.executable, SIM, "--port", "0", "--drop", "doorsys",
                                 "--convert", "--connect-back"],
                                capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--convert cannot be used with --connect-back", result.stderr)

    def test_cooked_pty_stderr_on_the_line_and_the_drop_file_deleted(self):
        port = self.start_sim("--drop", "doorsys", "--pty", "cooked", "--stderr-to-caller",
                              "--drop-case", "upper", "--delete-drop", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        self.assertIn("tty=echo=1 icanon=1", caller.text())
        drop = os.path.join(self.nodes_dir, "node1", "DOOR.SYS")
        self.assertTrue(os.path.exists(drop))
        caller.send(b"e")
        self.assertTrue(caller.wait_for("STAND-IN STDERR LINE"), caller.text())
        caller.send(b"x")
        self.assertTrue(caller.wait_closed())
        self.assertEqual(self.sim_line(), "node 1 drop %s exit 3" % drop)
        self.assertFalse(os.path.exists(drop))

    def test_standard_error_kept_off_the_line_by_default(self):
        port = self.start_sim("--drop", "doorsys", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        caller.send(b"e")
        self.assertTrue(caller.wait_for("GOT 65"))
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())
        self.assertNotIn("STDERR", caller.text())
        with open(os.path.join(self.nodes_dir, "node1", "door-stderr.log")) as source:
            self.assertIn("STAND-IN STDERR LINE", source.read())

    def test_window_rows_and_utf8_switch(self):
        port = self.start_sim("--drop", "doorsys", "--rows", "24", "--utf8", "--args",
                              "/N{node} /P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        self.assertIn("rows=24 cols=80", caller.text())
        self.assertEqual(caller.line_with("ARGS="),
                         "/N1|/P%s/node1|--utf8" % self.nodes_dir)
        caller.send(b"q")
        self.assertTrue(caller.wait_closed())


class Door32Test(SimTestCase):
    """The three DOOR32.SYS forms and the connect-back socket."""

    def play(self, caller):
        caller.send(b"ab")
        self.assertTrue(caller.wait_for("GOT 6162") or caller.wait_for("GOT 61"), caller.text())
        caller.send(b"q")
        self.assertTrue(caller.wait_for("BYE"))
        self.assertTrue(caller.wait_closed())

    def test_inherited_socket(self):
        port = self.start_sim("--drop", "door32", "--door32", "socket", "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"), caller.text())
        self.assertIn("line=socket", caller.text())
        drop = caller.line_with("DROP=DOOR32.SYS ").split("|")
        self.assertEqual(drop[0], "2")
        self.assertGreater(int(drop[1]), 2)
        self.play(caller)
        self.assertEqual(self.sim_line(),
                         "node 1 drop %s/node1/DOOR32.SYS exit 0" % self.nodes_dir)

    def test_no_handle_and_local_forms_run_on_the_pty(self):
        for form, comm, handle in (("nohandle", "2", "-1"), ("local", "0", "0")):
            with self.subTest(form=form):
                port = self.start_sim("--drop", "door32", "--door32", form, "--args",
                                      "/P{dropdir}")
                caller = self.call(port)
                self.assertTrue(caller.wait_for("READY"), caller.text())
                self.assertIn("line=stdio tty=echo=0", caller.text())
                drop = caller.line_with("DROP=DOOR32.SYS ").split("|")
                self.assertEqual(drop[:2], [comm, handle])
                self.play(caller)
                self.next_case()

    def test_connect_back(self):
        port = self.start_sim("--drop", "door32", "--door32", "nohandle", "--connect-back",
                              "--args", "/P{dropdir}")
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"), caller.text())
        self.assertIn("line=connect", caller.text())
        args = caller.line_with("ARGS=").split("|")
        self.assertEqual(args[1], "--connect")
        self.assertRegex(args[2], r"^127\.0\.0\.1:\d+$")
        self.assertNotEqual(args[2], "127.0.0.1:%d" % port)
        self.play(caller)


class HangUpTest(SimTestCase):
    """A caller who hangs up: the door is told, then made to go."""

    def test_hang_up_reaches_the_door_on_every_line(self):
        cases = [
            ("pty", ["--drop", "doorsys"], "hangup signal"),
            ("socket", ["--drop", "door32", "--door32", "socket"], "end of input"),
            ("connect-back", ["--drop", "doorsys", "--connect-back"], "end of input"),
        ]
        for name, options, seen in cases:
            with self.subTest(line=name):
                port = self.start_sim(*options, "--args", "/P{dropdir}")
                caller = self.call(port)
                self.assertTrue(caller.wait_for("READY"), caller.text())
                caller.close()
                self.assertTrue(self.wait_for_log(seen), self.stand_in_log())
                line = self.sim_line()
                self.assertRegex(line, r"^node 1 drop .* exit 0$")
                self.assertEqual(self.door_processes(), [])
                self.next_case()

    def test_a_door_that_ignores_the_hang_up_is_killed(self):
        port = self.start_sim("--drop", "doorsys", "--args", "/P{dropdir}",
                              env={"STAND_IN_STUBBORN": "1"})
        caller = self.call(port)
        self.assertTrue(caller.wait_for("READY"))
        started = time.monotonic()
        caller.close()
        line = self.sim_line(15)
        self.assertEqual(line, "node 1 drop %s/node1/DOOR.SYS signal 9" % self.nodes_dir)
        # SIGHUP at once, SIGTERM two seconds on, SIGKILL two more.
        self.assertGreater(time.monotonic() - started, 3.5)
        self.assertEqual(self.door_processes(), [])


class NodesTest(SimTestCase):
    def test_two_callers_get_two_nodes_and_a_third_is_turned_away(self):
        port = self.start_sim("--drop", "doorsys", "--nodes", "2", "--args",
                              "/N{node} /P{dropdir}", "--user", "Ann One", "--user", "Bob Two")
        first = self.call(port)
        self.assertTrue(first.wait_for("READY"))
        second = self.call(port)
        self.assertTrue(second.wait_for("READY"))
        # Each call's address is logged with the node it got.
        for node, caller in ((1, first), (2, second)):
            match = self.sim_diagnostic(r"node (\d+): call from 127\.0\.0\.1:(\d+)$")
            self.assertIsNotNone(match)
            self.assertEqual((int(match.group(1)), int(match.group(2))),
                             (node, caller.sock.getsockname()[1]))
        self.assertEqual(first.line_with("ARGS="), "/N1|/P%s/node1" % self.nodes_dir)
        self.assertEqual(second.line_with("ARGS="), "/N2|/P%s/node2" % self.nodes_dir)
        # Each node's caller by the name given for it.
        self.assertEqual(first.line_with("DROP=DOOR.SYS ").split("|")[9], "Ann One")
        self.assertEqual(second.line_with("DROP=DOOR.SYS ").split("|")[9], "Bob Two")
        third = self.call(port)
        self.assertTrue(third.wait_closed())
        self.assertIn("busy", third.text())
        # The node freed by a caller who leaves goes to the next one.
        first.send(b"q")
        self.assertTrue(first.wait_closed())
        self.assertEqual(self.sim_line(), "node 1 drop %s/node1/DOOR.SYS exit 0" % self.nodes_dir)
        fourth = self.call(port)
        self.assertTrue(fourth.wait_for("READY"))
        self.assertEqual(fourth.line_with("ARGS="), "/N1|/P%s/node1" % self.nodes_dir)
        for caller in (second, fourth):
            caller.send(b"q")
            self.assertTrue(caller.wait_closed())

    def test_stopping_the_simulator_ends_every_door(self):
        port = self.start_sim("--drop", "doorsys", "--nodes", "2", "--args", "/P{dropdir}",
                              env={"STAND_IN_STUBBORN": "1"})
        callers = [self.call(port), self.call(port)]
        for caller in callers:
            self.assertTrue(caller.wait_for("READY"))
        self.sim.send_signal(signal.SIGTERM)
        self.assertEqual(self.sim.wait(15), 0)
        self.assertEqual(self.door_processes(), [])
        for caller in callers:
            self.assertTrue(caller.wait_closed())


class WrapperTest(unittest.TestCase):
    def test_refuses_a_node_that_is_not_a_number(self):
        for node in ("", "1;touch x", "../2", "-1"):
            with self.subTest(node=node):
                result = subprocess.run([WRAPPER, node], capture_output=True, timeout=10,
                                        env=dict(os.environ, FEN_DIR="/nonexistent"))
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"usage", result.stderr)

    def test_passes_extra_switches_and_keeps_a_path_with_blanks(self):
        with tempfile.TemporaryDirectory(prefix="fen wrapper ") as door_dir:
            env = dict(os.environ, FEN_DIR=door_dir, FEN_BINARY="/bin/echo",
                       FEN_NODE_DIR=door_dir + "/n @NODE@ dir")
            result = subprocess.run([WRAPPER, "7", "/V", "--utf8"], capture_output=True,
                                    timeout=10, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(),
                         "/N7 /P%s/n 7 dir /V --utf8\n" % door_dir)

    def test_settings_come_from_its_file_and_the_environment_wins(self):
        with tempfile.TemporaryDirectory(prefix="fen-wrapper-") as top:
            # An installed wrapper: PREFIX/bin/fen-node reads
            # PREFIX/etc/thefen/fen-node.conf.
            os.makedirs(os.path.join(top, "prefix", "bin"))
            os.makedirs(os.path.join(top, "prefix", "etc", "thefen"))
            wrapper = os.path.join(top, "prefix", "bin", "fen-node")
            shutil.copy(WRAPPER, wrapper)
            show = os.path.join(top, "show")
            with open(show, "w") as out:
                out.write('#!/bin/sh\necho "$PWD $*"\n')
            os.chmod(show, 0o755)
            for name in ("door-from-file", "door-from-env", "door-other"):
                os.mkdir(os.path.join(top, name))

            def conf(path, door):
                with open(path, "w") as out:
                    out.write("# the sysop's settings\nFEN_DIR=%s/%s\n"
                              "FEN_NODE_DIR='%s/spool @NODE@'\nFEN_BINARY=%s\n"
                              % (top, door, top, show))
            conf(os.path.join(top, "prefix", "etc", "thefen", "fen-node.conf"),
                 "door-from-file")
            other = os.path.join(top, "other.conf")
            conf(other, "door-other")

            clean = {k: v for k, v in os.environ.items() if not k.startswith("FEN_")}
            cases = [
                ("the file beside the prefix", {},
                 0, "%s/door-from-file /N3 /P%s/spool 3" % (top, top)),
                ("the environment wins over one line of it",
                 {"FEN_DIR": top + "/door-from-env"},
                 0, "%s/door-from-env /N3 /P%s/spool 3" % (top, top)),
                ("and over another", {"FEN_NODE_DIR": "/srv/bbs/n@NODE@"},
                 0, "%s/door-from-file /N3 /P/srv/bbs/n3" % top),
                ("FEN_NODE_CONF names another file", {"FEN_NODE_CONF": other},
                 0, "%s/door-other /N3 /P%s/spool 3" % (top, top)),
                ("a FEN_NODE_CONF that is not there", {"FEN_NODE_CONF": top + "/missing.conf"},
                 1, ""),
            ]
            for what, env, code, printed in cases:
                with self.subTest(what):
                    result = subprocess.run([wrapper, "3"], capture_output=True, timeout=10,
                                            env=dict(clean, **env))
                    self.assertEqual(result.returncode, code, result.stderr)
                    self.assertEqual(result.stdout.decode().strip(), printed)
                    if code:
                        self.assertIn(b"missing.conf", result.stderr)


if __name__ == "__main__":
    unittest.main()
