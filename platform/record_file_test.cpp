#include "platform/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/program_end.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(RecordFileTest, WritesReadsAndSizesRecordsAtOffsets) {
  TempDir dir;
  RecordFile file;
  ASSERT_FALSE(RecordFileOpen(file, dir.File("DEZADU.DAT")));  // not created by opening
  ASSERT_TRUE(RecordFileCreate(file, dir.File("DEZADU.DAT")));
  std::int64_t size = -1;
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(RecordFileLock(file), 0);
  EXPECT_EQ(RecordFileWrite(file, 0, "AAAA", 4), 0);
  EXPECT_EQ(RecordFileWrite(file, 4, "BBBB", 4), 0);
  EXPECT_EQ(RecordFileWrite(file, 0, "CC", 2), 0);
  EXPECT_EQ(RecordFileUnlock(file), 0);
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, 8);
  char record[4] = {};
  EXPECT_EQ(RecordFileRead(file, 4, record, 4), 0);
  EXPECT_EQ(std::string(record, 4), "BBBB");
  EXPECT_EQ(RecordFileRead(file, 6, record, 4), 100);  // the file ends first
  EXPECT_EQ(RecordFileRead(file, 8, record, 4), 100);
  EXPECT_EQ(RecordFileTruncate(file, 6), 0);
  EXPECT_EQ(RecordFileRead(file, 4, record, 4), 100);  // cut back
  EXPECT_EQ(RecordFileClose(file), 0);
  EXPECT_EQ(dir.Read("DEZADU.DAT"), "CCAABB");
}

// Offsets and sizes are 64-bit on every host, a 32-bit one too: a record
// past 4 GiB (a sparse file, nothing is written before it) lands there,
// reads back, and the file's size and a cut count it exactly.
TEST(RecordFileTest, OffsetsPast4GiBAreKeptWhole) {
  TempDir dir;
  RecordFile file;
  ASSERT_TRUE(RecordFileCreate(file, dir.File("DEZADU.DAT")));
  constexpr std::int64_t far = 5'000'000'000 + 83;  // above 2^32, so never wrapped
  ASSERT_EQ(RecordFileWrite(file, far, "FARAWAY", 7), 0);
  std::int64_t size = 0;
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, far + 7);
  char record[7] = {};
  EXPECT_EQ(RecordFileRead(file, far, record, 7), 0);
  EXPECT_EQ(std::string(record, 7), "FARAWAY");
  EXPECT_EQ(RecordFileRead(file, far - (std::int64_t{1} << 32), record, 7), 0);
  EXPECT_EQ(std::string(record, 7), std::string(7, '\0'))
      << "the record went to its offset less 4 GiB";
  EXPECT_EQ(RecordFileTruncate(file, far + 3), 0);
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, far + 3);
  EXPECT_EQ(RecordFileClose(file), 0);
}

TEST(RecordFileTest, OpensWithoutTruncatingAndFindsTheNameInAnyCase) {
  TempDir dir;
  dir.Write("dezadu.dat", "12345678");
  RecordFile file;
  ASSERT_TRUE(RecordFileOpen(file, dir.File("DEZADU.DAT")));
  std::int64_t size = 0;
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(RecordFileClose(file), 0);
  // Creating a file that appeared meanwhile opens it as it is.
  ASSERT_TRUE(RecordFileCreate(file, dir.File("dezadu.dat")));
  EXPECT_EQ(RecordFileSize(file, size), 0);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(RecordFileClose(file), 0);
}

TEST(RecordFileTest, FaultsGiveTheErrorNumber) {
  TempDir dir;
  dir.Write("read-only.dat", "x");
  RecordFile file;
  ASSERT_TRUE(RecordFileCreate(file, dir.File("DEZADU.DAT")));
  char byte = 0;
  EXPECT_EQ(RecordFileRead(file, -1, &byte, 1), EINVAL);
  EXPECT_EQ(RecordFileClose(file), 0);
  EXPECT_EQ(RecordFileClose(file), EBADF);  // already closed
  EXPECT_EQ(file.fd, -1);
  EXPECT_FALSE(RecordFileCreate(file, dir.File("no/such/DEZADU.DAT")));
  EXPECT_EQ(file.openError, ENOENT);
  EXPECT_FALSE(RecordFileOpen(file, dir.File("missing.dat")));
  EXPECT_EQ(file.openError, ENOENT);
  std::filesystem::create_directory(dir.File("DEZADU.DAT.d"));
  EXPECT_FALSE(RecordFileOpen(file, dir.File("DEZADU.DAT.d")));
  EXPECT_EQ(file.openError, EISDIR);
}

// The file-size limit, set in a forked child that runs with the door's signal
// handling: a write that meets it fails with EFBIG, also when it stops short
// part way through the record, instead of the signal ending the process.
TEST(RecordFileTest, AWriteThatMeetsTheFileSizeLimitGivesEfbig) {
  struct Case {
    const char* what;
    std::int64_t limit;
    std::int64_t offset;
    int result;
    std::size_t sizeAfter;
  };
  const Case cases[] = {
      {"the file at its limit already", 166, 166, EFBIG, 166},
      {"stopped short 40 bytes in", 206, 166, EFBIG, 206},
      {"in place, the file not growing", 166, 83, 0, 166},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("DEZADU.DAT", std::string(166, 'a'));
    const std::string path = dir.File("DEZADU.DAT");
    const int result = RunInChild([&] {
      InstallSignalHandlers();
      LimitFileSize(c.limit);
      RecordFile file;
      if (!RecordFileOpen(file, path)) return 126;
      return RecordFileWrite(file, c.offset, std::string(83, 'b').data(), 83);
    });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(dir.Read("DEZADU.DAT").size(), c.sizeAfter) << c.what;
  }
}

// Only a regular file is a record file: a FIFO (which would block a plain
// open), a device and a directory in its place can be neither opened nor
// created, and none of them holds up the attempt.
TEST(RecordFileTest, OnlyARegularFileOpens) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
  ASSERT_EQ(mkdir(dir.File("directory").c_str(), 0755), 0);
  for (const char* name : {"fifo", "zero", "directory"}) {
    RecordFile file;
    EXPECT_FALSE(RecordFileOpen(file, dir.File(name))) << name;
    EXPECT_FALSE(RecordFileCreate(file, dir.File(name))) << name;
    EXPECT_EQ(file.fd, -1) << name;
  }
}

// Another process holding the exclusive lock on a file: it takes the lock,
// says so, keeps it for holdMs (-1: until it is ended) and exits.
class LockHolder {
 public:
  LockHolder(const std::string& path, int holdMs) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int fd = open(path.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      if (holdMs < 0) pause();
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    holding_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool Holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::string waitedPath;  // the file the shutdown's lock waits for

// A lock another process holds is waited for with a bound, not in a wait
// that starts again after every signal: a lock held a few milliseconds is
// granted, one kept for the whole wait is given up, and the program's
// ending (a termination or a hang-up signal, the watched line hanging up,
// the shutdown under way) cuts the rest of the wait to a short last
// stretch, in which a lock released is still granted.
TEST(RecordFileTest, ALockWaitIsBoundedAndEndsWithTheProgram) {
  enum class Ending { none, terminate, hangUp, lineHangsUp, shutdown };
  struct Case {
    const char* what;
    int holdMs;  // -1: for good
    int waitMs;
    Ending ending;  // 100 ms into the wait
    int result;
    long long atLeastMs;
    long long belowMs;
  };
  const Case cases[] = {
      {"held a few milliseconds", 30, 10000, Ending::none, 0, 0, 5000},
      {"kept for the whole wait", -1, 300, Ending::none, ETIMEDOUT, 300, 5000},
      {"SIGTERM meanwhile", -1, 10000, Ending::terminate, EINTR, 100, 5000},
      {"SIGHUP meanwhile", -1, 10000, Ending::hangUp, EINTR, 100, 5000},
      {"the watched line hangs up", -1, 10000, Ending::lineHangsUp, EINTR, 100, 5000},
      {"released in the last stretch after SIGTERM", 200, 10000, Ending::terminate, 0, 100, 5000},
      {"waited for in the shutdown", -1, 10000, Ending::shutdown, EINTR, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    waitedPath = dir.Write("DEZADU.DAT", std::string(83, 'a'));
    LockHolder holder(waitedPath, c.holdMs);
    ASSERT_TRUE(holder.Holding());
    // The child reports the result, or 250 when the wait took too long or
    // too short a time.
    const int result = RunInChild([&] {
      InstallSignalHandlers();
      int line[2];
      if (pipe(line) != 0) return 126;
      std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (c.ending == Ending::terminate) kill(getpid(), SIGTERM);
        if (c.ending == Ending::hangUp) kill(getpid(), SIGHUP);
        if (c.ending == Ending::lineHangsUp) close(line[1]);
      });
      ending.detach();
      if (c.ending == Ending::shutdown) {
        // The end thrown, the shutdown's own lock wait.
        try {
          EndSession(EndReason::quit);
        } catch (const SessionEnd&) {
          RecordFile file;
          if (!RecordFileOpen(file, waitedPath)) return 126;
          return RecordFileLock(file);
        }
      }
      RecordFile file;
      if (!RecordFileOpen(file, waitedPath)) return 126;
      const long long start = NowMs();
      const int watched[] = {line[0]};
      const int code = RecordFileLock(file, c.waitMs, watched);
      const long long took = NowMs() - start;
      return took >= c.atLeastMs && took < c.belowMs ? code : 250;
    });
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
