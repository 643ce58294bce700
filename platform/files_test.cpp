#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "tests/support/session_end_catch.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FindFileTest, FindsANameInAnyCaseAndKeepsTheDirectoryAsWritten) {
  TempDir dir;
  mkdir(dir.File("Node1").c_str(), 0755);
  dir.Write("Node1/door.sys", "x");
  const std::string directory = dir.File("Node1/");
  EXPECT_EQ(FindFile(directory + "door.sys"), directory + "door.sys");
  EXPECT_EQ(FindFile(directory + "DOOR.SYS"), directory + "door.sys");
  EXPECT_EQ(FindFile(directory + "Door.Sys"), directory + "door.sys");
  // Not there in any case: the name as written.
  EXPECT_EQ(FindFile(directory + "DORINFO1.DEF"), directory + "DORINFO1.DEF");
  // The directory itself is not looked up in another case.
  EXPECT_EQ(FindFile(dir.File("NODE1/DOOR.SYS")), dir.File("NODE1/DOOR.SYS"));
}

TEST(FindFileTest, PrefersTheNameAsWrittenAndLooksInTheCurrentDirectory) {
  TempDir dir;
  dir.Write("DEZADU.CTL", "a");
  dir.Write("dezadu.ctl", "b");
  dir.Write("delay.txt", "c");
  ScopedWorkingDirectory here(dir.Path());
  EXPECT_EQ(FindFile("dezadu.ctl"), "dezadu.ctl");
  EXPECT_EQ(FindFile("DEZADU.CTL"), "DEZADU.CTL");
  EXPECT_EQ(FindFile("Dezadu.Ctl"), "DEZADU.CTL");  // the first in byte order
  EXPECT_EQ(FindFile("DELAY.TXT"), "delay.txt");
}

TEST(ReadTextLinesTest, LineEndsAndLongLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string long300(300, 'x');
  const std::string exactly255(255, 'y');
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"last line without LF", "one\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"CR inside a line stays", "a\rb\n", {"a\rb"}},
      {"long line cut, the rest dropped", long300 + "\r\nnext\n", {std::string(255, 'x'), "next"}},
      {"255 characters and CR LF", exactly255 + "\r\n", {exactly255}},
      {"256 characters and CR LF", exactly255 + "z\r\n", {exactly255}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("file.txt", c.bytes);
    std::vector<std::string> lines{"stale"};
    int error = -1;
    EXPECT_EQ(ReadTextLines(path, lines, error), ReadStatus::ok) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(ReadTextLinesTest, FirstLineFileStartAndMissingFiles) {
  TempDir dir;
  dir.Write("DOOR.SYS", "COM1:\r\n19200\r\n");
  std::string line;
  int error = 0;
  EXPECT_EQ(ReadFirstLine(dir.File("door.sys"), line, error), ReadStatus::ok);
  EXPECT_EQ(line, "COM1:");

  std::string bytes;
  EXPECT_EQ(ReadFileStart(dir.File("Door.Sys"), 7, bytes, error), ReadStatus::ok);
  EXPECT_EQ(bytes, "COM1:\r\n");
  EXPECT_EQ(ReadFileStart(dir.File("DOOR.SYS"), 1000, bytes, error), ReadStatus::ok);
  EXPECT_EQ(bytes, "COM1:\r\n19200\r\n");

  std::vector<std::string> lines;
  EXPECT_EQ(ReadTextLines(dir.File("MISSING.TXT"), lines, error), ReadStatus::missing);
  EXPECT_EQ(ReadFirstLine(dir.File("MISSING.TXT"), line, error), ReadStatus::missing);
  EXPECT_EQ(ReadFileStart(dir.File("MISSING.TXT"), 10, bytes, error), ReadStatus::missing);
}

// Each of the three reads of a path, as its status.
struct ReadStatuses {
  ReadStatus lines;
  ReadStatus firstLine;
  ReadStatus fileStart;
};
ReadStatuses ReadEachWay(const std::string& path) {
  std::vector<std::string> lines;
  std::string line;
  std::string bytes;
  int error = 0;
  return {ReadTextLines(path, lines, error), ReadFirstLine(path, line, error),
          ReadFileStart(path, 128, bytes, error)};
}

// What is not a regular file counts as a file that cannot be opened, and
// none of them holds up the open or the read: a FIFO without a writer would
// block a plain open for good, /dev/zero never ends.
TEST(ReadTextLinesTest, OnlyRegularFilesAreReadAndNothingBlocks) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  std::filesystem::create_symlink(dir.File("fifo"), dir.File("link-to-fifo"));
  ASSERT_EQ(mkdir(dir.File("directory").c_str(), 0755), 0);
  dir.Write("unreadable", "COM1:\r\n");
  ASSERT_EQ(chmod(dir.File("unreadable").c_str(), 0), 0);
  struct Case {
    const char* name;
    ReadStatus expected;
  };
  const Case cases[] = {
      {"fifo", ReadStatus::cannotOpen},         {"zero", ReadStatus::cannotOpen},
      {"link-to-fifo", ReadStatus::cannotOpen}, {"directory", ReadStatus::cannotOpen},
      {"unreadable", ReadStatus::cannotOpen},   {"dangling", ReadStatus::missing},
  };
  std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
  for (const Case& c : cases) {
    // Root reads a file of mode 000; the whole-program table runs that case
    // as an unprivileged user.
    if (std::string(c.name) == "unreadable" && geteuid() == 0) continue;
    const ReadStatuses got = ReadEachWay(dir.File(c.name));
    EXPECT_EQ(got.lines, c.expected) << c.name;
    EXPECT_EQ(got.firstLine, c.expected) << c.name;
    EXPECT_EQ(got.fileStart, c.expected) << c.name;
  }
}

TEST(ReadTextLinesTest, ReadsStopAtTheirBound) {
  TempDir dir;
  // Lines of ten bytes past 64 KiB: the line the bound cuts is the last.
  std::string tenByteLines;
  while (tenByteLines.size() < textFileBound + 5000) tenByteLines += "123456789\n";
  dir.Write("long.txt", tenByteLines);
  std::vector<std::string> lines;
  int error = 0;
  ASSERT_EQ(ReadTextLines(dir.File("long.txt"), lines, error), ReadStatus::ok);
  ASSERT_EQ(lines.size(), textFileBound / 10 + 1);
  EXPECT_EQ(lines.front(), "123456789");
  EXPECT_EQ(lines.back(), std::string("123456789").substr(0, textFileBound % 10));

  // One line of 10 MB: cut to 255 characters as every line is.
  dir.Write("one-line.txt", std::string(10'000'000, '7') + "\r\nnever read\r\n");
  ASSERT_EQ(ReadTextLines(dir.File("one-line.txt"), lines, error), ReadStatus::ok);
  EXPECT_EQ(lines, std::vector<std::string>{std::string(255, '7')});
  std::string line;
  ASSERT_EQ(ReadFirstLine(dir.File("one-line.txt"), line, error), ReadStatus::ok);
  EXPECT_EQ(line, std::string(255, '7'));

  // An 8 GB sparse file holds no line end: one line of 255 NULs, at once.
  const std::string sparse = dir.Write("sparse.dat", "");
  ASSERT_EQ(truncate(sparse.c_str(), 8LL << 30), 0);
  ASSERT_EQ(ReadTextLines(sparse, lines, error), ReadStatus::ok);
  EXPECT_EQ(lines, std::vector<std::string>{std::string(255, '\0')});
  ASSERT_EQ(ReadFirstLine(sparse, line, error), ReadStatus::ok);
  EXPECT_EQ(line, std::string(255, '\0'));
  std::string bytes;
  ASSERT_EQ(ReadFileStart(sparse, 128, bytes, error), ReadStatus::ok);
  EXPECT_EQ(bytes, std::string(128, '\0'));
}

class ReadSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramEnd();
    InstallSignalHandlers();
  }
  void TearDown() override {
    ResetProgramEnd();
    for (int signalNumber : {SIGHUP, SIGTERM, SIGINT, SIGPIPE}) signal(signalNumber, SIG_DFL);
  }
  TempDir dir;
};

// A termination during a read ends the program there; a hang-up stops the
// read with nothing read, for the line to see next.
TEST_F(ReadSignalTest, ATerminationEndsTheProgramAndAHangUpStopsTheRead) {
  const std::string path = dir.Write("DOOR.SYS", "COM1:\r\n19200\r\n");
  raise(SIGTERM);
  std::vector<std::string> lines;
  int error = 0;
  try {
    ReadTextLines(path, lines, error);
    ADD_FAILURE() << "the program did not end";
  } catch (const SessionEnd& end) {
    EXPECT_EQ(SessionEndLine(end), "session end: terminated by signal 15 (exit code 0)");
  }

  ResetProgramEnd();
  raise(SIGHUP);
  EXPECT_EQ(ReadTextLines(path, lines, error), ReadStatus::hungUp);
  EXPECT_TRUE(lines.empty());
  std::string line = "stale";
  EXPECT_EQ(ReadFirstLine(path, line, error), ReadStatus::hungUp);
  EXPECT_EQ(line, "");
  std::string bytes;
  EXPECT_EQ(ReadFileStart(path, 128, bytes, error), ReadStatus::hungUp);
  EXPECT_EQ(bytes, "");
}

TEST(SplitPathTest, DirectoryNameAndExtension) {
  struct Case {
    const char* path;
    PathParts parts;
  };
  const Case cases[] = {
      {"DEZADU.CTL", {"", "DEZADU", ".CTL"}},
      {"/a/b.c/NAME", {"/a/b.c/", "NAME", ""}},
      {"/bbs/node1/DOOR.SYS", {"/bbs/node1/", "DOOR", ".SYS"}},
      {"archive.tar.gz", {"", "archive.tar", ".gz"}},
      {"dir/", {"dir/", "", ""}},
      {"", {"", "", ""}},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.parts.directory) << c.path;
    EXPECT_EQ(parts.name, c.parts.name) << c.path;
    EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
  }
}

TEST(AppendToFileTest, CreatesThenAppends) {
  TempDir dir;
  EXPECT_TRUE(AppendToFile(dir.File("door.log"), "first\r\n"));
  EXPECT_TRUE(AppendToFile(dir.File("door.log"), "second\r\n"));
  EXPECT_EQ(dir.Read("door.log"), "first\r\nsecond\r\n");
  EXPECT_FALSE(AppendToFile(dir.File("no/such/dir/door.log"), "x"));
}

TEST(AppendToFileTest, NeverWritesToAFifoOrDevice) {
  TempDir dir;
  const std::string fifo = dir.File("door.log");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // No reader: a plain open for writing would block for good.
  EXPECT_FALSE(AppendToFile(fifo, "x"));
  // A reader there: the open succeeds, but nothing is written to a FIFO.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(AppendToFile(fifo, "x"));
  char byte = 0;
  EXPECT_EQ(read(reader, &byte, 1), 0);  // nothing arrived
  close(reader);
  EXPECT_FALSE(AppendToFile("/dev/null", "x"));
}

}  // namespace
