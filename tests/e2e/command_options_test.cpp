// The door's own long options as a sysop or a package script meets them:
// --version, --help and an unknown long option answer on standard output or
// standard error and end at once, in a directory set up for a real session
// (configuration, drop file, door log), which stays untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

struct OptionCase {
  const char* what;
  std::vector<std::string> args;
  int exitCode;
  const char* stdoutText;  // all of it; nullptr: it begins with "Usage: thefen"
  const char* stderrText;  // all of it
};

const OptionCase optionCases[] = {
    {"--version", {"/N2", "/Pnode", "--version"}, 0, "The Fen v1.0\n", ""},
    {"--help", {"--help"}, 0, nullptr, ""},
    {"an unknown long option",
     {"/Pnode", "--anything", "/N2"},
     2,
     "",
     "thefen: unknown option --anything (thefen --help lists the options)\n"},
};

class CommandOptions : public ::testing::Test {
 protected:
  // Runs the door with args in a door directory that would play a session
  // on standard input and output; returns its exit code.
  int Run(const std::vector<std::string>& args) {
    const std::string door = dir.Path() + "/door";
    std::filesystem::create_directories(door + "/node");
    WriteFileAt(door + "/DEZADU.CTL", "BBSTYPE DOORSYS\r\nSTDIO\r\nLOGFILE door.log\r\n");
    WriteFileAt(door + "/node/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
    const int out =
        open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err =
        open(dir.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    LaunchSpec launch;
    launch.program = FenBinary();
    launch.args = args;
    launch.workdir = door;
    ChildProcess doorProcess = ChildProcess::Spawn(launch, -1, out, err);
    close(out);
    close(err);
    const auto code = doorProcess.WaitExit(5000);
    EXPECT_TRUE(code) << "the door did not end by itself";
    return code ? *code : -1;
  }
  // The files of the door directory after the run.
  std::vector<std::string> DoorFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/door")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
};

TEST_F(CommandOptions, AnswerAndEndWithoutASession) {
  for (const OptionCase& c : optionCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.args), c.exitCode);
    const std::string printed = dir.Read("stdout");
    if (c.stdoutText) {
      EXPECT_EQ(printed, c.stdoutText);
    } else {
      EXPECT_EQ(printed.rfind("Usage: thefen", 0), 0u) << printed;
      EXPECT_NE(printed.find("--version"), std::string::npos) << printed;
      EXPECT_NE(printed.find("BBSTYPE"), std::string::npos) << printed;
      EXPECT_EQ(printed.find('\x1b'), std::string::npos) << "no terminal codes in the usage";
    }
    EXPECT_EQ(dir.Read("stderr"), c.stderrText);
    // No session: no door log, no player file, the drop file left alone.
    EXPECT_EQ(DoorFiles(), (std::vector<std::string>{"DEZADU.CTL", "node"}));
  }
}

}  // namespace
