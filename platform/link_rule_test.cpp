// The link rule: a link on the way to one of the door's own files is
// followed only when it belongs to the door's user or to the owner of the
// directory it stands in, at the file's own name, in a directory on the
// way and at each link of a chain; a refused link leaves its target as it
// was, and O_CREAT never makes a file through it.
#include "platform/link_rule.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Users the table's links belong to: the door's own (the test's), the
// directory's owner and a third one.
constexpr uid_t directoryOwner = 1234;
constexpr uid_t otherUser = 65534;

enum class Owner { door, directory, other };

// A symbolic link at path with text, belonging to owner.
void MakeLink(const std::string& text, const std::string& path, Owner owner) {
  fs::create_symlink(text, path);
  if (owner == Owner::door) return;
  const uid_t uid = owner == Owner::directory ? directoryOwner : otherUser;
  ASSERT_EQ(lchown(path.c_str(), uid, static_cast<gid_t>(-1)), 0) << path;
}

// Writes through the opened descriptor; -1 with errno when it did not open.
int WriteThrough(const std::string& path, int flags) {
  const int fd = OpenOwnFile(path, flags, 0644);
  if (fd < 0) return errno;
  const int code = write(fd, "new", 3) == 3 ? 0 : errno;
  close(fd);
  return code;
}

// A link the door's own user made is followed without root: at the name,
// in a directory on the way, as a chain, and dangling (O_CREAT makes the
// target, where the link leads). O_EXCL never follows any link.
TEST(LinkRuleTest, TheDoorsOwnLinksAreFollowed) {
  TempDir dir;
  dir.Write("target", "old");
  fs::create_directory(dir.File("elsewhere"));
  MakeLink(dir.File("target"), dir.File("absolute"), Owner::door);
  MakeLink("target", dir.File("relative"), Owner::door);
  MakeLink("relative", dir.File("chain"), Owner::door);
  MakeLink("elsewhere", dir.File("linked-directory"), Owner::door);
  MakeLink("elsewhere/new", dir.File("dangling"), Owner::door);

  for (const char* name : {"absolute", "relative", "chain"}) {
    dir.Write("target", "old");
    EXPECT_EQ(WriteThrough(dir.File(name), O_WRONLY | O_APPEND), 0) << name;
    EXPECT_EQ(dir.Read("target"), "oldnew") << name;
  }
  EXPECT_EQ(WriteThrough(dir.File("linked-directory/made"), O_WRONLY | O_CREAT), 0);
  EXPECT_EQ(dir.Read("elsewhere/made"), "new");
  EXPECT_EQ(WriteThrough(dir.File("dangling"), O_WRONLY | O_CREAT), 0);
  EXPECT_EQ(dir.Read("elsewhere/new"), "new");
  EXPECT_EQ(WriteThrough(dir.File("relative"), O_WRONLY | O_CREAT | O_EXCL), EEXIST);

  // Only a regular file at the end, as for every file the door opens.
  MakeLink("/dev/null", dir.File("device"), Owner::door);
  MakeLink("elsewhere", dir.File("to-directory"), Owner::door);
  EXPECT_EQ(WriteThrough(dir.File("device"), O_WRONLY), EINVAL);
  EXPECT_EQ(WriteThrough(dir.File("to-directory"), O_RDONLY), EINVAL);
  // A circle of links ends.
  MakeLink("circle-b", dir.File("circle-a"), Owner::door);
  MakeLink("circle-a", dir.File("circle-b"), Owner::door);
  EXPECT_EQ(WriteThrough(dir.File("circle-a"), O_WRONLY), ELOOP);
}

// The door's directory as a sticky directory would be shared: owned by
// directoryOwner, writable by all. Each row's link stands in it (or in a
// directory on the way) and leads out to a target in another directory.
TEST(LinkRuleTest, ALinkIsFollowedOnlyWhenItsOwnerMay) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made with lchown, as root";
  TempDir dir;
  const std::string shared = dir.File("shared");
  fs::create_directory(shared);
  ASSERT_EQ(chown(shared.c_str(), directoryOwner, 0), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  fs::create_directory(dir.File("outside"));

  struct Row {
    const char* what;
    Owner owner;         // of the link in shared/
    Owner secondOwner;   // of a second link in outside/, for a chain
    bool chain;          // shared/link -> outside/second -> outside/target
    bool throughFolder;  // the link is a directory on the way: shared/link/target
    int result;          // of opening for appending
  };
  const Row rows[] = {
      {"the door's own link", Owner::door, Owner::door, false, false, 0},
      {"the directory owner's link", Owner::directory, Owner::door, false, false, 0},
      {"another user's link", Owner::other, Owner::door, false, false, EACCES},
      {"another user's link as a directory on the way", Owner::other, Owner::door, false, true,
       EACCES},
      {"the directory owner's link as a directory", Owner::directory, Owner::door, false, true, 0},
      {"a chain whose second link is another user's", Owner::door, Owner::other, true, false,
       EACCES},
      {"a chain of links that may be followed", Owner::directory, Owner::door, true, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(shared + "/link");
    fs::remove_all(dir.File("outside/second"));
    dir.Write("outside/target", "old");
    std::string path = shared + "/link";
    if (row.throughFolder) {
      MakeLink(dir.File("outside"), shared + "/link", row.owner);
      path += "/target";
    } else if (row.chain) {
      MakeLink(dir.File("outside/second"), shared + "/link", row.owner);
      MakeLink("target", dir.File("outside/second"), row.secondOwner);
    } else {
      MakeLink(dir.File("outside/target"), shared + "/link", row.owner);
    }
    EXPECT_EQ(WriteThrough(path, O_WRONLY | O_APPEND), row.result);
    EXPECT_EQ(dir.Read("outside/target"), row.result == 0 ? "oldnew" : "old");
  }

  // A dangling link of another user: nothing is made where it leads.
  MakeLink(dir.File("outside/planted"), shared + "/dangling", Owner::other);
  EXPECT_EQ(WriteThrough(shared + "/dangling", O_WRONLY | O_CREAT), EACCES);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("outside/planted"))));
  // The same link swapped in where a file was opened before.
  dir.Write("shared/DEZADU.DAT", "records");
  EXPECT_EQ(WriteThrough(shared + "/DEZADU.DAT", O_WRONLY | O_APPEND), 0);
  fs::remove(shared + "/DEZADU.DAT");
  MakeLink(dir.File("outside/target"), shared + "/DEZADU.DAT", Owner::other);
  EXPECT_EQ(WriteThrough(shared + "/DEZADU.DAT", O_WRONLY | O_APPEND), EACCES);
  // A directory the rule refuses is refused as a directory too.
  MakeLink(dir.File("outside"), shared + "/folder", Owner::other);
  EXPECT_EQ(OpenOwnDirectory(shared + "/folder"), -1);
  EXPECT_EQ(errno, EACCES);
}

// A packet in a mailer's inbound is never read through a link, whoever
// made it.
TEST(LinkRuleTest, AnUnlinkedFileRefusesEveryLink) {
  TempDir dir;
  dir.Write("packet.fen", "bytes");
  MakeLink("packet.fen", dir.File("link.fen"), Owner::door);
  const int fd = OpenUnlinkedFile(dir.File("packet.fen"), O_RDONLY);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
  EXPECT_EQ(OpenUnlinkedFile(dir.File("link.fen"), O_RDONLY), -1);
  EXPECT_EQ(errno, ELOOP);
}

}  // namespace
