// Moving a file into a directory: never over a file that is there (a
// numbered name instead), and across file systems by copy and unlink.

#include "platform/directories.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

TEST(Directories, AMoveNeverReplacesAFileThere) {
  TempDir dir;
  ASSERT_EQ(MakeDirectory(dir.File("done")), 0);
  EXPECT_EQ(MakeDirectory(dir.File("done")), 0) << "there already";
  dir.Write("done/A-001.fen", "first");
  dir.Write("done/A-001.1.fen", "second");
  dir.Write("A-001.fen", "third");
  std::string movedTo;
  ASSERT_EQ(MoveIntoDirectory(dir.File("A-001.fen"), dir.File("done"), movedTo), 0);
  EXPECT_EQ(movedTo, dir.File("done/A-001.2.fen"));
  EXPECT_EQ(dir.Read("done/A-001.fen"), "first");
  EXPECT_EQ(dir.Read("done/A-001.1.fen"), "second");
  EXPECT_EQ(dir.Read("done/A-001.2.fen"), "third");
  EXPECT_FALSE(std::filesystem::exists(dir.File("A-001.fen")));
}

TEST(Directories, AMoveToAnotherFileSystemCopiesAndUnlinks) {
  // /dev/shm is a tmpfs of its own on Linux; the test needs it to be another
  // file system than the temporary directory's.
  struct statfs shm {};
  struct stat shmStatus {};
  struct stat tmpStatus {};
  TempDir dir;
  if (statfs("/dev/shm", &shm) != 0 || stat("/dev/shm", &shmStatus) != 0 ||
      stat(dir.Path().c_str(), &tmpStatus) != 0 || shmStatus.st_dev == tmpStatus.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  char pattern[] = "/dev/shm/fen-move-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string from = std::string(pattern) + "/P.fen";
  {
    FILE* file = std::fopen(from.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("packet bytes", file);
    std::fclose(file);
  }
  std::string movedTo;
  EXPECT_EQ(MoveIntoDirectory(from, dir.Path(), movedTo), 0);
  EXPECT_EQ(dir.Read("P.fen"), "packet bytes");
  EXPECT_FALSE(std::filesystem::exists(from));

  // The copy is readable by no more users than its source, and a link is
  // never copied through: it stays where it is.
  const std::string secret = std::string(pattern) + "/S.fen";
  std::filesystem::copy_file(dir.File("P.fen"), secret);
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  const mode_t previousMask = umask(022);
  EXPECT_EQ(MoveIntoDirectory(secret, dir.Path(), movedTo), 0);
  umask(previousMask);
  struct stat copied {};
  ASSERT_EQ(stat(dir.File("S.fen").c_str(), &copied), 0);
  EXPECT_EQ(copied.st_mode & 0777, 0600u);
  const std::string link = std::string(pattern) + "/L.fen";
  std::filesystem::create_symlink(dir.File("S.fen"), link);
  EXPECT_EQ(MoveIntoDirectory(link, dir.Path(), movedTo), ELOOP);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(std::filesystem::exists(dir.File("L.fen")));
  std::filesystem::remove_all(pattern);
}

// A second name for a packet, one per mailer destination: the file stays
// whole under both names when one is removed (as a mailer removes what it
// sent), and a taken name is never replaced.
TEST(Directories, ASecondNameKeepsTheFileAndNeverReplaces) {
  TempDir dir;
  dir.Write("P.fen", "packet");
  ASSERT_EQ(MakeDirectory(dir.File("1.1.2")), 0);
  ASSERT_EQ(LinkOrCopyFile(dir.File("P.fen"), dir.File("1.1.2/P.fen")), 0);
  dir.Write("taken.fen", "other");
  EXPECT_EQ(LinkOrCopyFile(dir.File("P.fen"), dir.File("taken.fen")), EEXIST);
  EXPECT_EQ(dir.Read("taken.fen"), "other");
  ASSERT_EQ(RemoveFile(dir.File("P.fen")), 0);
  EXPECT_EQ(dir.Read("1.1.2/P.fen"), "packet");
  EXPECT_EQ(RemoveFile(dir.File("P.fen")), ENOENT);
}

TEST(Directories, TheListingTellsRegularFilesFromTheRest) {
  TempDir dir;
  dir.Write("b.fen", "x");
  ASSERT_EQ(mkfifo(dir.File("a.fen").c_str(), 0644), 0);
  ASSERT_EQ(MakeDirectory(dir.File("c.fen")), 0);
  // A link to a regular file is a link, never taken for what it names.
  std::filesystem::create_symlink("b.fen", dir.File("d.fen"));
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(ListDirectory(dir.Path(), entries), 0);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.fen");
  EXPECT_FALSE(entries[0].regular);
  EXPECT_EQ(entries[1].name, "b.fen");
  EXPECT_TRUE(entries[1].regular);
  EXPECT_FALSE(entries[1].link);
  EXPECT_FALSE(entries[2].regular);
  EXPECT_EQ(entries[3].name, "d.fen");
  EXPECT_FALSE(entries[3].regular);
  EXPECT_TRUE(entries[3].link);
}

}  // namespace
