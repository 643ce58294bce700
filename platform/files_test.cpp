#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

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
  EXPECT_EQ(ReadTextLines(dir.File("MISSING.TXT"), lines, error), ReadStatus::cannotOpen);
  EXPECT_EQ(ReadFirstLine(dir.File("MISSING.TXT"), line, error), ReadStatus::cannotOpen);
  EXPECT_EQ(ReadFileStart(dir.File("MISSING.TXT"), 10, bytes, error), ReadStatus::cannotOpen);
  EXPECT_EQ(ReadTextLines(dir.Path(), lines, error), ReadStatus::cannotOpen);  // a directory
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

}  // namespace
