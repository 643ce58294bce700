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

    def test_a_root_without_sources_is_an_error_not_a_pass(self):
        code, output = run_tool({"README.md": ""})
        self.assertEqual(code, 2, output)
        self.assertIn("no sources", output)


if __name__ == "__main__":
    unittest.main()
