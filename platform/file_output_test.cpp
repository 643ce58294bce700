#include "platform/file_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A reader that has the old file open keeps reading the old file whole: the
// new contents arrive under a new inode by rename, never by rewriting.
TEST(ReplaceFileContentsTest, SwapsInTheWholeNewFile) {
  TempDir dir;
  const std::string path = dir.Write("scores.html", "old page");
  const int reader = open(path.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);

  const mode_t previousMask = umask(027);
  EXPECT_EQ(ReplaceFileContents(path, "new page, longer"), 0);
  umask(previousMask);

  char buffer[32] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 8);
  EXPECT_EQ(std::string(buffer, 8), "old page");
  close(reader);
  EXPECT_EQ(dir.Read("scores.html"), "new page, longer");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"scores.html"});
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);  // 0666 less the umask
}

TEST(ReplaceFileContentsTest, AFailureLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.Write("scores.txt", "old");
  std::filesystem::create_directory(dir.File("a-directory"));

  EXPECT_EQ(ReplaceFileContents(dir.File("missing/scores.txt"), "x"), ENOENT);
  EXPECT_EQ(ReplaceFileContents(dir.File("a-directory"), "x"), EISDIR);

  // A write that fails half-way (the file-size limit stands in for a full
  // disk).
  struct rlimit previous {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 10;
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = ReplaceFileContents(path, std::string(100, 'n'));
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(code, EFBIG);

  EXPECT_EQ(dir.Read("scores.txt"), "old");
  auto names = Names(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a-directory", "scores.txt"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("a-directory")));
}

}  // namespace
