"""Tests of tools/check-layers: small source trees written to a temporary
directory, the tool run on each as make layers runs it."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parent / "check-layers"

# A tree that keeps its layers: every include goes to its own folder or to a
# lower one, a .cpp includes its own header, one include is written relative
# to the including file, and door/record is missing. 7 modules in 6 folders.
CLEAN = {
    "platform/clock.h": "#include <cstdint>\n",
    "platform/clock.cpp": '#include "platform/clock.h"\n',
    "platform/files.h": '#include "clock.h"\n',
    "serial/line.h": '#include "platform/files.h"\n',
    "door/terminal/output.h": '#include "serial/line.h"\n',
    "door/terminal/output.cpp": '#include "door/terminal/output.h"\n#include "platform/clock.h"\n',
    "door/session/startup.cpp": '#include "door/terminal/output.h"\n',
    "game/round/round_loop.h": '#include "door/terminal/output.h"\n',
    "game/shell/menu.cpp": '// #include "game/shell/nothing.h"\n#include "game/round/round_loop.h"\n',
}
CLEAN_SUMMARY = "layers: 7 modules in 6 folders, no circles, no upward includes"


# CLEAN with a session record: the whole record and localMode are start-up's,
# textFore and the pair are the output's; start-up and the output each write
# what they own, and the door reads the rest through Session().
SESSION_HEADER = (
    "// A session record; \"// owner: game/shell/menu\" in a comment is no owner line.\n"
    "#pragma once\n"
    "#include <array>\n"
    "// owner: door/session/startup\n"
    "struct DoorSession {\n"
    "  // owner: door/session/startup\n"
    "  bool localMode = false;\n"
    "\n"
    "  // owner: door/terminal/output\n"
    "  // The colour the caller's terminal shows.\n"
    "  std::uint8_t textFore = 7;  // 0..31\n"
    "  std::array<std::uint16_t, 2> pair{0x3F8,\n"
    "                                    0x2F8};\n"
    "  friend bool operator==(const DoorSession&, const DoorSession&) = default;\n"
    "};\n"
    "const DoorSession& Session();\n"
    "DoorSession& WritableSession();\n"
)
WITH_SESSION = {
    **CLEAN,
    "door/record/door_session.h": SESSION_HEADER,
    "door/record/door_session.cpp": (
        '#include "door/record/door_session.h"\n'
        "namespace { DoorSession doorSession; }\n"
        "const DoorSession& Session() { return doorSession; }\n"
        "DoorSession& WritableSession() { return doorSession; }\n"),
    "door/terminal/output.cpp": (
        CLEAN["door/terminal/output.cpp"] +
        "void SetForeground(int c) {\n"
        "  if (Session().localMode) return;\n"
        "  WritableSession().textFore = c;\n"
        "  ++WritableSession().pair[0];\n"
        "}\n"),
    "door/session/startup.cpp": (
        CLEAN["door/session/startup.cpp"] +
        "void StartDoor() {\n"
        "  WritableSession() = DoorSession{};\n"
        "  Fill(WritableSession());\n"
        "  WritableSession().localMode = Session().textFore == 7;\n"
        "}\n"),
    "door/terminal/guards.cpp": "int Shown() { return Session().textFore + Session().localMode; }\n",
}
WITH_SESSION_SUMMARY = ("layers: 9 modules in 7 folders, no circles, no upward includes; "
                        "3 session members, each written by its owner alone")


def run_planted(files, statement):
    """run_tool on files with statement planted alone in a function of
    door/terminal/guards.cpp, at its line 2."""
    files = dict(files)
    files["door/terminal/guards.cpp"] = f"void Planted() {{\n  {statement}\n}}\n"
    return run_tool(files)


def run_tool(files):
    """Writes files (path: text) under a fresh root; returns (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(TOOL), "--root", root],
                              capture_output=True, text=True, timeout=30)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_layered_tree_passes_with_its_counts(self):
        code, output = run_tool(CLEAN)
        self.assertEqual((code, output.strip()), (0, CLEAN_SUMMARY))

    def test_an_include_from_a_lower_layer_fails_naming_it(self):
        cases = [
            # the bottom layer reaching the top one
            ("platform/clock.cpp", "game/shell/scores.h", "platform is below game/shell"),
            # door/terminal sits below door/session, though it comes first by name
            ("door/terminal/output.cpp", "door/session/door_log.h", "door/terminal is below door/session"),
            # a folder in the table but not yet in the tree still has its place
            ("serial/line.cpp", "door/record/session_record.h", "serial is below door/record"),
            # the game's folders: the screen helpers sit below the round, the
            # player records below the league, the league below the bulletins,
            # and the bulletins below the shell, which comes first by name
            ("game/screen/enter_prompt.cpp", "game/round/round_state.h", "game/screen is below game/round"),
            ("game/records/top_scores.cpp", "game/league/league_table.h", "game/records is below game/league"),
            ("game/league/league_out.cpp", "game/bulletin/bulletin_forms.h", "game/league is below game/bulletin"),
            ("game/bulletin/score_bulletin.cpp", "game/shell/main_menu.h", "game/bulletin is below game/shell"),
            ("game/round/round_loop.h", "game/records/player_record.h", "game/round is below game/records"),
        ]
        for source, header, layers in cases:
            with self.subTest(source=source, header=header):
                files = dict(CLEAN)
                files[header] = ""
                files[source] = files.get(source, "") + f'#include "{header}"\n'
                line = len(files[source].splitlines())
                code, output = run_tool(files)
                self.assertEqual(code, 1, output)
                self.assertIn(f'upward include ({layers}): {source}:{line}: #include "{header}"', output)
                self.assertNotIn("circle of modules", output)

    def test_two_modules_including_each_other_fail_naming_both_includes(self):
        # The circle closes through a .cpp and a header included relative to
        # its folder: both count, as they would for the compiler.
        files = dict(CLEAN)
        files["game/round/actors.h"] = '#include "game/round/round_loop.h"\n'
        files["game/round/round_loop.cpp"] = '#include "game/round/round_loop.h"\n#include "actors.h"\n'
        code, output = run_tool(files)
        self.assertEqual(code, 1, output)
        self.assertIn("circle of modules: game/round/actors, game/round/round_loop\n"
                      '    game/round/actors.h:1: #include "game/round/round_loop.h"\n'
                      '    game/round/round_loop.cpp:2: #include "actors.h"\n', output)
        self.assertNotIn("circle of folders", output)
        self.assertNotIn("upward", output)

    def test_folders_including_each_other_fail_though_no_modules_do(self):
        files = dict(CLEAN)
        files["door/session/door_log.h"] = ""
        files["door/terminal/guards.cpp"] = '#include "door/session/door_log.h"\n'
        code, output = run_tool(files)
        self.assertEqual(code, 1, output)
        self.assertIn("circle of folders: door/session, door/terminal\n"
                      '    door/session/startup.cpp:1: #include "door/terminal/output.h"\n'
                      '    door/terminal/guards.cpp:1: #include "door/session/door_log.h"\n', output)
        self.assertNotIn("circle of modules", output)

    def test_a_folder_not_in_the_table_fails(self):
        for name in ["game/extras/bonus.h", "door/loose.cpp", "platform/posix/fd.h"]:
            with self.subTest(name=name):
                folder = name.rsplit("/", 1)[0]
                code, output = run_tool({**CLEAN, name: ""})
                self.assertEqual(code, 1, output)
                self.assertIn(f"folder not in the layer table: {folder}/", output)

    def test_test_code_and_other_trees_are_left_aside(self):
        # Each of these would be an upward include, a module circle or an
        # unknown folder if it were read.
        files = dict(CLEAN)
        files.update({
            "platform/clock_test.cpp": '#include "game/shell/menu.h"\n',
            "platform/clock_fuzz.cpp": '#include "game/round/round_loop.h"\n',
            "serial/test_lines.h": '#include "door/terminal/output.h"\n',
            "door/terminal/terminal_fixture.h": '#include "game/round/round_loop.h"\n',
            "door/session/drop_file_test_helpers.h": '#include "game/shell/menu.h"\n',
            "game/round/round_test_fixture.h": '#include "game/shell/menu.h"\n',
            "game/extras/bonus_test.cpp": "",
            "platform/files.cpp": '#include "platform/files_test_helpers.h"\n',
            "platform/files_test_helpers.h": '#include "platform/files.h"\n',
            "tests/support/door_fixture.h": '#include "game/shell/menu.h"\n',
            "tools/bench/bench.cpp": '#include "game/shell/menu.h"\n',
        })
        code, output = run_tool(files)
        self.assertEqual((code, output.strip()), (0, CLEAN_SUMMARY))

    def test_each_owner_writing_what_it_owns_passes_with_the_member_count(self):
        code, output = run_tool(WITH_SESSION)
        self.assertEqual((code, output.strip()), (0, WITH_SESSION_SUMMARY))

    def test_a_second_writer_of_a_member_fails_naming_the_line(self):
        # Planted in the guards, which own nothing: every form of a write
        # through the writable session, a read through it too (it is mended
        # by reading through Session()).
        writes = [
            ("an assignment", "WritableSession().textFore = 1;"),
            ("a compound assignment", "WritableSession().textFore += 2;"),
            ("an increment", "++WritableSession().textFore;"),
            ("a decrement after it", "WritableSession() . textFore--;"),
            ("a reference taken", "std::uint8_t& fore = WritableSession().textFore;"),
            ("a pointer taken", "auto* fore = &WritableSession().textFore;"),
            ("an element of an array member", "WritableSession().pair[1] = 0;"),
            ("a read through the writable session", "int fore = WritableSession().textFore;"),
        ]
        for what, statement in writes:
            with self.subTest(what=what):
                member = "pair" if "pair" in statement else "textFore"
                code, output = run_planted(WITH_SESSION, statement)
                self.assertEqual(code, 1, output)
                self.assertIn(f"session member {member} written outside its owner door/terminal/output: "
                              f"door/terminal/guards.cpp:2: {statement}", output)
                self.assertIn("layers: 1 faults", output)

    def test_the_owner_of_the_record_is_no_owner_of_a_running_member(self):
        files = dict(WITH_SESSION)
        files["door/session/startup.cpp"] += "void Reset() { WritableSession().textFore = 7; }\n"
        code, output = run_tool(files)
        self.assertEqual(code, 1, output)
        self.assertIn("session member textFore written outside its owner door/terminal/output: "
                      "door/session/startup.cpp:7:", output)

    def test_the_whole_record_written_outside_its_owner_fails(self):
        writes = [
            ("a non-const reference taken", "DoorSession& s = WritableSession();"),
            ("handed to a function that fills it", "Fill(WritableSession());"),
            ("assigned", "WritableSession() = DoorSession{};"),
            ("a member reached around a bracket", "(WritableSession()).textFore = 1;"),
        ]
        for what, statement in writes:
            with self.subTest(what=what):
                files = dict(WITH_SESSION)
                files["game/shell/menu.cpp"] += f"void Planted() {{\n  {statement}\n}}\n"
                code, output = run_tool(files)
                self.assertEqual(code, 1, output)
                self.assertIn("session record written whole outside its owner door/session/startup: "
                              f"game/shell/menu.cpp:4: {statement}", output)

    def test_a_write_through_the_read_accessor_fails(self):
        files = dict(WITH_SESSION)
        files["door/terminal/guards.cpp"] = (
            "void A() { const_cast<DoorSession&>(Session()).textFore = 1; }\n"
            "void B() { auto* s = const_cast<DoorSession*>(&Session()); }\n")
        code, output = run_tool(files)
        self.assertEqual(code, 1, output)
        self.assertIn("session written through a const_cast of Session(): "
                      "door/terminal/guards.cpp:1:", output)
        self.assertIn("session written through a const_cast of Session(): "
                      "door/terminal/guards.cpp:2:", output)

    def test_comments_strings_and_test_code_write_nothing(self):
        files = dict(WITH_SESSION)
        files["door/terminal/guards.cpp"] = (
            "// WritableSession().textFore = 1;\n"
            "/* WritableSession() = DoorSession{}; */\n"
            'const char* text = "WritableSession().localMode = true";\n'
            "const char quote = '\\'';\n"
            "int Shown() { return Session().textFore; }\n")
        files["door/terminal/guards_test.cpp"] = "void T() { WritableSession().textFore = 3; }\n"
        files["tests/support/door_fixture.h"] = "void U() { WritableSession() = DoorSession{}; }\n"
        code, output = run_tool(files)
        self.assertEqual((code, output.strip()), (0, WITH_SESSION_SUMMARY))

    def test_an_owner_table_that_cannot_be_trusted_fails(self):
        cases = [
            ("a member above every owner line",
             SESSION_HEADER.replace("  // owner: door/session/startup\n", "", 1),
             "door/record/door_session.h:6: member localMode has no \"// owner:\" line above it"),
            ("an owner that is no module",
             SESSION_HEADER.replace("owner: door/terminal/output", "owner: door/terminal/outptu"),
             "door/record/door_session.h:9: owner door/terminal/outptu is no module of the tree"),
            ("a mutable member, writable through Session()",
             SESSION_HEADER.replace("  bool localMode", "  mutable bool localMode"),
             "door/record/door_session.h:7: a mutable member can be written through Session()"),
            ("no owner of the whole record",
             SESSION_HEADER.replace("// owner: door/session/startup\nstruct", "struct"),
             "door/record/door_session.h:4: no \"// owner:\" line names the record's owner"),
        ]
        for what, header, fault in cases:
            with self.subTest(what=what):
                code, output = run_tool({**WITH_SESSION, "door/record/door_session.h": header})
                self.assertEqual(code, 1, output)
                self.assertIn(fault, output)

    def test_a_process_end_outside_the_entry_fails_naming_the_line(self):
        # Planted in the guards: every form of a call that ends the process.
        calls = [
            ("exit", "exit(1);"),
            ("exit", "std::exit(0);"),
            ("exit", "::exit (2);"),
            ("_exit", "_exit(3);"),
            ("_Exit", "std::_Exit(4);"),
            ("quick_exit", "std::quick_exit(5);"),
            ("abort", "std::abort();"),
            ("abort", "if (broken) abort();"),
            ("terminate", "std::terminate();"),
            ("EndProgram", "EndProgram(0);"),
        ]
        for name, statement in calls:
            with self.subTest(statement=statement):
                code, output = run_planted(CLEAN, statement)
                self.assertEqual(code, 1, output)
                self.assertIn(f"{name} outside the program's entry game/shell/main.cpp: "
                              f"door/terminal/guards.cpp:2: {statement}", output)
                self.assertIn("layers: 1 faults", output)

    def test_the_entry_test_code_and_look_alikes_end_nothing(self):
        # The entry may end the process; test code may; a member's exit, an
        # atexit, a name ending in exit, a comment and a string are no calls.
        files = dict(CLEAN)
        files.update({
            "game/shell/main.cpp": "int main() { std::exit(Run()); }\n",
            "platform/clock_test.cpp": "void Child() { _exit(0); }\n",
            "game/round/round_fuzz.cpp": "void Check(bool ok) { if (!ok) std::abort(); }\n",
            "door/terminal/output.cpp": (
                CLEAN["door/terminal/output.cpp"] +
                "void Leave(Menu& menu, Menu* next) {\n"
                "  menu.exit();\n"
                "  next->abort();\n"
                "  std::atexit(Flush);\n"
                "  MenuExit(1);\n"
                "  // exit(1) once the caller is gone\n"
                "  Log(\"abort(\");\n"
                "}\n"),
        })
        code, output = run_tool(files)
        self.assertEqual((code, output.strip()),
                         (0, "layers: 8 modules in 6 folders, no circles, no upward includes"))

    def test_a_root_without_sources_is_an_error_not_a_pass(self):
        code, output = run_tool({"README.md": ""})
        self.assertEqual(code, 2, output)
        self.assertIn("no sources", output)


if __name__ == "__main__":
    unittest.main()
